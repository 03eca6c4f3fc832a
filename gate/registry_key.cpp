#include "gate/registry_key.h"

#include <vector>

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
using QueryKeyCall = LONG(NTAPI*)(HANDLE, int, PVOID, ULONG, PULONG);
constexpr int kKeyNameInformation = 3;
QueryKeyCall g_query_key = nullptr;

QueryKeyCall QueryKey() {
    if (!g_query_key) {
        const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
        g_query_key = ntdll ? reinterpret_cast<QueryKeyCall>(
                                  reinterpret_cast<void*>(GetProcAddress(ntdll, "NtQueryKey")))
                            : nullptr;
    }
    return g_query_key;
}

}  // namespace

OpenedKey OpenKeyAsItself(HKEY root, const std::wstring& path, REGSAM access) {
    OpenedKey result;
    const std::vector<std::wstring> names = KeyNames(path);
    win::UniqueKey current;
    HKEY parent = root;
    for (size_t i = 0; i < names.size() || (names.empty() && i == 0); ++i) {
        const bool last = i + 1 >= names.size();
        const REGSAM wanted = KEY_QUERY_VALUE | (last ? access : 0);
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
    result.key = std::move(current);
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

LONG DeleteKeyValue(HKEY key, const std::wstring& name) {
    return RegDeleteValueW(key, name.c_str());
}

LONG DeleteOpenedKey(HKEY key) {
    return RegDeleteKeyExW(key, L"", 0, 0);
}

}  // namespace gate
