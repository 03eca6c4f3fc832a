#include "removal/whole_key.h"

#include <windows.h>

#include <vector>

#include "rules/protected_keys.h"
#include "removal/registry.h"
#include "rules/root_names.h"
#include "win/code_page.h"
#include "gate/registry_key.h"
#include "gate/registry_link.h"
#include "rules/path_text.h"

namespace removal {
namespace {

constexpr REGSAM kAccess = KEY_QUERY_VALUE | KEY_ENUMERATE_SUB_KEYS | DELETE;

// The names of an opened key's subkeys, as they are now.
std::vector<std::wstring> SubkeyNames(HKEY key) {
    std::vector<std::wstring> names;
    wchar_t name[256];  // a key name is at most 255 characters
    for (DWORD index = 0;; ++index) {
        DWORD length = 256;
        if (RegEnumKeyExW(key, index, name, &length, nullptr, nullptr, nullptr, nullptr) !=
            ERROR_SUCCESS) {
            break;
        }
        names.emplace_back(name, length);
    }
    return names;
}

// Empties an opened key that is no link, deepest first, each subkey opened
// as itself below its opened parent; false with the first error when
// something stays. `path` names the key in the log.
bool DeleteSubkeys(HKEY key, const std::wstring& path, win::Log& log, LONG& first_error) {
    bool all_gone = true;
    auto left = [&](LONG error) {
        if (all_gone) first_error = error;
        all_gone = false;
    };
    for (const std::wstring& name : SubkeyNames(key)) {
        const std::wstring subkey = path + L"\\" + name;
        const gate::OpenedKey opened = gate::OpenSubkeyAsItself(key, name, kAccess);
        if (opened.found == gate::KeyFound::Missing) continue;  // gone meanwhile
        if (opened.found == gate::KeyFound::Link) {
            // A link goes as itself; what it names is not ours.
            const LONG error = gate::DeleteOpenedLink(opened.key.get());
            if (error == ERROR_SUCCESS) {
                log.Line(L"key " + subkey + L": a link, removed as a link and not followed");
            } else {
                win::LogOutcome(log, L"key", subkey, win::Outcome::Failed,
                                static_cast<DWORD>(error));
                left(error);
            }
            continue;
        }
        if (opened.found != gate::KeyFound::Opened) {
            win::LogOutcome(log, L"key", subkey, win::Outcome::Failed,
                            static_cast<DWORD>(opened.error));
            left(opened.error);
            continue;
        }
        LONG error = ERROR_SUCCESS;
        if (!DeleteSubkeys(opened.key.get(), subkey, log, error)) {
            left(error);
            continue;
        }
        error = gate::DeleteOpenedKey(opened.key.get());
        if (error != ERROR_SUCCESS) {
            win::LogOutcome(log, L"key", subkey, win::Outcome::Failed, static_cast<DWORD>(error));
            left(error);
        }
    }
    return all_gone;
}

}  // namespace

StepResult RemoveWholeKey(const std::string& root, const std::wstring& key, win::Log& log) {
    const size_t root_index = RootIndexFromName(root);
    // The key's rules look at its text as UTF-8, where no byte of a
    // character outside ASCII is a separator.
    const std::string text = win::WideToWideUtf8(key);
    if (IsProtectedKey(root_index, text, win::NoLeadBytes)) return {win::Outcome::Protected, 0};
    const std::wstring path = win::FromWideUtf8(NormalKeyPath(text, win::NoLeadBytes));
    if (path.empty()) return {win::Outcome::Failed, ERROR_INVALID_NAME};
    const gate::OpenedKey opened = gate::OpenKeyAsItself(RootKeyFromName(root), path, kAccess);
    switch (opened.found) {
        case gate::KeyFound::Opened:
            break;
        case gate::KeyFound::Missing:
            return {win::Outcome::WasNotThere, 0};
        case gate::KeyFound::Link:  // neither the link nor what it names goes
            return {win::Outcome::Link, 0};
        case gate::KeyFound::Failed:
            return {win::Outcome::Failed, static_cast<DWORD>(opened.error)};
    }
    // Where the key really lies, whatever its path's text says.
    if (IsProtectedOpenedKey(opened.key.get())) return {win::Outcome::Protected, 0};
    const std::wstring named = win::Widen(kRootNames[root_index], CP_ACP) + L"\\" + path;
    LONG error = ERROR_SUCCESS;
    if (!DeleteSubkeys(opened.key.get(), named, log, error)) {
        return {win::Outcome::Failed, static_cast<DWORD>(error)};
    }
    error = gate::DeleteOpenedKey(opened.key.get());
    if (error != ERROR_SUCCESS) return {win::Outcome::Failed, static_cast<DWORD>(error)};
    return {win::Outcome::Removed, 0};
}

}  // namespace removal
