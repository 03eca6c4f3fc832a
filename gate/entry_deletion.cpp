/*
 * Opens files and folders as themselves and deletes them through their handle, once the share
 * refusal and the rule have judged both the asked path and the system's final path. OpenEntry ties
 * the handle to its asked path in an OpenedEntry, DeleteEntry hands both to DeleteJudged, and
 * LookAgain later opens the path afresh to see whether an accepted deletion took effect.
 */
#include "gate/entry_deletion.h"

#include "gate/detail/mark_deletion.h"
#include "gate/detail/native_open.h"
#include "gate/detail/passkey.h"
#include "gate/rule.h"
#include "gate/share_judgement.h"
#include "rules/path_text.h"
#include "win/paths.h"

namespace gate {

EntryOpening OpenEntry(HANDLE folder, std::wstring_view name, const std::wstring& asked,
                       const EntryRequest& request) {
    NativeRequest native;
    native.access = request.access | FILE_READ_ATTRIBUTES;
    native.share = request.share;
    native.kind = request.kind == EntryKind::File     ? Kind::File
                  : request.kind == EntryKind::Folder ? Kind::Folder
                                                      : Kind::Either;
    native.exact_name = request.exact_name;
    // Without a folder, OpenNative takes only a "\\?\" path, hence the long form.
    NativeOpen opened = folder ? OpenNative(folder, name, native)
                               : OpenNative(nullptr, win::LongPathOf(asked), native);
    EntryOpening result;
    if (!opened.handle) {
        result.error = opened.error;
        return result;
    }
    result.entry.emplace(detail::Passkey(), std::move(opened.handle), asked);
    return result;
}

win::Result DeleteEntry(const OpenedEntry& entry, PathSafety& safety) {
    return detail::DeleteJudged(entry.Handle(), entry.Asked(), safety);
}

namespace detail {

DWORD MarkForDeletion(HANDLE entry) {
    FILE_DISPOSITION_INFO disposition{TRUE};
    if (SetFileInformationByHandle(entry, FileDispositionInfo, &disposition, sizeof disposition)) {
        return 0;
    }
    return GetLastError();
}

win::Result DeleteJudged(HANDLE entry, const std::wstring& asked, PathSafety& safety) {
    const std::optional<std::wstring> final = win::FinalPathOf(entry);
    const DWORD error = final ? 0 : GetLastError();
    // ERROR_MORE_DATA does not stop the deletion: the rule then sees an empty final path. Any
    // other failure ends as Failed with its code.
    if (!final && error != ERROR_MORE_DATA) return {win::Outcome::Failed, error};
    if (RefusedAsShare(asked) || (final && RefusedAsShare(*final))) {
        return {win::Outcome::LeftUnsafe, 0};
    }
    if (!RuleAllows(asked, final.value_or(L""), false, safety)) {
        return {win::Outcome::LeftUnsafe, 0};
    }
    // The entry is marked only after every check; it goes at its last handle's close.
    const DWORD refused = MarkForDeletion(entry);
    if (refused != 0) return {win::Outcome::Failed, refused};
    return {win::Outcome::Removed, 0};
}

}  // namespace detail

Look LookAgain(const std::wstring& full_path) {
    NativeRequest request;
    request.access = FILE_READ_ATTRIBUTES;
    request.share = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    const NativeOpen opened = OpenNative(nullptr, win::LongPathOf(full_path), request);
    // An entry pending deletion cannot be opened, so the status alone answers.
    if (opened.status == kStatusDeletePending) return Look::PendingDeletion;
    if (opened.error == ERROR_FILE_NOT_FOUND || opened.error == ERROR_PATH_NOT_FOUND) {
        return Look::Gone;
    }
    FILE_STANDARD_INFO standard{};
    if (opened.handle &&
        GetFileInformationByHandleEx(opened.handle.get(), FileStandardInfo, &standard,
                                     sizeof standard) &&
        standard.DeletePending) {
        return Look::PendingDeletion;
    }
    // Any other failure to open, such as a refused access, counts as Present.
    return Look::Present;
}

}  // namespace gate
