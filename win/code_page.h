// Text between a code page and UTF-16, with the system's own tables (best
// fit included, as the ANSI calls themselves convert).
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace win {

std::wstring Widen(std::string_view text, UINT code_page);
std::string Narrow(std::wstring_view text, UINT code_page);

}  // namespace win
