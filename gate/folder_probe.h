// Whether this process may change a folder's entries, asked of the file
// system itself.
#pragma once

#include <windows.h>

#include "gate/held_folder.h"

namespace gate {

// Makes a file new in the held folder, hidden, that
// goes when its handle closes, even if the process ends first: nothing
// stays. Opens for deletion are granted by the access rules alone; where
// the file system keeps permissions of its own they may still refuse, and
// only a real change asks those. 0, or the system's error code.
DWORD ProbeFolderChange(const HeldFolder& folder);

}  // namespace gate
