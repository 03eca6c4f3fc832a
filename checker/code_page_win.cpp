// Code page conversions with the system's functions, as the program makes
// them.
#include <windows.h>

#include <string>

#include "checker/code_page.h"

namespace checker {
namespace {

std::wstring Widen(std::string_view text, UINT code_page) {
    if (text.empty()) return {};
    const int size = static_cast<int>(text.size());
    const int n = MultiByteToWideChar(code_page, 0, text.data(), size, nullptr, 0);
    std::wstring wide(static_cast<size_t>(n > 0 ? n : 0), L'\0');
    if (n > 0) MultiByteToWideChar(code_page, 0, text.data(), size, wide.data(), n);
    return wide;
}

Conversion Narrow(const std::wstring& wide, UINT code_page) {
    Conversion out;
    if (wide.empty()) return out;
    // The UTF code pages take no default character and never lose one.
    BOOL used_default = FALSE;
    BOOL* lossy = code_page == CP_UTF8 || code_page == CP_UTF7 ? nullptr : &used_default;
    int size = static_cast<int>(wide.size());
    int n = WideCharToMultiByte(code_page, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
    out.text.assign(static_cast<size_t>(n > 0 ? n : 0), '\0');
    if (n > 0) {
        WideCharToMultiByte(code_page, 0, wide.data(), size, out.text.data(), n, nullptr, lossy);
    }
    out.lossy = used_default != FALSE;
    return out;
}

}  // namespace

bool CodePageAvailable(int code_page) {
    return code_page > 0 && IsValidCodePage(static_cast<UINT>(code_page));
}

std::string ToUtf8(std::string_view text, int code_page) {
    return Narrow(Widen(text, static_cast<UINT>(code_page)), CP_UTF8).text;
}

std::string ForTerminal(std::string_view text, int) {
    return std::string(text);
}

std::string FileNameToUtf8(std::string_view name) {
    return ToUtf8(name, static_cast<int>(GetACP()));
}

}  // namespace checker
