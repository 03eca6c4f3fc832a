#include "removal/listed_file.h"

#include "removal/restart_step.h"
#include "win/gate/entry_deletion.h"
#include "win/gate/folder_probe.h"
#include "win/gate/restart_delete.h"
#include "win/handles.h"
#include "win/open_entry.h"
#include "win/path_text.h"
#include "win/paths.h"

namespace removal {
namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// The entry itself, never what a link at its place names.
win::UniqueFile OpenListed(const std::wstring& path, DWORD access) {
    return win::UniqueFile(CreateFileW(path.c_str(), access | FILE_READ_ATTRIBUTES, kShareAll,
                                       nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT,
                                       nullptr));
}

StepResult Failure(DWORD error) {
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) {
        return {win::Outcome::WasNotThere, 0};
    }
    return {win::Outcome::Failed, error};
}

// In use: it goes at the next restart, where this process may change its
// folder at all (the restart would not delete it otherwise) and the folder
// rule allows.
StepResult AtRestart(HANDLE file, const std::wstring& full, DWORD error, win::PathSafety& safety) {
    if (win::gate::ProbeFolderChange(win::FolderOfPath(full)) != 0) {
        return {win::Outcome::Failed, error};
    }
    return ScheduleForRestart(file, full, safety, error);
}

}  // namespace

ListedFileResult DeleteListedFile(const std::wstring& path, win::PathSafety& safety) {
    const std::optional<std::wstring> full = path.empty() ? std::nullopt : win::FullLongPath(path);
    if (!full) return {{win::Outcome::Failed, ERROR_INVALID_NAME}, {}};
    win::UniqueFile file = OpenListed(*full, DELETE);
    const DWORD open_error = file ? 0 : GetLastError();
    // Held open by another, it may still be looked at.
    if (!file && win::gate::IsInUseFailure(open_error, false)) file = OpenListed(*full, 0);
    if (!file) return {Failure(open_error), {}};
    if (open_error != 0) return {AtRestart(file.get(), *full, open_error, safety), {}};
    const win::Outcome deleted = win::gate::DeleteOpenEntry(file.get(), *full, safety);
    if (deleted == win::Outcome::Removed) {
        return {{win::Outcome::Removed, 0}, *full};  // the handle closes on the way out
    }
    if (deleted != win::Outcome::Failed) return {{deleted, 0}, {}};
    const DWORD error = GetLastError();
    // A read-only file, or a folder, refuses by itself: it is not in use.
    const std::optional<DWORD> attributes = win::AttributesOf(file.get());
    const bool refuses =
        !attributes || (*attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY));
    if (refuses || !win::gate::IsInUseFailure(error, true)) {
        return {{win::Outcome::Failed, error}, {}};
    }
    return {AtRestart(file.get(), *full, error, safety), {}};
}

}  // namespace removal
