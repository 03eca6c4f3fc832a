// The folders of every profile that are never removed, as one list for the
// program and the checker.
#include "rules/profile_folders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using win::AccountProfiles;
using win::ProfileKnownFolders;
using win::ProfileRootFolders;

// Only builds a readable trace label. Each wide unit becomes one char, which keeps the ASCII paths
// of these tests as they are.
std::string Narrow(const std::wstring& text) {
    return std::string(text.begin(), text.end());
}

// Exact whole-string comparison with letter case kept, so a folder with a trailing backslash or
// other casing does not count as listed.
bool Holds(const std::vector<std::wstring>& folders, const std::wstring& folder) {
    return std::find(folders.begin(), folders.end(), folder) != folders.end();
}

// Checks the list for one profile against expected membership. Listed are the profile, its AppData
// tree and personal folders, and the older layout's names. Not listed are an application's folders
// below them and paths joined with a trailing, missing or extra separator.
TEST(ProfileKnownFolders, TheProfileAndItsKnownFoldersInBothLayouts) {
    struct Case {
        const wchar_t* folder;
        bool listed;
    };
    const Case cases[] = {
        {L"C:\\Users\\ann", true},
        {L"C:\\Users\\ann\\AppData", true},
        {L"C:\\Users\\ann\\AppData\\Roaming", true},
        {L"C:\\Users\\ann\\AppData\\Local", true},
        {L"C:\\Users\\ann\\AppData\\LocalLow", true},
        {L"C:\\Users\\ann\\AppData\\Local\\Temp", true},
        {L"C:\\Users\\ann\\AppData\\Roaming\\Microsoft", true},
        {L"C:\\Users\\ann\\AppData\\Roaming\\Microsoft\\Windows", true},
        {L"C:\\Users\\ann\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu", true},
        {L"C:\\Users\\ann\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\Programs", true},
        {L"C:\\Users\\ann\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\Programs\\Startup",
         true},
        {L"C:\\Users\\ann\\AppData\\Roaming\\Microsoft\\Windows\\SendTo", true},
        {L"C:\\Users\\ann\\AppData\\Roaming\\Microsoft\\Windows\\Templates", true},
        {L"C:\\Users\\ann\\AppData\\Roaming\\Microsoft\\Windows\\Recent", true},
        {L"C:\\Users\\ann\\AppData\\Local\\Microsoft", true},
        {L"C:\\Users\\ann\\AppData\\Local\\Microsoft\\Windows", true},
        {L"C:\\Users\\ann\\AppData\\Local\\Programs", true},
        {L"C:\\Users\\ann\\AppData\\Local\\Packages", true},
        {L"C:\\Users\\ann\\Desktop", true},
        {L"C:\\Users\\ann\\Documents", true},
        {L"C:\\Users\\ann\\Downloads", true},
        {L"C:\\Users\\ann\\Music", true},
        {L"C:\\Users\\ann\\Pictures", true},
        {L"C:\\Users\\ann\\Videos", true},
        {L"C:\\Users\\ann\\Favorites", true},
        {L"C:\\Users\\ann\\Links", true},
        {L"C:\\Users\\ann\\Contacts", true},
        {L"C:\\Users\\ann\\Saved Games", true},
        {L"C:\\Users\\ann\\Searches", true},
        {L"C:\\Users\\ann\\3D Objects", true},
        {L"C:\\Users\\ann\\OneDrive", true},
        // The older layout's names, which stay as links in every profile.
        {L"C:\\Users\\ann\\Application Data", true},
        {L"C:\\Users\\ann\\Local Settings", true},
        {L"C:\\Users\\ann\\Local Settings\\Application Data", true},
        {L"C:\\Users\\ann\\Local Settings\\Temp", true},
        {L"C:\\Users\\ann\\My Documents", true},
        {L"C:\\Users\\ann\\Start Menu", true},
        {L"C:\\Users\\ann\\Start Menu\\Programs", true},
        {L"C:\\Users\\ann\\Templates", true},
        {L"C:\\Users\\ann\\NetHood", true},
        {L"C:\\Users\\ann\\PrintHood", true},
        {L"C:\\Users\\ann\\SendTo", true},
        {L"C:\\Users\\ann\\Cookies", true},
        {L"C:\\Users\\ann\\Recent", true},
        // An application's own folders are no known folders.
        {L"C:\\Users\\ann\\AppData\\Roaming\\Vendor", false},
        {L"C:\\Users\\ann\\AppData\\Roaming\\Vendor\\App", false},
        {L"C:\\Users\\ann\\AppData\\Local\\Programs\\Harbor", false},
        {L"C:\\Users\\ann\\Documents\\Harbor", false},
        // Each joined with one backslash, none at the end.
        {L"C:\\Users\\ann\\", false},
        {L"C:\\Users\\ann\\AppData\\", false},
        {L"C:\\Users\\annAppData", false},
        {L"C:\\Users", false},
    };
    // Built once; every row and every later check reads this same list.
    const std::vector<std::wstring> folders = ProfileKnownFolders(L"C:\\Users\\ann");
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(c.folder));
        EXPECT_EQ(Holds(folders, c.folder), c.listed);
    }
    // The profile itself must be the first entry.
    EXPECT_EQ(folders.front(), L"C:\\Users\\ann");
    // Rules for every entry, not just the rows above: no doubled backslash from the join, no
    // backslash at the end, and no folder listed twice.
    for (const std::wstring& folder : folders) {
        SCOPED_TRACE(Narrow(folder));
        EXPECT_EQ(folder.find(L"\\\\"), std::wstring::npos);
        EXPECT_NE(folder.back(), L'\\');
        EXPECT_EQ(std::count(folders.begin(), folders.end(), folder), 1);
    }
}

// A trailing backslash on the profile is dropped before the names are joined, so both spellings
// give equal lists, order included. The count does not depend on where the profile lies.
TEST(ProfileKnownFolders, AProfileGivenWithATrailingBackslashGivesTheSameFolders) {
    EXPECT_EQ(ProfileKnownFolders(L"C:\\Users\\ann\\"), ProfileKnownFolders(L"C:\\Users\\ann"));
    EXPECT_EQ(ProfileKnownFolders(L"D:\\Profiles\\bob").size(),
              ProfileKnownFolders(L"C:\\Users\\ann").size());
    // The older layout's names are joined to any profile root, here one below Documents and
    // Settings.
    EXPECT_TRUE(Holds(ProfileKnownFolders(L"C:\\Documents and Settings\\ann"),
                      L"C:\\Documents and Settings\\ann\\Local Settings\\Application Data"));
    // An empty profile gives no folders at all.
    EXPECT_TRUE(ProfileKnownFolders(L"").empty());
}

// The roots are the profiles folder with its Default, Default User, Public and All Users entries
// and Public's own folders, plus the account profiles below the Windows folder. The Windows folder
// itself and ServiceProfiles are not roots; only the profiles inside them are.
TEST(ProfileRootFolders, TheProfilesFolderItsSharedProfilesAndTheAccountsProfiles) {
    struct Case {
        const wchar_t* folder;
        bool listed;
    };
    const Case cases[] = {
        {L"C:\\Users", true},
        {L"C:\\Users\\Default", true},
        {L"C:\\Users\\Default User", true},
        {L"C:\\Users\\Public", true},
        {L"C:\\Users\\Public\\Desktop", true},
        {L"C:\\Users\\Public\\Documents", true},
        {L"C:\\Users\\Public\\Downloads", true},
        {L"C:\\Users\\Public\\Music", true},
        {L"C:\\Users\\Public\\Pictures", true},
        {L"C:\\Users\\Public\\Videos", true},
        {L"C:\\Users\\Public\\Libraries", true},
        {L"C:\\Users\\All Users", true},
        {L"C:\\Windows\\System32\\config\\systemprofile", true},
        {L"C:\\Windows\\ServiceProfiles\\LocalService", true},
        {L"C:\\Windows\\ServiceProfiles\\NetworkService", true},
        // A person's profile is the caller's to add, with its known folders;
        // so are the known folders of the accounts' profiles.
        {L"C:\\Users\\ann", false},
        {L"C:\\Users\\Default\\AppData\\Roaming", false},
        {L"C:\\Windows\\System32\\config\\systemprofile\\AppData\\Roaming", false},
        {L"C:\\Users\\Public\\Harbor", false},
        {L"C:\\Windows", false},
        {L"C:\\Windows\\ServiceProfiles", false},
    };
    const std::vector<std::wstring> folders = ProfileRootFolders(L"C:\\Users", L"C:\\Windows");
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(c.folder));
        EXPECT_EQ(Holds(folders, c.folder), c.listed);
    }
    // No root may be listed twice.
    for (const std::wstring& folder : folders) {
        SCOPED_TRACE(Narrow(folder));
        EXPECT_EQ(std::count(folders.begin(), folders.end(), folder), 1);
    }
    // Trailing backslashes on both folders are dropped, so the result equals the list above entry
    // for entry.
    EXPECT_EQ(ProfileRootFolders(L"C:\\Users\\", L"C:\\Windows\\"), folders);
}

// An empty folder leaves out every root that belongs below it, while the other folder's roots
// stay.
TEST(ProfileRootFolders, AnEmptyFolderGivesNothingBelowIt) {
    // With no profiles folder, only the three account profiles under Windows remain, in this
    // order.
    EXPECT_EQ(ProfileRootFolders(L"", L"C:\\Windows"),
              (std::vector<std::wstring>{L"C:\\Windows\\System32\\config\\systemprofile",
                                         L"C:\\Windows\\ServiceProfiles\\LocalService",
                                         L"C:\\Windows\\ServiceProfiles\\NetworkService"}));
    const std::vector<std::wstring> without_windows = ProfileRootFolders(L"C:\\Users", L"");
    EXPECT_TRUE(Holds(without_windows, L"C:\\Users\\Public\\Desktop"));
    for (const std::wstring& folder : without_windows) {
        // rfind from position 0 can match only at the start, so this is a prefix test. It shows
        // that nothing is listed below the empty Windows folder.
        EXPECT_EQ(folder.rfind(L"C:\\Users", 0), 0u) << Narrow(folder);
    }
}

// The profiles whose known folders the caller protects too: each is among
// the roots.
TEST(AccountProfiles, DefaultTheSystemAccountsAndTheServiceAccounts) {
    // AccountProfiles returns these four in this order. Default comes from the profiles folder;
    // the other three come from the Windows folder.
    const std::vector<std::wstring> expected = {
        L"C:\\Users\\Default",
        L"C:\\Windows\\System32\\config\\systemprofile",
        L"C:\\Windows\\ServiceProfiles\\LocalService",
        L"C:\\Windows\\ServiceProfiles\\NetworkService",
    };
    EXPECT_EQ(AccountProfiles(L"C:\\Users", L"C:\\Windows"), expected);
    const std::vector<std::wstring> roots = ProfileRootFolders(L"C:\\Users", L"C:\\Windows");
    // Each account profile is also a root, so protecting the roots already covers the profiles
    // themselves.
    for (const std::wstring& profile : expected) EXPECT_TRUE(Holds(roots, profile));
}

}  // namespace
