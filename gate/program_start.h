// Starting the system's own programs: by full path, never by a search.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "gate/path_safety.h"

namespace gate {

// Runs a program of the system folder and waits, without a time limit, for
// it to end; shown without activation. It runs in the system folder, with
// an environment whose PATH holds only the system's folders: a library it
// needs is never searched in the folder this process happens to be in, nor
// along a PATH that others may have extended. The program's exit code, or
// nothing when it could not start (the rule refused it, or the system did:
// the thread's last error says why).
std::optional<unsigned long> RunSystemProgram(const std::wstring& application,
                                              const std::wstring& command_line, PathSafety& safety);

// Starts a program hidden, without a window, in this process's current
// folder and environment, and does not wait; false with the thread's last
// error when it could not start.
bool StartHiddenProgram(const std::wstring& application, const std::wstring& command_line,
                        PathSafety& safety);

}  // namespace gate
