// The text patterns: pattern and argument both from the input, split at
// the first NUL byte.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/pattern.h"

namespace {

void Check(bool condition) {
    if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const size_t split = input.find('\0');
    const std::string_view pattern = input.substr(0, split);
    const std::string_view argument =
        split == std::string_view::npos ? std::string_view() : input.substr(split + 1);

    const app::FormatResult r = app::FormatPattern(pattern, argument);
    switch (r.status) {
        case app::FormatResult::Status::Ok:
            Check(r.text.size() <= app::kMaxFormattedLength);
            Check(r.message.empty());
            // Without a directive the pattern is the text.
            if (pattern.find('%') == std::string_view::npos) Check(r.text == pattern);
            break;
        case app::FormatResult::Status::Malformed:
            Check(!r.message.empty());
            Check(pattern.find('%') != std::string_view::npos);
            break;
        case app::FormatResult::Status::TooLarge:
            break;
    }
    return 0;
}
