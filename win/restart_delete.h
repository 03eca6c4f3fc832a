// Deletion at the next restart, for files and folders that stay because
// something still uses them.
#pragma once

#include <windows.h>

#include <string>

#include "win/path_safety.h"

namespace win {

// Whether a deletion that failed with error failed because the entry is in
// use: a sharing or lock violation, or a refusal once the entry could be
// opened for deletion (a running program).
bool IsInUseFailure(DWORD error, bool opened_for_deletion);

enum class Scheduling {
    Scheduled,
    Unsafe,  // others may change a folder on its way: not asked for
    Failed,  // the system refused (usually for want of the right)
};

// Asks the system to delete an open file, or an empty folder, at the next
// restart, by the path where the system says it lies; only where no one but
// administrators can change a folder on that path, since until then anyone
// who can might swap one for a link to somewhere else.
Scheduling DeleteAtRestart(HANDLE entry, PathSafety& safety);

}  // namespace win
