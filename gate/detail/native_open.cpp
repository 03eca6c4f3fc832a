#include "gate/detail/native_open.h"

#include <winternl.h>

#include "win/system_function.h"

namespace gate {
namespace {

// Not in winternl.h for every tool chain.
constexpr ULONG kFileOpen = 0x00000001;
constexpr ULONG kFileCreate = 0x00000002;
constexpr ULONG kFileOpenIf = 0x00000003;
constexpr ULONG kDirectoryFile = 0x00000001;
constexpr ULONG kNonDirectoryFile = 0x00000040;
constexpr ULONG kSynchronousIoNonAlert = 0x00000020;
constexpr ULONG kOpenForBackupIntent = 0x00004000;
constexpr ULONG kOpenReparsePoint = 0x00200000;
constexpr ULONG kOpenedCreated = 2;
constexpr ULONG kCaseInsensitive = 0x00000040;
constexpr ULONG kDeleteOnClose = 0x00001000;

// The native open, which alone takes a folder handle to open a name
// relative to; looked up by name, as only one target has an import
// library for it. ntdll is in every process from its start: nothing is
// loaded.
struct NativeCalls {
    using CreateFunction = LONG NTAPI(PHANDLE, ACCESS_MASK, POBJECT_ATTRIBUTES, PIO_STATUS_BLOCK,
                                      PLARGE_INTEGER, ULONG, ULONG, ULONG, ULONG, PVOID, ULONG);
    using ErrorFunction = ULONG NTAPI(LONG);
    using CreateCall = CreateFunction*;
    using ErrorCall = ErrorFunction*;
    CreateCall create = nullptr;
    ErrorCall error_of = nullptr;
};

// Looked up at the first use. A plain value rather than a local static:
// the program has one thread, and a guarded static would bring in the
// runtime's exception support.
NativeCalls g_native;

const NativeCalls& Native() {
    if (!g_native.create || !g_native.error_of) {
        const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
        g_native.create = win::SystemFunction<NativeCalls::CreateFunction>(ntdll, "NtCreateFile");
        g_native.error_of =
            win::SystemFunction<NativeCalls::ErrorFunction>(ntdll, "RtlNtStatusToDosError");
    }
    return g_native;
}

bool IsOneName(std::wstring_view name) {
    return !name.empty() && name != L"." && name != L".." &&
           name.find_first_of(L"\\/") == std::wstring_view::npos;
}

NativeOpen Failure(DWORD error) {
    NativeOpen failed;
    failed.status = -1;
    failed.error = error;
    return failed;
}

}  // namespace

NativeOpen OpenNative(HANDLE parent, std::wstring_view name, const NativeRequest& request) {
    const NativeCalls& native = Native();
    if (!native.create || !native.error_of) return Failure(ERROR_PROC_NOT_FOUND);
    if (parent && !IsOneName(name)) return Failure(ERROR_INVALID_NAME);
    // "\\?\C:\x" as the native call names it: "\??\C:\x".
    std::wstring text;
    if (!parent) {
        if (name.compare(0, 4, L"\\\\?\\") != 0) return Failure(ERROR_BAD_PATHNAME);
        text = L"\\??\\";
        text += name.substr(4);
        name = text;
    }
    if (name.size() * sizeof(wchar_t) > 0xFFFF) return Failure(ERROR_FILENAME_EXCED_RANGE);
    UNICODE_STRING unicode;
    unicode.Buffer = const_cast<PWSTR>(name.data());
    unicode.Length = unicode.MaximumLength = static_cast<USHORT>(name.size() * sizeof(wchar_t));
    OBJECT_ATTRIBUTES object{};
    object.Length = sizeof object;
    object.RootDirectory = parent;
    object.ObjectName = &unicode;
    object.Attributes = request.exact_name ? 0 : kCaseInsensitive;
    object.SecurityDescriptor = request.security;
    IO_STATUS_BLOCK io{};
    const ULONG how = request.disposition == Disposition::Open           ? kFileOpen
                      : request.disposition == Disposition::OpenOrCreate ? kFileOpenIf
                                                                         : kFileCreate;
    const ULONG kind = request.kind == Kind::Folder ? kDirectoryFile
                       : request.kind == Kind::File ? kNonDirectoryFile
                                                    : 0;
    HANDLE handle = nullptr;
    NativeOpen result;
    result.status =
        native.create(&handle, request.access | SYNCHRONIZE, &object, &io, nullptr,
                      request.attributes, request.share, how,
                      kind | kSynchronousIoNonAlert | kOpenForBackupIntent | kOpenReparsePoint |
                          (request.delete_on_close ? kDeleteOnClose : 0),
                      nullptr, 0);
    if (result.status < 0) {
        result.error = native.error_of(result.status);
        return result;
    }
    result.handle.reset(handle);
    result.created = io.Information == kOpenedCreated;
    return result;
}

}  // namespace gate
