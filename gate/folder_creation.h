// Creating folders and files: each level of a path opened relative to its
// opened parent, never through a link, and every new entry made in a
// folder that is held open meanwhile.
#pragma once

#include <windows.h>

#include <optional>
#include <optional>
#include <string>
#include <utility>
#include <utility>

#include "win/handles.h"
#include "gate/path_safety.h"

namespace gate {

namespace detail {
class Passkey;
}

// A file the gate opened or made for writing, or why it did not (error).
struct [[nodiscard]] GateEntry {
    win::UniqueFile handle;
    DWORD error = 0;
};

// A folder the gate opened from its root one level at a time, or made:
// what is made new is made only in one of these.
class ChainFolder {
public:
    ChainFolder(const detail::Passkey&, win::UniqueFile handle) : handle_(std::move(handle)) {}
    HANDLE Handle() const { return handle_.get(); }
    win::UniqueFile Release(const detail::Passkey&) && { return std::move(handle_); }

private:
    win::UniqueFile handle_;
};

// A chain folder, or why there is none (error).
struct [[nodiscard]] ChainOpening {
    std::optional<ChainFolder> folder;
    DWORD error = 0;
};

// Opens the folder at a full path level by level from its root, each
// relative to the one before and held without delete sharing, so that no
// level can be renamed or swapped meanwhile. Every level must be no link
// and lie directly in the one before (a short name is its long one):
// else ERROR_CANT_ACCESS_FILE.
// With create_missing, a missing level is made; in a privileged process only
// where no one but administrators can change its parent and the folders
// above, since an administrator's folder made where someone else chose can
// be turned against the system (else ERROR_ACCESS_DENIED).
// The last level is opened with `last_access` besides.
ChainOpening OpenFolderChain(const std::wstring& full_path, bool create_missing, PathSafety& safety,
                             DWORD last_access = 0);

// Makes a new folder (or file) of that name in an open folder; one already
// there, a link among them, fails the creation (ERROR_FILE_EXISTS or
// ERROR_ALREADY_EXISTS): nothing is ever written through what another put
// there. The folder gets the security descriptor given, when not null.
ChainOpening MakeNewFolder(const ChainFolder& parent, const std::wstring& name,
                           PSECURITY_DESCRIPTOR security);
GateEntry MakeNewFile(const ChainFolder& parent, const std::wstring& name, ACCESS_MASK access,
                      DWORD share);

// Opens a file at a full path for appending, made new when missing, with
// its missing folders (OpenFolderChain). Kept only when it is no link,
// lies in that folder, and has that one name (no hard link to another
// file); else ERROR_CANT_ACCESS_FILE. Others may read and append meanwhile.
GateEntry OpenForAppending(const std::wstring& full_path, PathSafety& safety);

}  // namespace gate
