// Deletion at the next restart, for files and folders that stay because
// something still uses them.
#pragma once

#include <windows.h>

#include <string>

namespace win {

// Whether a deletion of path that failed with error failed because the
// file is in use: a sharing or lock violation, or a refusal for a file
// that is not read-only and that may be opened for deletion (a running
// program). A read-only file or one the user may not delete is not in use.
bool FailedBecauseInUse(const std::wstring& path, DWORD error);

// The rule beneath it, for a caller that already tried to open the entry
// for deletion: a refusal is "in use" only when that open succeeded.
bool IsInUseFailure(DWORD error, bool opened_for_deletion);

// Asks the system to delete a file, or an empty folder, at the next
// restart; false when it refused (usually for want of the right).
bool DeleteAtRestart(const std::wstring& path);

// Whether something asked for above lies inside the folder, so that the
// folder may go at the restart too once that is gone.
bool KeepsScheduled(const std::wstring& folder);

}  // namespace win
