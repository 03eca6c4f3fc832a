#include "win/code_page.h"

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

std::wstring FromUtf16(std::string_view bytes, bool little_endian) {
    std::wstring wide;
    wide.reserve(bytes.size() / 2);
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const auto lo = static_cast<unsigned char>(bytes[little_endian ? i : i + 1]);
        const auto hi = static_cast<unsigned char>(bytes[little_endian ? i + 1 : i]);
        wide.push_back(static_cast<wchar_t>(lo | (hi << 8)));
    }
    return wide;
}

}  // namespace win
