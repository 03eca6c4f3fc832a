#include "rules/profile_folders.h"

#include <string_view>
#include <utility>

namespace win {
namespace {

// A profile's known folders below it, current layout first, then the older one's names.
const wchar_t* const kProfileKnownFolders[] = {
    L"AppData",
    L"AppData\\Roaming",
    L"AppData\\Local",
    L"AppData\\LocalLow",
    L"AppData\\Local\\Temp",
    L"AppData\\Roaming\\Microsoft",
    L"AppData\\Roaming\\Microsoft\\Windows",
    L"AppData\\Roaming\\Microsoft\\Windows\\Start Menu",
    L"AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\Programs",
    L"AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\Programs\\Startup",
    L"AppData\\Roaming\\Microsoft\\Windows\\SendTo",
    L"AppData\\Roaming\\Microsoft\\Windows\\Templates",
    L"AppData\\Roaming\\Microsoft\\Windows\\Recent",
    L"AppData\\Roaming\\Microsoft\\Windows\\Libraries",
    L"AppData\\Roaming\\Microsoft\\Windows\\Network Shortcuts",
    L"AppData\\Roaming\\Microsoft\\Windows\\Printer Shortcuts",
    L"AppData\\Local\\Microsoft",
    L"AppData\\Local\\Microsoft\\Windows",
    L"AppData\\Local\\Programs",
    L"AppData\\Local\\Programs\\Common",
    L"AppData\\Local\\Packages",
    L"Desktop",
    L"Documents",
    L"Downloads",
    L"Music",
    L"Pictures",
    L"Videos",
    L"Favorites",
    L"Links",
    L"Contacts",
    L"Saved Games",
    L"Searches",
    L"3D Objects",
    L"OneDrive",
    L"Application Data",
    L"Local Settings",
    L"Local Settings\\Application Data",
    L"Local Settings\\Temp",
    L"My Documents",
    L"My Documents\\My Music",
    L"My Documents\\My Pictures",
    L"My Documents\\My Videos",
    L"Start Menu",
    L"Start Menu\\Programs",
    L"Start Menu\\Programs\\Startup",
    L"Templates",
    L"NetHood",
    L"PrintHood",
    L"SendTo",
    L"Cookies",
    L"Recent",
};

// Public's known folders below it.
const wchar_t* const kPublicKnownFolders[] = {
    L"Desktop", L"Documents", L"Downloads", L"Music", L"Pictures", L"Videos", L"Libraries",
};

// The folder as given, without the backslashes it may end in (a drive's
// root keeps its own).
std::wstring Trimmed(std::wstring_view folder) {
    while (folder.size() > 1 && folder.back() == L'\\' &&
           !(folder.size() == 3 && folder[1] == L':')) {
        folder.remove_suffix(1);
    }
    return std::wstring(folder);
}

std::wstring Joined(std::wstring_view folder, std::wstring_view name) {
    std::wstring joined = Trimmed(folder);
    if (joined.empty() || joined.back() != L'\\') joined += L'\\';
    return joined.append(name);
}

}  // namespace

std::vector<std::wstring> ProfileKnownFolders(const std::wstring& profile) {
    if (profile.empty()) return {};
    std::vector<std::wstring> folders = {Trimmed(profile)};
    for (const wchar_t* name : kProfileKnownFolders) folders.push_back(Joined(profile, name));
    return folders;
}

std::vector<std::wstring> ProfileRootFolders(const std::wstring& profiles_folder,
                                             const std::wstring& windows_folder) {
    std::vector<std::wstring> folders;
    if (!profiles_folder.empty()) {
        const std::wstring public_profile = Joined(profiles_folder, L"Public");
        folders = {Trimmed(profiles_folder), Joined(profiles_folder, L"Default User"),
                   public_profile};
        for (const wchar_t* name : kPublicKnownFolders) {
            folders.push_back(Joined(public_profile, name));
        }
        folders.push_back(Joined(profiles_folder, L"All Users"));
    }
    for (std::wstring& account : AccountProfiles(profiles_folder, windows_folder)) {
        folders.push_back(std::move(account));
    }
    return folders;
}

std::vector<std::wstring> AccountProfiles(const std::wstring& profiles_folder,
                                          const std::wstring& windows_folder) {
    std::vector<std::wstring> profiles;
    if (!profiles_folder.empty()) profiles.push_back(Joined(profiles_folder, L"Default"));
    if (!windows_folder.empty()) {
        for (const wchar_t* name :
             {L"System32\\config\\systemprofile", L"ServiceProfiles\\LocalService",
              L"ServiceProfiles\\NetworkService"}) {
            profiles.push_back(Joined(windows_folder, name));
        }
    }
    return profiles;
}

}  // namespace win
