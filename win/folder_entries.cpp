#include "win/folder_entries.h"

#include <winternl.h>

#include "win/folder_rules.h"
#include "win/open_entry.h"

namespace win {
namespace {

// Entries per call: a few dozen names of average length. Each folder being
// swept holds one such buffer, so it stays small for deep trees.
constexpr size_t kListingBytes = 8192;

// The native open, which alone takes a folder handle to open a name
// relative to; looked up by name, as only one target has an import
// library for it.
struct NativeOpen {
    using CreateCall = NTSTATUS(NTAPI*)(PHANDLE, ACCESS_MASK, POBJECT_ATTRIBUTES, PIO_STATUS_BLOCK,
                                        PLARGE_INTEGER, ULONG, ULONG, ULONG, ULONG, PVOID, ULONG);
    using ErrorCall = ULONG(NTAPI*)(NTSTATUS);
    CreateCall create = nullptr;
    ErrorCall error_of = nullptr;
};

// Looked up at the first use. A plain value rather than a local static:
// the program has one thread, and a guarded static would bring in the
// runtime's exception support.
NativeOpen g_native;

const NativeOpen& Native() {
    if (!g_native.create || !g_native.error_of) {
        const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
        g_native.create = reinterpret_cast<NativeOpen::CreateCall>(
            reinterpret_cast<void*>(GetProcAddress(ntdll, "NtCreateFile")));
        g_native.error_of = reinterpret_cast<NativeOpen::ErrorCall>(
            reinterpret_cast<void*>(GetProcAddress(ntdll, "RtlNtStatusToDosError")));
    }
    return g_native;
}

bool IsOneName(std::wstring_view name) {
    return !name.empty() && name != L"." && name != L".." &&
           name.find_first_of(L"\\/") == std::wstring_view::npos &&
           name.size() * sizeof(wchar_t) <= 0xFFFF;
}

}  // namespace

std::optional<FolderListing::Entry> FolderListing::Next() {
    if (!more_in_buffer_) {
        if (buffer_.empty()) buffer_.resize(kListingBytes);
        const FILE_INFO_BY_HANDLE_CLASS kind =
            started_ ? FileIdBothDirectoryInfo : FileIdBothDirectoryRestartInfo;
        started_ = true;
        if (!GetFileInformationByHandleEx(folder_, kind, buffer_.data(),
                                          static_cast<DWORD>(buffer_.size()))) {
            return std::nullopt;
        }
        next_ = 0;
    }
    const auto* info = reinterpret_cast<const FILE_ID_BOTH_DIR_INFO*>(buffer_.data() + next_);
    more_in_buffer_ = info->NextEntryOffset != 0;
    next_ += info->NextEntryOffset;
    return Entry{std::wstring_view(info->FileName, info->FileNameLength / sizeof(wchar_t)),
                 info->FileAttributes};
}

UniqueFile OpenInFolder(HANDLE folder, std::wstring_view name, DWORD access, DWORD share,
                        bool as_folder) {
    const NativeOpen& native = Native();
    if (!IsOneName(name)) {
        SetLastError(ERROR_INVALID_NAME);
        return UniqueFile();
    }
    if (!native.create || !native.error_of) {
        SetLastError(ERROR_PROC_NOT_FOUND);
        return UniqueFile();
    }
    UNICODE_STRING text;
    text.Buffer = const_cast<PWSTR>(name.data());
    text.Length = text.MaximumLength = static_cast<USHORT>(name.size() * sizeof(wchar_t));
    // The name exactly as listed: no case folding finds another entry.
    OBJECT_ATTRIBUTES object;
    InitializeObjectAttributes(&object, &text, 0, folder, nullptr);
    IO_STATUS_BLOCK io{};
    HANDLE handle = nullptr;
    const NTSTATUS status = native.create(
        &handle, access | SYNCHRONIZE, &object, &io, nullptr, 0, share, FILE_OPEN,
        FILE_OPEN_REPARSE_POINT | FILE_OPEN_FOR_BACKUP_INTENT | FILE_SYNCHRONOUS_IO_NONALERT |
            (as_folder ? FILE_DIRECTORY_FILE : FILE_NON_DIRECTORY_FILE),
        nullptr, 0);
    if (status < 0) {
        SetLastError(native.error_of(status));
        return UniqueFile();
    }
    return UniqueFile(handle);
}

bool LiesInside(HANDLE entry, const FolderPlace& folder) {
    const std::optional<DWORD> attributes = AttributesOf(entry);
    if (!attributes || IsReparsePoint(*attributes)) return false;
    // Asked for each entry, the volume cost more than all the rest of the
    // entry's work under one system.
    if (const std::optional<std::wstring> where = FinalPathOf(entry)) {
        return IsInside(*where, folder.final_path);
    }
    const std::optional<VolumePath> where = VolumePathOf(entry);
    return where && where->volume_serial == folder.volume_path.volume_serial &&
           IsInside(where->path, folder.volume_path.path);
}

}  // namespace win
