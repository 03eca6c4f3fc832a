// The Windows build of uninstall-check under Wine. Its dry run against the
// real program: the checker lists what one click would remove, the program
// then runs on the same description, and exactly what was listed is gone
// while everything else stays. And its conversions between code pages.
#include <windows.h>

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "win/handles.h"
#include "support/installation.h"
#include "support/program_driver.h"

namespace {

using namespace test_support;

const char kEntry[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Sample_Viewer_1_5";
const char kValues[] = "Software\\UninstallerTests\\Checker";

// The dry run's steps, "  N. step: action: target", split.
struct Step {
    std::string step, action, target;
};

std::vector<Step> PlanOf(const std::string& output) {
    std::vector<Step> steps;
    size_t pos = 0;
    while (pos < output.size()) {
        size_t end = output.find('\n', pos);
        if (end == std::string::npos) end = output.size();
        std::string line = output.substr(pos, end - pos);
        pos = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        size_t dot = line.find(". ");
        if (line.rfind("  ", 0) != 0 || dot == std::string::npos ||
            line.find_first_not_of("0123456789", 2) != dot) {
            continue;
        }
        size_t first = line.find(": ", dot);
        size_t second = line.find(": ", first + 2);
        if (first == std::string::npos || second == std::string::npos) continue;
        steps.push_back({line.substr(dot + 2, first - dot - 2),
                         line.substr(first + 2, second - first - 2), line.substr(second + 2)});
    }
    return steps;
}

std::string Upper(std::string s) {
    CharUpperBuffA(s.data(), static_cast<DWORD>(s.size()));
    return s;
}

// The environment variable that tells the test COM server where to record
// its name when it is unregistered, for one scope; the program and the
// system's registration tool inherit it.
struct RecordingTo {
    explicit RecordingTo(const std::string& path) {
        SetEnvironmentVariableA("COM_SERVER_RECORD", path.c_str());
    }
    ~RecordingTo() { SetEnvironmentVariableA("COM_SERVER_RECORD", nullptr); }
    RecordingTo(const RecordingTo&) = delete;
    RecordingTo& operator=(const RecordingTo&) = delete;
};

struct RegValue {
    HKEY root;
    const char* root_name;
    const char* name;
};

class CheckerDryRun : public ::testing::Test {
protected:
    void SetUp() override { Clean(); }
    void TearDown() override { Clean(); }
    static void Clean() {
        DeleteRegTree(HKEY_CURRENT_USER, kValues);
        DeleteRegTree(HKEY_LOCAL_MACHINE, kValues);
        DeleteRegTree(HKEY_LOCAL_MACHINE, kEntry);
        DeleteRegTree(HKEY_CURRENT_USER, kEntry);
        ClearTempBatches();
    }
};

TEST_F(CheckerDryRun, PlansExactlyWhatOneClickRemoves) {
    Installation inst("checker-dry-run");
    const std::string& folder = inst.Folder();
    const std::string elsewhere = inst.Scratch() / "elsewhere\\";
    const std::string record = inst.Scratch() / "record.txt";
    RecordingTo recording(record);

    const std::vector<std::string> files = {
        folder + "viewer.exe",       folder + "preview.ocx",          folder + "readme.txt",
        folder + "help\\manual.txt", elsewhere + "listed.dat",        elsewhere + "above.dat",
        elsewhere + "kept.dat",      elsewhere + "Sample Viewer.lnk", elsewhere + "Other.lnk",
    };
    MakeFolders(folder + "help");
    MakeFolders(elsewhere);
    for (const std::string& file : files) WriteFileBytes(file, "x");
    // A real server, which the system's tool unregisters.
    CopyFileTo(PathFromEnvironment("TEST_COM_SERVER"), folder + "preview.ocx");
    const RegValue values[] = {
        {HKEY_CURRENT_USER, "HKEY_CURRENT_USER", "LastFile"},
        {HKEY_CURRENT_USER, "HKEY_CURRENT_USER", "Short"},
        {HKEY_LOCAL_MACHINE, "HKEY_LOCAL_MACHINE", "Short"},
        {HKEY_CURRENT_USER, "HKEY_CURRENT_USER", "Above"},
        {HKEY_CURRENT_USER, "HKEY_CURRENT_USER", "Unlisted"},
    };
    for (const RegValue& v : values) SetRegString(v.root, kValues, v.name, "x");
    SetRegString(HKEY_LOCAL_MACHINE, kEntry, "DisplayName", "Sample Viewer 1.5");
    SetRegString(HKEY_CURRENT_USER, kEntry, "DisplayName", "Sample Viewer 1.5");

    // A gap and an entry above each count, and a root name the program
    // does not know: warnings, which the plan must follow as the program does.
    const std::string key = kValues;
    inst.WriteDescription(SampleDescription(
        "[oth]\r\ncount=4\r\n1=" + folder + "viewer.exe\r\n2=" + folder +
            "preview.ocx\r\n2dllocx=1\r\n4=" + elsewhere + "listed.dat\r\n5=" + elsewhere +
            "above.dat\r\n\r\n"
            "[reg1]\r\nroot=HKEY_CURRENT_USER\r\nkey=" +
            key +
            "\r\nvalue=LastFile\r\n"
            "[reg2]\r\nroot=HKLM\r\nkey=" +
            key +
            "\r\nvalue=Short\r\n"
            "[reg3]\r\nroot=HKEY_CURRENT_USER\r\nkey=" +
            key +
            "\r\nvalue=Above\r\n\r\n"
            "[lnk]\r\ncount=1\r\n1=" +
            elsewhere + "Sample Viewer.lnk\r\n",
        "regcount=2\r\n"));

    // No backslash before a closing quotation mark: it would escape it.
    // The program that runs here is the 64-bit one: its registry view.
    const std::string folder_argument = folder.substr(0, folder.size() - 1);
    const CommandOutput checked = RunCapturing("\"" + PathFromEnvironment("UNINSTALL_CHECK_EXE") +
                                               "\" --dry-run --program 64 " + "--install-dir \"" +
                                               folder_argument + "\" \"" + inst.Ini() + "\"");
    ASSERT_EQ(checked.exit_code, 0u) << checked.text;
    const std::vector<Step> plan = PlanOf(checked.text);
    ASSERT_FALSE(plan.empty()) << checked.text;

    std::set<std::string> deleted, unregistered, registry;
    std::set<std::string> entries;
    std::string swept, description, program;
    for (const Step& s : plan) {
        if (s.step == "file" || s.step == "shortcut") deleted.insert(Upper(s.target));
        if (s.step == "file" && s.action == "unregister, then delete") {
            unregistered.insert(s.target.substr(s.target.rfind('\\') + 1));
        }
        if (s.step == "registry value") registry.insert(s.target);
        if (s.step == "uninstall entry") entries.insert(s.target);
        if (s.step == "folder") swept = Upper(s.target);
        if (s.step == "description") description = Upper(s.target);
        if (s.step == "program") program = Upper(s.target);
    }
    // Every listed path is one the test made: the plan invents nothing.
    for (const std::string& path : deleted) {
        bool known = false;
        for (const std::string& file : files) known = known || Upper(file) == path;
        EXPECT_TRUE(known) << path;
    }
    EXPECT_EQ(swept, Upper(folder));

    ProgramRun run(inst.Exe());
    UninstallAndClose(run);
    EXPECT_TRUE(WaitUntil([&] { return !FolderExists(folder); }, kBatchFileBound));

    for (const std::string& file : files) {
        const std::string upper = Upper(file);
        const bool planned = deleted.count(upper) > 0 || upper.rfind(swept, 0) == 0;
        EXPECT_EQ(FileExists(file), !planned) << file;
    }
    EXPECT_EQ(FileExists(inst.Ini()), description != Upper(inst.Ini()));
    EXPECT_EQ(FileExists(inst.Exe()), program != Upper(inst.Exe()));
    for (const RegValue& v : values) {
        const bool planned = registry.count(std::string(v.root_name) + "\\" + key + ", value \"" +
                                            v.name + "\"") > 0;
        EXPECT_EQ(RegValueExists(v.root, kValues, v.name), !planned)
            << v.root_name << " " << v.name;
    }
    EXPECT_EQ(RegKeyExists(HKEY_LOCAL_MACHINE, kEntry),
              entries.count(std::string("HKEY_LOCAL_MACHINE\\") + kEntry) == 0);
    EXPECT_EQ(RegKeyExists(HKEY_CURRENT_USER, kEntry),
              entries.count(std::string("HKEY_CURRENT_USER\\") + kEntry) == 0);

    // Each file the plan unregisters was unregistered once.
    std::multiset<std::string> recorded;
    const std::string runs = ReadFileBytes(record);
    for (size_t pos = 0, end; (end = runs.find('\n', pos)) != std::string::npos; pos = end + 1) {
        recorded.insert(runs.substr(pos, end - pos));
    }
    EXPECT_EQ(recorded, std::multiset<std::string>(unregistered.begin(), unregistered.end()))
        << runs;
}

// A pattern that the checker says stops the program: the real program
// shows the same message, ends with exit code 1 and leaves every listed
// item, and the dry run plans none of them.
TEST_F(CheckerDryRun, AStopAtStartIsWhatTheProgramDoes) {
    Installation inst("checker-stop");
    const std::string listed = inst.Folder() + "viewer.exe";
    WriteFileBytes(listed, "x");
    std::string text = SampleDescription("[oth]\r\ncount=1\r\n1=" + listed + "\r\n");
    text.replace(text.find("4=Press"), 7, "4=%d Press");
    inst.WriteDescription(text);

    const CommandOutput checked = RunCapturing("\"" + PathFromEnvironment("UNINSTALL_CHECK_EXE") +
                                               "\" --dry-run \"" + inst.Ini() + "\"");
    EXPECT_EQ(checked.exit_code, 1u) << checked.text;
    const std::string message = "Format '%d' invalid or incompatible with argument";
    EXPECT_NE(
        checked.text.find("the program stops before its window opens: pattern 4 fails with \"" +
                          message + "\""),
        std::string::npos)
        << checked.text;
    EXPECT_TRUE(PlanOf(checked.text).empty()) << checked.text;

    ProgramRun run(inst.Exe());
    auto box = run.WaitForMessageBox();
    ASSERT_TRUE(box.has_value());
    EXPECT_EQ(box->caption, "Application Error");
    EXPECT_NE(box->text.find("\r\n" + message + ".\r\n"), std::string::npos) << box->text;
    run.AnswerMessageBox(*box);
    EXPECT_EQ(run.WaitForExit(), 1u);
    EXPECT_TRUE(FileExists(listed));
    EXPECT_TRUE(FileExists(inst.Ini()));
}

// The Windows build converts an ANSI description's text with the system's
// own functions, from the code page it is given; a Unicode description is
// printed as written, in UTF-8, whatever the code page.
TEST(CheckerCodePages, ConvertsWithTheSystemsFunctions) {
    ScratchFolder scratch("checker-code-pages");
    const std::string ansi = scratch / "cyrillic-1251.ini";
    const std::string unicode = scratch / "cyrillic-utf8.ini";
    const std::string zhe = scratch / "zhe.ini";
    const std::string name_utf8 =
        "\xD0\xA3\xD0\xB4\xD0\xB0\xD0\xBB\xD0\xB5\xD0\xBD\xD0\xB8\xD0\xB5";
    // "Удаление" in code page 1251, and in UTF-8 after the mark; "Ж" has no
    // equivalent in 1252.
    WriteFileBytes(ansi, "[uninstall12]\r\nappname=\xD3\xE4\xE0\xEB\xE5\xED\xE8\xE5\r\n6=ok\r\n");
    WriteFileBytes(unicode, "\xEF\xBB\xBF[uninstall12]\r\nappname=" + name_utf8 + "\r\n6=ok\r\n");
    WriteFileBytes(zhe, "\xEF\xBB\xBF[uninstall12]\r\nappname=\xD0\x96\r\n6=ok\r\n");
    const std::string exe = "\"" + PathFromEnvironment("UNINSTALL_CHECK_EXE") + "\" ";
    struct Case {
        std::string arguments;
        DWORD exit_code;
        std::vector<std::string> parts;
        std::vector<std::string> absent;
    };
    const Case cases[] = {
        {"--codepage 1251 \"" + ansi + "\"",
         0,
         {ansi + ":2: warning: bytes outside ASCII",
          "DisplayName = \xD3\xE4\xE0\xEB\xE5\xED\xE8\xE5\r\n"},
         {}},
        {"--json --codepage 1251 \"" + ansi + "\"", 0, {"\"app_name\": \"" + name_utf8 + "\""}, {}},
        {"--codepage 1251 \"" + unicode + "\"",
         0,
         {"DisplayName = " + name_utf8 + "\r\n"},
         {"byte-order mark", "outside ASCII"}},
        {"--json --codepage 932 \"" + unicode + "\"",
         0,
         {"\"app_name\": \"" + name_utf8 + "\""},
         {}},
        {"\"" + zhe + "\"", 0, {"AppKey: \xD0\x96\r\n"}, {"no equivalent"}},
        {"--codepage 12345 \"" + zhe + "\"", 2, {"code page 12345 is not available here"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const CommandOutput out = RunCapturing(exe + c.arguments);
        EXPECT_EQ(out.exit_code, c.exit_code) << out.text;
        for (const std::string& part : c.parts) {
            EXPECT_NE(out.text.find(part), std::string::npos) << part << "\nin:\n" << out.text;
        }
        for (const std::string& part : c.absent) {
            EXPECT_EQ(out.text.find(part), std::string::npos) << part << "\nin:\n" << out.text;
        }
    }
}

}  // namespace
