#include "removal/empty_key.h"

#include <windows.h>

#include "rules/protected_keys.h"
#include "removal/registry.h"
#include "rules/root_names.h"
#include "win/code_page.h"
#include "gate/registry_key.h"

namespace removal {

StepResult RemoveEmptyKey(const std::string& root, const std::wstring& key, gate::KeyView view) {
    // The key's rules look at its text as UTF-8, where no byte of a
    // character outside ASCII is a separator.
    const std::string text = win::WideToWideUtf8(key);
    if (IsProtectedKey(RootIndexFromName(root), text, win::NoLeadBytes)) {
        return {win::Outcome::Protected, 0};
    }
    const std::wstring path = win::FromWideUtf8(NormalKeyPath(text, win::NoLeadBytes));
    if (path.empty()) return {win::Outcome::Failed, ERROR_INVALID_NAME};
    // Each key on the way is opened as itself: a registry link is no
    // concern of ours, and neither is what it leads to.
    const gate::OpenedKey opened = gate::OpenKeyAsItself(
        RootKeyFromName(root), path, KEY_QUERY_VALUE | KEY_ENUMERATE_SUB_KEYS | DELETE, view);
    if (opened.found == gate::KeyFound::Missing) return {win::Outcome::WasNotThere, 0};
    if (opened.found == gate::KeyFound::Link) return {win::Outcome::Link, 0};
    if (opened.found != gate::KeyFound::Opened) {
        return {win::Outcome::Failed, static_cast<DWORD>(opened.error)};
    }
    // The text named no protected key; where the key really lies may be one.
    if (gate::IsProtectedOpenedKey(opened)) return {win::Outcome::Protected, 0};
    DWORD subkeys = 0, values = 0;
    const LONG query_error =
        RegQueryInfoKeyW(opened.Key(), nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr,
                         &values, nullptr, nullptr, nullptr, nullptr);
    if (query_error != ERROR_SUCCESS)
        return {win::Outcome::Failed, static_cast<DWORD>(query_error)};
    if (subkeys != 0 || values != 0) return {win::Outcome::NotEmpty, 0};
    // The key just found empty, through its handle: not whatever the path
    // may name by now.
    return gate::DeleteOpenedKey(opened);
}

}  // namespace removal
