// The folders the sweep must never empty: the list the system's answers
// give, injected here for a 32-bit program on 64-bit and on 32-bit
// Windows, and the guard against Wine's real folders under every alias.
#include "gate/protected_folders.h"

#include <windows.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/scratch.h"

namespace {

using gate::FolderQueries;
using gate::HeldFolder;
using gate::IsProtectedFolder;
using gate::ProtectedFolders;
using test_support::ScratchFolder;

// What the folder calls give a 32-bit program on 64-bit Windows: the
// "(x86)" program folders; the native ones only in the environment.
std::wstring Wow64KnownFolder(int csidl) {
    switch (csidl) {
        case CSIDL_PROGRAM_FILES:
        case CSIDL_PROGRAM_FILESX86:
            return L"C:\\Program Files (x86)";
        case CSIDL_PROGRAM_FILES_COMMON:
        case CSIDL_PROGRAM_FILES_COMMONX86:
            return L"C:\\Program Files (x86)\\Common Files";
        case CSIDL_LOCAL_APPDATA:
            return L"C:\\Users\\Ann\\AppData\\Local";
        case CSIDL_PROFILE:
            return L"C:\\Users\\Ann";
        case CSIDL_PROGRAMS:
            return L"C:\\Users\\Ann\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\Programs";
        case CSIDL_COMMON_PROGRAMS:
            return L"C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs";
        case CSIDL_WINDOWS:
            return L"C:\\Windows";
        default:
            return L"";
    }
}

std::wstring Wow64Environment(const wchar_t* name) {
    const std::wstring variable = name;
    if (variable == L"ProgramW6432") return L"C:\\Program Files";
    if (variable == L"CommonProgramW6432") return L"C:\\Program Files\\Common Files";
    return L"";
}

// 32-bit Windows: the folder calls give the only program folders.
std::wstring X86KnownFolder(int csidl) {
    if (csidl == CSIDL_PROGRAM_FILES) return L"C:\\Program Files";
    if (csidl == CSIDL_PROGRAM_FILES_COMMON) return L"C:\\Program Files\\Common Files";
    return Wow64KnownFolder(csidl);
}

std::wstring NoEnvironment(const wchar_t*) {
    return L"";
}

std::wstring Temp() {
    return L"C:\\Users\\Ann\\AppData\\Local\\Temp\\";
}

TEST(ProtectedFolders, ListsTheNativeAndThePerUserProgramFolders) {
    struct Case {
        const char* system;
        FolderQueries queries;
        std::vector<std::wstring> expected;
    };
    const std::vector<std::wstring> always = {
        L"C:\\Users\\Ann\\AppData\\Local\\Programs",
        L"C:\\Users\\Ann\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\Programs",
        L"C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs",
        L"C:\\Users\\Ann\\Downloads",
        L"C:\\Users\\Ann\\AppData\\Local\\Temp\\",
        L"C:\\Windows",
        L"C:\\Program Files",
        L"C:\\Program Files\\Common Files",
    };
    const Case cases[] = {
        {"32-bit program on 64-bit Windows",
         {Wow64KnownFolder, Wow64Environment, Temp},
         {L"C:\\Program Files (x86)", L"C:\\Program Files (x86)\\Common Files"}},
        {"32-bit Windows", {X86KnownFolder, NoEnvironment, Temp}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.system);
        const std::vector<std::wstring> folders = ProtectedFolders(c.queries);
        std::vector<std::wstring> expected = always;
        expected.insert(expected.end(), c.expected.begin(), c.expected.end());
        for (const std::wstring& folder : expected) {
            EXPECT_NE(std::find(folders.begin(), folders.end(), folder), folders.end())
                << testing::PrintToString(folder);
        }
        EXPECT_EQ(std::count(folders.begin(), folders.end(), L""), 0);
    }
}

std::wstring KnownFolder(int csidl) {
    wchar_t path[MAX_PATH] = {};
    SHGetFolderPathW(nullptr, csidl | CSIDL_FLAG_CREATE, nullptr, SHGFP_TYPE_CURRENT, path);
    return path;
}

// Every name of a protected folder is refused, whatever form it takes;
// folders below one are installations.
TEST(IsProtectedFolder, KnowsAProtectedFolderByEveryName) {
    const std::vector<std::wstring> folders = ProtectedFolders(gate::SystemFolderQueries());
    const std::wstring programs = KnownFolder(CSIDL_PROGRAM_FILES);
    const std::wstring local_programs = KnownFolder(CSIDL_LOCAL_APPDATA) + L"\\Programs";
    CreateDirectoryW(local_programs.c_str(), nullptr);
    const std::wstring sample = programs + L"\\Uninstaller Tests Sample";
    CreateDirectoryW(sample.c_str(), nullptr);
    wchar_t short_programs[MAX_PATH] = {};
    GetShortPathNameW(programs.c_str(), short_programs, MAX_PATH);
    ScratchFolder scratch("guard-names");
    struct Case {
        std::wstring folder;
        bool is_protected;
    };
    const Case cases[] = {
        {programs, true},
        {programs + L"\\", true},
        {L"\\\\?\\" + programs, true},
        {sample + L"\\..", true},
        {sample + L"\\..\\", true},
        {short_programs, true},
        {KnownFolder(CSIDL_PROGRAM_FILES_COMMON), true},
        {local_programs, true},
        {KnownFolder(CSIDL_PROGRAMS), true},
        {KnownFolder(CSIDL_COMMON_PROGRAMS), true},
        {L"C:\\", true},
        {L"\\\\?\\C:\\", true},
        {L"C:\\users", true},  // holds the profile
        // Links made on the Unix side (tests/make_links.sh).
        {L"C:\\uninstaller-links\\alias-common", true},
        {L"C:\\uninstaller-links\\alias-common\\", true},
        {L"C:\\uninstaller-links\\alias-drive\\", true},
        {L"C:\\no such folder\\", true},  // nothing to tell what it is
        {sample, false},
        {sample + L"\\", false},
        {test_support::Wide(scratch.Path()), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.folder));
        EXPECT_EQ(IsProtectedFolder(HeldFolder::Open(c.folder), folders), c.is_protected);
    }
    // Only the list makes a folder that is no root protected.
    EXPECT_FALSE(IsProtectedFolder(HeldFolder::Open(programs), {}));
    EXPECT_TRUE(
        IsProtectedFolder(HeldFolder::Open(sample), {sample + L"\\..\\Uninstaller Tests Sample"}));
    RemoveDirectoryW(sample.c_str());
}

}  // namespace
