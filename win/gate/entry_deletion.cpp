#include "win/gate/entry_deletion.h"

#include "win/gate/native_open.h"
#include "win/gate/rule.h"
#include "win/path_text.h"
#include "win/paths.h"

namespace win::gate {

Outcome DeleteOpenEntry(HANDLE entry, const std::wstring& asked, PathSafety& safety) {
    const std::optional<std::wstring> final = FinalPathOf(entry);
    if (!final && GetLastError() != ERROR_MORE_DATA) return Outcome::Failed;
    if (!RuleAllows(asked, final.value_or(L""), false, safety)) return Outcome::LeftUnsafe;
    return MarkForDeletion(entry) ? Outcome::Removed : Outcome::Failed;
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
    const NativeOpen opened = OpenNative(nullptr, LongPathOf(full_path), request);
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

}  // namespace win::gate
