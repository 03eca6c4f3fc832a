// Deleting a file or folder through a handle to it, and looking again
// afterwards whether it went.
#pragma once

#include <windows.h>

#include <string>

#include "win/log.h"
#include "gate/path_safety.h"

namespace gate {

// Asks for the deletion of an entry the caller opened as itself (with
// FILE_FLAG_OPEN_REPARSE_POINT and DELETE) by `asked`, a full path. Where
// the system places it elsewhere, the rule must allow it (rule.h).
// Removed: accepted, it goes when the last handle closes (confirm with
// LookAgain); LeftUnsafe; or Failed with the thread's last error.
win::Outcome DeleteOpenEntry(HANDLE entry, const std::wstring& asked, PathSafety& safety);

// The same without a look at where it lies: only for an entry opened by a
// name that the listing of a held folder gave, where no link can be on
// the way. False with the system's error when it refuses.
bool MarkForDeletion(HANDLE entry);

// What a fresh open finds at a path after its deletion was accepted.
enum class Look {
    Gone,
    PendingDeletion,  // still held open by another; it goes at their close
    Present,          // still there: the deletion did not take place
};
Look LookAgain(const std::wstring& full_path);

}  // namespace gate
