// Unregistering COM servers with the system's registration tool.
#pragma once

#include <string>

namespace removal {

// The tool's full path in quotation marks (nothing is searched for it),
// "/u /s" and the file's path in quotation marks, so that a long path
// with blanks stays one argument. Pure text logic.
std::string UnregisterCommandLine(const std::string& tool, const std::string& short_path);

// The system's registration tool: regsvr32.exe in the system folder; empty
// when the system names no folder.
std::string RegistrationTool();

// Runs the system's registration tool on the file's short path and waits
// for it; runs nothing when the tool cannot be named.
void UnregisterComponent(const std::string& path);

// Starts a command line as a child process and waits, without a time
// limit, for it to end; returns at once when it cannot start.
void RunAndWait(const std::string& command_line);

}  // namespace removal
