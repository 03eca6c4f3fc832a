// A folder opened once and held: while it is, no one can rename or delete
// it or put a link in its place, so every step that works on it works on
// the same folder.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "win/handles.h"

namespace gate {

namespace detail {
class Passkey;
}

class HeldFolder {
public:
    // Opens the folder itself, never a link, without delete sharing, with
    // the access to list it and any more asked for (DELETE, to remove it);
    // nothing when it cannot be opened, is a link (ERROR_CANT_ACCESS_FILE),
    // is no folder (ERROR_DIRECTORY), or where it lies cannot be told.
    static std::optional<HeldFolder> Open(const std::wstring& path, DWORD more_access = 0);

    HANDLE Handle() const { return handle_.get(); }
    // Where the system says the folder is ("\\?\C:\..."), no trailing backslash.
    const std::wstring& Path() const { return path_; }

    // A folder the gate opened otherwise, at its final path.
    HeldFolder(const detail::Passkey&, win::UniqueFile handle, std::wstring path)
        : handle_(std::move(handle)), path_(std::move(path)) {}

private:
    HeldFolder(win::UniqueFile handle, std::wstring path)
        : handle_(std::move(handle)), path_(std::move(path)) {}

    win::UniqueFile handle_;
    std::wstring path_;
};

}  // namespace gate
