#include "rules/folder_rules.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using win::IsInside;
using win::IsProtectedName;
using win::IsRootFolder;
using win::IsSameOrInsideIgnoringCase;
using win::IsSingleComponent;

// A code page in which 0x82 opens a two-byte character.
bool LeadIs0x82(unsigned char byte) {
    return byte == 0x82;
}

TEST(IsProtectedName, MatchesTheTwoNamesInAnyCaseOfAToZ) {
    struct Case {
        const wchar_t* name;
        bool is_protected;
    };
    const Case cases[] = {
        {L"UNINSTALL.EXE", true},
        {L"Uninstall.exe", true},
        {L"uNINSTALL.iNI", true},
        {L"uninstall.ini", true},
        {L"Uninstall.exe.bak", false},
        {L"Uninstall.log", false},
        {L"UNINSTALL.EX", false},
        {L"XUNINSTALL.EXE", false},
        {L"Uninstall.exe ", false},
        {L"Uninstall", false},
        {L"", false},
        // Look-alikes are other names: fullwidth U, fullwidth full stop.
        {L"\xFF35ninstall.exe", false},
        {L"Uninstall\xFF0E"
         L"exe",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.name)));
        EXPECT_EQ(IsProtectedName(c.name), c.is_protected);
    }
}

TEST(IsSingleComponent, RefusesEveryNameThatCouldLeadElsewhere) {
    struct Case {
        const wchar_t* name;
        const char* ansi_image;  // as the ANSI calls would give it
        bool single;
    };
    const Case cases[] = {
        {L"readme.txt", "readme.txt", true},
        {L"Caf\u00e9", "Caf\xe9", true},
        {L"\u0395\u03bb\u03bb\u03b7\u03bd\u03b9\u03ba\u03ac", "????????", true},
        {L"..a", "..a", true},
        {L"a..", "a..", true},
        {L".", ".", false},
        {L"..", "..", false},
        {L"", "", false},
        {L"a\\b", "a\\b", false},
        {L"a/b", "a/b", false},
        {L"c:x", "c:x", false},
        // Look-alikes whose best fit is the real thing.
        {L"\xFF0E\xFF0E\xFF3C", "..\\", false},
        {L"\xFF0E\xFF0E", "..", false},
        {L"\xFF0E", ".", false},
        {L"\xFF0E\xFF0E\xFF3C"
         L"x",
         "..\\x", false},
        {L"a\xFF0F"
         L"b",
         "a/b", false},
        {L"x\xFF1Ay", "x:y", false},
        // The trailing byte of a two-byte character is no separator.
        {L"\u30bd", "\x82\\", true},
        {L"\u30bd\\", "\x82\\\\", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ansi_image);
        EXPECT_EQ(IsSingleComponent(c.name, c.ansi_image, LeadIs0x82), c.single);
    }
    EXPECT_FALSE(IsSingleComponent(L"\u30bd", "\x82\\", nullptr));  // without lead bytes
}

TEST(IsRootFolder, KnowsDriveAndShareRootsInEveryForm) {
    struct Case {
        const wchar_t* folder;
        bool is_root;
    };
    const Case cases[] = {
        {L"C:\\", true},
        {L"d:\\", true},
        {L"\\\\?\\C:\\", true},
        {L"\\\\server\\share\\", true},
        {L"\\\\server\\share", true},
        {L"\\\\?\\UNC\\server\\share\\", true},
        {L"\\\\?\\UNC\\server\\share", true},
        {L"\\\\server\\", true},
        {L"C:\\Apps\\", false},
        {L"\\\\?\\C:\\Apps", false},
        {L"\\\\server\\share\\dir\\", false},
        {L"\\\\?\\UNC\\server\\share\\dir", false},
        {L"C:\\Apps\\Sample Viewer\\", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.folder)));
        EXPECT_EQ(IsRootFolder(c.folder), c.is_root);
    }
}

TEST(IsInside, WantsAWholeFolderAndSomethingBelowIt) {
    struct Case {
        const wchar_t* path;
        const wchar_t* folder;
        bool inside;
    };
    const Case cases[] = {
        {L"\\\\?\\C:\\App\\x", L"\\\\?\\C:\\App", true},
        {L"\\\\?\\C:\\App\\sub\\x", L"\\\\?\\C:\\App", true},
        {L"\\\\?\\C:\\", L"\\\\?\\C:\\App", false},
        {L"\\\\?\\C:\\App", L"\\\\?\\C:\\App", false},
        {L"\\\\?\\C:\\App\\", L"\\\\?\\C:\\App", false},
        {L"\\\\?\\C:\\Apple\\x", L"\\\\?\\C:\\App", false},
        {L"\\\\?\\C:\\app\\x", L"\\\\?\\C:\\App", false},  // exactly: when in doubt, outside
        {L"\\\\?\\D:\\App\\x", L"\\\\?\\C:\\App", false},
        {L"\\\\?\\C:\\x", L"\\\\?\\C:\\", true},
        {L"\\\\?\\C:\\x", L"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.path)));
        EXPECT_EQ(IsInside(c.path, c.folder), c.inside);
    }
}

TEST(IsSameOrInsideIgnoringCase, ComparesWholeFoldersWithoutRegardToCase) {
    struct Case {
        const wchar_t* path;
        const wchar_t* folder;
        bool expected;
    };
    const Case cases[] = {
        {L"\\\\?\\C:\\USERS\\ROOT\\DESKTOP", L"\\\\?\\c:\\users", true},
        {L"\\\\?\\C:\\Windows", L"\\\\?\\c:\\windows", true},
        {L"\\\\?\\C:\\USERS\\ROOT", L"\\\\?\\C:\\users\\root\\desktop", false},
        {L"\\\\?\\C:\\USERS\\ROOT", L"\\\\?\\C:\\USERS\\ROO", false},
        {L"\\\\?\\C:\\WINDOWS", L"\\\\?\\C:\\WIN", false},
        {L"\\\\?\\D:\\Windows", L"\\\\?\\C:\\Windows", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.path)));
        EXPECT_EQ(IsSameOrInsideIgnoringCase(c.path, c.folder), c.expected);
    }
}

}  // namespace
