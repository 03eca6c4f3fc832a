// Paths the system gives the program about itself and about open files.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "rules/system_folder_view.h"

namespace win {

// The running executable's path as GetModuleFileNameA gives it into 261
// bytes; nothing when the path is longer and would come back cut off.
std::optional<std::string> ModulePath();

// The same through GetModuleFileNameW, into a buffer as long as any path
// can be; nothing when even that comes back full.
std::optional<std::wstring> ModulePathW();

// The system's temporary folder with a trailing backslash, at any length
// and with its Unicode name; empty when the system gives none. Taken with
// GetTempPath2W where the system has it (the system account then gets a
// folder of its own), else GetTempPathW.
std::wstring TempDirW();

// The short (8.3) form of a path, as GetShortPathNameW gives it into 260
// characters; empty when it fails or would not fit.
std::wstring ShortPath(const std::wstring& path);

// The system folder (GetSystemDirectoryW) with a trailing backslash;
// empty when the system names none.
std::wstring SystemFolderW();

// This process's kind and its system folders, both kinds the same way.
SystemFolders SystemFoldersOfProcess();

// Whether the system is 64-bit Windows, where the registry has two views.
bool OnWindows64();

// A path made full ("." and ".." resolved, GetFullPathNameW) in its long
// form ("\\?\..."), which lifts the length limit.
std::optional<std::wstring> FullLongPath(const std::wstring& path);

// Where the system says an open file or folder is: links, short names and
// drive aliases resolved ("\\?\C:\..." or "\\?\UNC\...").
std::optional<std::wstring> FinalPathOf(HANDLE file);

// Whether two paths are the same text but for case, as the file system
// compares names.
bool SamePathIgnoringCase(const std::wstring& a, const std::wstring& b);

// Which volume an open file or folder is on and its path there, from the
// volume's root ("\\dir\\file"), links resolved; at any length.
struct VolumePath {
    DWORD volume_serial = 0;
    std::wstring path;
};
std::optional<VolumePath> VolumePathOf(HANDLE file);

}  // namespace win
