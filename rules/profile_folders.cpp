#include "rules/profile_folders.h"

#include <iterator>
#include <string_view>
#include <utility>

namespace win {
namespace {

// A profile's known folders below it, current layout first, then the older one's names.
const char kProfileKnownFolders[] =
    "AppData\0"
    "AppData\\Roaming\0"
    "AppData\\Local\0"
    "AppData\\LocalLow\0"
    "AppData\\Local\\Temp\0"
    "AppData\\Roaming\\Microsoft\0"
    "AppData\\Roaming\\Microsoft\\Windows\0"
    "AppData\\Roaming\\Microsoft\\Windows\\Start Menu\0"
    "AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\Programs\0"
    "AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\Programs\\Startup\0"
    "AppData\\Roaming\\Microsoft\\Windows\\SendTo\0"
    "AppData\\Roaming\\Microsoft\\Windows\\Templates\0"
    "AppData\\Roaming\\Microsoft\\Windows\\Recent\0"
    "AppData\\Roaming\\Microsoft\\Windows\\Libraries\0"
    "AppData\\Roaming\\Microsoft\\Windows\\Network Shortcuts\0"
    "AppData\\Roaming\\Microsoft\\Windows\\Printer Shortcuts\0"
    "AppData\\Local\\Microsoft\0"
    "AppData\\Local\\Microsoft\\Windows\0"
    "AppData\\Local\\Programs\0"
    "AppData\\Local\\Programs\\Common\0"
    "AppData\\Local\\Packages\0"
    "Desktop\0"
    "Documents\0"
    "Downloads\0"
    "Music\0"
    "Pictures\0"
    "Videos\0"
    "Favorites\0"
    "Links\0"
    "Contacts\0"
    "Saved Games\0"
    "Searches\0"
    "3D Objects\0"
    "OneDrive\0"
    "Application Data\0"
    "Local Settings\0"
    "Local Settings\\Application Data\0"
    "Local Settings\\Temp\0"
    "My Documents\0"
    "My Documents\\My Music\0"
    "My Documents\\My Pictures\0"
    "My Documents\\My Videos\0"
    "Start Menu\0"
    "Start Menu\\Programs\0"
    "Start Menu\\Programs\\Startup\0"
    "Templates\0"
    "NetHood\0"
    "PrintHood\0"
    "SendTo\0"
    "Cookies\0"
    "Recent\0";

// Public's known folders below it.
const char kPublicKnownFolders[] =
    "Desktop\0"
    "Documents\0"
    "Downloads\0"
    "Music\0"
    "Pictures\0"
    "Videos\0"
    "Libraries\0";

const char kSharedProfiles[] =
    "Default User\0"
    "All Users\0"
    "Public\0";
const char kAccountProfiles[] =
    "System32\\config\\systemprofile\0"
    "ServiceProfiles\\LocalService\0"
    "ServiceProfiles\\NetworkService\0";

void AddJoinedNames(std::vector<std::wstring>& folders, const std::wstring& folder,
                    const char* names, size_t size) {
    for (const char* name = names; name < names + size;) {
        std::wstring joined = folder;
        if (joined.back() != L'\\') joined += L'\\';
        for (; *name != '\0'; ++name) joined += static_cast<wchar_t>(*name);
        folders.push_back(std::move(joined));
        ++name;
    }
}

// The folder as given, without the backslashes it may end in (a drive's
// root keeps its own).
std::wstring Trimmed(std::wstring_view folder) {
    while (folder.size() > 1 && folder.back() == L'\\' &&
           !(folder.size() == 3 && folder[1] == L':')) {
        folder.remove_suffix(1);
    }
    return std::wstring(folder);
}

// Appends each name joined to the folder. The names are ASCII, each
// ended by a null, one after another: kept narrow and without a table of
// pointers, they take the least room.
template <size_t N>
void AddJoined(std::vector<std::wstring>& folders, const std::wstring& folder,
               const char (&names)[N]) {
    AddJoinedNames(folders, folder, names, N - 1);
}

}  // namespace

std::vector<std::wstring> ProfileKnownFolders(const std::wstring& profile) {
    std::vector<std::wstring> folders;
    if (profile.empty()) return folders;
    const std::wstring base = Trimmed(profile);
    folders.push_back(base);
    AddJoined(folders, base, kProfileKnownFolders);
    return folders;
}

std::vector<std::wstring> ProfileRootFolders(const std::wstring& profiles_folder,
                                             const std::wstring& windows_folder) {
    std::vector<std::wstring> folders;
    if (!profiles_folder.empty()) {
        const std::wstring base = Trimmed(profiles_folder);
        folders.push_back(base);
        AddJoined(folders, base, kSharedProfiles);
        const std::wstring public_profile = folders.back();
        AddJoined(folders, public_profile, kPublicKnownFolders);
    }
    for (std::wstring& account : AccountProfiles(profiles_folder, windows_folder)) {
        folders.push_back(std::move(account));
    }
    return folders;
}

std::vector<std::wstring> AccountProfiles(const std::wstring& profiles_folder,
                                          const std::wstring& windows_folder) {
    static const char kDefault[] = "Default\0";
    std::vector<std::wstring> profiles;
    if (!profiles_folder.empty()) AddJoined(profiles, Trimmed(profiles_folder), kDefault);
    if (!windows_folder.empty()) {
        AddJoined(profiles, Trimmed(windows_folder), kAccountProfiles);
    }
    return profiles;
}

}  // namespace win
