// What the removal of the folders and keys that go when empty tells its
// log, entry by entry, and that nothing of it counts as left behind: what
// stays there stays without a word to the user.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "description/ini_reader.h"
#include "removal/removal_sequence.h"
#include "support/scratch.h"
#include "win/log.h"

namespace {

using namespace test_support;

const char kKeys[] = "Software\\UninstallerTests\\DebrisLog";

class RecordingLog final : public win::Log {
public:
    void Line(const std::wstring& text) override { lines.push_back(text); }
    std::vector<std::wstring> lines;
};

TEST(DebrisLog, EachEntryIsLoggedWithWhatBecameOfItAndNoneIsLeftBehind) {
    ScratchFolder scratch("debris-log");
    DeleteRegTree(HKEY_CURRENT_USER, kKeys);
    const std::string keys = kKeys;
    MakeFolders(scratch / "Empty");
    MakeFolders(scratch / "Full");
    WriteFileBytes(scratch / "Full\\keep.txt", "keep");
    SetRegString(HKEY_CURRENT_USER, keys + "\\Full", "Other", "keep");
    HKEY made = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, (keys + "\\Empty").c_str(), 0, nullptr, 0,
                              KEY_READ, nullptr, &made, nullptr),
              ERROR_SUCCESS);
    RegCloseKey(made);
    WriteFileBytes(scratch / "Uninstall.ini", "[emptydir]\r\ncount=4\r\n1=" + scratch / "Empty" +
                                                  "\r\n2=" + scratch / "Full" +
                                                  "\r\n3=" + scratch / "Gone" +
                                                  "\r\n4=C:\\\r\n"
                                                  "[emptykey]\r\ncount=3\r\n1=" +
                                                  keys +
                                                  "\\Empty\r\n1root=hkey_current_user\r\n"
                                                  "2=" +
                                                  keys +
                                                  "\\Full\r\n2root=HKEY_CURRENT_USER\r\n"
                                                  "3=Software\r\n3root=HKEY_LOCAL_MACHINE\r\n");

    description::IniReader ini(Wide(scratch / "Uninstall.ini"));
    RecordingLog log;
    const removal::RemovalOutcome outcome = removal::RemoveRecordedItems(ini, "", L"", log);

    const std::wstring folder = Wide(scratch.Path());
    const std::wstring key = Wide(keys);
    // Each list is done longest path first; a root is named as it is selected.
    const std::vector<std::wstring> expected = {
        L"empty folder " + folder + L"Empty: removed",
        L"empty folder " + folder + L"Full: stays: not empty",
        L"empty folder " + folder + L"Gone: was not there",
        L"empty folder C:\\: stays: protected",
        L"empty key HKEY_CURRENT_USER\\" + key + L"\\Empty: removed",
        L"empty key HKEY_CURRENT_USER\\" + key + L"\\Full: stays: not empty",
        L"empty key HKEY_LOCAL_MACHINE\\Software: stays: protected",
    };
    EXPECT_EQ(log.lines, expected);
    EXPECT_FALSE(outcome.left_behind);
    EXPECT_FALSE(outcome.scheduled_for_restart);
    EXPECT_FALSE(FolderExists(scratch / "Empty"));
    EXPECT_TRUE(FileExists(scratch / "Full\\keep.txt"));
    EXPECT_FALSE(RegKeyExists(HKEY_CURRENT_USER, keys + "\\Empty"));
    EXPECT_TRUE(RegValueExists(HKEY_CURRENT_USER, keys + "\\Full", "Other"));
    DeleteRegTree(HKEY_CURRENT_USER, kKeys);
}

}  // namespace
