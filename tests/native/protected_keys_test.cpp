/*
 * Tests IsProtectedKey, which decides from a root index and a key path whether a key must be kept,
 * and NormalKeyPath, which removes empty path components. Rows give root names as text and turn
 * them into indices through RootIndexFromName. The third argument of both functions is a lead-byte
 * test. A byte it accepts joins the next byte into one character, so a backslash byte after it is
 * no separator. With nullptr, every byte stands alone, as the pair of calls in the two-byte test
 * shows.
 */
#include "rules/protected_keys.h"

#include <gtest/gtest.h>

#include <string>

#include "rules/root_names.h"

namespace {

using removal::IsProtectedKey;
using removal::NormalKeyPath;

// Treats only 0x82 as a lead byte. That is enough to show how a double-byte character whose second
// byte is a backslash is read.
bool LeadIs0x82(unsigned char byte) {
    return byte == 0x82;
}

// Goes through RootIndexFromName, so rows name roots as text and the index comes from the real
// mapping.
size_t Root(const char* name) {
    return removal::RootIndexFromName(name);
}

TEST(ProtectedKeys, TheSystemsBranchesStayWhateverTheSpellingAndAnInstallersOwnMayGo) {
    struct Case {
        const char* root;
        const char* key;
        bool is_protected;
    };
    // Protected are a root with an empty or separator-only path, every key on the way to a listed
    // branch, and the branch itself, in any letter case and with empty components ignored. A key
    // below a branch, such as Software\Harbor or one under Uninstall, is not protected. ControlSet
    // followed by exactly three digits, directly under SYSTEM, counts as a control set. A path
    // under HKEY_CLASSES_ROOT is treated as if under Software\Classes. Any single name under
    // HKEY_USERS is a hive, with the same branches inside it.
    const Case cases[] = {
        // The roots themselves, however written.
        {"HKEY_LOCAL_MACHINE", "", true},
        {"HKEY_CURRENT_USER", "\\", true},
        {"HKEY_CLASSES_ROOT", "\\\\", true},
        {"HKEY_USERS", "", true},
        // On the way to the uninstall entries, in any case and spelling.
        {"HKEY_LOCAL_MACHINE", "Software", true},
        {"HKEY_LOCAL_MACHINE", "SOFTWARE\\Microsoft", true},
        {"HKEY_LOCAL_MACHINE", "software\\microsoft\\windows", true},
        {"HKEY_LOCAL_MACHINE", "Software\\Microsoft\\Windows\\CurrentVersion", true},
        {"HKEY_LOCAL_MACHINE", "\\Software\\\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\",
         true},
        {"HKEY_CURRENT_USER", "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall", true},
        {"HKEY_LOCAL_MACHINE", "Software\\Microsoft\\Windows\\CurrentVersion\\Run", true},
        {"HKEY_LOCAL_MACHINE", "Software\\Microsoft\\Windows NT\\CurrentVersion", true},
        {"HKEY_LOCAL_MACHINE", "Software\\Policies", true},
        {"HKEY_CURRENT_USER", "Software\\Classes", true},
        {"HKEY_LOCAL_MACHINE", "SYSTEM", true},
        {"HKEY_LOCAL_MACHINE", "System\\CurrentControlSet\\Services", true},
        // A numbered control set is the current one, wherever that is listed;
        // a driver's key in either may go.
        {"HKEY_LOCAL_MACHINE", "SYSTEM\\CurrentControlSet", true},
        {"HKEY_LOCAL_MACHINE", "SYSTEM\\ControlSet001", true},
        {"HKEY_LOCAL_MACHINE", "system\\controlset002\\", true},
        {"HKEY_LOCAL_MACHINE", "\\SYSTEM\\\\ControlSet003\\Control", true},
        {"HKEY_LOCAL_MACHINE", "SYSTEM\\ControlSet001\\Services", true},
        {"HKEY_LOCAL_MACHINE", "SYSTEM\\ControlSet999\\SERVICES", true},
        {"HKEY_LOCAL_MACHINE", "SYSTEM\\CurrentControlSet\\Services\\MyDriver", false},
        {"HKEY_LOCAL_MACHINE", "SYSTEM\\ControlSet001\\Services\\MyDriver", false},
        {"HKEY_LOCAL_MACHINE", "SYSTEM\\ControlSet001\\Control\\MyDriver", false},
        {"HKEY_LOCAL_MACHINE", "SYSTEM\\ControlSet01", false},
        {"HKEY_LOCAL_MACHINE", "SYSTEM\\ControlSet0001", false},
        {"HKEY_LOCAL_MACHINE", "SYSTEM\\ControlSet0001\\Services", false},
        {"HKEY_LOCAL_MACHINE", "SYSTEM\\ControlSetABC", false},
        {"HKEY_LOCAL_MACHINE", "SYSTEM\\ControlSet", false},
        {"HKEY_LOCAL_MACHINE", "SYSTEM\\ControlSet001X", false},
        {"HKEY_LOCAL_MACHINE", "SYSTEM\\ControlSet00X", false},
        {"HKEY_LOCAL_MACHINE", "SYSTEM\\XControlSet001", false},
        {"HKEY_LOCAL_MACHINE", "Software\\ControlSet001", false},
        {"HKEY_LOCAL_MACHINE", "ControlSet001", false},
        // The system's other branches of SYSTEM.
        {"HKEY_LOCAL_MACHINE", "SYSTEM\\Select", true},
        {"HKEY_LOCAL_MACHINE", "System\\Setup", true},
        {"HKEY_LOCAL_MACHINE", "SYSTEM\\MountedDevices\\", true},
        {"HKEY_LOCAL_MACHINE", "SYSTEM\\Setup\\Harbor", false},
        {"HKEY_LOCAL_MACHINE", "SYSTEM\\Selected", false},
        {"HKEY_CURRENT_USER", "Control Panel", true},
        {"HKEY_CURRENT_USER", "Environment", true},
        // The 32-bit branch, and what it mirrors.
        {"HKEY_LOCAL_MACHINE", "Software\\WOW6432Node", true},
        {"HKEY_LOCAL_MACHINE", "Software\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion", true},
        {"HKEY_LOCAL_MACHINE", "Software\\Classes\\Wow6432Node\\CLSID", true},
        {"HKEY_LOCAL_MACHINE", "Software\\WOW6432Node\\Harbor", false},
        // The classes root is Software\Classes.
        {"HKEY_CLASSES_ROOT", "CLSID", true},
        {"hkey_classes_root", "Interface\\", true},
        {"HKEY_CLASSES_ROOT", "WOW6432Node\\TypeLib", true},
        {"HKEY_CLASSES_ROOT", "Harbor.Document", false},
        {"HKEY_CLASSES_ROOT", "CLSID\\{6F1B2E4A-3C5D-4E7F-8A9B-0C1D2E3F4A5B}", false},
        // Each user's hive, and the same branches in it.
        {"HKEY_USERS", ".DEFAULT", true},
        {"HKEY_USERS", "S-1-5-21-1-2-3-1001", true},
        {"HKEY_USERS", "S-1-5-21-1-2-3-1001\\Software\\Microsoft", true},
        {"HKEY_USERS", "S-1-5-21-1-2-3-1001\\Software\\Harbor", false},
        // No real keys: never.
        {"HKEY_PERFORMANCE_DATA", "Harbor", true},
        {"HKEY_DYN_DATA", "Harbor", true},
        // An installer's own keys, and names that only begin like a branch.
        {"HKEY_LOCAL_MACHINE", "Software\\Harbor", false},
        {"HKEY_LOCAL_MACHINE", "Software\\Harbor\\Notes", false},
        {"HKEY_CURRENT_USER", "Software\\Microsoft\\Harbor", false},
        {"HKEY_LOCAL_MACHINE", "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Harbor",
         false},
        {"HKEY_LOCAL_MACHINE", "Softwares", false},
        {"HKEY_LOCAL_MACHINE", "Software Harbor", false},
        // An unknown root name selects HKEY_CURRENT_USER, and its branches.
        {"HKLM", "Software", true},
        {"HKLM", "Software\\Harbor", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.root) + "\\" + c.key);
        // nullptr gives no lead-byte test, so every backslash in these ASCII paths is a separator.
        EXPECT_EQ(IsProtectedKey(Root(c.root), c.key, nullptr), c.is_protected);
    }
}

TEST(ProtectedKeys, TwoByteCharactersAreNoSeparators) {
    // "\x82\\" is one character: the key is one name directly below
    // HKEY_USERS, a user's hive, not "Harbor" in the hive "\x82".
    EXPECT_TRUE(IsProtectedKey(Root("HKEY_USERS"), "\x82\\Harbor", LeadIs0x82));
    // The same bytes without a lead-byte test are read the other way, so the key may go.
    EXPECT_FALSE(IsProtectedKey(Root("HKEY_USERS"), "\x82\\Harbor", nullptr));
}

// Only empty components are dropped; spaces and letter case stay as given.
TEST(NormalKeyPath, DropsEmptyComponentsOnly) {
    struct Case {
        const char* key;
        const char* normal;
    };
    // In the last row, 0x82 takes the following backslash as its second byte, so the next
    // backslash is a single separator. The components are Software, the two-byte character and
    // Notes, none of them empty, so the path comes back unchanged.
    const Case cases[] = {
        {"Software\\Harbor", "Software\\Harbor"},
        {"\\Software\\\\Harbor\\", "Software\\Harbor"},
        {"\\\\", ""},
        {"", ""},
        {" Software \\ Harbor", " Software \\ Harbor"},
        {"Software\\\x82\\\\Notes", "Software\\\x82\\\\Notes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // Each path is normalized with the 0x82 lead-byte test.
        EXPECT_EQ(NormalKeyPath(c.key, LeadIs0x82), c.normal);
    }
}

}  // namespace
