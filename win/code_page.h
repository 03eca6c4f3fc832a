// Text between a code page and UTF-16, with the system's own tables (best
// fit included, as the ANSI calls themselves convert).
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace win {

std::wstring Widen(std::string_view text, UINT code_page);
std::string Narrow(std::wstring_view text, UINT code_page);

// Wide UTF-8 (win/utf16_text.h) as UTF-16 and back, lone surrogates kept.
std::wstring FromWideUtf8(std::string_view text);
std::string WideToWideUtf8(std::wstring_view text);

}  // namespace win
