#include "win/code_page.h"

#include "rules/utf16_text.h"

namespace win {

std::wstring Widen(std::string_view text, UINT code_page) {
    if (text.empty()) return {};
    const int length = static_cast<int>(text.size());
    const int n = MultiByteToWideChar(code_page, 0, text.data(), length, nullptr, 0);
    std::wstring wide(static_cast<size_t>(n > 0 ? n : 0), L'\0');
    if (n > 0) MultiByteToWideChar(code_page, 0, text.data(), length, wide.data(), n);
    return wide;
}

std::string Narrow(std::wstring_view text, UINT code_page) {
    if (text.empty()) return {};
    const int length = static_cast<int>(text.size());
    const int n =
        WideCharToMultiByte(code_page, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<size_t>(n > 0 ? n : 0), '\0');
    if (n > 0) {
        WideCharToMultiByte(code_page, 0, text.data(), length, narrow.data(), n, nullptr, nullptr);
    }
    return narrow;
}

std::wstring FromWideUtf8(std::string_view text) {
    return WideUtf8ToUtf16(text);
}

std::string WideToWideUtf8(std::wstring_view text) {
    return Utf16ToWideUtf8(text);
}

}  // namespace win
