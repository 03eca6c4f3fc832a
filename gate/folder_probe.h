// Whether this process may change a folder's entries, asked of the file
// system itself.
#pragma once

#include <windows.h>

#include <string>

namespace gate {

// Makes a file new in the folder (which ends in a backslash), hidden, that
// goes when its handle closes, even if the process ends first: nothing
// stays. Opens for deletion are granted by the access rules alone; where
// the file system keeps permissions of its own they may still refuse, and
// only a real change asks those. 0, or the system's error code.
DWORD ProbeFolderChange(const std::wstring& folder);

}  // namespace gate
