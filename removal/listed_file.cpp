#include "removal/listed_file.h"

#include "win/code_page.h"
#include "win/folder_probe.h"
#include "win/path_text.h"
#include "win/restart_delete.h"

namespace removal {

FileDeletion DeleteListedFile(const std::string& path) {
    if (DeleteFileA(path.c_str())) {
        // A file still there after a deletion the system reported done is
        // either held open by another (it goes when that closes) or in a
        // folder whose own permissions refused the removal at the close.
        if (GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES) return {};
        const DWORD refused = win::ProbeFolderChange(win::FolderOfPath(win::Widen(path, CP_ACP)));
        if (refused == 0) return {};
        return {win::Outcome::Failed, refused};
    }
    const DWORD error = GetLastError();
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) {
        return {win::Outcome::WasNotThere, 0};
    }
    const std::wstring wide = win::Widen(path, CP_ACP);
    // In use only where this process could change the folder at all; the
    // next restart would not delete it either otherwise.
    if (!wide.empty() && win::FailedBecauseInUse(wide, error) &&
        win::ProbeFolderChange(win::FolderOfPath(wide)) == 0 && win::DeleteAtRestart(wide)) {
        return {win::Outcome::AtRestart, 0};
    }
    return {win::Outcome::Failed, error};
}

}  // namespace removal
