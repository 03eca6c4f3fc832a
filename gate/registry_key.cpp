#include "gate/registry_key.h"

#include <vector>

#include "gate/detail/passkey.h"
#include "gate/detail/registry_link.h"
#include "rules/classes_view.h"
#include "rules/protected_keys.h"
#include "rules/real_key_name.h"
#include "rules/path_text.h"
#include "win/code_page.h"
#include "win/log.h"
#include "win/paths.h"
#include "win/system_function.h"

namespace gate {
namespace {

// The names of a key path; empty ones (doubled or outer separators) left out.
std::vector<std::wstring> KeyNames(const std::wstring& path) {
    std::vector<std::wstring> names;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find(L'\\', start);
        if (end == std::wstring::npos) end = path.size();
        if (end > start) names.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return names;
}

// The call that tells a key's real name; looked up by name in ntdll, which
// is in every process from its start (nothing is loaded). One thread
// calls, so plain state serves.
using QueryKeyFunction = LONG NTAPI(HANDLE, int, PVOID, ULONG, PULONG);
using QueryKeyCall = QueryKeyFunction*;
constexpr int kKeyNameInformation = 3;
QueryKeyCall g_query_key = nullptr;

QueryKeyCall QueryKey() {
    if (!g_query_key) {
        g_query_key =
            win::SystemFunction<QueryKeyFunction>(GetModuleHandleW(L"ntdll.dll"), "NtQueryKey");
    }
    return g_query_key;
}

}  // namespace

OpenedKey OpenKeyAsItself(HKEY root, const std::wstring& path, REGSAM access, KeyView view) {
    OpenedKey result;
    if (view == KeyView::Unknown) {
        result.error = ERROR_INVALID_DATA;
        return result;
    }
    std::vector<std::wstring> names = KeyNames(path);
    // Name by name, the 32-bit view's classes would be reached through a
    // link; they are opened where the system keeps them instead.
    if (view == KeyView::Bits32 && (root == HKEY_LOCAL_MACHINE || root == HKEY_CURRENT_USER) &&
        win::OnWindows64() && description::ClassesIn32BitView(names)) {
        view = KeyView::Bits64;
    }
    win::UniqueKey current;
    HKEY parent = root;
    for (size_t i = 0; i < names.size() || (names.empty() && i == 0); ++i) {
        const bool last = i + 1 >= names.size();
        const REGSAM wanted = KEY_QUERY_VALUE | static_cast<REGSAM>(view) | (last ? access : 0);
        win::UniqueKey child;
        const LONG error = RegOpenKeyExW(parent, names.empty() ? L"" : names[i].c_str(),
                                         REG_OPTION_OPEN_LINK, wanted, child.put());
        if (error != ERROR_SUCCESS) {
            result.error = error;
            result.found = error == ERROR_FILE_NOT_FOUND ? KeyFound::Missing : KeyFound::Failed;
            return result;
        }
        if (IsRegistryLink(child.get())) {
            result.found = KeyFound::Link;
            return result;
        }
        current = std::move(child);
        parent = current.get();
    }
    result.found = KeyFound::Opened;
    result.Slot(detail::Passkey(), view) = std::move(current);
    return result;
}

bool IsRegistryLink(HKEY key) {
    DWORD type = REG_NONE;
    const LONG error =
        RegQueryValueExW(key, L"SymbolicLinkValue", nullptr, &type, nullptr, nullptr);
    return (error == ERROR_SUCCESS || error == ERROR_MORE_DATA) && type == REG_LINK;
}

std::optional<std::wstring> RealKeyName(HKEY key) {
    const QueryKeyCall query = QueryKey();
    if (!query) return std::nullopt;
    // KEY_NAME_INFORMATION: the name's length in bytes, then the name.
    std::vector<ULONG> buffer(1 + 32768 / sizeof(ULONG) * sizeof(wchar_t));
    ULONG written = 0;
    const ULONG size = static_cast<ULONG>(buffer.size() * sizeof(ULONG));
    if (query(key, kKeyNameInformation, buffer.data(), size, &written) < 0) return std::nullopt;
    const ULONG bytes = buffer[0];
    if (bytes > size - sizeof(ULONG)) return std::nullopt;
    const auto* name = reinterpret_cast<const wchar_t*>(buffer.data() + 1);
    return std::wstring(name, bytes / sizeof(wchar_t));
}

bool IsProtectedOpenedKey(const OpenedKey& key) {
    if (key.found != KeyFound::Opened) return true;
    const std::optional<std::wstring> real = RealKeyName(key.Key());
    const std::optional<removal::RootAndPath> where =
        real ? removal::RootAndPathOfRealName(*real) : std::nullopt;
    if (!where) return true;
    return removal::IsProtectedKey(where->root_index, win::WideToWideUtf8(where->path),
                                   win::NoLeadBytes);
}

LONG DeleteKeyValue(const OpenedKey& key, const std::wstring& name) {
    if (key.found != KeyFound::Opened) return ERROR_INVALID_HANDLE;
    return RegDeleteValueW(key.Key(), name.c_str());
}

namespace {

win::Result ResultOf(LONG error) {
    if (error == ERROR_SUCCESS) return {win::Outcome::Removed, 0};
    return {win::Outcome::Failed, static_cast<unsigned long>(error)};
}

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

constexpr REGSAM kTreeAccess = KEY_QUERY_VALUE | KEY_ENUMERATE_SUB_KEYS | DELETE;

// The system's deletion of an opened key through its handle, in its view.
LONG DeleteThroughHandle(const OpenedKey& key) {
    return RegDeleteKeyExW(key.Key(), L"", static_cast<REGSAM>(key.View()), 0);
}

// Empties an opened key that is no link, deepest first; false with the
// first error when something stays.
bool DeleteSubkeys(const OpenedKey& key, const std::wstring& path, win::Log& log,
                   LONG& first_error) {
    bool all_gone = true;
    auto left = [&](LONG error) {
        if (all_gone) first_error = error;
        all_gone = false;
    };
    for (const std::wstring& name : SubkeyNames(key.Key())) {
        const std::wstring subkey = path + L"\\" + name;
        const OpenedKey opened = OpenSubkeyAsItself(key.Key(), name, kTreeAccess, key.View());
        if (opened.found == KeyFound::Missing) continue;  // gone meanwhile
        if (opened.found == KeyFound::Link) {
            // A link goes as itself; what it names is not ours.
            const LONG error = DeleteOpenedLink(opened.Key());
            if (error == ERROR_SUCCESS) {
                log.Line(L"key " + subkey + L": a link, removed as a link and not followed");
            } else {
                win::LogOutcome(log, L"key", subkey, win::Outcome::Failed,
                                static_cast<DWORD>(error));
                left(error);
            }
            continue;
        }
        if (opened.found != KeyFound::Opened) {
            win::LogOutcome(log, L"key", subkey, win::Outcome::Failed,
                            static_cast<DWORD>(opened.error));
            left(opened.error);
            continue;
        }
        LONG error = ERROR_SUCCESS;
        if (!DeleteSubkeys(opened, subkey, log, error)) {
            left(error);
            continue;
        }
        error = DeleteThroughHandle(opened);
        if (error != ERROR_SUCCESS) {
            win::LogOutcome(log, L"key", subkey, win::Outcome::Failed, static_cast<DWORD>(error));
            left(error);
        }
    }
    return all_gone;
}

}  // namespace

win::Result DeleteOpenedKey(const OpenedKey& key) {
    if (IsProtectedOpenedKey(key)) return {win::Outcome::Protected, 0};
    return ResultOf(DeleteThroughHandle(key));
}

win::Result DeleteKeyTree(const OpenedKey& key, const std::wstring& named, win::Log& log) {
    if (IsProtectedOpenedKey(key)) return {win::Outcome::Protected, 0};
    LONG error = ERROR_SUCCESS;
    if (!DeleteSubkeys(key, named, log, error)) {
        return {win::Outcome::Failed, static_cast<unsigned long>(error)};
    }
    return ResultOf(DeleteThroughHandle(key));
}

}  // namespace gate
