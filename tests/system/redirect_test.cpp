// Someone who may change a folder the program works in, but is no
// administrator, tries to redirect what it deletes or loads: a folder
// swapped for a link after restart scheduling, a listed path through a
// link, a COM server in a folder anyone may change. Under Wine "anyone may
// change" is made with chmod o+w, and links only on the Unix side.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "support/installation.h"
#include "support/program_driver.h"
#include "support/unix_side.h"
#include "win/handles.h"
#include "gate/path_safety.h"

namespace {

using namespace test_support;

// Whether a path leads to the folder that holds a given file.
bool LeadsTo(const std::string& path, const std::string& file) {
    return FileExists(path + "\\" + file);
}

// Replaces a folder by a link to another; the folder is kept aside.
void SwapForLink(const std::string& folder, const std::string& target, const std::string& mark) {
    const std::string unix_folder = UnixPathOf(folder);
    RunUnix({"/bin/mv", unix_folder, unix_folder + "-aside"},
            [&] { return !FolderExists(folder); });
    RunUnix({"/bin/ln", "-s", UnixPathOf(target), unix_folder},
            [&] { return LeadsTo(folder, mark); });
}

// What the next restart is to do, one string after another, upper-cased.
std::string PendingText() {
    std::string data = PendingRestartData();
    for (char& c : data) {
        if (c == '\0') c = '|';
    }
    CharUpperBuffA(data.data(), static_cast<DWORD>(data.size()));
    return data;
}

std::string Upper(std::string text) {
    CharUpperBuffA(text.data(), static_cast<DWORD>(text.size()));
    return text;
}

// Clicks through a whole run; the closing message is answered.
void Uninstall(const Installation& inst) {
    ProgramRun run(inst.Exe());
    UninstallAndClose(run);
}

// A file held open in a folder that anyone may change is not scheduled:
// swapped for a link afterwards, the folder would lead the restart's
// deletion elsewhere. One in a folder only root may change still is.
TEST(Redirect, RestartSchedulesNothingInAFolderAnyoneMayChange) {
    ClearPendingRestartOperations();
    Installation inst("redirect-restart", "App");
    const std::string shared = inst.Folder() + "shared";
    inst.WriteFile("shared\\held.dat");
    inst.WriteFile("viewer.exe");
    const std::string other = inst.Scratch() / "other";
    MakeFolders(other);
    WriteFileBytes(other + "\\held.dat", "keep");
    WriteFileBytes(other + "\\bystander.txt", "keep");
    AnyoneMayChange(shared);
    inst.WriteDescription(SampleDescription());
    {
        win::UniqueFile held(CreateFileA((shared + "\\held.dat").c_str(), GENERIC_READ,
                                         FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
        win::UniqueFile viewer(CreateFileA((inst.Folder() + "viewer.exe").c_str(), GENERIC_READ,
                                           FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
        ASSERT_TRUE(held && viewer);
        Uninstall(inst);
        const std::string pending = PendingText();
        EXPECT_EQ(pending.find("SHARED"), std::string::npos) << pending;
        EXPECT_NE(pending.find(Upper(inst.Folder() + "viewer.exe")), std::string::npos) << pending;
    }
    SwapForLink(shared, other, "bystander.txt");
    ASSERT_TRUE(RunAndWait("wineboot.exe -r", 60000));
    EXPECT_EQ(ReadFileBytes(other + "\\held.dat"), "keep");
    EXPECT_EQ(ReadFileBytes(other + "\\bystander.txt"), "keep");
    EXPECT_FALSE(FileExists(inst.Folder() + "viewer.exe"));
    ClearPendingRestartOperations();
}

// A listed path that runs through a link in a folder anyone may change
// leaves the file behind the link; a listed file elsewhere still goes.
TEST(Redirect, ListedFileThroughALinkInAFolderAnyoneMayChangeStays) {
    Installation inst("redirect-listed", "App");
    const std::string open = inst.Scratch() / "open";
    const std::string victim = inst.Scratch() / "victim";
    MakeFolders(open + "\\link");
    MakeFolders(victim);
    WriteFileBytes(victim + "\\secret.txt", "keep");
    const std::string elsewhere = inst.Scratch() / "elsewhere.txt";
    WriteFileBytes(elsewhere, "x");
    AnyoneMayChange(open);
    SwapForLink(open + "\\link", victim, "secret.txt");
    // Through the link, the victim's file.
    ASSERT_EQ(ReadFileBytes(open + "\\link\\secret.txt"), "keep");
    inst.WriteDescription(SampleDescription("[oth]\r\ncount=2\r\n1=" + open +
                                            "\\link\\secret.txt\r\n2=" + elsewhere + "\r\n"));
    Uninstall(inst);
    EXPECT_EQ(ReadFileBytes(victim + "\\secret.txt"), "keep");
    EXPECT_FALSE(FileExists(elsewhere));
}

// The registration tool loads the library it is given: a COM server in a
// folder anyone may change is never given to it; one in a folder only root
// may change is.
TEST(Redirect, ComServerInAFolderAnyoneMayChangeIsNeverLoaded) {
    Installation inst("redirect-com", "App");
    const std::string open = inst.Scratch() / "open";
    const std::string closed = inst.Scratch() / "closed";
    MakeFolders(open);
    MakeFolders(closed);
    CopyFileTo(PathFromEnvironment("TEST_COM_SERVER"), open + "\\planted.dll");
    CopyFileTo(PathFromEnvironment("TEST_COM_SERVER"), closed + "\\listed.dll");
    AnyoneMayChange(open);
    const std::string record = inst.Scratch() / "loaded.txt";
    SetEnvironmentVariableA("COM_SERVER_RECORD", record.c_str());
    inst.WriteDescription(SampleDescription("[oth]\r\ncount=2\r\n1=" + open +
                                            "\\planted.dll\r\n1dllocx=1\r\n2=" + closed +
                                            "\\listed.dll\r\n2dllocx=1\r\n"));
    Uninstall(inst);
    SetEnvironmentVariableA("COM_SERVER_RECORD", nullptr);
    EXPECT_EQ(ReadFileBytes(record), "listed.dll\n");
    EXPECT_FALSE(FileExists(closed + "\\listed.dll"));
}

// The folder is held from start-up: a link above it that leads elsewhere
// by the finishing (here to a folder that holds the temporary folder, and
// that the guard would refuse) changes nothing. The original folder is
// swept whole, and nothing of the other one goes.
TEST(Redirect, LinkAboveTheFolderSwappedBeforeTheFinishing) {
    Installation inst("redirect-held", "real\\App");
    inst.WriteFile("data.txt");
    inst.WriteFile("sub\\more.txt");
    inst.WriteDescription(SampleDescription());
    const std::string decoy = inst.Scratch() / "decoy\\App";
    MakeFolders(decoy + "\\tmp");
    MakeFolders(decoy + "\\sub");
    WriteFileBytes(decoy + "\\bystander.txt", "keep");
    WriteFileBytes(decoy + "\\sub\\keep.txt", "keep");
    const std::string link = inst.Scratch() / "link";
    RunUnix({"/bin/ln", "-sfn", UnixPathOf(inst.Scratch() / "real"), UnixPathOf(link)},
            [&] { return LeadsTo(link + "\\App", "data.txt"); });
    const std::string temp = decoy + "\\tmp";
    // Only the program gets the decoy's temporary folder; the tests after
    // this one start tools that need the real one.
    char saved_temp[MAX_PATH] = {}, saved_tmp[MAX_PATH] = {};
    GetEnvironmentVariableA("TEMP", saved_temp, MAX_PATH);
    GetEnvironmentVariableA("TMP", saved_tmp, MAX_PATH);
    SetEnvironmentVariableA("TEMP", temp.c_str());
    SetEnvironmentVariableA("TMP", temp.c_str());
    {
        ProgramRun run(link + "\\App\\Uninstall.exe", inst.Scratch().Path());
        SetEnvironmentVariableA("TEMP", saved_temp);
        SetEnvironmentVariableA("TMP", saved_tmp);
        HWND main = run.WaitForMainWindow();
        ASSERT_NE(main, nullptr);
        RunUnix({"/bin/ln", "-sfn", UnixPathOf(inst.Scratch() / "decoy"), UnixPathOf(link)},
                [&] { return LeadsTo(link + "\\App", "bystander.txt"); });
        UninstallAndClose(run);
    }
    // Whatever the batch file would do in the decoy, it has done by its end.
    EXPECT_TRUE(BatchFilesEnd());
    EXPECT_EQ(ReadFileBytes(decoy + "\\bystander.txt"), "keep");
    EXPECT_EQ(ReadFileBytes(decoy + "\\sub\\keep.txt"), "keep");
    EXPECT_FALSE(FileExists(inst.Folder() + "data.txt"));
    EXPECT_FALSE(FileExists(inst.Folder() + "sub\\more.txt"));
    EXPECT_FALSE(FileExists(inst.Ini()));
}

}  // namespace
