/*
 * Opens one subkey without following a link and deletes opened keys through the native key
 * deletion, so a link goes as itself. The opened handle lives in the result's slot for its view.
 */
#include "gate/detail/registry_link.h"

#include "gate/detail/passkey.h"
#include "win/system_function.h"

namespace gate {
namespace {

// Looked up by name in ntdll, which is in every process from its start
// (nothing is loaded).
template <typename Function>
Function* NativeCall(const char* name) {
    return win::SystemFunction<Function>(GetModuleHandleW(L"ntdll.dll"), name);
}

}  // namespace

OpenedKey OpenSubkeyAsItself(HKEY parent, const std::wstring& name, REGSAM access, KeyView view) {
    OpenedKey result;
    // Only one name directly below the parent is accepted; an empty name or one with a backslash
    // is refused before any open.
    if (name.empty() || name.find(L'\\') != std::wstring::npos) {
        result.error = ERROR_INVALID_NAME;
        return result;
    }
    win::UniqueKey& key = result.Slot(detail::Passkey(), view);
    // REG_OPTION_OPEN_LINK opens a link key as itself, not the key it names.
    const LONG error =
        RegOpenKeyExW(parent, name.c_str(), REG_OPTION_OPEN_LINK,
                      access | KEY_QUERY_VALUE | static_cast<REGSAM>(view), key.put());
    if (error != ERROR_SUCCESS) {
        result.error = error;
        // Missing tells an absent key apart from any other failure.
        result.found = error == ERROR_FILE_NOT_FOUND ? KeyFound::Missing : KeyFound::Failed;
        return result;
    }
    result.found = IsRegistryLink(key.get()) ? KeyFound::Link : KeyFound::Opened;
    return result;
}

LONG DeleteOpenedLink(HKEY link) {
    using DeleteKeyCall = LONG NTAPI(HANDLE);
    using ErrorOfCall = ULONG NTAPI(LONG);
    const auto delete_key = NativeCall<DeleteKeyCall>("NtDeleteKey");
    const auto error_of = NativeCall<ErrorOfCall>("RtlNtStatusToDosError");
    if (!delete_key || !error_of) return ERROR_PROC_NOT_FOUND;
    const LONG status = delete_key(link);
    // A negative native status is a failure, turned into its Win32 code.
    return status >= 0 ? ERROR_SUCCESS : static_cast<LONG>(error_of(status));
}

}  // namespace gate
