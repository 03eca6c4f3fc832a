// A folder's entries reached through the folder's own open handle: listed
// by it and opened by their one name relative to it, so that no path is
// looked up again and what is opened lies in that folder.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "win/handles.h"
#include "win/paths.h"

namespace gate {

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
win::UniqueFile OpenInFolder(HANDLE folder, std::wstring_view name, DWORD access, DWORD share,
                             bool as_folder);

// Where a folder is, told in the two ways the system may answer for its
// entries.
struct FolderPlace {
    std::wstring final_path;  // drive included, no trailing backslash
    win::VolumePath volume_path;
};

// Whether an opened entry is no link and lies below the folder. Entries are
// opened by their one name in a folder held open, yet some systems open a
// link's target even when asked for the link (a name swapped for a link
// after it was listed): its final path then lies elsewhere. The final path
// names the drive, so the volume is asked for only where the system gives
// no final path (past MAX_PATH, on some systems). Without `ask_attributes`
// the entry is taken to be no link, and only its place is asked.
bool LiesInside(HANDLE entry, const FolderPlace& folder, bool ask_attributes = true);

}  // namespace gate
