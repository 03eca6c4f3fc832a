// The NSIS include and the example installer with the real program: the
// installer, built by makensis, runs silently; the description it wrote
// checks clean and names the entry it created; the entry's commands remove
// the application, and only it. And the include forms the entry's name as
// the program does, for every kind of name.
#include <windows.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>

#include "rules/app_key.h"
#include "description/ini_reader.h"
#include "support/program_driver.h"
#include "support/scratch.h"
#include "win/code_page.h"
#include "win/handles.h"

namespace {

using namespace test_support;

const char kEntries[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
const char kEntry[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Sample_Viewer_1_5";
const char kOtherEntry[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Other_App_2_0";
const char kClassKey[] = "CLSID\\{6F1B2E4A-3C5D-4E7F-8A9B-0C1D2E3F4A5B}";
const char kSettings[] = "Software\\Sample";
const char kOtherSettings[] = "Software\\Other App";
const char kDesktop[] = "C:\\users\\Public\\Desktop\\";
const char kPrograms[] = "C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs\\";

std::wstring RegString(HKEY root, const std::string& key, const wchar_t* name) {
    wchar_t value[1024] = {};
    DWORD size = sizeof value - sizeof(wchar_t);
    if (RegGetValueW(root, Wide(key).c_str(), name, RRF_RT_REG_SZ, nullptr, value, &size) !=
        ERROR_SUCCESS) {
        return L"(missing)";
    }
    return value;
}

DWORD RegNumber(HKEY root, const std::string& key, const wchar_t* name) {
    DWORD value = 0, size = sizeof value;
    if (RegGetValueW(root, Wide(key).c_str(), name, RRF_RT_REG_DWORD, nullptr, &value, &size) !=
        ERROR_SUCCESS) {
        return 0xFFFFFFFF;
    }
    return value;
}

std::set<std::wstring> SubkeysOf(HKEY root, const std::string& key) {
    std::set<std::wstring> names;
    win::UniqueKey opened;
    if (RegOpenKeyExW(root, Wide(key).c_str(), 0, KEY_READ, opened.put()) != ERROR_SUCCESS) {
        return names;
    }
    wchar_t name[256];
    for (DWORD i = 0;; ++i) {
        DWORD length = 256;
        if (RegEnumKeyExW(opened.get(), i, name, &length, nullptr, nullptr, nullptr, nullptr) !=
            ERROR_SUCCESS) {
            break;
        }
        names.insert(name);
    }
    return names;
}

// The user's application data folder, ending in a backslash.
std::string AppData() {
    char folder[MAX_PATH] = {};
    GetEnvironmentVariableA("APPDATA", folder, MAX_PATH);
    return std::string(folder) + "\\";
}

// The installers are built with makensis (package nsis); where it was
// missing, the build left them out and said so.
constexpr char kNoInstaller[] =
    "makensis (package nsis) was missing when the tests were built: the installer tests do not run";
bool InstallerBuilt(const char* variable) {
    return !PathFromEnvironment(variable).empty();
}

std::wstring Quoted(const std::string& path) {
    return L"\"" + Wide(path) + L"\"";
}

// The installation folder of the sample, with blanks in its path, and what
// surrounds it: shortcuts of the common profile, settings, the entry.
class SampleInstaller : public ::testing::Test {
protected:
    SampleInstaller()
        : scratch_("installer-sample"), folder_(scratch_ / "Program Files\\Sample Viewer\\") {}

    void SetUp() override {
        if (!InstallerBuilt("TEST_SAMPLE_SETUP")) GTEST_SKIP() << kNoInstaller;
        Clean();
        // Bystanders: another application's folder, shortcuts, settings
        // and entry, beside the sample's own.
        MakeFolders(scratch_ / "Program Files\\Other App");
        WriteFileBytes(scratch_ / "Program Files\\Other App\\other.exe", "keep");
        MakeFolders(std::string(kPrograms) + "Other App");
        WriteFileBytes(std::string(kPrograms) + "Other App\\Other App.lnk", "keep");
        MakeFolders(kDesktop);
        WriteFileBytes(std::string(kDesktop) + "Other App.lnk", "keep");
        SetRegString(HKEY_CURRENT_USER, kOtherSettings, "LastFile", "keep");
        SetRegString(HKEY_LOCAL_MACHINE, kOtherEntry, "DisplayName", "Other App 2.0");
    }
    void TearDown() override { Clean(); }

    static void Clean() {
        DeleteRegTree(HKEY_LOCAL_MACHINE, kEntry);
        DeleteRegTree(HKEY_LOCAL_MACHINE, kOtherEntry);
        DeleteRegTree(HKEY_CURRENT_USER, kSettings);
        DeleteRegTree(HKEY_CURRENT_USER, kOtherSettings);
        DeleteRegTree(HKEY_CLASSES_ROOT, kClassKey);
        for (const char* group : {"Sample Viewer", "Other App"}) {
            RemoveTree(std::string(kPrograms) + group);
        }
        for (const char* data : {"Sample Viewer", "Other App"}) RemoveTree(AppData() + data);
        for (const char* link : {"Sample Viewer.lnk", "Other App.lnk"}) {
            DeleteFileA((std::string(kDesktop) + link).c_str());
        }
        DeleteFileA(TempBatch().c_str());
    }

    // The example installer, silently, into the folder.
    void Install() {
        std::string folder = folder_.substr(0, folder_.size() - 1);
        ProgramRun setup(CommandLine{Quoted(PathFromEnvironment("TEST_SAMPLE_SETUP")) + L" /S /D=" +
                                     Wide(folder)});
        ASSERT_TRUE(setup.Started());
        ASSERT_EQ(setup.WaitForExit(60000), 0u);
        ASSERT_TRUE(FileExists(folder_ + "Uninstall.ini"));
    }

    void ExpectInstalled() const {
        for (const char* file :
             {"Uninstall.exe", "readme.txt", "help\\manual.txt", "preview.ocx"}) {
            EXPECT_TRUE(FileExists(folder_ + file)) << file;
        }
        EXPECT_TRUE(FileExists(std::string(kDesktop) + "Sample Viewer.lnk"));
        EXPECT_TRUE(FileExists(std::string(kPrograms) + "Sample Viewer\\Sample Viewer.lnk"));
        EXPECT_TRUE(
            RegValueExists(HKEY_CURRENT_USER, kSettings + std::string("\\Viewer"), "LastFile"));
        EXPECT_TRUE(RegKeyExists(HKEY_CLASSES_ROOT, kClassKey));  // registered
        EXPECT_TRUE(RegKeyExists(HKEY_LOCAL_MACHINE, kEntry));
    }

    // What the description lists, the folder and the entry are gone; what
    // surrounded them stays.
    void ExpectApplicationGone() const {
        EXPECT_TRUE(WaitUntil([&] { return !FolderExists(folder_); }, kBatchFileBound))
            << "the installation folder stays";
        EXPECT_FALSE(FileExists(std::string(kDesktop) + "Sample Viewer.lnk"));
        for (const char* link : {"Sample Viewer.lnk", "Uninstall Sample Viewer.lnk"}) {
            EXPECT_FALSE(FileExists(std::string(kPrograms) + "Sample Viewer\\" + link)) << link;
        }
        EXPECT_FALSE(
            RegValueExists(HKEY_CURRENT_USER, kSettings + std::string("\\Viewer"), "LastFile"));
        EXPECT_FALSE(RegKeyExists(HKEY_CLASSES_ROOT, kClassKey));  // unregistered
        EXPECT_FALSE(RegKeyExists(HKEY_LOCAL_MACHINE, kEntry));

        EXPECT_TRUE(FileExists(scratch_ / "Program Files\\Other App\\other.exe"));
        EXPECT_TRUE(FileExists(std::string(kPrograms) + "Other App\\Other App.lnk"));
        EXPECT_TRUE(FileExists(std::string(kDesktop) + "Other App.lnk"));
        EXPECT_TRUE(RegValueExists(HKEY_CURRENT_USER, kOtherSettings, "LastFile"));
        EXPECT_TRUE(RegValueExists(HKEY_LOCAL_MACHINE, kOtherEntry, "DisplayName"));
        EXPECT_TRUE(BatchFilesEnd());
    }

    // The entry's UninstallString, run as the list of programs runs it,
    // with the window driven as a user would.
    void UninstallThroughTheWindow() const {
        ProgramRun run(CommandLine{RegString(HKEY_LOCAL_MACHINE, kEntry, L"UninstallString")});
        ASSERT_TRUE(run.Started());
        HWND main = run.WaitForMainWindow();
        ASSERT_NE(main, nullptr);
        EXPECT_EQ(TextOf(main), "Uninstall Sample Viewer 1.5");
        EXPECT_EQ(UninstallAndClose(run), "Sample Viewer 1.5 has been removed from this computer.");
    }

    ScratchFolder scratch_;
    std::string folder_;  // ends in a backslash
};

TEST_F(SampleInstaller, WritesADescriptionThatChecksCleanAndTheEntryUnderItsAppKey) {
    Install();
    ExpectInstalled();

    // A Unicode installer writes the Unicode form: UTF-16LE after its mark,
    // which the profile functions kept for every value after the first.
    const std::string description = ReadFileBytes(folder_ + "Uninstall.ini");
    std::string head = "\xFF\xFE";
    for (char c : std::string("[uninstall12]\r\nappname=\"Sample Viewer 1.5\"\r\n")) {
        head += c;
        head += '\0';
    }
    EXPECT_EQ(description.rfind(head, 0), 0u);
    EXPECT_EQ(description.find("[lnk]"), std::string::npos);  // nothing in single bytes

    const std::string folder = folder_.substr(0, folder_.size() - 1);
    const CommandOutput checked =
        RunCapturing("\"" + PathFromEnvironment("UNINSTALL_CHECK_EXE") + "\" --install-dir \"" +
                     folder + "\" \"" + folder_ + "Uninstall.ini\"");
    EXPECT_EQ(checked.exit_code, 0u) << checked.text;  // no errors
    const std::string app_key_line = "AppKey: ";
    const size_t at = checked.text.find(app_key_line);
    ASSERT_NE(at, std::string::npos) << checked.text;
    const size_t start = at + app_key_line.size();
    const std::string app_key =
        checked.text.substr(start, checked.text.find_first_of("\r\n", start) - start);
    EXPECT_EQ(app_key, "Sample_Viewer_1_5");
    // The entry the installer created is the one the checker names, and the
    // only one it added.
    const std::set<std::wstring> entries = SubkeysOf(HKEY_LOCAL_MACHINE, kEntries);
    EXPECT_EQ(entries.count(Wide(app_key)), 1u);

    const std::wstring exe = Quoted(folder_ + "Uninstall.exe");
    EXPECT_EQ(RegString(HKEY_LOCAL_MACHINE, kEntry, L"DisplayName"), L"Sample Viewer 1.5");
    EXPECT_EQ(RegString(HKEY_LOCAL_MACHINE, kEntry, L"UninstallString"), exe);
    EXPECT_EQ(RegString(HKEY_LOCAL_MACHINE, kEntry, L"QuietUninstallString"), exe + L" /S");
    EXPECT_EQ(RegString(HKEY_LOCAL_MACHINE, kEntry, L"InstallLocation"), Wide(folder));
    EXPECT_EQ(RegString(HKEY_LOCAL_MACHINE, kEntry, L"DisplayVersion"), L"1.5");
    EXPECT_EQ(RegString(HKEY_LOCAL_MACHINE, kEntry, L"Publisher"), L"Sample Software");
    EXPECT_EQ(RegString(HKEY_LOCAL_MACHINE, kEntry, L"DisplayIcon"),
              Wide(folder_ + "Uninstall.exe"));
    EXPECT_EQ(RegNumber(HKEY_LOCAL_MACHINE, kEntry, L"NoModify"), 1u);
    EXPECT_EQ(RegNumber(HKEY_LOCAL_MACHINE, kEntry, L"NoRepair"), 1u);
    // In KB: at least the program itself.
    const DWORD size = RegNumber(HKEY_LOCAL_MACHINE, kEntry, L"EstimatedSize");
    EXPECT_GE(size, ReadFileBytes(folder_ + "Uninstall.exe").size() / 1024);
    EXPECT_LT(size, 10u * 1024);
}

TEST_F(SampleInstaller, UninstallStringWithTheWindowRemovesTheApplicationAndNothingElse) {
    Install();
    ExpectInstalled();
    UninstallThroughTheWindow();
    ExpectApplicationGone();
}

// Needs the program's silent mode (/S).
TEST_F(SampleInstaller, QuietUninstallStringRemovesTheApplicationWithoutAWindow) {
    Install();
    ExpectInstalled();
    ProgramRun run(CommandLine{RegString(HKEY_LOCAL_MACHINE, kEntry, L"QuietUninstallString")});
    ASSERT_TRUE(run.Started());
    std::optional<DWORD> exit_code;
    bool window_shown = false;
    WaitUntil(
        [&] {
            window_shown = window_shown || !run.VisibleWindows().empty();
            exit_code = run.WaitForExit(0);
            return exit_code.has_value();
        },
        60000);
    EXPECT_FALSE(window_shown);
    EXPECT_EQ(exit_code, std::optional<DWORD>(0));
    ExpectApplicationGone();
}

// Needs the program's removal of the empty folders and keys listed.
TEST_F(SampleInstaller, UninstallRemovesTheEmptyFolderAndKeysItMade) {
    Install();
    ASSERT_TRUE(FolderExists(std::string(kPrograms) + "Sample Viewer"));
    ASSERT_TRUE(RegKeyExists(HKEY_CURRENT_USER, kSettings));
    UninstallThroughTheWindow();
    ExpectApplicationGone();
    EXPECT_FALSE(FolderExists(std::string(kPrograms) + "Sample Viewer"));
    EXPECT_FALSE(RegKeyExists(HKEY_CURRENT_USER, kSettings));
    EXPECT_TRUE(FolderExists(std::string(kPrograms) + "Other App"));
}

// The application run once: it wrote more settings and filled a data folder
// of its own. All of it goes, and another application's data stays.
TEST_F(SampleInstaller, WhatTheApplicationWroteWhileItRanGoesToo) {
    Install();
    const std::string viewer = kSettings + std::string("\\Viewer");
    SetRegString(HKEY_CURRENT_USER, viewer, "LastRun", "2026-12-13");
    SetRegString(HKEY_CURRENT_USER, viewer + "\\Window", "Placement", "0 0 640 480");
    SetRegString(HKEY_CURRENT_USER, viewer + "\\Recent\\Files", "1", "C:\\notes.txt");
    const std::string data = AppData() + "Sample Viewer";
    MakeFolders(data + "\\logs");
    MakeFolders(data + "\\cache\\thumbnails");
    WriteFileBytes(data + "\\logs\\run.log", "started");
    WriteFileBytes(data + "\\cache\\thumbnails\\1.png", "png");
    WriteFileBytes(data + "\\settings.bak", "bak");
    SetFileAttributesA((data + "\\settings.bak").c_str(), FILE_ATTRIBUTE_READONLY);
    MakeFolders(AppData() + "Other App");
    WriteFileBytes(AppData() + "Other App\\keep.txt", "keep");

    UninstallThroughTheWindow();
    ExpectApplicationGone();
    EXPECT_FALSE(FolderExists(data));
    EXPECT_FALSE(RegKeyExists(HKEY_CURRENT_USER, kSettings));
    EXPECT_EQ(ReadFileBytes(AppData() + "Other App\\keep.txt"), "keep");
}

// A name given to the include, and the entry name the program will remove
// for it (nullptr: the include writes no entry).
struct NameCase {
    const wchar_t* name;
    const wchar_t* app_key;
};

// Runs the include on each name through a probe installer: the entry it
// creates is the one the program computes from the description it wrote.
void ExpectIncludeAgreesWithProgram(const NameCase& c) {
    SCOPED_TRACE(win::Narrow(c.name, CP_UTF8));
    ScratchFolder scratch("installer-app-key");
    const std::set<std::wstring> before = SubkeysOf(HKEY_LOCAL_MACHINE, kEntries);
    SetEnvironmentVariableW(L"APP_KEY_PROBE_NAME", c.name);
    const std::string folder = scratch.Path().substr(0, scratch.Path().size() - 1);
    ProgramRun probe(
        CommandLine{Quoted(PathFromEnvironment("TEST_APP_KEY_PROBE")) + L" /S /D=" + Wide(folder)});
    const std::optional<DWORD> exit_code = probe.WaitForExit(30000);
    SetEnvironmentVariableW(L"APP_KEY_PROBE_NAME", nullptr);
    ASSERT_EQ(exit_code, std::optional<DWORD>(0));

    description::IniReader reader(Wide(scratch / "Uninstall.ini"));
    reader.SetSection("uninstall12");
    const std::wstring program_key =
        description::WideText(app::AppKeyFromName(reader.ReadString("appname", "")), reader.Form());
    // A Unicode installer writes a Unicode description.
    EXPECT_EQ(reader.Form(), description::TextForm::Unicode);

    std::set<std::wstring> added;
    for (const std::wstring& key : SubkeysOf(HKEY_LOCAL_MACHINE, kEntries)) {
        if (!before.count(key)) added.insert(key);
    }
    for (const std::wstring& key : added) {
        RegDeleteTreeW(HKEY_LOCAL_MACHINE, (Wide(kEntries) + L"\\" + key).c_str());
    }
    if (c.app_key) {
        EXPECT_EQ(program_key, c.app_key);
        EXPECT_EQ(added, std::set<std::wstring>{program_key});
    } else {
        EXPECT_TRUE(added.empty());
    }
}

TEST(InstallerInclude, FormsTheEntryNameAsTheProgramDoes) {
    if (!InstallerBuilt("TEST_APP_KEY_PROBE")) GTEST_SKIP() << kNoInstaller;
    const NameCase cases[] = {
        {L"Sample Viewer 1.5", L"Sample_Viewer_1_5"},
        {L"a..b", L"a__b"},
        {L"App.", L"App_"},
        {L" ", L"_"},
        // Blanks at the ends survive the description's reading rules.
        {L"  lead and trail. ", L"__lead_and_trail__"},
        {L"tab\there-hyphen_under", L"tab\there-hyphen_under"},
        {L"\"Quoted\" 2", L"\"Quoted\"_2"},
        {L"%s 100%", L"%s_100%"},
        {L"Caf\u00e9 Cr\u00e8me 2.0", L"Caf\u00e9_Cr\u00e8me_2_0"},
        {L"\u00dcn\u00efc\u00f8d\u00e9 Viewer", L"\u00dcn\u00efc\u00f8d\u00e9_Viewer"},
        // A no-break space is no blank.
        {L"No\u00a0break", L"No\u00a0break"},
        // The name as written, whatever the code page holds: a fullwidth
        // full stop is no dot, a letter the code page lacks stays itself.
        {L"Full\uff0estop", L"Full\uff0estop"},
        {L"\u0416 1.0", L"\u0416_1_0"},
        {L"Za\u017c\u00f3\u0142\u0107 Notes", L"Za\u017c\u00f3\u0142\u0107_Notes"},
        {L"\U0001F600 \u65e5\u672c", L"\U0001F600_\u65e5\u672c"},
        // No entry name at all, and one that would name a path of keys.
        {L"", nullptr},
        {L"Back\\slash", nullptr},
    };
    for (const NameCase& c : cases) ExpectIncludeAgreesWithProgram(c);
}

std::wstring KnownFolder(int csidl) {
    wchar_t path[MAX_PATH] = {};
    SHGetFolderPathW(nullptr, csidl | CSIDL_FLAG_CREATE, nullptr, SHGFP_TYPE_CURRENT, path);
    return path;
}

bool KeyExists(HKEY root, const std::wstring& key) {
    win::UniqueKey opened;
    return RegOpenKeyExW(root, key.c_str(), 0, KEY_READ, opened.put()) == ERROR_SUCCESS;
}

std::wstring WideRegString(HKEY root, const std::wstring& key, const wchar_t* name) {
    wchar_t value[1024] = {};
    DWORD size = sizeof value - sizeof(wchar_t);
    RegGetValueW(root, key.c_str(), name, RRF_RT_REG_SZ, nullptr, value, &size);
    return value;
}

// The example installer for one user, under a name outside the code page,
// into a profile folder outside it, with TEMP there too: the description is
// Unicode, the entry under HKEY_CURRENT_USER has the name's AppKey, and its
// quiet uninstall removes the shortcuts, the entry and the folder.
TEST(SampleInstallerForOneUser, UnicodeNameUnderAProfileOutsideTheCodePage) {
    if (!InstallerBuilt("TEST_ONE_USER_SETUP")) GTEST_SKIP() << kNoInstaller;
    const std::wstring name = L"Za\u017c\u00f3\u0142\u0107 Notes";
    const std::wstring entry = Wide(kEntries) + L"\\Za\u017c\u00f3\u0142\u0107_Notes";
    ScratchFolder scratch("installer-one-user");
    const std::wstring profile = Wide(scratch.Path()) + L"\u0141ukasz";
    const std::wstring folder = profile + L"\\AppData\\Local\\Programs\\" + name;
    const std::wstring temp = profile + L"\\AppData\\Local\\Temp";
    MakeFolders(temp);
    const std::wstring desktop_link = KnownFolder(CSIDL_DESKTOPDIRECTORY) + L"\\" + name + L".lnk";
    const std::wstring group = KnownFolder(CSIDL_PROGRAMS) + L"\\" + name;
    RegDeleteTreeW(HKEY_CURRENT_USER, entry.c_str());

    wchar_t saved_temp[MAX_PATH] = {}, saved_tmp[MAX_PATH] = {};
    GetEnvironmentVariableW(L"TEMP", saved_temp, MAX_PATH);
    GetEnvironmentVariableW(L"TMP", saved_tmp, MAX_PATH);
    SetEnvironmentVariableW(L"TEMP", temp.c_str());
    SetEnvironmentVariableW(L"TMP", temp.c_str());
    ProgramRun setup(
        CommandLine{Quoted(PathFromEnvironment("TEST_ONE_USER_SETUP")) + L" /S /D=" + folder});
    const std::optional<DWORD> installed = setup.WaitForExit(60000);
    std::optional<DWORD> removed;
    const std::wstring quiet = WideRegString(HKEY_CURRENT_USER, entry, L"QuietUninstallString");
    const std::string description = ReadFileBytes(folder + L"\\Uninstall.ini");
    const bool shortcuts_made = Exists(desktop_link) && Exists(group + L"\\" + name + L".lnk");
    if (!quiet.empty()) {
        ProgramRun uninstall(CommandLine{quiet});
        removed = uninstall.WaitForExit(60000);
    }
    SetEnvironmentVariableW(L"TEMP", saved_temp);
    SetEnvironmentVariableW(L"TMP", saved_tmp);

    ASSERT_EQ(installed, std::optional<DWORD>(0));
    EXPECT_EQ(description.substr(0, 2), "\xFF\xFE");
    EXPECT_TRUE(shortcuts_made);
    EXPECT_EQ(quiet, L"\"" + folder + L"\\Uninstall.exe\" /S");
    EXPECT_EQ(removed, std::optional<DWORD>(0));
    EXPECT_TRUE(WaitUntil([&] { return !Exists(folder); }, kBatchFileBound));
    EXPECT_FALSE(Exists(desktop_link));
    EXPECT_FALSE(Exists(group));
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, entry));
    DeleteRegTree(HKEY_CURRENT_USER, kSettings);
}

// A registry key in one view of the machine's registry.
bool KeyInView(REGSAM view, const std::string& key) {
    win::UniqueKey opened;
    return RegOpenKeyExW(HKEY_LOCAL_MACHINE, Wide(key).c_str(), 0, KEY_READ | view, opened.put()) ==
           ERROR_SUCCESS;
}

bool ValueInView(REGSAM view, const std::string& key, const char* name) {
    win::UniqueKey opened;
    return RegOpenKeyExW(HKEY_LOCAL_MACHINE, Wide(key).c_str(), 0, KEY_READ | view, opened.put()) ==
               ERROR_SUCCESS &&
           RegQueryValueExW(opened.get(), Wide(name).c_str(), nullptr, nullptr, nullptr, nullptr) ==
               ERROR_SUCCESS;
}

void DeleteTreeInView(REGSAM view, const std::string& key) {
    win::UniqueKey parent;
    const size_t cut = key.rfind('\\');
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, Wide(key.substr(0, cut)).c_str(), 0,
                      KEY_ALL_ACCESS | view, parent.put()) == ERROR_SUCCESS) {
        RegDeleteTreeW(parent.get(), Wide(key.substr(cut + 1)).c_str());
    }
}

// A 64-bit application's installer that writes its own entries after
// SetRegView 64 and those of a 32-bit part after SetRegView 32
// (tests/fixtures/view_installer.nsi).
class ViewInstaller : public ::testing::Test {
protected:
    static constexpr char kKey[] = "Software\\View Probe";
    static constexpr char kEntry[] =
        "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\View_Probe_1_0";

    ViewInstaller() : scratch_("installer-views"), folder_(scratch_ / "View Probe\\") {}

    void SetUp() override {
        if (!InstallerBuilt("TEST_VIEW_SETUP")) GTEST_SKIP() << kNoInstaller;
        Clean();
    }
    void TearDown() override { Clean(); }

    static void Clean() {
        for (REGSAM view : {KEY_WOW64_32KEY, KEY_WOW64_64KEY}) {
            DeleteTreeInView(view, kKey);
            DeleteTreeInView(view, kEntry);
        }
        DeleteFileA(SystemFile().c_str());
    }

    static std::string SystemFile() {
        char system[MAX_PATH] = {};
        GetSystemDirectoryA(system, MAX_PATH);
        return std::string(system) + "\\view_probe.txt";
    }

    void Install() {
        const std::string folder = folder_.substr(0, folder_.size() - 1);
        ProgramRun setup(CommandLine{Quoted(PathFromEnvironment("TEST_VIEW_SETUP")) + L" /S /D=" +
                                     Wide(folder)});
        ASSERT_TRUE(setup.Started());
        ASSERT_EQ(setup.WaitForExit(60000), std::optional<DWORD>(0));
        ASSERT_TRUE(FileExists(folder_ + "Uninstall.ini"));
    }

    ScratchFolder scratch_;
    std::string folder_;  // ends in a backslash
};

// Each entry is written where the script asked and recorded with that
// view; the include switches no view of its own, so what the script writes
// after its macros, and after SetRegView lastused, lands where it meant.
TEST_F(ViewInstaller, RecordsEachEntryInTheViewItWasWrittenIn) {
    Install();
    const REGSAM v32 = KEY_WOW64_32KEY, v64 = KEY_WOW64_64KEY;
    const std::string app = std::string(kKey) + "\\App";
    const std::string legacy = std::string(kKey) + "\\Legacy";
    EXPECT_TRUE(ValueInView(v64, app, "Path"));
    EXPECT_TRUE(ValueInView(v64, app, "After"));  // after lastused: 64 again
    EXPECT_FALSE(KeyInView(v32, app));
    EXPECT_TRUE(ValueInView(v32, legacy, "Path"));
    EXPECT_TRUE(ValueInView(v32, legacy, "After"));  // after the include's macros: still 32
    EXPECT_FALSE(KeyInView(v64, legacy));
    EXPECT_TRUE(ValueInView(v64, kEntry, "QuietUninstallString"));
    EXPECT_TRUE(ValueInView(v64, kEntry, "Comments"));
    EXPECT_FALSE(KeyInView(v32, kEntry));
    EXPECT_TRUE(FileExists(SystemFile()));

    {
        // The reader holds the file: the checker reads it after.
        description::IniReader reader(Wide(folder_ + "Uninstall.ini"));
        struct Recorded {
            const char* section;
            const char* key;
            const char* view;  // empty where none is recorded
        };
        const Recorded recorded[] = {
            {"uninstall12", "entryview", "64"},
            {"uninstall12", "view", ""},
            {"reg1", "view", "64"},
            {"reg2", "view", "32"},
            {"reg3", "view", "32"},
            {"wholekey", "1view", "64"},
            {"emptykey", "1view", "32"},
            {"emptykey", "2view", "32"},
            {"emptykey", "3view", "64"},
            {"oth", "1view", "64"},  // the system folder, by a 64-bit installer
            {"oth", "2view", ""},
        };
        for (const Recorded& r : recorded) {
            reader.SetSection(r.section);
            EXPECT_EQ(reader.ReadString(r.key, ""), r.view) << r.section << "/" << r.key;
        }
        reader.SetSection("reg3");
        EXPECT_EQ(reader.ReadString("value", ""), "After");
    }

    // The checker plans each in its view, for either program, with no error.
    for (const char* program : {"32", "64"}) {
        const CommandOutput checked =
            RunCapturing("\"" + PathFromEnvironment("UNINSTALL_CHECK_EXE") +
                         "\" --dry-run --program " + program + " \"" + folder_ + "Uninstall.ini\"");
        EXPECT_EQ(checked.exit_code, 0u) << checked.text;
        EXPECT_NE(checked.text.find("value \"After\" (32-bit view) (on 64-bit Windows: "
                                    "HKEY_LOCAL_MACHINE\\Software\\WOW6432Node\\View Probe\\"
                                    "Legacy)"),
                  std::string::npos)
            << checked.text;
        EXPECT_NE(
            checked.text.find("HKEY_LOCAL_MACHINE\\" + std::string(kEntry) + " (64-bit view)"),
            std::string::npos)
            << checked.text;
    }
}

// Needs the program to act in each entry's view: the quiet uninstall
// leaves nothing in either view, under either name of the 32-bit one.
TEST_F(ViewInstaller, QuietUninstallLeavesNothingInEitherView) {
    Install();
    ProgramRun run(CommandLine{L"\"" + Wide(folder_) + L"Uninstall.exe\" /S"});
    ASSERT_TRUE(run.Started());
    EXPECT_EQ(run.WaitForExit(60000), std::optional<DWORD>(0));
    EXPECT_TRUE(WaitUntil([&] { return !FolderExists(folder_); }, kBatchFileBound))
        << "the installation folder stays";
    for (REGSAM view : {KEY_WOW64_32KEY, KEY_WOW64_64KEY}) {
        SCOPED_TRACE(view == KEY_WOW64_32KEY ? "32-bit view" : "64-bit view");
        EXPECT_FALSE(KeyInView(view, kKey));
        EXPECT_FALSE(KeyInView(view, kEntry));
    }
    EXPECT_FALSE(KeyInView(KEY_WOW64_64KEY, "Software\\WOW6432Node\\View Probe"));
    EXPECT_FALSE(KeyInView(KEY_WOW64_64KEY,
                           "Software\\WOW6432Node\\Microsoft\\Windows\\CurrentVersion\\"
                           "Uninstall\\View_Probe_1_0"));
    EXPECT_FALSE(FileExists(SystemFile()));
    EXPECT_TRUE(BatchFilesEnd());
}

// Run in code page 1251.
TEST(InstallerIncludeCyrillic, FormsTheEntryNameAsTheProgramDoes) {
    if (!InstallerBuilt("TEST_APP_KEY_PROBE")) GTEST_SKIP() << kNoInstaller;
    ASSERT_EQ(GetACP(), 1251u);
    const NameCase cases[] = {
        {L"\u041f\u0440\u043e\u0441\u043c\u043e\u0442\u0440 1.5",
         L"\u041f\u0440\u043e\u0441\u043c\u043e\u0442\u0440_1_5"},
        {L"\u0401\u043b\u043a\u0430.\u0451\u043b\u043a\u0430",
         L"\u0401\u043b\u043a\u0430_\u0451\u043b\u043a\u0430"},
        // A letter of 1252 that 1251 lacks stays itself.
        {L"\u00c5 2", L"\u00c5_2"},
    };
    for (const NameCase& c : cases) ExpectIncludeAgreesWithProgram(c);
}

}  // namespace
