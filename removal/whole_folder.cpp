#include "removal/whole_folder.h"

#include <windows.h>

#include <optional>

#include "removal/named_folder.h"
#include "rules/folder_rules.h"
#include "gate/folder_sweep.h"
#include "gate/entry_deletion.h"
#include "gate/restart_delete.h"
#include "gate/held_folder.h"
#include "rules/path_text.h"
#include "win/paths.h"
#include "gate/protected_folders.h"

namespace removal {
namespace {

// The folder as listed, whole and without a trailing backslash; nothing,
// with the reason, for what names no one folder.
std::optional<std::wstring> ListedFolder(const std::wstring& path, StepResult& refused) {
    // A relative path would name a folder of whatever the current one is,
    // and wildcards no folder at all.
    if (!win::IsFullPath(path) || path.find_first_of(L"*?") != std::wstring::npos) {
        refused = {win::Outcome::Failed, ERROR_BAD_PATHNAME};
        return std::nullopt;
    }
    std::optional<std::wstring> full = win::FullLongPath(path);
    if (!full) {
        refused = {win::Outcome::Failed, GetLastError()};
        return std::nullopt;
    }
    while (full->size() > 1 && full->back() == L'\\' && !win::IsRootFolder(*full)) {
        full->pop_back();
    }
    return full;
}

// Why a held folder may not go, judged on where the system says it is.
std::optional<StepResult> Refusal(const gate::HeldFolder& folder, const std::wstring& full,
                                  const FolderLimits& limits) {
    if (gate::IsProtectedFinalPath(folder.Path(), limits.protected_folders) ||
        limits.install_folder.empty() ||
        win::IsSameOrInsideIgnoringCase(limits.install_folder, folder.Path())) {
        return StepResult{win::Outcome::Protected, 0};
    }
    if (!IsNamedFolder(folder.Path(), full)) return StepResult{win::Outcome::Link, 0};
    return std::nullopt;
}

}  // namespace

WholeFolderResult RemoveWholeFolder(const std::wstring& path, const FolderLimits& limits,
                                    gate::PathSafety& safety, win::Log& log) {
    WholeFolderResult result;
    const std::optional<std::wstring> full = ListedFolder(path, result.folder);
    if (!full) return result;
    std::optional<gate::HeldFolder> folder = gate::HeldFolder::Open(*full, DELETE);
    // Without the right to remove the folder itself, or while another
    // holds it (the running program its own folder), what it holds may
    // still go; the folder then stays, and says why.
    const bool may_delete = folder.has_value();
    const DWORD open_error = may_delete ? 0 : GetLastError();
    if (open_error == ERROR_ACCESS_DENIED || open_error == ERROR_SHARING_VIOLATION) {
        folder = gate::HeldFolder::Open(*full);
    }
    if (!folder) {
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) {
            result.folder = {win::Outcome::WasNotThere, 0};
        } else if (error == ERROR_CANT_ACCESS_FILE) {
            result.folder = {win::Outcome::Link, 0};
        } else {
            result.folder = {win::Outcome::Failed, error};
        }
        return result;
    }
    if (const std::optional<StepResult> refusal = Refusal(*folder, *full, limits)) {
        result.folder = *refusal;
        return result;
    }
    const gate::SweepCounts counts =
        gate::SweepFolder(*folder, safety, log, gate::kWholeFolderSweep);
    result.some_at_restart = counts.at_restart > 0;
    if (counts.Left() > 0) {
        result.folder = {win::Outcome::Failed, ERROR_DIR_NOT_EMPTY};
    } else if (!may_delete) {
        result.folder = {win::Outcome::Failed, open_error};
    } else if (counts.keeps_scheduled) {
        // After what it keeps, which was asked for first.
        const win::Outcome scheduled = gate::DeleteAtRestart(folder->Handle(), *full, safety);
        result.folder = {scheduled, scheduled == win::Outcome::Failed ? GetLastError() : 0};
    } else {
        const win::Outcome deleted = gate::DeleteOpenEntry(folder->Handle(), *full, safety);
        result.folder = {deleted, deleted == win::Outcome::Failed ? GetLastError() : 0};
        // Accepted, it goes as the handle closes: removed once a fresh
        // look finds it gone or going.
        folder.reset();
        if (deleted == win::Outcome::Removed && gate::LookAgain(*full) == gate::Look::Present) {
            result.folder = {win::Outcome::Failed, ERROR_DIR_NOT_EMPTY};
        }
    }
    return result;
}

}  // namespace removal
