#include "gate/entry_deletion.h"

#include "gate/native_open.h"
#include "gate/rule.h"
#include "rules/path_text.h"
#include "win/paths.h"

namespace gate {

win::Outcome DeleteOpenEntry(HANDLE entry, const std::wstring& asked, PathSafety& safety) {
    const std::optional<std::wstring> final = win::FinalPathOf(entry);
    if (!final && GetLastError() != ERROR_MORE_DATA) return win::Outcome::Failed;
    if (!RuleAllows(asked, final.value_or(L""), false, safety)) return win::Outcome::LeftUnsafe;
    return MarkForDeletion(entry) ? win::Outcome::Removed : win::Outcome::Failed;
}

bool MarkForDeletion(HANDLE entry) {
    FILE_DISPOSITION_INFO disposition{TRUE};
    return SetFileInformationByHandle(entry, FileDispositionInfo, &disposition,
                                      sizeof disposition) != FALSE;
}

Look LookAgain(const std::wstring& full_path) {
    NativeRequest request;
    request.access = FILE_READ_ATTRIBUTES;
    request.share = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    const NativeOpen opened = OpenNative(nullptr, win::LongPathOf(full_path), request);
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
    return Look::Present;
}

}  // namespace gate
