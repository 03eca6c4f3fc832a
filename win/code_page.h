// Text between a code page and UTF-16, with the system's own tables (best
// fit included, as the ANSI calls themselves convert).
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace win {

std::wstring Widen(std::string_view text, UINT code_page);
std::string Narrow(std::wstring_view text, UINT code_page);

// UTF-16 bytes in either byte order; a last odd byte is dropped.
std::wstring FromUtf16(std::string_view bytes, bool little_endian);

}  // namespace win
