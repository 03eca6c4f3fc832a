#include "removal/whole_key.h"

#include <windows.h>

#include <optional>
#include <vector>

#include "removal/protected_keys.h"
#include "removal/registry.h"
#include "removal/root_names.h"
#include "win/code_page.h"
#include "win/lead_byte.h"
#include "win/registry_key.h"

namespace removal {
namespace {

constexpr REGSAM kAccess = KEY_QUERY_VALUE | KEY_ENUMERATE_SUB_KEYS | DELETE;

// Empties an opened key that is no link, deepest first; false with the
// first error when something stays. `path` names it in the log.
bool DeleteSubkeys(HKEY key, const std::wstring& path, win::Log& log, LONG& first_error) {
    bool all_gone = true;
    auto left = [&](const std::wstring& subkey, LONG error) {
        win::LogOutcome(log, L"key", subkey, win::Outcome::Failed, static_cast<DWORD>(error));
        if (all_gone) first_error = error;
        all_gone = false;
    };
    for (const std::wstring& name : win::SubkeyNames(key)) {
        const std::wstring subkey = path + L"\\" + name;
        LONG error = ERROR_SUCCESS;
        const win::UniqueKey opened = win::OpenKeyAsItself(key, name, kAccess, error);
        if (error == ERROR_FILE_NOT_FOUND) continue;  // gone meanwhile
        if (error != ERROR_SUCCESS) {
            left(subkey, error);
            continue;
        }
        // A link is removed as itself; what it names is not ours.
        if (win::IsLinkKey(opened.get())) {
            log.Line(L"key " + subkey + L": a link, removed as a link and not followed");
        } else if (!DeleteSubkeys(opened.get(), subkey, log, error)) {
            if (all_gone) first_error = error;
            all_gone = false;
            continue;
        }
        error = win::DeleteOpenedKey(opened.get());
        if (error != ERROR_SUCCESS) left(subkey, error);
    }
    return all_gone;
}

}  // namespace

StepResult RemoveWholeKey(const std::string& root, const std::string& key, win::Log& log) {
    const size_t root_index = RootIndexFromName(root);
    if (IsProtectedKey(root_index, key, win::IsLeadByte)) return {win::Outcome::Protected, 0};
    const std::wstring path = win::Widen(NormalKeyPath(key, win::IsLeadByte), CP_ACP);
    LONG error = ERROR_SUCCESS;
    const win::UniqueKey opened =
        win::OpenKeyAsItself(RootKeyFromName(root), path, kAccess, error);
    if (error == ERROR_FILE_NOT_FOUND) return {win::Outcome::WasNotThere, 0};
    if (error != ERROR_SUCCESS) return {win::Outcome::Failed, static_cast<DWORD>(error)};
    // The listed key as a link: neither it nor what it names goes.
    if (win::IsLinkKey(opened.get())) return {win::Outcome::Link, 0};
    // Where the key really lies: a link on the way may lead elsewhere.
    const std::optional<std::wstring> real = win::RealKeyName(opened.get());
    if (!real) return {win::Outcome::Failed, ERROR_CANT_RESOLVE_FILENAME};
    if (IsProtectedRealKey(win::Narrow(*real, CP_ACP), win::IsLeadByte)) {
        return {win::Outcome::Protected, 0};
    }
    const std::wstring named = win::Widen(kRootNames[root_index], CP_ACP) + L"\\" + path;
    if (!DeleteSubkeys(opened.get(), named, log, error)) {
        return {win::Outcome::Failed, static_cast<DWORD>(error)};
    }
    error = win::DeleteOpenedKey(opened.get());
    if (error != ERROR_SUCCESS) return {win::Outcome::Failed, static_cast<DWORD>(error)};
    return {win::Outcome::Removed, 0};
}

}  // namespace removal
