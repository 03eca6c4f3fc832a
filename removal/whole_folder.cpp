#include "removal/whole_folder.h"

#include <windows.h>

#include <optional>

#include "gate/folder_sweep.h"
#include "gate/judged_folder.h"
#include "rules/folder_rules.h"
#include "rules/path_text.h"
#include "win/paths.h"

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

}  // namespace

WholeFolderResult RemoveWholeFolder(const std::wstring& path, const FolderLimits& limits,
                                    gate::PathSafety& safety, win::Log& log) {
    WholeFolderResult result;
    const std::optional<std::wstring> full = ListedFolder(path, result.folder);
    if (!full) return result;
    // Judged whole before anything in it is touched.
    gate::FolderJudgement judged =
        gate::OpenListedFolder(*full, limits, gate::Listed::Whole, safety);
    if (!judged.folder) {
        result.folder = judged.refusal;
        return result;
    }
    const gate::SweepCounts counts =
        gate::SweepFolder(*judged.folder, safety, log, gate::kWholeFolderSweep);
    result.some_at_restart = counts.at_restart > 0;
    if (counts.Left() > 0) {
        result.folder = {win::Outcome::Failed, ERROR_DIR_NOT_EMPTY};
    } else if (counts.keeps_scheduled && judged.folder->DeletionRefused() == 0) {
        // After what it keeps, which was asked for first.
        result.folder = gate::DeleteFolderAtRestart(*judged.folder, safety);
    } else {
        result.folder = gate::DeleteFolder(*judged.folder, safety);
        // Accepted, it goes as the handle closes: removed once a fresh
        // look finds it gone or going.
        judged.folder.reset();
        if (result.folder.outcome == win::Outcome::Removed &&
            gate::LookAgain(*full) == gate::Look::Present) {
            result.folder = {win::Outcome::Failed, ERROR_DIR_NOT_EMPTY};
        }
    }
    return result;
}

}  // namespace removal
