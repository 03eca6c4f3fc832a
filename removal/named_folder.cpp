#include "removal/named_folder.h"

#include <optional>

#include "rules/path_text.h"
#include "win/paths.h"

namespace removal {

win::UniqueFile OpenFolder(const std::wstring& path, DWORD access) {
    return win::UniqueFile(CreateFileW(
        path.c_str(), access | FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
        OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
}

bool IsNamedFolder(const std::wstring& final, const std::wstring& full) {
    const std::wstring parent_path = win::FolderOfPath(full);
    const std::wstring name = full.substr(parent_path.size());
    const win::UniqueFile parent = OpenFolder(parent_path, 0);
    const std::optional<std::wstring> parent_final =
        parent ? win::FinalPathOf(parent.get()) : std::nullopt;
    if (!parent_final || name.empty()) return false;
    return win::SamePathIgnoringCase(final, win::JoinPath(*parent_final, name));
}

}  // namespace removal
