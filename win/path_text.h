// The folder part of a path, found character by character. No system calls.
#pragma once

#include <string>
#include <string_view>

namespace win {

// Predicate for the first byte of a two-byte character in the code page.
using LeadBytePredicate = bool (*)(unsigned char);

// The path up to and including its last "\" or ":"; the trailing byte of a
// two-byte character is no separator. Empty when there is no separator.
std::string FolderOfPath(std::string_view path, LeadBytePredicate is_lead_byte);

}  // namespace win
