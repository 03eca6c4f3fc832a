#include "finish/protected_folders.h"

#include <windows.h>
#include <shlobj.h>

#include "finish/folder_rules.h"

namespace finish {
namespace {

std::string WithBackslash(std::string path) {
    if (path.empty() || path.back() != '\\') path += '\\';
    return path;
}

// The long form of a path, in upper case with a trailing backslash, so
// that "C:\PROGRA~1\" and "c:\Program Files\" compare equal.
std::string Canonical(const std::string& path) {
    char buffer[MAX_PATH * 2];
    DWORD n = GetLongPathNameA(path.c_str(), buffer, sizeof buffer);
    std::string long_path = n > 0 && n < sizeof buffer ? std::string(buffer, n) : path;
    CharUpperBuffA(long_path.data(), static_cast<DWORD>(long_path.size()));
    return WithBackslash(long_path);
}

std::vector<std::string> WellKnownFolders() {
    static const int kFolders[] = {
        CSIDL_WINDOWS,          CSIDL_SYSTEM,
        CSIDL_SYSTEMX86,        CSIDL_PROGRAM_FILES,
        CSIDL_PROGRAM_FILESX86, CSIDL_PROGRAM_FILES_COMMON,
        CSIDL_COMMON_APPDATA,   CSIDL_PROFILE,
        CSIDL_DESKTOPDIRECTORY, CSIDL_COMMON_DESKTOPDIRECTORY,
        CSIDL_PERSONAL,         CSIDL_COMMON_DOCUMENTS,
        CSIDL_APPDATA,          CSIDL_LOCAL_APPDATA,
        CSIDL_MYMUSIC,          CSIDL_MYPICTURES,
        CSIDL_MYVIDEO,          CSIDL_STARTMENU,
        CSIDL_COMMON_STARTMENU, CSIDL_FONTS,
    };
    std::vector<std::string> folders;
    for (int id : kFolders) {
        char path[MAX_PATH];
        if (SUCCEEDED(SHGetFolderPathA(nullptr, id, nullptr, SHGFP_TYPE_CURRENT, path))) {
            folders.push_back(Canonical(path));
        }
    }
    char profile[MAX_PATH];
    if (SUCCEEDED(SHGetFolderPathA(nullptr, CSIDL_PROFILE, nullptr, SHGFP_TYPE_CURRENT, profile))) {
        // Downloads has no folder id of its own in the ANSI calls.
        folders.push_back(Canonical(WithBackslash(profile) + "Downloads"));
    }
    char temp[MAX_PATH + 1];
    DWORD n = GetTempPathA(sizeof temp, temp);
    if (n > 0 && n < sizeof temp) folders.push_back(Canonical(std::string(temp, n)));
    return folders;
}

}  // namespace

bool IsProtectedFolder(const std::string& folder) {
    std::string canonical = Canonical(folder);
    return IsRootFolder(canonical) || IsOrContainsAny(canonical, WellKnownFolders());
}

}  // namespace finish
