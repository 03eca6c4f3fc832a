// Starting the system's own programs: by full path, never by a search.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <utility>

#include "gate/path_safety.h"

namespace gate {

namespace detail {
class Passkey;
}

// A program of a system folder, by its full path: only
// SystemFolderProgram makes one, and the calls below start nothing else.
class SystemProgram {
public:
    SystemProgram(const detail::Passkey&, std::wstring path) : path_(std::move(path)) {}
    const std::wstring& Path() const { return path_; }

private:
    std::wstring path_;
};

// The program at a full path that names one file directly in a system
// folder of either kind, as this process reaches it (rules/
// system_folder_view.h); nothing for any other path.
std::optional<SystemProgram> SystemFolderProgram(const std::wstring& full_path);

// Runs a program of the system folder and waits, without a time limit, for
// it to end; shown without activation. It runs in the system folder, with
// an environment whose PATH holds only the system's folders: a library it
// needs is never searched in the folder this process happens to be in, nor
// along a PATH that others may have extended. The program's exit code, or
// nothing when it could not start (the rule refused it, or the system did:
// the thread's last error says why, read at once).
std::optional<unsigned long> RunSystemProgram(const SystemProgram& program,
                                              const std::wstring& command_line, PathSafety& safety);

// Starts a program of the system folder hidden, without a window, in this
// process's current folder and environment, and does not wait: 0, or the
// system's code for why it could not start (ERROR_ACCESS_DENIED where the
// rule refused it).
unsigned long StartHiddenProgram(const SystemProgram& program, const std::wstring& command_line,
                                 PathSafety& safety);

}  // namespace gate
