// Files in use at the uninstall: they are scheduled for deletion at the
// next restart, with the folders that keep them, and the closing message
// says so where the description has words for it.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/installation.h"
#include "support/program_driver.h"
#include "win/handles.h"

namespace {

using namespace test_support;

// The paths the system is to delete at the next restart, in order, as it
// keeps them ("\??\C:\..."), upper-cased. Renames are not expected here.
std::vector<std::string> PendingDeletes() {
    std::vector<std::string> paths;
    const std::string data = PendingRestartData();
    // Pairs of source and target; an empty target is a deletion.
    std::vector<std::string> strings;
    for (size_t at = 0; at < data.size();) {
        const size_t end = data.find('\0', at);
        if (end == std::string::npos) break;
        strings.push_back(data.substr(at, end - at));
        at = end + 1;
    }
    for (size_t i = 0; i + 1 < strings.size(); i += 2) {
        if (strings[i].empty()) break;  // the list's closing empty string
        EXPECT_EQ(strings[i + 1], "") << strings[i];
        std::string upper = strings[i];
        CharUpperBuffA(upper.data(), static_cast<DWORD>(upper.size()));
        paths.push_back(upper);
    }
    return paths;
}

std::string Pending(const std::string& path) {
    std::string upper = "\\??\\" + path;
    CharUpperBuffA(upper.data(), static_cast<DWORD>(upper.size()));
    if (upper.back() == '\\') upper.pop_back();
    return upper;
}

// Holds a file open the way a running application does: no one may delete
// it while the handle is open.
win::UniqueFile HoldOpen(const std::string& path) {
    return win::UniqueFile(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                       OPEN_EXISTING, 0, nullptr));
}

struct RestartCase {
    const char* name;
    const char* key7;  // null: the description has no key 7
};

std::string CaseName(const ::testing::TestParamInfo<RestartCase>& param) {
    std::string name = param.param.name;
    for (char& ch : name) {
        if (ch == '-') ch = '_';
    }
    return name;
}

class FilesInUse : public ::testing::TestWithParam<RestartCase> {
protected:
    void SetUp() override { ClearPendingRestartOperations(); }
    void TearDown() override { ClearPendingRestartOperations(); }
};

TEST_P(FilesInUse, StayUntilTheNextRestartAndTheMessageSaysSo) {
    const RestartCase& c = GetParam();
    Installation inst(std::string("restart-") + c.name);
    inst.WriteFile("viewer.exe");
    inst.WriteFile("readme.txt");
    inst.WriteFile("data\\deep\\cache.db");
    inst.WriteFile("data\\deep\\free.txt");
    inst.WriteFile("data\\other\\free.txt");
    const std::string beside = inst.Scratch() / "beside.txt";
    WriteFileBytes(beside, "keep");
    const std::string extra = c.key7 ? std::string("7=") + c.key7 + "\r\n" : std::string();
    inst.WriteDescription(SampleDescription("[oth]\r\ncount=2\r\n1=" + inst.Folder() +
                                                "viewer.exe\r\n2=" + inst.Folder() +
                                                "readme.txt\r\n",
                                            extra));

    const std::string held_listed = inst.Folder() + "viewer.exe";
    const std::string held_deep = inst.Folder() + "data\\deep\\cache.db";
    {
        win::UniqueFile listed = HoldOpen(held_listed);
        win::UniqueFile deep = HoldOpen(held_deep);
        ASSERT_TRUE(listed && deep);

        ProgramRun run(inst.Exe());
        HWND main = run.WaitForMainWindow();
        ASSERT_NE(main, nullptr);
        run.Click(UninstallButtonOf(main));
        auto box = run.WaitForMessageBox(30000);
        ASSERT_TRUE(box.has_value());
        const std::string final_message = "Sample Viewer 1.5 has been removed from this computer.";
        EXPECT_EQ(box->text, c.key7 ? final_message + "\r\n\r\n" + c.key7 : final_message);

        // Exactly the held files and the folders that keep them, deepest
        // first, the installation folder last.
        const std::vector<std::string> expected = {
            Pending(held_listed),
            Pending(held_deep),
            Pending(inst.Folder() + "data\\deep"),
            Pending(inst.Folder() + "data"),
            Pending(inst.Folder()),
        };
        EXPECT_EQ(PendingDeletes(), expected);
        EXPECT_FALSE(FileExists(inst.Folder() + "readme.txt"));
        EXPECT_FALSE(FolderExists(inst.Folder() + "data\\other"));

        run.AnswerMessageBox(*box);
        EXPECT_EQ(run.WaitForExit(), 0u);
        EXPECT_TRUE(WaitUntil([&] { return !FileExists(inst.Exe()); }, kBatchFileBound));
    }

    // The holders let go; the restart carries out what was scheduled.
    ASSERT_TRUE(RunAndWait("wineboot.exe -r", 60000));
    EXPECT_FALSE(FileExists(held_listed));
    EXPECT_FALSE(FileExists(held_deep));
    EXPECT_FALSE(FolderExists(inst.Folder()));
    EXPECT_EQ(ReadFileBytes(beside), "keep");
    EXPECT_TRUE(PendingDeletes().empty());
}

INSTANTIATE_TEST_SUITE_P(Key7, FilesInUse,
                         ::testing::Values(RestartCase{"with-note", "Restart to finish."},
                                           RestartCase{"without-note", nullptr}),
                         CaseName);

// A listed folder that keeps a listed file in use goes at the restart too,
// after the file, and so does a listed folder that keeps that folder.
TEST(FoldersInUse, ListedFoldersGoAtTheRestartAfterWhatTheyKeep) {
    ClearPendingRestartOperations();
    Installation inst("restart-debris");
    const std::string outer = inst.Scratch() / "Common Files";
    const std::string inner = outer + "\\Harbor";
    const std::string held = inner + "\\harbor.dll";
    const std::string free_folder = inst.Scratch() / "ProgramData\\Harbor";
    MakeFolders(inner);
    MakeFolders(free_folder);
    WriteFileBytes(held, "dll");
    inst.WriteDescription(SampleDescription("[oth]\r\ncount=1\r\n1=" + held +
                                            "\r\n[emptydir]\r\ncount=3\r\n1=" + outer +
                                            "\r\n2=" + inner + "\r\n3=" + free_folder + "\r\n"));
    {
        win::UniqueFile holder = HoldOpen(held);
        ASSERT_TRUE(holder);
        ProgramRun run(inst.Exe());
        HWND main = run.WaitForMainWindow();
        ASSERT_NE(main, nullptr);
        run.Click(UninstallButtonOf(main));
        auto box = run.WaitForMessageBox(30000);
        ASSERT_TRUE(box.has_value());
        const std::vector<std::string> expected = {Pending(held), Pending(inner), Pending(outer)};
        EXPECT_EQ(PendingDeletes(), expected);
        EXPECT_FALSE(FolderExists(free_folder));
        run.AnswerMessageBox(*box);
        EXPECT_EQ(run.WaitForExit(), 0u);
    }
    ASSERT_TRUE(RunAndWait("wineboot.exe -r", 60000));
    EXPECT_FALSE(FolderExists(outer));
    EXPECT_TRUE(PendingDeletes().empty());
    ClearPendingRestartOperations();
}

}  // namespace
