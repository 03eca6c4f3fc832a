// The folders and keys an installation made go when they are empty, driven
// like a user would: one description lists every kind, the real program
// removes what it may, and the checker reports the entries it must not.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/installation.h"
#include "support/program_driver.h"
#include "support/registry_links.h"

namespace {

using namespace test_support;

const char kKeys[] = "Software\\UninstallerTests\\Debris";
const char kLinks[] = "C:\\uninstaller-links\\";  // made by tests/make_links.sh

// The key a path with stray separators names.
std::string NormalKey(std::string key) {
    while (!key.empty() && key.front() == '\\') key.erase(0, 1);
    while (!key.empty() && key.back() == '\\') key.pop_back();
    for (size_t at; (at = key.find("\\\\")) != std::string::npos;) key.erase(at, 1);
    return key;
}

bool IsEmptyFolder(const std::string& path) {
    WIN32_FIND_DATAA entry;
    HANDLE found = FindFirstFileA((path + "\\*").c_str(), &entry);
    if (found == INVALID_HANDLE_VALUE) return false;
    int entries = 0;
    do {
        const std::string name = entry.cFileName;
        if (name != "." && name != "..") ++entries;
    } while (FindNextFileA(found, &entry));
    FindClose(found);
    return entries == 0;
}

// One listed folder or key: how it is made, whether it stays, what else
// must stay with it, and whether the checker calls the entry an error.
struct Row {
    const char* what;
    const char* root;  // a key's root as listed; null for a folder
    HKEY hkey;         // the root it names
    std::string path;
    std::function<void()> make;
    bool stays;
    std::function<bool()> bystander_intact;  // null when there is none
    bool checker_error;
};

class Debris : public ::testing::Test {
protected:
    void SetUp() override { Clean(); }
    void TearDown() override { Clean(); }
    static void Clean() {
        DeleteRegTree(HKEY_CURRENT_USER, kKeys);
        DeleteRegTree(HKEY_LOCAL_MACHINE, kKeys);
    }
};

TEST_F(Debris, EmptyFoldersAndKeysGoAndEverythingElseStays) {
    Installation inst("debris");
    const ScratchFolder& s = inst.Scratch();
    const std::string keys = kKeys;
    const UserUninstallKey user_uninstall;
    const std::string public_documents = "C:\\users\\Public\\Documents";
    // Listed parents come before their children here: the program must
    // still do the children first.
    const std::vector<Row> rows = {
        {"an empty folder", nullptr, nullptr, s / "ProgramData\\Harbor",
         [&] { MakeFolders(s / "ProgramData\\Harbor"); }, false, nullptr, false},
        {"a folder emptied by a listed one inside", nullptr, nullptr, s / "Common Files\\Harbor",
         [] {}, false, nullptr, false},
        {"an empty folder inside a listed one", nullptr, nullptr,
         s / "Common Files\\Harbor\\Shared",
         [&] { MakeFolders(s / "Common Files\\Harbor\\Shared"); }, false, nullptr, false},
        {"a folder with a bystander file", nullptr, nullptr, s / "Start Menu\\Harbor Notes",
         [&] {
             MakeFolders(s / "Start Menu\\Harbor Notes");
             WriteFileBytes(s / "Start Menu\\Harbor Notes\\Other.lnk", "keep");
         },
         true, [&] { return ReadFileBytes(s / "Start Menu\\Harbor Notes\\Other.lnk") == "keep"; },
         false},
        {"a folder with a bystander folder", nullptr, nullptr, s / "Data\\Harbor",
         [&] { MakeFolders(s / "Data\\Harbor\\Other"); }, true,
         [&] { return FolderExists(s / "Data\\Harbor\\Other"); }, false},
        {"a protected folder, empty", nullptr, nullptr, public_documents,
         [&] { ASSERT_TRUE(IsEmptyFolder(public_documents)); }, true, nullptr, true},
        {"a link to an empty folder", nullptr, nullptr, std::string(kLinks) + "debris-link",
         [] { ASSERT_TRUE(IsEmptyFolder(std::string(kLinks) + "debris-target")); }, true,
         [] { return IsEmptyFolder(std::string(kLinks) + "debris-target"); }, false},
        {"a folder that is not there", nullptr, nullptr, s / "Gone", [] {}, false, nullptr, false},
        {"an empty key emptied by listed ones", "HKEY_CURRENT_USER", HKEY_CURRENT_USER, keys, [] {},
         false, nullptr, false},
        {"an empty key", "hkey_current_user", HKEY_CURRENT_USER, keys + "\\Notes",
         [&] { MakeKey(HKEY_CURRENT_USER, keys + "\\Notes"); }, false, nullptr, false},
        {"an empty key, written with stray separators", "HKEY_CURRENT_USER", HKEY_CURRENT_USER,
         "\\" + keys + "\\\\Shared\\", [&] { MakeKey(HKEY_CURRENT_USER, keys + "\\Shared"); },
         false, nullptr, false},
        {"an empty key of the machine", "HKEY_LOCAL_MACHINE", HKEY_LOCAL_MACHINE, keys + "\\Notes",
         [&] { MakeKey(HKEY_LOCAL_MACHINE, keys + "\\Notes"); }, false, nullptr, false},
        {"a key with a bystander value", "HKEY_LOCAL_MACHINE", HKEY_LOCAL_MACHINE,
         keys + "\\Values",
         [&] { SetRegString(HKEY_LOCAL_MACHINE, keys + "\\Values", "Other", "keep"); }, true,
         [&] { return RegValueExists(HKEY_LOCAL_MACHINE, keys + "\\Values", "Other"); }, false},
        {"a key with a bystander subkey", "HKEY_LOCAL_MACHINE", HKEY_LOCAL_MACHINE,
         keys + "\\Parent", [&] { MakeKey(HKEY_LOCAL_MACHINE, keys + "\\Parent\\Other"); }, true,
         [&] { return RegKeyExists(HKEY_LOCAL_MACHINE, keys + "\\Parent\\Other"); }, false},
        {"a protected key, empty", "HKEY_CURRENT_USER", HKEY_CURRENT_USER, kUserUninstall, [] {},
         true, nullptr, true},
    };
    std::string folders, key_entries;
    int folder_count = 0, key_count = 0;
    for (const Row& row : rows) {
        row.make();
        if (!row.root) {
            folders += std::to_string(++folder_count) + "=" + row.path + "\r\n";
        } else {
            const std::string n = std::to_string(++key_count);
            key_entries += n + "=" + row.path + "\r\n" + n + "root=" + row.root + "\r\n";
        }
    }
    if (HasFatalFailure()) return;
    inst.WriteDescription(SampleDescription(
        "[emptydir]\r\ncount=" + std::to_string(folder_count) + "\r\n" + folders +
        "\r\n[emptykey]\r\ncount=" + std::to_string(key_count) + "\r\n" + key_entries));

    const CommandOutput checked = RunCapturing("\"" + PathFromEnvironment("UNINSTALL_CHECK_EXE") +
                                               "\" \"" + inst.Ini() + "\"");

    ProgramRun run(inst.Exe());
    // Nothing that stays is told: the closing message is the plain one.
    EXPECT_EQ(UninstallAndClose(run), "Sample Viewer 1.5 has been removed from this computer.");

    folder_count = key_count = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const bool exists =
            row.root ? RegKeyExists(row.hkey, NormalKey(row.path)) : FolderExists(row.path);
        EXPECT_EQ(exists, row.stays);
        if (row.bystander_intact) {
            EXPECT_TRUE(row.bystander_intact());
        }
        const std::string entry =
            row.root ? "entry " + std::to_string(++key_count) + " of [emptykey]"
                     : "entry " + std::to_string(++folder_count) + " of [emptydir]";
        const bool reported = checked.text.find(": error: " + entry + " ") != std::string::npos;
        EXPECT_EQ(reported, row.checker_error) << checked.text;
    }
    EXPECT_EQ(checked.exit_code, 1u) << checked.text;
}

}  // namespace
