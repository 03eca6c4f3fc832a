// Which system folder a path in it means, for a process of either kind.
// On 64-bit Windows the 32-bit programs' system folder is SysWOW64, and a
// 32-bit process that names System32 is led there; it reaches the 64-bit
// one only as <Windows>\Sysnative. No system calls.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace win {

// What a process knows of its system folders.
struct SystemFolders {
    int program_bits = 0;  // the running program's: 32 or 64
    std::wstring system;   // its own (GetSystemDirectoryW), ending in "\"
    // The 32-bit one on 64-bit Windows (GetSystemWow64DirectoryW), ending
    // in "\"; empty on 32-bit Windows.
    std::wstring wow64;
};

// The path by which this process reaches a full path of the system folder
// in the system folder of view_bits (32 or 64); any other path, or one in
// the process's own view, as it is; on 32-bit Windows either view means
// its one system folder. Nothing when view_bits is 0 (a view that is not
// known). The
// system's folders have ASCII names: case is compared for a..z only.
std::optional<std::wstring> PathInView(std::wstring_view path, int view_bits,
                                       const SystemFolders& folders);

// The path by which a process of to_bits names the file that this process
// names by a full path: what goes to a program of the other kind.
std::wstring PathForProcess(std::wstring_view path, int to_bits, const SystemFolders& folders);

}  // namespace win
