// Two-byte characters of the ANSI code page: a trailing byte can have the
// value of "\" (0x5C), so separators are found character by character.
#pragma once

#include <string_view>

namespace win {

// The system's test for the first byte of a two-byte character.
bool IsLeadByte(unsigned char byte);

// Whether the text's last character is "\", stepping over two-byte
// characters from the start.
bool EndsWithBackslash(std::string_view text);

}  // namespace win
