// Code page conversions with iconv.
#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <string>

#include "checker/code_page.h"

namespace checker {
namespace {

std::string IconvName(int code_page) {
    return code_page == 65001 ? std::string("UTF-8") : "CP" + std::to_string(code_page);
}

// One iconv descriptor, closed with its scope.
class Converter {
public:
    Converter(const std::string& to, const std::string& from)
        : cd_(iconv_open(to.c_str(), from.c_str())) {}
    ~Converter() {
        if (ok()) iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

    // Converts all of the input; a character that cannot be converted is
    // skipped (skip tells its length) and replaced by the replacement.
    template <typename Skip>
    Conversion Run(std::string_view input, std::string_view replacement, Skip skip) {
        Conversion out;
        if (!ok()) return out;
        char* in = const_cast<char*>(input.data());
        size_t in_left = input.size();
        char buffer[4096];
        while (in_left > 0) {
            char* o = buffer;
            size_t o_left = sizeof buffer;
            size_t r = iconv(cd_, &in, &in_left, &o, &o_left);
            out.text.append(buffer, static_cast<size_t>(o - buffer));
            if (r != static_cast<size_t>(-1) || errno == E2BIG) continue;
            // EILSEQ or EINVAL: a character without equivalent, or cut off.
            out.text.append(replacement);
            out.lossy = true;
            size_t n = std::min(in_left, skip(std::string_view(in, in_left)));
            in += n;
            in_left -= n;
        }
        return out;
    }

private:
    iconv_t cd_;
};

}  // namespace

bool CodePageAvailable(int code_page) {
    return code_page > 0 && Converter("UTF-8", IconvName(code_page)).ok();
}

std::string ToUtf8(std::string_view text, int code_page) {
    Converter converter("UTF-8", IconvName(code_page));
    return converter.Run(text, "\xEF\xBF\xBD", [](std::string_view) -> size_t { return 1; }).text;
}

std::string ForTerminal(std::string_view text, int code_page) {
    return ToUtf8(text, code_page);
}

std::string FileNameToUtf8(std::string_view name) {
    return std::string(name);
}

}  // namespace checker
