// Questions and requests made of a file or folder through its own open
// handle, so that they concern the entry opened and no other.
#pragma once

#include <windows.h>

#include <optional>

namespace win {

// The entry's attributes (FILE_ATTRIBUTE_*); nothing when the system does
// not answer, with the thread's last error saying why.
std::optional<DWORD> AttributesOf(HANDLE entry);

// Whether the entry is a link or another reparse point, as it was opened.
inline bool IsReparsePoint(DWORD attributes) {
    return (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

}  // namespace win
