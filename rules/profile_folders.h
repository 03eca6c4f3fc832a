// The folders of every user's profile that are never removed: the profile
// itself and its known folders, the profiles folder with its default,
// public and all-users profiles, and the profiles of the system and
// service accounts. One list for the program, which protects them for
// every profile on the machine, and for the checker, which judges listed
// folders by their text. Pure text logic.
#pragma once

#include <string>
#include <vector>

namespace win {

// The profile folder itself and its known folders in the current layout
// and in the older one (Windows XP's, whose names stay as links in every
// profile), each joined to the profile with a backslash and with no
// trailing backslash: "C:\Users\ann", "C:\Users\ann\AppData\Roaming",
// "C:\Users\ann\Documents", "C:\Users\ann\Application Data", ... None
// for an empty profile.
std::vector<std::wstring> ProfileKnownFolders(const std::wstring& profile);

// The profiles folder itself, its Default, Default User, Public (with
// Public's Desktop, Documents, Downloads, Music, Pictures, Videos and
// Libraries) and All Users, and the profiles of the system account
// (<windows>\System32\config\systemprofile) and of the service accounts
// (<windows>\ServiceProfiles\LocalService and \NetworkService); those
// of an empty folder are left out. The caller protects the known folders
// (ProfileKnownFolders) of each of AccountProfiles too.
std::vector<std::wstring> ProfileRootFolders(const std::wstring& profiles_folder,
                                             const std::wstring& windows_folder);

// The profiles among those that belong to no person, whose known folders
// are as protected as a user's: Default, the system account's and the two
// service accounts'.
std::vector<std::wstring> AccountProfiles(const std::wstring& profiles_folder,
                                          const std::wstring& windows_folder);

}  // namespace win
