#include "removal/empty_folder.h"

#include <windows.h>

#include <optional>

#include "removal/named_folder.h"
#include "removal/restart_step.h"
#include "gate/entry_deletion.h"
#include "gate/restart_delete.h"
#include "win/handles.h"
#include "win/open_entry.h"
#include "rules/path_text.h"
#include "win/paths.h"
#include "gate/protected_folders.h"

namespace removal {

StepResult RemoveEmptyFolder(const std::wstring& path,
                             const std::vector<std::wstring>& protected_folders,
                             gate::PathSafety& safety) {
    // A relative path would name a folder of whatever the current one is.
    if (!win::IsFullPath(path)) return {win::Outcome::Failed, ERROR_BAD_PATHNAME};
    std::optional<std::wstring> full = win::FullLongPath(path);
    if (!full) return {win::Outcome::Failed, GetLastError()};
    while (full->size() > 1 && full->back() == L'\\' && (*full)[full->size() - 2] != L':') {
        full->pop_back();
    }
    const win::UniqueFile folder = OpenFolder(*full, DELETE);
    if (!folder) {
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) {
            return {win::Outcome::WasNotThere, 0};
        }
        return {win::Outcome::Failed, error};
    }
    const std::optional<DWORD> attributes = win::AttributesOf(folder.get());
    if (!attributes) return {win::Outcome::Failed, GetLastError()};
    if (!(*attributes & FILE_ATTRIBUTE_DIRECTORY)) return {win::Outcome::Failed, ERROR_DIRECTORY};
    const std::optional<std::wstring> final = win::FinalPathOf(folder.get());
    if (!final) return {win::Outcome::Failed, GetLastError()};
    if (gate::IsProtectedFinalPath(*final, protected_folders)) {
        return {win::Outcome::Protected, 0};
    }
    if (win::IsReparsePoint(*attributes) || !IsNamedFolder(*final, *full)) {
        return {win::Outcome::Link, 0};
    }
    // Reached through a link on the way, it goes only where the rule
    // allows, as a listed file does.
    const win::Outcome deleted = gate::DeleteOpenEntry(folder.get(), *full, safety);
    if (deleted != win::Outcome::Failed) return {deleted, 0};
    const DWORD error = GetLastError();
    // What stays only for what goes at the next restart goes then too,
    // after it: the restart takes the deletions in the order asked.
    const bool in_use = error == ERROR_DIR_NOT_EMPTY ? gate::KeepsScheduled(*final)
                                                     : gate::IsInUseFailure(error, true);
    if (in_use) {
        const StepResult scheduled = ScheduleForRestart(folder.get(), *full, safety, error);
        if (scheduled.outcome != win::Outcome::Failed) return scheduled;
    }
    if (error == ERROR_DIR_NOT_EMPTY) return {win::Outcome::NotEmpty, 0};
    return {win::Outcome::Failed, error};
}

}  // namespace removal
