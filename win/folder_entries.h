// A folder's entries reached through the folder's own open handle: listed
// by it and opened by their one name relative to it, so that no path is
// looked up again and what is opened lies in that folder.
#pragma once

#include <windows.h>

#include <optional>
#include <string_view>
#include <vector>

#include "win/handles.h"

namespace win {

// The listing of a folder opened with FILE_LIST_DIRECTORY for synchronous
// use ("." and ".." included, as the system gives them).
class FolderListing {
public:
    explicit FolderListing(HANDLE folder) : folder_(folder) {}

    struct Entry {
        std::wstring_view name;  // valid until the next call
        DWORD attributes = 0;
    };
    // The next entry; nothing at the end, or when the folder cannot be listed.
    std::optional<Entry> Next();

    HANDLE Folder() const { return folder_; }

private:
    HANDLE folder_;
    std::vector<BYTE> buffer_;
    size_t next_ = 0;  // offset of the next entry in buffer_
    bool started_ = false;
    bool more_in_buffer_ = false;
};

// Opens one entry of an open folder by its name, as itself (a link is not
// followed where the system can tell), as a folder or as a file only. A
// name that is not a single component is refused (ERROR_INVALID_NAME).
// On failure the thread's last error says why.
UniqueFile OpenInFolder(HANDLE folder, std::wstring_view name, DWORD access, DWORD share,
                        bool as_folder);

}  // namespace win
