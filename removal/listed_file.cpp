#include "removal/listed_file.h"

#include "gate/entry_deletion.h"
#include "gate/folder_probe.h"
#include "gate/restart_delete.h"
#include "win/open_entry.h"
#include "rules/path_text.h"
#include "win/paths.h"

namespace removal {
namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// The entry itself, never what a link at its place names, in any letter
// case: by its one name in an open folder, or without one by its full path.
gate::EntryOpening Open(HANDLE folder, const std::wstring& name, const std::wstring& full,
                        DWORD access) {
    gate::EntryRequest request;
    request.access = access;
    request.share = kShareAll;
    request.kind = gate::EntryKind::File;
    return gate::OpenEntry(folder, name, full, request);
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
StepResult AtRestart(const gate::OpenedEntry& file, DWORD error, gate::PathSafety& safety) {
    const std::optional<gate::HeldFolder> folder =
        gate::HeldFolder::Open(win::FolderOfPath(file.Asked()));
    if (!folder || gate::ProbeFolderChange(*folder) != 0) {
        return {win::Outcome::Failed, error};
    }
    // Refused, the failure that led here says why the file stays.
    const StepResult scheduled = gate::DeleteAtRestart(file, safety);
    return {scheduled.outcome, scheduled.outcome == win::Outcome::Failed ? error : 0};
}

}  // namespace

ListedFileResult ListedFiles::Delete(const std::wstring& full, gate::PathSafety& safety) {
    const std::wstring folder = win::FolderOfPath(full);
    const std::wstring name = full.substr(folder.size());
    // A full path starts with its root: the folder is never empty.
    const bool in_folder = !name.empty() && folder.back() == L'\\';
    if (in_folder && !win::SamePathIgnoringCase(folder, folder_)) Hold(folder);
    const HANDLE held = in_folder ? held_.get() : nullptr;
    gate::EntryOpening file = Open(held, name, full, DELETE);
    const DWORD open_error = file.entry ? 0 : file.error;
    // Held open by another, it may still be looked at.
    if (!file.entry && gate::IsInUseFailure(open_error, false)) file = Open(held, name, full, 0);
    if (!file.entry) return {Failure(open_error), {}};
    if (open_error != 0) return {AtRestart(*file.entry, open_error, safety), {}};
    // The final path of each file still counts: some systems open what a
    // link leads to even when asked for the link, and their listings show
    // a link to a file as that file.
    const StepResult deleted = gate::DeleteEntry(*file.entry, safety);
    if (deleted.outcome == win::Outcome::Removed) {
        return {deleted, full};  // the handle closes on the way out
    }
    if (deleted.outcome != win::Outcome::Failed) return {deleted, {}};
    // A read-only file, or a folder, refuses by itself: it is not in use.
    const std::optional<DWORD> attributes = win::AttributesOf(file.entry->Handle());
    const bool refuses =
        !attributes || (*attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY));
    if (refuses || !gate::IsInUseFailure(deleted.error, true)) return {deleted, {}};
    return {AtRestart(*file.entry, deleted.error, safety), {}};
}

HANDLE ListedFiles::Held(const std::wstring& folder) const {
    return win::SamePathIgnoringCase(folder, folder_) ? held_.get() : nullptr;
}

void ListedFiles::Release() {
    held_.reset();
    folder_.clear();
}

void ListedFiles::Hold(const std::wstring& folder) {
    folder_ = folder;
    // Links on the way are followed, as the files' own paths would be:
    // each file is judged where it really is.
    held_.reset(CreateFileW(folder.c_str(), FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES,
                            FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                            FILE_FLAG_BACKUP_SEMANTICS, nullptr));
}

}  // namespace removal
