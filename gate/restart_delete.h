// Deletion at the next restart, for files and folders that stay because
// something still uses them.
#pragma once

#include <windows.h>

#include <string>

#include "gate/entry_deletion.h"
#include "gate/path_safety.h"
#include "rules/outcome.h"

namespace gate {

// Whether a deletion that failed with error failed because the entry is in
// use: a sharing or lock violation, or a refusal once the entry could be
// opened for deletion (a running program).
bool IsInUseFailure(DWORD error, bool opened_for_deletion);

// Asks the system to delete an opened file, or an empty folder, at the
// next restart, under the path it was asked by. The restart acts by path,
// so only where the rule allows it (rule.h) on the path as asked and on
// where the entry really is: until then anyone who may change a folder on
// the way might swap it for a link to somewhere else. AtRestart;
// LeftUnsafe (not asked for); or Failed with the system's code, usually
// for want of the right.
win::Result DeleteAtRestart(const OpenedEntry& entry, PathSafety& safety);

// Whether something asked for above lies inside the folder, so that the
// folder may go at the restart too once that is gone.
bool KeepsScheduled(const std::wstring& folder);

}  // namespace gate
