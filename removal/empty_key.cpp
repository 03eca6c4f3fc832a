#include "removal/empty_key.h"

#include <windows.h>

#include "removal/protected_keys.h"
#include "removal/registry.h"
#include "removal/root_names.h"
#include "win/code_page.h"
#include "win/handles.h"

namespace removal {

StepResult RemoveEmptyKey(const std::string& root, const std::wstring& key) {
    // The key's rules look at its text as UTF-8, where no byte of a
    // character outside ASCII is a separator.
    const std::string text = win::WideToWideUtf8(key);
    if (IsProtectedKey(RootIndexFromName(root), text, win::NoLeadBytes)) {
        return {win::Outcome::Protected, 0};
    }
    const std::wstring path = win::FromWideUtf8(NormalKeyPath(text, win::NoLeadBytes));
    if (path.empty()) return {win::Outcome::Failed, ERROR_INVALID_NAME};
    // A registry link is opened as itself: its target is no concern of ours,
    // and the link holds a value, so it is never empty.
    win::UniqueKey opened;
    const LONG open_error =
        RegOpenKeyExW(RootKeyFromName(root), path.c_str(), REG_OPTION_OPEN_LINK,
                      KEY_QUERY_VALUE | KEY_ENUMERATE_SUB_KEYS | DELETE, opened.put());
    if (open_error == ERROR_FILE_NOT_FOUND) return {win::Outcome::WasNotThere, 0};
    if (open_error != ERROR_SUCCESS) return {win::Outcome::Failed, static_cast<DWORD>(open_error)};
    DWORD subkeys = 0, values = 0;
    const LONG query_error =
        RegQueryInfoKeyW(opened.get(), nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr,
                         &values, nullptr, nullptr, nullptr, nullptr);
    if (query_error != ERROR_SUCCESS)
        return {win::Outcome::Failed, static_cast<DWORD>(query_error)};
    if (subkeys != 0 || values != 0) return {win::Outcome::NotEmpty, 0};
    // The key just found empty, through its handle: not whatever the path
    // may name by now.
    const LONG delete_error = RegDeleteKeyExW(opened.get(), L"", 0, 0);
    if (delete_error != ERROR_SUCCESS)
        return {win::Outcome::Failed, static_cast<DWORD>(delete_error)};
    return {win::Outcome::Removed, 0};
}

}  // namespace removal
