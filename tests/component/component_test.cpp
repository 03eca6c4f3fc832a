// Unregistering COM servers with the registration tool: the command the
// tool receives, the way it is started and awaited, the tool of each
// server's kind, and the removal of a real (test) server's registration by
// Wine's own regsvr32.exe.
#include "removal/component.h"

#include <windows.h>
#include <tlhelp32.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "win/code_page.h"
#include "gate/program_start.h"
#include "win/handles.h"
#include "win/paths.h"
#include "support/program_driver.h"
#include "support/scratch.h"

namespace {

using namespace test_support;

const char kClassKey[] = "CLSID\\{6F1B2E4A-3C5D-4E7F-8A9B-0C1D2E3F4A5B}";

TEST(UnregisterCommandLine, QuotesTheToolAndThePath) {
    struct Case {
        const wchar_t* tool;
        const wchar_t* short_path;
        const wchar_t* command_line;
    };
    const Case cases[] = {
        {L"C:\\windows\\system32\\regsvr32.exe", L"C:\\PROGRA~1\\SAMPLE~1\\preview.ocx",
         L"\"C:\\windows\\system32\\regsvr32.exe\" /u /s \"C:\\PROGRA~1\\SAMPLE~1\\preview.ocx\""},
        {L"C:\\Win Dir\\system32\\regsvr32.exe", L"",
         L"\"C:\\Win Dir\\system32\\regsvr32.exe\" /u /s \"\""},
        // A name outside every code page stays itself.
        {L"C:\\windows\\system32\\regsvr32.exe", L"C:\\\u0141ukasz\\\u65E5.ocx",
         L"\"C:\\windows\\system32\\regsvr32.exe\" /u /s \"C:\\\u0141ukasz\\\u65E5.ocx\""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(removal::UnregisterCommandLine(c.tool, c.short_path), c.command_line);
    }
}

std::wstring W(const std::string& text) {
    return win::Widen(text, CP_ACP);
}

std::string SystemFolder() {
    char folder[MAX_PATH] = {};
    GetSystemDirectoryA(folder, MAX_PATH);
    return std::string(folder) + "\\";
}

// The 32-bit folder of 64-bit Windows, which a 64-bit process names as it is.
std::string Wow64Folder() {
    char folder[MAX_PATH] = {};
    if (GetSystemWow64DirectoryA(folder, MAX_PATH) == 0) return {};
    return std::string(folder) + "\\";
}

TEST(RegistrationTool, IsTheOneInTheSystemFolderOfEachKind) {
    const win::SystemFolders folders = win::SystemFoldersOfProcess();
    ASSERT_EQ(folders.program_bits, 64);
    ASSERT_FALSE(Wow64Folder().empty());
    EXPECT_EQ(removal::RegistrationTool(64, folders), W(SystemFolder() + "regsvr32.exe"));
    EXPECT_NE(GetFileAttributesW(removal::RegistrationTool(64, folders).c_str()),
              INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(removal::RegistrationTool(32, folders), W(Wow64Folder() + "regsvr32.exe"));
    // 32-bit Windows has no tool for a 64-bit server, whatever its one
    // system folder holds.
    const win::SystemFolders only32{32, folders.system, L""};
    EXPECT_EQ(removal::RegistrationTool(64, only32), L"");
    EXPECT_EQ(removal::RegistrationTool(32, only32), folders.system + L"regsvr32.exe");
}

// The ids of this process's children that are still running.
std::vector<DWORD> RunningChildren() {
    std::vector<DWORD> children;
    win::UniqueKernelHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (!snapshot || snapshot.get() == INVALID_HANDLE_VALUE) return children;
    PROCESSENTRY32 entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32First(snapshot.get(), &entry); more;
         more = Process32Next(snapshot.get(), &entry)) {
        if (entry.th32ParentProcessID == GetCurrentProcessId())
            children.push_back(entry.th32ProcessID);
    }
    return children;
}

// The recording stand-in for a tool, started by its full path. Its record
// is kept in a scratch folder.
class RecordedRun : public ::testing::Test {
protected:
    RecordedRun() : scratch_("component-recorded"), record_(scratch_ / "record.txt") {}

    void SetUp() override {
        const std::string built = PathFromEnvironment("TEST_REGSVR32");
        ASSERT_FALSE(built.empty()) << "TEST_REGSVR32 is not set";
        // Only programs of the system folder are started.
        recorder_ = SystemFolder() + "uninstaller-test-recorder.exe";
        ASSERT_TRUE(CopyFileA(built.c_str(), recorder_.c_str(), FALSE)) << GetLastError();
        SetEnvironmentVariableA("REGSVR32_RECORD", record_.c_str());
    }

    void TearDown() override {
        DeleteFileA(recorder_.c_str());
        SetEnvironmentVariableA("REGSVR32_RECORD", nullptr);
        SetEnvironmentVariableA("REGSVR32_SLEEP_MS", nullptr);
    }

    std::string Record() const { return ReadFileBytes(record_); }

    // The recorder, started as the system's programs are.
    void Run(const std::string& command) {
        gate::PathSafety safety;
        const std::optional<gate::SystemProgram> program =
            gate::SystemFolderProgram(win::Widen(recorder_, CP_ACP));
        ASSERT_TRUE(program.has_value());
        EXPECT_TRUE(gate::RunSystemProgram(*program, win::Widen(command, CP_ACP), safety));
    }

    ScratchFolder scratch_;
    std::string record_;
    std::string recorder_;
};

TEST_F(RecordedRun, RunAndWaitShowsWithoutActivatingAndReturnsAfterTheEnd) {
    SetEnvironmentVariableA("REGSVR32_SLEEP_MS", "1500");
    const std::string command = "\"" + recorder_ + "\" /u /s x.ocx";

    Run(command);

    // Shown without activation: STARTF_USESHOWWINDOW, SW_SHOWNOACTIVATE.
    EXPECT_EQ(Record(), command + "|flags=1|show=4\n");
    EXPECT_TRUE(RunningChildren().empty()) << "the tool still runs after the return";
}

// A library the tool needs is never searched where this process happens to
// be, nor along a PATH that others may have extended.
TEST_F(RecordedRun, RunsInTheSystemFolderWithOnlyTheSystemFoldersOnThePath) {
    SetEnvironmentVariableA("REGSVR32_RECORD_PLACE", "1");
    char current[MAX_PATH] = {};
    GetCurrentDirectoryA(MAX_PATH, current);
    ASSERT_TRUE(SetCurrentDirectoryA(scratch_.Path().c_str()));
    char path[32768] = {};
    GetEnvironmentVariableA("PATH", path, sizeof path);
    SetEnvironmentVariableA("PATH", (scratch_.Path() + ";C:\\windows\\system32").c_str());
    const std::string command = "\"" + recorder_ + "\" /u /s x.ocx";

    Run(command);

    SetCurrentDirectoryA(current);
    SetEnvironmentVariableA("PATH", path);
    SetEnvironmentVariableA("REGSVR32_RECORD_PLACE", nullptr);
    std::string system = SystemFolder();
    system.pop_back();
    const std::string windows = system.substr(0, system.find_last_of('\\'));
    EXPECT_EQ(Record(), command + "|flags=1|show=4|cwd=" + system + "|path=" + system + ";" +
                            windows + ";" + system + "\\Wbem\n");
}

TEST_F(RecordedRun, RunAndWaitReturnsWhenTheCommandCannotStart) {
    gate::PathSafety safety;
    // A program outside the system folder is never one to start.
    EXPECT_FALSE(gate::SystemFolderProgram(L"").has_value());
    EXPECT_FALSE(gate::SystemFolderProgram(L"C:\\uninstaller-tests\\no such folder\\missing.exe")
                     .has_value());
    EXPECT_FALSE(gate::SystemFolderProgram(win::Widen(SystemFolder(), CP_ACP)).has_value());
    const std::optional<gate::SystemProgram> missing =
        gate::SystemFolderProgram(win::Widen(SystemFolder() + "uninstaller-missing.exe", CP_ACP));
    ASSERT_TRUE(missing.has_value());
    EXPECT_FALSE(gate::RunSystemProgram(*missing, L"missing.exe /u", safety));

    EXPECT_TRUE(RunningChildren().empty());
    EXPECT_EQ(Record(), "");  // nothing else was started in its place
}

// The system folders of both kinds, as this process reaches them, and no
// other folder, hold programs the gate starts.
TEST(SystemFolderProgram, IsOneDirectlyInASystemFolderOfEitherKind) {
    const std::string system = SystemFolder();
    const std::string wow64 = Wow64Folder();
    const std::string windows = system.substr(0, system.rfind('\\', system.size() - 2) + 1);
    struct Case {
        std::string path;
        bool starts;
    };
    const Case cases[] = {
        {system + "regsvr32.exe", true},
        {wow64 + "regsvr32.exe", true},
        {windows + "regsvr32.exe", false},
        {windows + "Sysnative\\regsvr32.exe", false},  // a 32-bit process's way only
        {system + "sub\\regsvr32.exe", false},
        {wow64, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(gate::SystemFolderProgram(W(c.path)).has_value(), c.starts);
    }
}

class RealUnregistration : public ::testing::Test {
protected:
    void SetUp() override { DeleteRegTree(HKEY_CLASSES_ROOT, kClassKey); }
    void TearDown() override { DeleteRegTree(HKEY_CLASSES_ROOT, kClassKey); }
};

// The system's own tool unregisters the server, wherever the current
// folder is: a tool of that name planted there, where the standard search
// would look first, never runs.
TEST_F(RealUnregistration, SystemToolRemovesTheRegistrationAndAPlantedOneNeverRuns) {
    const std::string server = PathFromEnvironment("TEST_COM_SERVER");
    ASSERT_FALSE(server.empty()) << "TEST_COM_SERVER is not set";
    char current[MAX_PATH] = {};
    GetCurrentDirectoryA(MAX_PATH, current);
    for (const char* folder : {"Components", "My Components\\Sub Folder"}) {
        SCOPED_TRACE(folder);
        ScratchFolder scratch("component-real");
        const std::string path = scratch / folder + "\\preview.ocx";
        MakeFolders(scratch / folder);
        CopyFileTo(server, path);
        CopyFileTo(PathFromEnvironment("TEST_REGSVR32"), scratch / folder + "\\regsvr32.exe");
        ASSERT_TRUE(SetCurrentDirectoryA((scratch / folder).c_str()));
        const std::string planted_record = scratch / "planted.txt";
        const std::string server_record = scratch / "server.txt";
        SetEnvironmentVariableA("REGSVR32_RECORD", planted_record.c_str());
        SetEnvironmentVariableA("COM_SERVER_RECORD", server_record.c_str());
        ASSERT_TRUE(test_support::RunAndWait(SystemFolder() + "regsvr32.exe /s \"" + path + "\""));
        ASSERT_TRUE(RegKeyExists(HKEY_CLASSES_ROOT, kClassKey + std::string("\\InprocServer32")));

        gate::PathSafety safety;
        EXPECT_EQ(removal::UnregisterComponent(W(path), win::SystemFoldersOfProcess(), safety).told,
                  L"unregistered");

        SetCurrentDirectoryA(current);
        SetEnvironmentVariableA("REGSVR32_RECORD", nullptr);
        SetEnvironmentVariableA("COM_SERVER_RECORD", nullptr);
        EXPECT_FALSE(RegKeyExists(HKEY_CLASSES_ROOT, kClassKey));
        EXPECT_EQ(ReadFileBytes(server_record), "preview.ocx\n");
        EXPECT_FALSE(FileExists(planted_record)) << "the planted tool ran";
        EXPECT_TRUE(FileExists(path));  // unregistering deletes nothing
    }
}

// Each server goes to the tool of its own kind, by the machine its headers
// name: the 64-bit one to system32's (Wine's own, which unregisters the
// real test server), the 32-bit one to syswow64's (here a recorder), and
// one of another machine, or no image at all, to none.
TEST_F(RealUnregistration, EachServerGoesToTheToolOfItsKind) {
    const std::string wow64_tool = Wow64Folder() + "regsvr32.exe";
    ASSERT_NE(wow64_tool, "regsvr32.exe");
    ASSERT_FALSE(FileExists(wow64_tool)) << "syswow64 holds a tool of its own here";
    struct Planted {
        ~Planted() { DeleteFileA(path.c_str()); }
        const std::string& path;
    } planted{wow64_tool};
    CopyFileTo(PathFromEnvironment("TEST_REGSVR32"), wow64_tool);
    ScratchFolder scratch("component-machines");
    const std::string record = scratch / "record.txt";
    SetEnvironmentVariableA("REGSVR32_RECORD", record.c_str());
    struct Case {
        const char* name;
        std::string bytes;
        bool registers;  // with Wine's own tool: only the real server does
        const wchar_t* told;
        bool to_wow64_tool;
    };
    const Case cases[] = {
        {"64-bit.ocx", ReadFileBytes(PathFromEnvironment("TEST_COM_SERVER")), true, L"unregistered",
         false},
        {"32-bit.ocx", ImageHeader(0x014c), false, L"unregistered", true},
        {"arm64.ocx", ImageHeader(0xAA64), false,
         L"not unregistered: built for machine 0xAA64, which no registration tool takes", false},
        {"text.ocx", "MZ but no more", false, L"not unregistered: not readable as a PE image",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = scratch / c.name;
        WriteFileBytes(path, c.bytes);
        ASSERT_TRUE(test_support::RunAndWait(SystemFolder() + "regsvr32.exe /s \"" + path + "\""));
        ASSERT_EQ(RegKeyExists(HKEY_CLASSES_ROOT, kClassKey + std::string("\\InprocServer32")),
                  c.registers);
        WriteFileBytes(record, "");

        gate::PathSafety safety;
        EXPECT_EQ(removal::UnregisterComponent(W(path), win::SystemFoldersOfProcess(), safety).told,
                  c.told);

        EXPECT_EQ(ReadFileBytes(record),
                  c.to_wow64_tool ? "\"" + wow64_tool + "\" /u /s \"" + path + "\"|flags=1|show=4\n"
                                  : "");
        // Only the real server was registered, and only its own tool took it back.
        EXPECT_FALSE(RegKeyExists(HKEY_CLASSES_ROOT, kClassKey));
        EXPECT_TRUE(FileExists(path));
    }
    SetEnvironmentVariableA("REGSVR32_RECORD", nullptr);
}

}  // namespace
