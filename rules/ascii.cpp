#include "rules/ascii.h"

namespace win {
namespace {

template <typename Char>
std::basic_string<Char> Upper(std::basic_string_view<Char> text) {
    std::basic_string<Char> upper(text);
    for (Char& c : upper) {
        if (c >= 'a' && c <= 'z') c = static_cast<Char>(c - 'a' + 'A');
    }
    return upper;
}

}  // namespace

std::string UpperAscii(std::string_view text) {
    return Upper(text);
}

std::wstring UpperAscii(std::wstring_view text) {
    return Upper(text);
}

}  // namespace win
