// What a run reports is what remains at the end: an item that a later step
// removed is not left behind, everything the sweep spares besides the
// program's own names is, and a second run after a complete one finds
// nothing installed rather than a fault.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "support/installation.h"
#include "support/program_driver.h"
#include "win/handles.h"

namespace {

using namespace test_support;

const char kEntry[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Sample_Viewer_1_5";
const char kRemoved[] = "Sample Viewer 1.5 has been removed from this computer.";
const char kLeftNote[] = "\r\n\r\nSome items could not be removed.";

class OutcomeAtTheEnd : public ::testing::Test {
protected:
    void SetUp() override { DeleteRegTree(HKEY_LOCAL_MACHINE, kEntry); }
    void TearDown() override { DeleteRegTree(HKEY_LOCAL_MACHINE, kEntry); }
};

// Starts the program with TEMP and TMP naming a folder of the test's choice.
class TemporaryFolder {
public:
    explicit TemporaryFolder(const std::string& folder) {
        GetEnvironmentVariableA("TEMP", temp_, MAX_PATH);
        GetEnvironmentVariableA("TMP", tmp_, MAX_PATH);
        SetEnvironmentVariableA("TEMP", folder.c_str());
        SetEnvironmentVariableA("TMP", folder.c_str());
    }
    ~TemporaryFolder() {
        SetEnvironmentVariableA("TEMP", temp_);
        SetEnvironmentVariableA("TMP", tmp_);
    }

private:
    char temp_[MAX_PATH] = {};
    char tmp_[MAX_PATH] = {};
};

// The listed step refuses a read-only file; the sweep then takes it, so
// nothing stays, and the closing message carries no note.
TEST_F(OutcomeAtTheEnd, ReadOnlyListedFileInsideTheFolderIsNotLeftBehind) {
    Installation inst("outcome-read-only");
    const std::string listed = inst.Folder() + "viewer.exe";
    inst.WriteFile("viewer.exe");
    ASSERT_TRUE(SetFileAttributesA(listed.c_str(), FILE_ATTRIBUTE_READONLY));
    inst.WriteDescription(SampleDescription("[oth]\r\ncount=1\r\n1=" + listed + "\r\n"));
    ProgramRun run(inst.Exe());
    EXPECT_EQ(UninstallAndClose(run), kRemoved);
    EXPECT_FALSE(FileExists(listed));
    EXPECT_TRUE(WaitUntil([&] { return !FolderExists(inst.Folder()); }, kBatchFileBound));
}

// The guard refuses to sweep a folder that holds the user's temporary
// folder: the application's files stay, and both kinds of run say so.
TEST_F(OutcomeAtTheEnd, TemporaryFolderInsideTheInstallationLeavesItsFilesBehind) {
    for (const bool silent : {false, true}) {
        SCOPED_TRACE(silent ? "silent" : "window");
        Installation inst(silent ? "outcome-temp-silent" : "outcome-temp-window");
        inst.WriteFile("viewer.exe");
        inst.WriteFile("Temp\\keep.tmp");
        inst.WriteDescription(SampleDescription());
        const TemporaryFolder temp(inst.Folder() + "Temp");
        const std::string log = inst.Scratch() / "run.log";
        if (silent) {
            ProgramRun run(inst.Exe(), "", "/S /LOG=\"" + log + "\"");
            EXPECT_EQ(run.WaitForExit(), 1603u);
        } else {
            ProgramRun run(inst.Exe());
            EXPECT_EQ(UninstallAndClose(run), std::string(kRemoved) + kLeftNote);
        }
        EXPECT_TRUE(FileExists(inst.Folder() + "viewer.exe"));
        EXPECT_TRUE(FileExists(inst.Folder() + "Temp\\keep.tmp"));
        if (silent) {
            const std::string text = ReadFileBytes(log);
            EXPECT_NE(text.find(": not done: no installation that may be emptied; what is in "
                                "it stays"),
                      std::string::npos)
                << text;
            EXPECT_NE(text.find("Exit code 1603"), std::string::npos) << text;
        }
    }
}

// A tool that retries: the second silent run starts while the first one's
// batch file still waits to delete the program (held open here, as it is
// while the program still runs). The folder holds only the program and
// no entry names it: nothing is installed, and nothing more is removed.
TEST_F(OutcomeAtTheEnd, SecondSilentRunFindsNothingInstalled) {
    Installation inst("outcome-twice");
    inst.WriteFile("viewer.exe");
    inst.WriteDescription(SampleDescription());
    SetRegString(HKEY_LOCAL_MACHINE, kEntry, "UninstallString", "\"" + inst.Exe() + "\"");
    const std::string log = inst.Scratch() / "second.log";
    {
        win::UniqueFile held(CreateFileA(inst.Exe().c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                         OPEN_EXISTING, 0, nullptr));
        ASSERT_TRUE(held);
        ProgramRun first(inst.Exe(), "", "/S");
        EXPECT_EQ(first.WaitForExit(), 0u);
        EXPECT_FALSE(FileExists(inst.Ini()));
        EXPECT_FALSE(RegKeyExists(HKEY_LOCAL_MACHINE, kEntry));
        ProgramRun second(inst.Exe(), "", "/S /LOG=\"" + log + "\"");
        EXPECT_EQ(second.WaitForExit(), 1605u);
    }
    const std::string text = ReadFileBytes(log);
    EXPECT_NE(text.find("Nothing installed here: the folder holds only the program, and no "
                        "uninstall entry names it"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("Exit code 1605"), std::string::npos) << text;
    EXPECT_TRUE(WaitUntil([&] { return !FolderExists(inst.Folder()); }, kBatchFileBound));
}

// Without a description, a folder that holds more than the program, or a
// program that an uninstall entry still names, is no finished removal:
// the run reports the missing description and removes nothing.
TEST_F(OutcomeAtTheEnd, WithoutDescriptionSomethingStillInstalledIsNoDescription) {
    for (const bool entry_names_it : {false, true}) {
        SCOPED_TRACE(entry_names_it ? "entry names the program" : "a file beside the program");
        Installation inst(entry_names_it ? "outcome-entry-left" : "outcome-file-left");
        if (entry_names_it) {
            SetRegString(HKEY_LOCAL_MACHINE, kEntry, "QuietUninstallString",
                         "\"" + inst.Exe() + "\" /S");
        } else {
            inst.WriteFile("viewer.exe");
        }
        ProgramRun run(inst.Exe(), "", "/S");
        EXPECT_EQ(run.WaitForExit(), 2u);
        EXPECT_TRUE(FileExists(inst.Exe()));
        EXPECT_EQ(FileExists(inst.Folder() + "viewer.exe"), !entry_names_it);
        EXPECT_EQ(RegKeyExists(HKEY_LOCAL_MACHINE, kEntry), entry_names_it);
        DeleteRegTree(HKEY_LOCAL_MACHINE, kEntry);
    }
}

}  // namespace
