// Unregistering COM servers with the system's registration tool.
#pragma once

#include <optional>
#include <string>

#include "gate/path_safety.h"

namespace removal {

// The tool's full path in quotation marks (nothing is searched for it),
// "/u /s" and the file's path in quotation marks, so that a long path
// with blanks stays one argument. Pure text logic.
std::wstring UnregisterCommandLine(const std::wstring& tool, const std::wstring& short_path);

// The system's registration tool: regsvr32.exe in the system folder; empty
// when the system names no folder.
std::wstring RegistrationTool();

// Runs the system's registration tool on the file's short path, in the
// system's surroundings (gate/program_start.h), and waits for it; the
// tool's exit code, or nothing when it could not be started.
std::optional<unsigned long> UnregisterComponent(const std::wstring& path,
                                                 gate::PathSafety& safety);

}  // namespace removal
