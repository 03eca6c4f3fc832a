// The text patterns: pattern and argument both from the input, split at
// the first NUL byte; then the same bytes as UTF-16 text, split at the
// first NUL unit.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "rules/pattern.h"

namespace {

void Check(bool condition) {
    if (!condition) __builtin_trap();
}

template <typename Char>
void FormatOne(std::basic_string_view<Char> input) {
    const size_t split = input.find(Char{0});
    const std::basic_string_view<Char> pattern = input.substr(0, split);
    const std::basic_string_view<Char> argument = split == std::basic_string_view<Char>::npos
                                                      ? std::basic_string_view<Char>()
                                                      : input.substr(split + 1);
    const app::BasicFormatResult<Char> r = app::FormatPattern(pattern, argument);
    const bool has_directive = pattern.find(Char{'%'}) != std::basic_string_view<Char>::npos;
    switch (r.status) {
        case app::FormatStatus::Ok:
            Check(r.text.size() <= app::kMaxFormattedLength);
            Check(r.message.empty());
            // Without a directive the pattern is the text.
            if (!has_directive) Check(r.text == pattern);
            break;
        case app::FormatStatus::Malformed:
            Check(!r.message.empty());
            Check(has_directive);
            break;
        case app::FormatStatus::TooLarge:
            break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FormatOne(std::string_view(reinterpret_cast<const char*>(data), size));
    std::u16string units(size / 2, u'\0');
    for (size_t i = 0; i < units.size(); ++i) {
        units[i] = static_cast<char16_t>(data[2 * i] | data[2 * i + 1] << 8);
    }
    FormatOne(std::u16string_view(units));
    return 0;
}
