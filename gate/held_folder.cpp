#include "gate/held_folder.h"

#include "rules/ascii.h"
#include "rules/folder_rules.h"
#include "win/open_entry.h"
#include "win/paths.h"

namespace gate {
namespace {

// Some systems give no final path longer than MAX_PATH. The full path then
// stands for it when it names the held folder: the same path on its volume.
std::optional<std::wstring> LongFolderPath(const std::wstring& full, HANDLE folder) {
    const std::optional<win::VolumePath> where = win::VolumePathOf(folder);
    if (!where || full.size() < 6 || full.compare(0, 4, L"\\\\?\\") != 0 || full[5] != L':') {
        return std::nullopt;
    }
    if (win::UpperAscii(std::wstring_view(full).substr(6)) != win::UpperAscii(where->path)) {
        return std::nullopt;
    }
    return full;
}

}  // namespace

std::optional<HeldFolder> HeldFolder::Open(const std::wstring& path, DWORD more_access) {
    std::optional<std::wstring> full = win::FullLongPath(path);
    if (!full) return std::nullopt;
    while (full->size() > 1 && full->back() == L'\\' && !win::IsRootFolder(*full)) full->pop_back();
    win::UniqueFile folder(CreateFileW(
        full->c_str(), FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES | READ_CONTROL | more_access,
        FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
        FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!folder) return std::nullopt;
    const std::optional<DWORD> attributes = win::AttributesOf(folder.get());
    if (!attributes) return std::nullopt;
    if (win::IsReparsePoint(*attributes) || !(*attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        SetLastError(win::IsReparsePoint(*attributes) ? ERROR_CANT_ACCESS_FILE : ERROR_DIRECTORY);
        return std::nullopt;
    }
    std::optional<std::wstring> final_path = win::FinalPathOf(folder.get());
    if (!final_path && GetLastError() == ERROR_MORE_DATA) {
        final_path = LongFolderPath(*full, folder.get());
    }
    if (!final_path) return std::nullopt;
    if (final_path->back() == L'\\' && !win::IsRootFolder(*final_path)) final_path->pop_back();
    return HeldFolder(std::move(folder), std::move(*final_path));
}

}  // namespace gate
