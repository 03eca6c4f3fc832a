// The real program against someone who may change a folder it works in:
// the description changed while the window shows, the log's folder
// swapped for a link or not there yet, and the batch file's folder in a
// temporary folder that others may change, with a process racing to swap
// it, and a library a COM server needs planted in the current folder or on
// PATH. Under Wine every run is privileged, so the gate's rule always holds.
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "support/installation.h"
#include "support/program_driver.h"
#include "support/unix_side.h"

namespace {

using namespace test_support;

std::string DescriptionListing(const Installation& inst, const std::string& extra) {
    return "[uninstall12]\r\nappname=Sample Viewer 1.5\r\n6=%s has been removed.\r\n"
           "[oth]\r\ncount=1\r\n1=" +
           inst.Folder() + "viewer.exe\r\n" + extra;
}

// Between the window showing and the click, every way of changing the
// description fails: the run removes what the description said at the start.
TEST(HeldDescription, ChangesAfterTheWindowShowsTakeNoEffect) {
    Installation inst("gate-description");
    inst.WriteDescription(DescriptionListing(inst, ""));
    inst.WriteFile("viewer.exe");
    const std::string victim = inst.Scratch() / "victim.txt";
    WriteFileBytes(victim, "keep");
    const std::string changed = DescriptionListing(inst, "").replace(
                                    DescriptionListing(inst, "").find("count=1"), 7, "count=2") +
                                "2=" + victim + "\r\n";
    const std::string side = inst.Scratch() / "side.ini";

    ProgramRun run(inst.Exe());
    ASSERT_TRUE(run.WaitForMainWindow());
    {
        win::UniqueFile append(CreateFileA(inst.Ini().c_str(), FILE_APPEND_DATA,
                                           FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                           OPEN_EXISTING, 0, nullptr));
        EXPECT_FALSE(append) << "the description could be written to";
    }
    WriteFileBytes(side, changed);
    EXPECT_FALSE(MoveFileExA(side.c_str(), inst.Ini().c_str(), MOVEFILE_REPLACE_EXISTING));
    EXPECT_FALSE(MoveFileA(inst.Ini().c_str(), (inst.Scratch() / "away.ini").c_str()));
    EXPECT_FALSE(DeleteFileA(inst.Ini().c_str()));
    UninstallAndClose(run);

    EXPECT_EQ(ReadFileBytes(victim), "keep");
    EXPECT_FALSE(FileExists(inst.Folder() + "viewer.exe"));
}

// /LOG= into folders that are not there yet makes them; into a folder that
// is a link to another, nothing is written, and the run goes on.
TEST(LogPlace, NewFoldersAreMadeAndALinkedFolderIsNotWrittenThrough) {
    struct Case {
        const char* name;
        const char* log;  // below the scratch folder
        bool written;
    };
    const Case cases[] = {
        {"new folders", "Logs\\new\\deeper\\run.log", true},
        {"a linked folder", "linked\\run.log", false},
        {"new folders below a linked folder", "linked\\new\\run.log", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A folder of its own: the previous row's batch file may still be
        // emptying its folder.
        Installation inst("gate-log-" + std::to_string(&c - cases));
        inst.WriteDescription(DescriptionListing(inst, ""));
        inst.WriteFile("viewer.exe");
        MakeFolders(inst.Scratch() / "elsewhere");
        RunUnix({"/bin/ln", "-s", UnixPathOf(inst.Scratch() / "elsewhere"),
                 UnixPathOf(inst.Scratch().Path()) + "/linked"},
                [&] { return FolderExists(inst.Scratch() / "linked"); });
        const std::string log = inst.Scratch() / c.log;

        ProgramRun run(inst.Exe(), "", "/S \"/LOG=" + log + "\"");

        EXPECT_EQ(run.WaitForExit(30000), std::optional<DWORD>(0));
        EXPECT_FALSE(FileExists(inst.Folder() + "viewer.exe"));
        if (c.written) {
            EXPECT_NE(ReadFileBytes(log).find("Exit code 0"), std::string::npos);
        } else {
            EXPECT_FALSE(FileExists(inst.Scratch() / "elsewhere\\run.log"));
            EXPECT_FALSE(FolderExists(inst.Scratch() / "elsewhere\\new"));
        }
    }
}

// TEMP set for the run to a folder that others may change: the batch
// file's folder is never made there, however quickly another process
// looks for it to swap it, and the program still removes itself.
TEST(BatchPlace, NeverInATemporaryFolderThatOthersMayChange) {
    Installation inst("gate-batch");
    inst.WriteDescription(DescriptionListing(inst, ""));
    inst.WriteFile("viewer.exe");
    const std::string open_temp = inst.Scratch() / "opentemp";
    MakeFolders(open_temp);
    AnyoneMayChange(open_temp);
    const std::string marker = inst.Scratch() / "swapped.txt";

    // The racing process: it swaps any batch folder that appears for one
    // of its own, whose batch file would leave a mark.
    std::atomic<bool> stop{false};
    std::atomic<bool> seen{false};
    std::thread racer([&] {
        while (!stop) {
            WIN32_FIND_DATAA found{};
            HANDLE find = FindFirstFileA((open_temp + "\\Uninstall-*").c_str(), &found);
            if (find != INVALID_HANDLE_VALUE) {
                FindClose(find);
                seen = true;
                const std::string folder = open_temp + "\\" + found.cFileName;
                MoveFileA(folder.c_str(), (folder + "-aside").c_str());
                CreateDirectoryA(folder.c_str(), nullptr);
                WriteFileBytes(folder + "\\delme.bat", "echo swapped> \"" + marker + "\"\r\n");
            }
            Sleep(1);
        }
    });
    char temp[32768] = {}, tmp[32768] = {};
    GetEnvironmentVariableA("TEMP", temp, sizeof temp);
    GetEnvironmentVariableA("TMP", tmp, sizeof tmp);
    SetEnvironmentVariableA("TEMP", open_temp.c_str());
    SetEnvironmentVariableA("TMP", open_temp.c_str());
    std::optional<DWORD> code;
    {
        ProgramRun run(inst.Exe(), "", "/S");
        code = run.WaitForExit(30000);
    }
    SetEnvironmentVariableA("TEMP", temp);
    SetEnvironmentVariableA("TMP", tmp);
    const bool removed = WaitUntil([&] { return !FolderExists(inst.Folder()); }, 30000);
    stop = true;
    racer.join();

    EXPECT_EQ(code, std::optional<DWORD>(0));
    EXPECT_FALSE(seen) << "a batch folder was made in a temporary folder that others may change";
    EXPECT_FALSE(FileExists(marker));
    EXPECT_TRUE(removed) << "the program did not remove itself";
}

// A listed COM server needs a library that lies neither beside it nor in
// the system folder; whoever may change the program's current folder, or a
// folder on its PATH, puts one of that name there. The registration tool
// never loads it, the log tells what the tool answered, and nothing but
// the listed server goes.
TEST(PlantedLibrary, TheRegistrationToolSearchesNeitherTheCurrentFolderNorPath) {
    struct Case {
        const char* name;
        const char* scratch;  // one each: the last run's batch file may still be at work
        bool as_current_folder;
        bool on_path;
    };
    const Case cases[] = {
        {"the current folder", "gate-planted-current", true, false},
        {"a folder on PATH", "gate-planted-path", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Installation inst(c.scratch);
        const std::string server = inst.Folder() + "viewer.ocx";
        CopyFileTo(PathFromEnvironment("TEST_DEPENDENT_SERVER"), server);
        inst.WriteDescription(
            "[uninstall12]\r\nappname=Sample Viewer 1.5\r\n[oth]\r\ncount=1\r\n1=" + server +
            "\r\n1dllocx=1\r\n");
        const std::string open = inst.Scratch() / "open";
        MakeFolders(open);
        CopyFileTo(PathFromEnvironment("TEST_PLANTED_DEPENDENCY"),
                   open + "\\planted_dependency.dll");
        WriteFileBytes(open + "\\notes.txt", "keep");
        AnyoneMayChange(open);
        const std::string marker = open + "\\planted-dependency-loaded.txt";
        const std::string log = inst.Scratch() / "run.log";

        std::vector<char> path(32768);
        path.resize(GetEnvironmentVariableA("PATH", path.data(), 32768));
        const std::string saved_path(path.begin(), path.end());
        if (c.on_path) SetEnvironmentVariableA("PATH", (open + ";" + saved_path).c_str());
        std::optional<DWORD> code;
        {
            ProgramRun run(inst.Exe(), c.as_current_folder ? open : inst.Scratch().Path(),
                           "/S \"/LOG=" + log + "\"");
            code = run.WaitForExit(60000);
        }
        SetEnvironmentVariableA("PATH", saved_path.c_str());

        EXPECT_EQ(code, std::optional<DWORD>(0));
        EXPECT_FALSE(FileExists(marker)) << "the planted library was loaded";
        // The server cannot load without its library: the tool says so, and
        // the log gives its answer, never that the server was unregistered.
        const std::string logged = ReadFileBytes(log);
        const std::string head =
            "COM server " + server + ": the registration tool ended with exit code ";
        const size_t at = logged.find(head);
        ASSERT_NE(at, std::string::npos) << logged;
        const std::string tool_code =
            logged.substr(at + head.size(), logged.find_first_of("\r\n", at) - at - head.size());
        EXPECT_NE(tool_code, "0") << logged;
        EXPECT_EQ(logged.find("unregistered"), std::string::npos) << logged;
        EXPECT_NE(logged.find("file " + server + ": removed"), std::string::npos) << logged;
        EXPECT_FALSE(FileExists(server));
        EXPECT_TRUE(FileExists(open + "\\planted_dependency.dll"));
        EXPECT_EQ(ReadFileBytes(open + "\\notes.txt"), "keep");
    }
}

}  // namespace
