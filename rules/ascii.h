// Letter case of the ASCII letters only, the way the system's file and
// key names are compared here. No system calls.
#pragma once

#include <string>
#include <string_view>

namespace win {

// The text with a..z upper-cased and every other byte left as it is.
std::string UpperAscii(std::string_view text);

// The same for wide text: only a..z change, so a look-alike stays itself.
std::wstring UpperAscii(std::wstring_view text);

}  // namespace win
