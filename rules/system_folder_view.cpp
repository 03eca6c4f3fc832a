#include "rules/system_folder_view.h"

#include "rules/path_text.h"

namespace win {
namespace {

// The path with the folder `from` (ending in "\") at its start, or the
// folder itself without that "\", changed to `to`; nothing when it does
// not start there.
std::optional<std::wstring> Replaced(std::wstring_view path, std::wstring_view from,
                                     std::wstring_view to) {
    const size_t base = from.size() - 1;
    if (from.empty() || path.size() < base || (path.size() > base && path[base] != L'\\')) {
        return std::nullopt;
    }
    for (size_t i = 0; i < base; ++i) {
        const wchar_t a = path[i] >= L'a' && path[i] <= L'z' ? path[i] - 32 : path[i];
        const wchar_t b = from[i] >= L'a' && from[i] <= L'z' ? from[i] - 32 : from[i];
        if (a != b) return std::nullopt;
    }
    return std::wstring(to.substr(0, to.size() - 1)) + std::wstring(path.substr(base));
}

std::wstring Sysnative(const SystemFolders& folders) {
    return FolderOfPath(std::wstring_view(folders.system).substr(0, folders.system.size() - 1)) +
           L"Sysnative\\";
}

}  // namespace

std::optional<std::wstring> PathInView(std::wstring_view path, int view_bits,
                                       const SystemFolders& folders) {
    if (view_bits == 0) return std::nullopt;
    if (view_bits == folders.program_bits) return std::wstring(path);
    // Without WOW64 there is one system folder, of the process's kind.
    const std::wstring to = folders.wow64.empty()        ? std::wstring()
                            : folders.program_bits == 64 ? folders.wow64
                                                         : Sysnative(folders);
    std::optional<std::wstring> moved = Replaced(path, folders.system, to);
    if (!moved) return std::wstring(path);
    if (to.empty()) return std::nullopt;
    return moved;
}

std::wstring PathForProcess(std::wstring_view path, int to_bits, const SystemFolders& folders) {
    std::optional<std::wstring> named;
    if (to_bits != folders.program_bits && !folders.wow64.empty()) {
        const std::wstring sysnative = Sysnative(folders);
        if (folders.program_bits == 64) {
            named = Replaced(path, folders.system, sysnative);
        } else if (!(named = Replaced(path, sysnative, folders.system))) {
            named = Replaced(path, folders.system, folders.wow64);
        }
    }
    return named ? *named : std::wstring(path);
}

}  // namespace win
