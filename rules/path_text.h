// The folder part of a path, found character by character, and the long
// form of a full path. No system calls.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace win {

// Predicate for the first byte of a two-byte character in the code page.
using LeadBytePredicate = bool (*)(unsigned char);

// For UTF-8 text, where no byte of a character outside ASCII is a "\".
inline bool NoLeadBytes(unsigned char) {
    return false;
}

// The path up to and including its last "\" or ":"; the trailing byte of a
// two-byte character is no separator. Empty when there is no separator.
std::string FolderOfPath(std::string_view path, LeadBytePredicate is_lead_byte);

// The same for a wide path, where every "\" is a separator.
std::wstring FolderOfPath(std::wstring_view path);

// The names between separators (any byte of `separators`), empty ones left
// out; the trailing byte of a two-byte character is no separator.
std::vector<std::string_view> PathComponents(std::string_view path, LeadBytePredicate is_lead_byte,
                                             std::string_view separators);

// A name in a folder: "C:\dir" and "x" make "C:\dir\x", as does "C:\dir\".
std::wstring JoinPath(std::wstring_view folder, std::wstring_view name);

// Whether a path names its drive and folders from a root: "C:\...",
// "\\server\share..." or a "\\?\" form, never one taken from the current
// folder or drive, nor a device.
bool IsFullPath(std::wstring_view path);

// A full path in the form that the system takes without a length limit
// and without reinterpreting it: "C:\x" becomes "\\?\C:\x", "\\server\share"
// becomes "\\?\UNC\server\share"; a path in that form already is kept.
std::wstring LongPathOf(std::wstring_view full_path);

// The same path in the form without the long prefix ("\\?\C:\x" becomes
// "C:\x", "\\?\UNC\server\share" becomes "\\server\share"); others are kept.
std::wstring WithoutLongPrefix(std::wstring_view path);

// Every folder on a full path from its root down, and the path itself:
// "\\?\C:\a\b" gives "\\?\C:\", "\\?\C:\a" and "\\?\C:\a\b". A root is
// "C:\" or "\\server\share\", in the long forms too. Empty when the path
// has no root.
std::vector<std::wstring> PathsFromRoot(std::wstring_view full_path);

}  // namespace win
