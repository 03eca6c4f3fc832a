// Conversions between code pages, from the platform: iconv on Linux, the
// system's conversion functions on Windows.
#pragma once

#include <string>
#include <string_view>

namespace checker {

struct Conversion {
    std::string text;
    bool lossy = false;  // some characters have no equivalent and were replaced
};

// Whether texts of the code page can be converted here.
bool CodePageAvailable(int code_page);

// Text of the code page as UTF-8.
std::string ToUtf8(std::string_view text, int code_page);

// Text of the code page as the terminal shows it: UTF-8 on Linux, the
// bytes unchanged in a Windows console (the program's own code page).
std::string ForTerminal(std::string_view text, int code_page);

// A file name from the command line as UTF-8.
std::string FileNameToUtf8(std::string_view name);

}  // namespace checker
