// Unregistering COM servers with the system's registration tool of the
// server's own kind.
#pragma once

#include <optional>
#include <string>

#include "gate/path_safety.h"
#include "rules/system_folder_view.h"

namespace removal {

// The tool's full path in quotation marks (nothing is searched for it),
// "/u /s" and the file's path in quotation marks, so that a long path
// with blanks stays one argument. Pure text logic.
std::wstring UnregisterCommandLine(const std::wstring& tool, const std::wstring& short_path);

// The registration tool for servers of tool_bits (32 or 64): regsvr32.exe
// in that kind's system folder, by the path this process reaches it by;
// empty where the system has none of that kind.
std::wstring RegistrationTool(int tool_bits, const win::SystemFolders& folders);

// The server's path as the tool is to name it: its short form for a tool
// of this process's kind; for the other kind, which sees the system
// folders the other way, its full path as that kind names it.
std::wstring ServerArgument(const std::wstring& full_path, int tool_bits,
                            const win::SystemFolders& folders);

// What became of one server: left because others may change its file or
// a folder on its way, or what the log says of it (rules/log_texts.h).
struct Unregistration {
    bool unsafe = false;
    std::wstring told;
};

// Runs the registration tool of the server's kind, by the machine its
// file's headers name, on the server (full_path, made full), in the
// system's surroundings (gate/program_start.h), and waits for it. The tool
// is started only for a file the gate lets another process load, and the
// kind is read from that very file. `folders`: this process's
// (win::SystemFoldersOfProcess).
Unregistration UnregisterComponent(const std::wstring& full_path, const win::SystemFolders& folders,
                                   gate::PathSafety& safety);

}  // namespace removal
