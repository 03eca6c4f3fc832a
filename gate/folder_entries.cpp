#include "gate/folder_entries.h"

#include "rules/folder_rules.h"
#include "gate/detail/native_open.h"
#include "win/open_entry.h"

namespace gate {
namespace {

// Entries per call: a few dozen names of average length. Each folder being
// swept holds one such buffer, so it stays small for deep trees.
constexpr size_t kListingBytes = 8192;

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

win::UniqueFile OpenInFolder(HANDLE folder, std::wstring_view name, DWORD access, DWORD share,
                             bool as_folder) {
    // The name exactly as listed: no case folding finds another entry.
    gate::NativeRequest request;
    request.access = access;
    request.share = share;
    request.kind = as_folder ? gate::Kind::Folder : gate::Kind::File;
    request.exact_name = true;
    gate::NativeOpen opened = folder
                                  ? gate::OpenNative(folder, name, request)
                                  : gate::NativeOpen{win::UniqueFile(), -1, ERROR_INVALID_HANDLE};
    if (!opened.handle) SetLastError(opened.error);
    return std::move(opened.handle);
}

bool LiesInside(HANDLE entry, const FolderPlace& folder, bool ask_attributes) {
    if (ask_attributes) {
        const std::optional<DWORD> attributes = win::AttributesOf(entry);
        if (!attributes || win::IsReparsePoint(*attributes)) return false;
    }
    // Asked for each entry, the volume cost more than all the rest of the
    // entry's work under one system.
    if (const std::optional<std::wstring> where = win::FinalPathOf(entry)) {
        return win::IsInside(*where, folder.final_path);
    }
    const std::optional<win::VolumePath> where = win::VolumePathOf(entry);
    return where && where->volume_serial == folder.volume_path.volume_serial &&
           win::IsInside(where->path, folder.volume_path.path);
}

}  // namespace gate
