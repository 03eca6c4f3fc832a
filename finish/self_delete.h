// The batch file that deletes the executable once the program has ended,
// removes the installation folder and deletes itself.
#pragma once

#include <windows.h>

#include <string>

namespace finish {

// Writes TempDir + "delme.bat". Returns 0, or the system's error code of
// the first operation that failed (nothing after it is done).
DWORD WriteSelfDeleteBatch(bool remove_folder);

// Starts the batch file hidden, giving it the executable's path and the
// folder's (without its trailing backslash; empty when it stays). The
// outcome is not looked at.
void StartSelfDeleteBatch(const std::wstring& exe, const std::wstring& folder);

}  // namespace finish
