#include "rules/path_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using win::FolderOfPath;

// A code page in which 0x82 opens a two-byte character.
bool LeadIs0x82(unsigned char byte) {
    return byte == 0x82;
}

TEST(FolderOfPath, KeepsThePathUpToItsLastSeparator) {
    struct Case {
        const char* path;
        const char* folder;
    };
    const Case cases[] = {
        {"C:\\Apps\\Sample Viewer\\UNINSTALL.EXE", "C:\\Apps\\Sample Viewer\\"},
        {"C:\\UNINSTALL.EXE", "C:\\"},
        {"C:file", "C:"},
        {"\\\\server\\share\\Uninstall.exe", "\\\\server\\share\\"},
        {"C:\\Apps\\", "C:\\Apps\\"},
        {"Uninstall.exe", ""},
        {"", ""},
        // The "\" after 0x82 is its trailing byte, no separator.
        {"C:\\x\\\x82\\y.exe", "C:\\x\\"},
        {"C:\\x\x82\\", "C:\\"},
        {"C:\\\x82\\\\y.exe", "C:\\\x82\\\\"},
        // A lead byte at the very end has no trailing byte.
        {"C:\\x\\\x82", "C:\\x\\"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(FolderOfPath(c.path, LeadIs0x82), c.folder);
    }
}

TEST(FolderOfPath, TreatsEveryBackslashAsSeparatorWithoutLeadBytes) {
    EXPECT_EQ(FolderOfPath("C:\\x\\\x82\\y.exe", nullptr), "C:\\x\\\x82\\");
    EXPECT_EQ(FolderOfPath("C:\\x\\\x82\\y.exe", [](unsigned char) { return false; }),
              "C:\\x\\\x82\\");
}

}  // namespace

namespace {

TEST(FolderOfPath, CutsAWidePathAfterItsLastSeparator) {
    struct Case {
        const wchar_t* path;
        const wchar_t* folder;
    };
    const Case cases[] = {
        {L"C:\\Apps\\\u0395\u03bb\u03bb\u03b7\u03bd\u03b9\u03ba\u03ac\\Uninstall.exe",
         L"C:\\Apps\\\u0395\u03bb\u03bb\u03b7\u03bd\u03b9\u03ba\u03ac\\"},
        {L"\\\\?\\C:\\x\\Uninstall.exe", L"\\\\?\\C:\\x\\"},
        {L"C:Uninstall.exe", L"C:"},
        {L"Uninstall.exe", L""},
        {L"", L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.path)));
        EXPECT_EQ(win::FolderOfPath(std::wstring_view(c.path)), c.folder);
    }
}

TEST(PathComponents, NamesBetweenSeparatorsButNotInsideTwoByteCharacters) {
    struct Case {
        const char* path;
        const char* separators;
        std::vector<std::string> parts;
    };
    const Case cases[] = {
        {"Software\\Classes\\.txt", "\\", {"Software", "Classes", ".txt"}},
        {"\\\\Software\\\\Classes\\", "\\", {"Software", "Classes"}},
        {"a/b\\c", "\\", {"a/b", "c"}},
        {"a/b\\c", "\\/", {"a", "b", "c"}},
        {"", "\\", {}},
        // The "\" after 0x82 is its trailing byte; a lead byte at the end has none.
        {"x\x82\\y\\z", "\\", {"x\x82\\y", "z"}},
        {"x\\\x82", "\\", {"x", "\x82"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const std::vector<std::string_view> parts =
            win::PathComponents(c.path, LeadIs0x82, c.separators);
        EXPECT_EQ(std::vector<std::string>(parts.begin(), parts.end()), c.parts);
    }
}

TEST(JoinPath, OneSeparatorBetweenFolderAndName) {
    EXPECT_EQ(win::JoinPath(L"C:\\Apps", L"x.dll"), L"C:\\Apps\\x.dll");
    EXPECT_EQ(win::JoinPath(L"C:\\", L"x.dll"), L"C:\\x.dll");
    EXPECT_EQ(win::JoinPath(L"\\\\?\\C:\\Apps\\", L"x.dll"), L"\\\\?\\C:\\Apps\\x.dll");
}

TEST(LongPathOf, PrefixesDriveAndSharePathsOnce) {
    struct Case {
        const wchar_t* path;
        const wchar_t* long_path;
    };
    const Case cases[] = {
        {L"C:\\Apps\\x", L"\\\\?\\C:\\Apps\\x"},
        {L"\\\\server\\share\\x", L"\\\\?\\UNC\\server\\share\\x"},
        {L"\\\\?\\C:\\Apps\\x", L"\\\\?\\C:\\Apps\\x"},
        {L"\\\\?\\UNC\\server\\share", L"\\\\?\\UNC\\server\\share"},
        {L"\\\\.\\pipe\\x", L"\\\\.\\pipe\\x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.path)));
        EXPECT_EQ(win::LongPathOf(c.path), c.long_path);
    }
}

TEST(PathsFromRoot, GivesEveryFolderFromTheRootDown) {
    using Paths = std::vector<std::wstring>;
    struct Case {
        const wchar_t* path;
        Paths paths;
    };
    const Case cases[] = {
        {L"\\\\?\\C:\\a\\b", {L"\\\\?\\C:\\", L"\\\\?\\C:\\a", L"\\\\?\\C:\\a\\b"}},
        {L"C:\\a\\b\\", {L"C:\\", L"C:\\a", L"C:\\a\\b"}},
        {L"C:\\a\\\\b", {L"C:\\", L"C:\\a", L"C:\\a\\\\b"}},
        {L"\\\\?\\C:\\", {L"\\\\?\\C:\\"}},
        {L"\\\\?\\UNC\\srv\\share\\a", {L"\\\\?\\UNC\\srv\\share\\", L"\\\\?\\UNC\\srv\\share\\a"}},
        {L"\\\\srv\\share\\a\\b.txt",
         {L"\\\\srv\\share\\", L"\\\\srv\\share\\a", L"\\\\srv\\share\\a\\b.txt"}},
        // No root to start from.
        {L"\\\\srv\\share", {}},
        {L"\\\\srv\\\\share\\a", {}},
        {L"a\\b", {}},
        {L"C:a", {}},
        {L"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.path)));
        EXPECT_EQ(win::PathsFromRoot(c.path), c.paths);
    }
}

TEST(WithoutLongPrefix, GivesTheFormWithoutIt) {
    EXPECT_EQ(win::WithoutLongPrefix(L"\\\\?\\C:\\Apps\\x"), L"C:\\Apps\\x");
    EXPECT_EQ(win::WithoutLongPrefix(L"\\\\?\\UNC\\srv\\share\\x"), L"\\\\srv\\share\\x");
    EXPECT_EQ(win::WithoutLongPrefix(L"C:\\Apps"), L"C:\\Apps");
    EXPECT_EQ(win::WithoutLongPrefix(L"\\\\srv\\share"), L"\\\\srv\\share");
}

}  // namespace

namespace {

TEST(IsFullPath, OnlyPathsFromARootAreFull) {
    struct Case {
        const wchar_t* path;
        bool full;
    };
    const Case cases[] = {
        {L"C:\\ProgramData\\Harbor", true},
        {L"c:/ProgramData", true},
        {L"C:\\", true},
        {L"\\\\server\\share\\Harbor", true},
        {L"\\\\?\\C:\\Harbor", true},
        {L"\\\\?\\UNC\\server\\share", true},
        {L"C:Harbor", false},
        {L"C:", false},
        {L"\\Harbor", false},
        {L"\\\\\\Harbor", false},
        {L"Harbor", false},
        {L"..\\Harbor", false},
        {L"%ProgramData%\\Harbor", false},
        {L"\\\\.\\C:", false},
        {L"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.path)));
        EXPECT_EQ(win::IsFullPath(c.path), c.full);
    }
}

}  // namespace
