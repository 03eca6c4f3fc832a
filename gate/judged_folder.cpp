#include "gate/judged_folder.h"

#include "gate/detail/mark_deletion.h"
#include "gate/detail/passkey.h"
#include "gate/folder_creation.h"
#include "gate/share_judgement.h"
#include "rules/folder_rules.h"
#include "rules/path_text.h"
#include "win/open_entry.h"
#include "win/paths.h"

namespace gate {
namespace {

win::Result NotOpened(DWORD error) {
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) {
        return {win::Outcome::WasNotThere, 0};
    }
    if (error == ERROR_CANT_ACCESS_FILE) return {win::Outcome::Link, 0};
    return {win::Outcome::Failed, error};
}

bool IsRefusal(DWORD error) {
    return error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION;
}

// A folder that goes whole is opened from its root one level at a time,
// each as itself: a link anywhere on its way stays with all behind it.
// One that goes only when empty may be reached through links on its way,
// and then goes only where the rule allows on both chains (DeleteJudged);
// the folder itself is opened as itself.
GateEntry Open(const std::wstring& full, Listed listed, DWORD access, PathSafety& safety) {
    GateEntry entry;
    if (listed == Listed::Whole) {
        ChainOpening chain = OpenFolderChain(full, false, safety, access);
        if (chain.folder) {
            entry.handle = std::move(*chain.folder).Release(detail::Passkey());
        } else {
            entry.error = chain.error;
        }
        return entry;
    }
    entry.handle.reset(
        CreateFileW(full.c_str(), access | FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES,
                    FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                    FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!entry.handle) {
        entry.error = GetLastError();
        return entry;
    }
    const std::optional<DWORD> attributes = win::AttributesOf(entry.handle.get());
    if (!attributes || win::IsReparsePoint(*attributes)) {
        entry.error = attributes ? ERROR_CANT_ACCESS_FILE : GetLastError();
        entry.handle.reset();
    } else if (!(*attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        entry.handle.reset();
        entry.error = ERROR_DIRECTORY;
    }
    return entry;
}

// Some systems open a link's target even when asked for the link: the
// folder then lies elsewhere than in its parent under its name.
bool LiesWhereNamed(const std::wstring& final, const std::wstring& full) {
    const std::wstring parent_path = win::FolderOfPath(full);
    const std::wstring name = full.substr(parent_path.size());
    const win::UniqueFile parent(CreateFileW(parent_path.c_str(), FILE_READ_ATTRIBUTES,
                                             FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                             OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    const std::optional<std::wstring> parent_final =
        parent ? win::FinalPathOf(parent.get()) : std::nullopt;
    if (!parent_final || name.empty()) return false;
    return win::SamePathIgnoringCase(final, win::JoinPath(*parent_final, name));
}

}  // namespace

FolderJudgement JudgeInstallationFolder(std::optional<HeldFolder>& folder) {
    FolderJudgement judged;
    if (!folder) return judged;
    if (RefusedAsShare(folder->Path()) ||
        IsProtectedFolder(folder, ProtectedFolders(SystemFolderQueries()))) {
        judged.refusal = {win::Outcome::Protected, 0};
        return judged;
    }
    const std::wstring asked = folder->Path();
    judged.folder.emplace(detail::Passkey(), std::move(*folder), asked);
    folder.reset();
    return judged;
}

FolderJudgement OpenListedFolder(const std::wstring& full, const FolderLimits& limits,
                                 Listed listed, PathSafety& safety) {
    FolderJudgement judged;
    if (RefusedAsShare(full)) {
        judged.refusal = {win::Outcome::LeftUnsafe, 0};
        return judged;
    }
    GateEntry opened = Open(full, listed, DELETE | READ_CONTROL, safety);
    const DWORD refused = opened.handle ? 0 : opened.error;
    if (IsRefusal(refused) && listed == Listed::Whole) {
        opened = Open(full, listed, READ_CONTROL, safety);
    }
    if (!opened.handle) {
        judged.refusal = NotOpened(opened.error);
        // A protected folder stays as protected, whatever lies on its way.
        if (judged.refusal.outcome == win::Outcome::Link &&
            IsProtectedFinalPath(full, limits.protected_folders)) {
            judged.refusal = {win::Outcome::Protected, 0};
        }
        return judged;
    }
    std::optional<std::wstring> final = win::FinalPathOf(opened.handle.get());
    if (!final) {
        judged.refusal = {win::Outcome::Failed, GetLastError()};
        return judged;
    }
    if (final->size() > 1 && final->back() == L'\\' && !win::IsRootFolder(*final)) {
        final->pop_back();
    }
    if (RefusedAsShare(*final)) {
        judged.refusal = {win::Outcome::LeftUnsafe, 0};
        return judged;
    }
    const bool installation = limits.install_folder.empty()
                                  ? listed == Listed::Whole
                                  : win::IsSameOrInsideIgnoringCase(limits.install_folder, *final);
    if (win::IsRootFolder(*final) || IsProtectedFinalPath(*final, limits.protected_folders) ||
        installation) {
        judged.refusal = {win::Outcome::Protected, 0};
        return judged;
    }
    if (listed == Listed::WhenEmpty && !LiesWhereNamed(*final, full)) {
        judged.refusal = {win::Outcome::Link, 0};
        return judged;
    }
    judged.folder.emplace(detail::Passkey(),
                          HeldFolder(detail::Passkey(), std::move(opened.handle), *final), full,
                          refused);
    return judged;
}

win::Result DeleteFolder(const JudgedFolder& folder, PathSafety& safety) {
    if (folder.DeletionRefused() != 0) return {win::Outcome::Failed, folder.DeletionRefused()};
    return detail::DeleteJudged(folder.Held().Handle(), folder.Asked(), safety);
}

win::Result DeleteFolderAtRestart(const JudgedFolder& folder, PathSafety& safety) {
    return detail::ScheduleJudged(folder.Held().Handle(), folder.Asked(), safety);
}

}  // namespace gate
