// The batch file that deletes the executable once the program has ended,
// removes the installation folder and deletes itself.
#pragma once

#include <windows.h>

namespace finish {

// Writes TempDir + "delme.bat". Returns 0, or the system's error code of
// the first operation that failed (nothing after it is done).
DWORD WriteSelfDeleteBatch(bool remove_folder);

// Starts the batch file hidden; the outcome is not looked at.
void StartSelfDeleteBatch();

}  // namespace finish
