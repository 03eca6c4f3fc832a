/*
 * Acts on registry keys through their handles, using ntdll's native calls for what the registry
 * functions lack: a key's real name and deleting a link itself. ErrorOf turns their status codes
 * into the Win32 errors the rest returns.
 */
#include "win/registry_key.h"

namespace win {
namespace {

using NtStatus = LONG;
using NtQueryKeyCall = NtStatus(WINAPI*)(HANDLE, int, void*, ULONG, ULONG*);
using NtDeleteKeyCall = NtStatus(WINAPI*)(HANDLE);
using StatusToErrorCall = ULONG(WINAPI*)(NtStatus);

constexpr int kKeyNameInformation = 3;

// The native calls behind the registry functions, which give no real name
// and delete a link only as what it names. ntdll is in every process.
FARPROC NativeCall(const char* name) {
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll ? GetProcAddress(ntdll, name) : nullptr;
}

template <typename Call>
Call Native(const char* name) {
    return reinterpret_cast<Call>(reinterpret_cast<void*>(NativeCall(name)));
}

LONG ErrorOf(NtStatus status) {
    const auto to_error = Native<StatusToErrorCall>("RtlNtStatusToDosError");
    // Without the converter, every failed status becomes ERROR_GEN_FAILURE.
    return to_error ? static_cast<LONG>(to_error(status)) : ERROR_GEN_FAILURE;
}

}  // namespace

UniqueKey OpenKeyAsItself(HKEY parent, const std::wstring& path, REGSAM access, LONG& error) {
    UniqueKey key;
    // The failure code comes back through error, not through the key.
    error = RegOpenKeyExW(parent, path.c_str(), REG_OPTION_OPEN_LINK, access, key.put());
    return key;
}

bool IsLinkKey(HKEY key) {
    DWORD type = REG_NONE;
    const LONG found =
        RegQueryValueExW(key, L"SymbolicLinkValue", nullptr, &type, nullptr, nullptr);
    // Asks only the value's type, no data; a missing value or another type means no link.
    return found == ERROR_SUCCESS && type == REG_LINK;
}

std::optional<std::wstring> RealKeyName(HKEY key) {
    const auto query = Native<NtQueryKeyCall>("NtQueryKey");
    if (!query) return std::nullopt;
    // A ULONG of its length in bytes, then the name.
    std::vector<ULONG> buffer(1024);
    // Starts at 4096 bytes; when the buffer is too small the system reports the size needed, and
    // the loop grows to it and asks again.
    for (;;) {
        ULONG needed = 0;
        const ULONG size = static_cast<ULONG>(buffer.size() * sizeof(ULONG));
        const NtStatus status = query(key, kKeyNameInformation, buffer.data(), size, &needed);
        if (status >= 0) {
            const ULONG bytes = buffer[0];
            // A reported length beyond the buffer's room is refused rather than read past its end.
            if (bytes > size - sizeof(ULONG)) return std::nullopt;
            const auto* name = reinterpret_cast<const wchar_t*>(buffer.data() + 1);
            return std::wstring(name, bytes / sizeof(wchar_t));
        }
        // Ends when growing cannot help or the size passes 1 MB; needing 5000 bytes gives 1251
        // ULONGs, 5004 bytes.
        if (needed <= size || needed > 1u << 20) return std::nullopt;
        buffer.resize(needed / sizeof(ULONG) + 1);
    }
}

std::vector<std::wstring> SubkeyNames(HKEY key) {
    std::vector<std::wstring> names;
    // A key name is at most 255 characters.
    wchar_t name[256];
    for (DWORD index = 0;; ++index) {
        // Reset each round, since the call overwrites it with the name's length; any failure ends
        // the list.
        DWORD length = 256;
        const LONG result =
            RegEnumKeyExW(key, index, name, &length, nullptr, nullptr, nullptr, nullptr);
        if (result != ERROR_SUCCESS) break;
        names.emplace_back(name, length);
    }
    return names;
}

LONG DeleteOpenedKey(HKEY key) {
    const auto delete_key = Native<NtDeleteKeyCall>("NtDeleteKey");
    if (!delete_key) return ERROR_CALL_NOT_IMPLEMENTED;
    const NtStatus status = delete_key(key);
    // A negative status is a failure.
    return status >= 0 ? ERROR_SUCCESS : ErrorOf(status);
}

}  // namespace win
