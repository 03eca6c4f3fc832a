#include "rules/system_folder_view.h"

#include "rules/ascii.h"
#include "rules/path_text.h"

namespace win {
namespace {

// How much of the path the folder `from` (ending in "\") takes at its
// start, its "\" not counted: the folder itself, or a path below it. 0 when
// the path does not start there.
size_t FolderAtStart(std::wstring_view path, std::wstring_view from) {
    if (from.empty()) return 0;
    const size_t base = from.size() - 1;
    if (path.size() < base || (path.size() > base && path[base] != L'\\')) return 0;
    return UpperAscii(path.substr(0, base)) == UpperAscii(from.substr(0, base)) ? base : 0;
}

// The path with its first `cut` characters changed to the folder `to`
// (ending in "\"), that "\" not counted.
std::wstring Moved(std::wstring_view path, size_t cut, std::wstring_view to) {
    std::wstring moved(to.data(), to.size() - 1);
    return moved.append(path.data() + cut, path.size() - cut);
}

std::wstring Sysnative(const SystemFolders& folders) {
    return FolderOfPath(std::wstring_view(folders.system).substr(0, folders.system.size() - 1)) +
           L"Sysnative\\";
}

}  // namespace

std::optional<std::wstring> PathInView(std::wstring_view path, int view_bits,
                                       const SystemFolders& folders) {
    if (view_bits == 0) return std::nullopt;
    const size_t cut = FolderAtStart(path, folders.system);
    if (cut == 0 || view_bits == folders.program_bits) return std::wstring(path);
    // Without WOW64 there is one system folder, which either view means.
    if (folders.wow64.empty()) return std::wstring(path);
    return Moved(path, cut, folders.program_bits == 64 ? folders.wow64 : Sysnative(folders));
}

std::wstring PathForProcess(std::wstring_view path, int to_bits, const SystemFolders& folders) {
    if (to_bits == folders.program_bits || folders.wow64.empty()) return std::wstring(path);
    const std::wstring sysnative = Sysnative(folders);
    const size_t in_system = FolderAtStart(path, folders.system);
    if (folders.program_bits == 64) {
        return in_system ? Moved(path, in_system, sysnative) : std::wstring(path);
    }
    if (const size_t in_sysnative = FolderAtStart(path, sysnative)) {
        return Moved(path, in_sysnative, folders.system);
    }
    return in_system ? Moved(path, in_system, folders.wow64) : std::wstring(path);
}

}  // namespace win
