// The checker as a command: its output lines, exit codes, options and JSON.
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

const std::string kSample = SOURCE_ROOT "/docs/sample/Uninstall.ini";

struct CommandResult {
    int exit_code = -1;
    std::string output;  // standard output and standard error
};

CommandResult RunCommand(const std::string& command) {
    CommandResult run;
    std::FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, got);
    int status = pclose(pipe);
    run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

CommandResult Check(const std::string& arguments) {
    return RunCommand(std::string("'") + UNINSTALL_CHECK + "' " + arguments);
}

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// A path in the temporary folder that no other process uses.
std::string TempPath(const std::string& name) {
    return testing::TempDir() + "uninstall-check-" + std::to_string(getpid()) + "-" + name;
}

// A description in a file of its own, removed with the test.
class Fixture {
public:
    Fixture(const std::string& name, const std::string& bytes) : path_(TempPath(name)) {
        std::ofstream(path_, std::ios::binary) << bytes;
    }
    ~Fixture() { std::remove(path_.c_str()); }
    Fixture(const Fixture&) = delete;
    Fixture& operator=(const Fixture&) = delete;
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

const char kBroken[] =
    "[uninstall12]\n"
    "appname=Broken 1.0\n"
    "3=%s and %s\n"
    "regcount=1\n"
    "[oth]\n"
    "count=2\n"
    "1=viewer.exe\n"
    "3=C:\\Apps\\extra.txt\n"
    "[reg1]\n"
    "root=HKLM\n"
    "value=Path\n";

TEST(CheckerCommand, TheSampleIsCleanAndNamesItsUninstallEntry) {
    CommandResult run = Check("'" + kSample + "'");
    EXPECT_EQ(run.exit_code, 0) << run.output;
    EXPECT_TRUE(Contains(run.output, kSample + ": AppKey: Sample_Viewer_1_5\n")) << run.output;
    EXPECT_TRUE(Contains(run.output,
                         kSample + ": the installer creates HKLM\\Software\\Microsoft\\Windows\\"
                                   "CurrentVersion\\Uninstall\\Sample_Viewer_1_5\n"))
        << run.output;
    EXPECT_TRUE(Contains(run.output,
                         "  (an installation for one user: HKCU\\Software\\Microsoft\\Windows\\"
                         "CurrentVersion\\Uninstall\\Sample_Viewer_1_5; both are removed)\n"))
        << run.output;
    EXPECT_TRUE(Contains(run.output, "  DisplayName = Sample Viewer 1.5\n")) << run.output;
    EXPECT_TRUE(Contains(run.output, kSample + ": 0 errors, 0 warnings\n")) << run.output;
}

TEST(CheckerCommand, ABrokenDescriptionGivesOneLinePerFindingAndExitCode1) {
    Fixture broken("broken.ini", kBroken);
    CommandResult run = Check(broken.Path());
    EXPECT_EQ(run.exit_code, 1) << run.output;
    const std::string at = broken.Path() + ":";
    const std::vector<std::string> lines = {
        at + "3: error: pattern 3 stops the program before its window opens: "
             "\"No argument for format '%s'\"\n",
        at + "6: warning: entry 2 of [oth] is missing below its count (2)\n",
        at + "7: error: entry 1 of [oth] \"viewer.exe\": not a full path",
        at + "8: warning: entry 3 of [oth] is above its count (2): it is never removed\n",
        at + "9: error: [reg1] has an empty key",
        at + "10: warning: root \"HKLM\" of [reg1] is none of the seven root names",
        at + "1: warning: key 6 is empty",
    };
    for (const std::string& line : lines) {
        EXPECT_TRUE(Contains(run.output, line)) << line << "\nin:\n" << run.output;
    }
    EXPECT_TRUE(Contains(run.output, broken.Path() + ": 3 errors, 4 warnings\n")) << run.output;
}

TEST(CheckerCommand, WarningsAloneExitWith0) {
    Fixture warned("warned.ini", "[uninstall12]\nappname=A\n6=Done\n[lnk]\n1=C:\\a.lnk\n");
    CommandResult run = Check(warned.Path());
    EXPECT_EQ(run.exit_code, 0) << run.output;
    EXPECT_TRUE(Contains(run.output, warned.Path() + ":5: warning: entry 1 of [lnk] is never "
                                                     "removed"))
        << run.output;
}

TEST(CheckerCommand, UsageFaultsAndUnreadableFilesExitWith2) {
    struct Case {
        std::string arguments;
        const char* message;
    };
    const Case cases[] = {
        {"", "no description given"},
        {"--bogus '" + kSample + "'", "unknown option --bogus"},
        {"'" + kSample + "' --codepage", "--codepage needs a code page number"},
        {"--codepage 12x '" + kSample + "'", "--codepage needs a code page number"},
        {"--codepage 12345 '" + kSample + "'", "code page 12345 is not available here"},
        {"--install-dir", "--install-dir needs a folder"},
        {"'" + TempPath("missing.ini") + "'", "missing.ini: cannot read"},
        {"'" + testing::TempDir() + "'", "cannot read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        CommandResult run = Check(c.arguments);
        EXPECT_EQ(run.exit_code, 2) << run.output;
        EXPECT_TRUE(Contains(run.output, c.message)) << run.output;
    }
}

TEST(CheckerCommand, AnUnreadableFileAmongOthersStillLetsTheOthersBeChecked) {
    CommandResult run = Check("'" + kSample + "' '" + TempPath("missing.ini") + "'");
    EXPECT_EQ(run.exit_code, 2) << run.output;
    EXPECT_TRUE(Contains(run.output, kSample + ": 0 errors, 0 warnings\n")) << run.output;
}

TEST(CheckerCommand, DryRunListsOneClickInOrder) {
    CommandResult run =
        Check("--dry-run --install-dir 'C:\\Program Files\\Sample Viewer' '" + kSample + "'");
    EXPECT_EQ(run.exit_code, 0) << run.output;
    const std::string folder = "C:\\Program Files\\Sample Viewer\\";
    const std::string plan =
        "  1. file: delete: " + folder +
        "viewer.exe\n"
        "  2. file: unregister, then delete: " +
        folder +
        "preview.ocx\n"
        "  3. registry value: delete: HKEY_CURRENT_USER\\Software\\Sample\\Viewer, value "
        "\"LastFile\"\n"
        "  4. shortcut: delete: C:\\Users\\Public\\Desktop\\Sample Viewer.lnk\n"
        "  5. uninstall entry: delete (when it has no subkeys): HKEY_LOCAL_MACHINE\\Software\\"
        "Microsoft\\Windows\\CurrentVersion\\Uninstall\\Sample_Viewer_1_5\n"
        "  6. uninstall entry: delete (when it has no subkeys): HKEY_CURRENT_USER\\Software\\"
        "Microsoft\\Windows\\CurrentVersion\\Uninstall\\Sample_Viewer_1_5\n"
        "  7. folder: empty, sparing Uninstall.exe and Uninstall.ini";
    EXPECT_TRUE(Contains(run.output, plan)) << run.output;
    EXPECT_TRUE(Contains(run.output, "  UninstallString = \"" + folder + "Uninstall.exe\"\n"))
        << run.output;
}

// The JSON is parsed by Python's own parser, which rejects any fault of it.
TEST(CheckerCommand, JsonCarriesTheSameFindingsInUtf8) {
    Fixture broken("broken.ini", kBroken);
    Fixture cyrillic("cyrillic.ini",
                     "[uninstall12]\nappname=\xd3\xe4\xe0\xeb\xe5\xed\xe8\xe5 \"1\"\n6=\\%s\t\n");
    const char* summary =
        "import json, sys\n"
        "d = json.load(sys.stdin)\n"
        "for f in d['files']:\n"
        "    print(f.get('read_error') or (f['errors'], f['warnings'],\n"
        "          [x['line'] for x in f['findings']], f['app_name'], len(f['plan'])))\n";
    CommandResult run =
        RunCommand(std::string("'") + UNINSTALL_CHECK + "' --json --dry-run --codepage 1251 '" +
                   broken.Path() + "' '" + cyrillic.Path() +
                   "' /nonexistent.ini | PYTHONIOENCODING=utf-8 python3 -c \"" + summary + "\"");
    EXPECT_EQ(run.output,
              "(3, 4, [1, 3, 6, 7, 8, 9, 10], 'Broken 1.0', 7)\n"
              "(0, 1, [2], '\xd0\xa3\xd0\xb4\xd0\xb0\xd0\xbb\xd0\xb5\xd0\xbd\xd0\xb8\xd0\xb5 "
              "\"1\"', 5)\n"
              "No such file or directory\n");
}

TEST(CheckerCommand, TextOnATerminalIsUtf8WhateverTheCodePage) {
    Fixture cyrillic("cyrillic.ini", "[uninstall12]\nappname=\xd3\xe4\xe0\xeb\xe5\xed\xe8\xe5\n");
    CommandResult run = Check("--codepage 1251 '" + cyrillic.Path() + "'");
    EXPECT_TRUE(Contains(run.output,
                         "DisplayName = \xd0\xa3\xd0\xb4\xd0\xb0\xd0\xbb\xd0\xb5\xd0\xbd\xd0\xb8"
                         "\xd0\xb5\n"))
        << run.output;
    EXPECT_TRUE(Contains(run.output, "read here in code page 1251")) << run.output;
}

}  // namespace

namespace {

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The format reference shows the sample and the checker's output on it as
// they are.
TEST(CheckerCommand, TheReferenceShowsTheSampleAndItsOutputAsTheyAre) {
    const std::string reference = ReadText(SOURCE_ROOT "/docs/description-format.md");
    ASSERT_FALSE(reference.empty());
    const size_t block = reference.find("```ini\n");
    ASSERT_NE(block, std::string::npos);
    const size_t start = block + 7;
    EXPECT_EQ(reference.substr(start, reference.find("```\n", start) - start), ReadText(kSample));

    const std::string in_root =
        std::string("cd '") + SOURCE_ROOT + "' && '" + UNINSTALL_CHECK + "' ";
    for (const char* options :
         {"", "--dry-run --install-dir 'C:\\Program Files\\Sample Viewer' "}) {
        CommandResult run = RunCommand(in_root + options + "docs/sample/Uninstall.ini");
        ASSERT_EQ(run.exit_code, 0) << run.output;
        size_t pos = 0;
        while (pos < run.output.size()) {
            size_t end = run.output.find('\n', pos);
            const std::string line = run.output.substr(pos, end - pos);
            pos = end + 1;
            EXPECT_TRUE(Contains(reference, "\n    " + line + "\n")) << line;
        }
    }
}

}  // namespace
