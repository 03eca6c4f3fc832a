#include "removal/whole_key.h"

#include <windows.h>

#include "rules/protected_keys.h"
#include "removal/registry.h"
#include "rules/root_names.h"
#include "win/code_page.h"
#include "gate/registry_key.h"
#include "rules/path_text.h"

namespace removal {
namespace {

constexpr REGSAM kAccess = KEY_QUERY_VALUE | KEY_ENUMERATE_SUB_KEYS | DELETE;

}  // namespace

StepResult RemoveWholeKey(const std::string& root, const std::wstring& key, gate::KeyView view,
                          win::Log& log) {
    const size_t root_index = RootIndexFromName(root);
    // The key's rules look at its text as UTF-8, where no byte of a
    // character outside ASCII is a separator.
    const std::string text = win::WideToWideUtf8(key);
    if (IsProtectedKey(root_index, text, win::NoLeadBytes)) return {win::Outcome::Protected, 0};
    const std::wstring path = win::FromWideUtf8(NormalKeyPath(text, win::NoLeadBytes));
    if (path.empty()) return {win::Outcome::Failed, ERROR_INVALID_NAME};
    const gate::OpenedKey opened =
        gate::OpenKeyAsItself(RootKeyFromName(root), path, kAccess, view);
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
    // Where the key really lies, whatever its path's text says, is judged
    // by the gate.
    const std::wstring named = win::Widen(kRootNames[root_index], CP_ACP) + L"\\" + path;
    return gate::DeleteKeyTree(opened, named, log);
}

}  // namespace removal
