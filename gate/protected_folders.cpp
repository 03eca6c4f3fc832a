#include "gate/protected_folders.h"

#include <windows.h>
#include <shlobj.h>

#include <cwchar>
#include <optional>

#include "rules/folder_rules.h"
#include "rules/profile_folders.h"
#include "win/fixed_buffer.h"
#include "win/handles.h"
#include "win/paths.h"
#include "gate/shell_library.h"

namespace gate {
namespace {

std::wstring SystemEnvironment(const wchar_t* name) {
    return win::FixedBufferText<wchar_t, 32767>([&](wchar_t* buffer, DWORD size) {
               return GetEnvironmentVariableW(name, buffer, size);
           })
        .value_or(L"");
}

std::wstring SystemTempFolder() {
    return win::FixedBufferText<wchar_t, MAX_PATH + 1>(
               [](wchar_t* buffer, DWORD size) { return GetTempPathW(size, buffer); })
        .value_or(L"");
}

// The final path of a folder, opened following links.
std::optional<std::wstring> Identity(const std::wstring& folder) {
    const std::optional<std::wstring> full = win::FullLongPath(folder);
    if (!full) return std::nullopt;
    win::UniqueFile handle(CreateFileW(
        full->c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
        nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    return handle ? win::FinalPathOf(handle.get()) : std::nullopt;
}

// A text value of an open key, its variables expanded; empty when absent.
std::wstring ExpandedValue(HKEY key, const wchar_t* subkey, const wchar_t* name) {
    // Text of either kind: REG_EXPAND_SZ is expanded, and comes back as
    // REG_SZ, only where that alone is asked for. A path is at most
    // MAX_PATH characters here: the system gives profiles no longer one.
    wchar_t text[MAX_PATH + 1];
    DWORD bytes = sizeof text;
    if (RegGetValueW(key, subkey, name, RRF_RT_REG_SZ, nullptr, text, &bytes) != ERROR_SUCCESS) {
        return {};
    }
    return std::wstring(text, wcsnlen(text, MAX_PATH + 1));
}

// The profiles the system keeps, as ProfileList names them: a deployment
// runs as the system account, whose own known folders are none of them.
std::vector<std::wstring> SystemProfiles() {
    std::vector<std::wstring> profiles;
    win::UniqueKey list;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE,
                      L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\ProfileList", 0,
                      KEY_READ | KEY_WOW64_64KEY, list.put()) != ERROR_SUCCESS) {
        return profiles;
    }
    profiles.push_back(ExpandedValue(list.get(), nullptr, L"ProfilesDirectory"));
    for (const wchar_t* shared : {L"Default", L"Public"}) {
        profiles.push_back(ExpandedValue(list.get(), nullptr, shared));
    }
    wchar_t name[256];  // a key name is at most 255 characters
    for (DWORD index = 0;; ++index) {
        DWORD length = 256;
        if (RegEnumKeyExW(list.get(), index, name, &length, nullptr, nullptr, nullptr, nullptr) !=
            ERROR_SUCCESS) {
            break;
        }
        profiles.push_back(ExpandedValue(list.get(), name, L"ProfileImagePath"));
    }
    return profiles;
}

std::optional<std::vector<std::wstring>> g_system_final_paths;

}  // namespace

const FolderQueries& SystemFolderQueries() {
    static constexpr FolderQueries kSystem{gate::ShellFolderPath, SystemEnvironment,
                                           SystemTempFolder, SystemProfiles};
    return kSystem;
}

std::vector<std::wstring> ProtectedFolders(const FolderQueries& queries) {
    static const int kFolders[] = {
        CSIDL_WINDOWS,
        CSIDL_SYSTEM,
        CSIDL_SYSTEMX86,
        CSIDL_PROGRAM_FILES,
        CSIDL_PROGRAM_FILESX86,
        CSIDL_PROGRAM_FILES_COMMON,
        CSIDL_PROGRAM_FILES_COMMONX86,
        CSIDL_COMMON_APPDATA,
        CSIDL_PROFILE,
        CSIDL_DESKTOPDIRECTORY,
        CSIDL_COMMON_DESKTOPDIRECTORY,
        CSIDL_PERSONAL,
        CSIDL_COMMON_DOCUMENTS,
        CSIDL_APPDATA,
        CSIDL_LOCAL_APPDATA,
        CSIDL_MYMUSIC,
        CSIDL_MYPICTURES,
        CSIDL_MYVIDEO,
        CSIDL_STARTMENU,
        CSIDL_COMMON_STARTMENU,
        CSIDL_PROGRAMS,
        CSIDL_COMMON_PROGRAMS,
        CSIDL_FONTS,
    };
    std::vector<std::wstring> folders;
    auto add = [&](std::wstring folder) {
        if (!folder.empty()) folders.push_back(std::move(folder));
    };
    for (int id : kFolders) add(queries.known_folder(id));
    // The native program folders: a 32-bit program on 64-bit Windows is
    // given the "(x86)" ones by the folder calls.
    add(queries.environment(L"ProgramW6432"));
    add(queries.environment(L"CommonProgramW6432"));
    // Per-user installations, and Downloads, which has no folder id.
    const std::wstring local = queries.known_folder(CSIDL_LOCAL_APPDATA);
    if (!local.empty()) add(local + L"\\Programs");
    const std::wstring profile = queries.known_folder(CSIDL_PROFILE);
    if (!profile.empty()) add(profile + L"\\Downloads");
    add(queries.temp_folder());
    if (queries.profiles) {
        const std::vector<std::wstring> profiles = queries.profiles();
        const std::wstring windows = queries.known_folder(CSIDL_WINDOWS);
        const std::wstring profiles_folder = profiles.empty() ? std::wstring() : profiles.front();
        const auto add_all = [&](std::vector<std::wstring> more) {
            for (std::wstring& folder : more) add(std::move(folder));
        };
        add_all(win::ProfileRootFolders(profiles_folder, windows));
        for (const std::wstring& account : win::AccountProfiles(profiles_folder, windows)) {
            add_all(win::ProfileKnownFolders(account));
        }
        for (size_t i = 1; i < profiles.size(); ++i) add_all(win::ProfileKnownFolders(profiles[i]));
    }
    return folders;
}

bool IsProtectedFolder(const std::optional<HeldFolder>& folder,
                       const std::vector<std::wstring>& protected_folders) {
    return !folder || IsProtectedFinalPath(folder->Path(), FinalPathsOf(protected_folders));
}

std::vector<std::wstring> FinalPathsOf(const std::vector<std::wstring>& folders) {
    std::vector<std::wstring> final_paths;
    for (const std::wstring& folder : folders) {
        // One that does not exist holds nothing to protect.
        if (std::optional<std::wstring> identity = Identity(folder)) {
            final_paths.push_back(std::move(*identity));
        }
    }
    return final_paths;
}

const std::vector<std::wstring>& SystemProtectedFinalPaths() {
    // A plain value rather than a local static: the program has one
    // thread, and a guarded static would bring in the runtime's exception
    // support.
    if (!g_system_final_paths) {
        g_system_final_paths = FinalPathsOf(ProtectedFolders(SystemFolderQueries()));
    }
    return *g_system_final_paths;
}

bool IsProtectedFinalPath(const std::wstring& identity,
                          const std::vector<std::wstring>& protected_final_paths) {
    if (win::IsRootFolder(identity)) return true;
    for (const std::wstring& known : protected_final_paths) {
        if (win::IsSameOrInsideIgnoringCase(known, identity)) return true;
    }
    return false;
}

}  // namespace gate
