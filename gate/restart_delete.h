// Deletion at the next restart, for files and folders that stay because
// something still uses them.
#pragma once

#include <windows.h>

#include <string>

#include "win/log.h"
#include "gate/path_safety.h"

namespace gate {

// Whether a deletion that failed with error failed because the entry is in
// use: a sharing or lock violation, or a refusal once the entry could be
// opened for deletion (a running program).
bool IsInUseFailure(DWORD error, bool opened_for_deletion);

// Asks the system to delete an open file, or an empty folder, that was
// opened by `asked`, at the next restart, by the path where the system says
// it lies; the restart acts by path, so only where the rule allows it
// (rule.h), since until then anyone who may change a folder on the way
// might swap it for a link to somewhere else. AtRestart; LeftUnsafe (not
// asked for); or Failed where the system refused, usually for want of the
// right, with the thread's last error saying why.
win::Outcome DeleteAtRestart(HANDLE entry, const std::wstring& asked, PathSafety& safety);

// Whether something asked for above lies inside the folder, so that the
// folder may go at the restart too once that is gone.
bool KeepsScheduled(const std::wstring& folder);

}  // namespace gate
