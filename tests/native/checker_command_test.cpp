// The checker as a command: its output lines, exit codes, options and JSON.
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "rules/error_report_text.h"

namespace {

// SOURCE_ROOT sits beside a literal, so it must expand to a string literal and the path is joined
// at compile time. Tests that quote kSample therefore do not depend on the working directory, and
// the file serves as the description that every check expects to pass clean.
const std::string kSample = SOURCE_ROOT "/docs/sample/Uninstall.ini";

// exit_code keeps -1 when popen fails or the child does not end normally, so a crash never matches
// an expected 0, 1 or 2.
struct CommandResult {
    int exit_code = -1;
    std::string output;  // standard output and standard error
};

// The command runs through the shell, so callers quote each path in single quotes and may build
// pipelines into python3. A pipeline's exit code is that of its last command. The output is read
// to end of file before pclose waits for the shell.
CommandResult RunCommand(const std::string& command) {
    CommandResult run;
    // "2>&1" binds only to the last command of a pipeline. In the JSON runs only python3's
    // standard error joins the output, and the checker's own goes to the test's standard error.
    std::FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    // A failed popen returns an empty output and -1, which fails every exit-code expectation that
    // follows.
    if (!pipe) return run;
    char buffer[4096];
    // fread returns 0 at end of file or on a read error, which ends the loop. Only the bytes read
    // are appended, so embedded zero bytes in the output are kept.
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, got);
    // pclose waits for the shell and returns its raw wait status, which WIFEXITED and WEXITSTATUS
    // then unpack.
    int status = pclose(pipe);
    // A child stopped by a signal yields -1 rather than a signal number, so a test fails unless
    // the checker exits by itself.
    run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// The checker's path is quoted here, but arguments are pasted as given. Each caller quotes its own
// paths, so no path used in these tests may contain a single quote.
CommandResult Check(const std::string& arguments) {
    return RunCommand(std::string("'") + UNINSTALL_CHECK + "' " + arguments);
}

// Many expectations end their text with "\n". That matches a whole output line up to its end, not
// just a prefix of a longer line.
bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// A path in the temporary folder that no other process uses.
std::string TempPath(const std::string& name) {
    // testing::TempDir() ends in a separator, so the name is appended directly. The process id
    // keeps parallel test binaries apart. Nothing creates the file, so TempPath("missing.ini")
    // serves as a path that does not exist.
    return testing::TempDir() + "uninstall-check-" + std::to_string(getpid()) + "-" + name;
}

// A description in a file of its own, removed with the test.
class Fixture {
public:
    // The bytes are written in binary mode, so "\r\n" and UTF-16 bytes reach the file unchanged.
    // The temporary stream is flushed and closed at the end of the full expression, before any
    // checker runs. A failed write is not detected here.
    Fixture(const std::string& name, const std::string& bytes) : path_(TempPath(name)) {
        std::ofstream(path_, std::ios::binary) << bytes;
    }
    // The result of std::remove is ignored, so a file that is already gone does not fail the test.
    ~Fixture() { std::remove(path_.c_str()); }
    // Without these, a copy would remove the same file when either object is destroyed, possibly
    // while the other still expects it.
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

// Every reported line begins with the file's path and ": ". Continuation lines are indented two
// spaces with no path. The AppKey comes from the display name, turning spaces and dots into
// underscores, as "Broken 1.0" becomes Broken_1_0 in the JSON test.
TEST(CheckerCommand, TheSampleIsCleanAndNamesItsUninstallEntry) {
    CommandResult run = Check("'" + kSample + "'");
    EXPECT_EQ(run.exit_code, 0) << run.output;
    EXPECT_TRUE(Contains(run.output, kSample + ": AppKey: Sample_Viewer_1_5\n")) << run.output;
    EXPECT_TRUE(Contains(
        run.output, kSample + ": the installer creates HKEY_LOCAL_MACHINE\\Software\\Microsoft\\"
                              "Windows\\CurrentVersion\\Uninstall\\Sample_Viewer_1_5\n"))
        << run.output;
    // The uninstall entry is named once under the machine root and once under the current user's,
    // and the printout says that both are removed.
    EXPECT_TRUE(Contains(
        run.output,
        "  (an installation for one user: HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\"
        "CurrentVersion\\Uninstall\\Sample_Viewer_1_5; both are removed)\n"))
        << run.output;
    EXPECT_TRUE(Contains(run.output, "  DisplayName = Sample Viewer 1.5\n")) << run.output;
    EXPECT_TRUE(Contains(run.output, kSample + ": 0 errors, 0 warnings\n")) << run.output;
}

// Any error gives exit code 1. Expected lines without a trailing "\n" match only a prefix, which
// leaves the rest of the message free to change.
TEST(CheckerCommand, ABrokenDescriptionGivesOneLinePerFindingAndExitCode1) {
    Fixture broken("broken.ini", kBroken);
    CommandResult run = Check(broken.Path());
    EXPECT_EQ(run.exit_code, 1) << run.output;
    // The prefix follows the compiler style "path:line: severity: message".
    const std::string at = broken.Path() + ":";
    const std::vector<std::string> lines = {
        at + "3: error: pattern 3 stops the program before its window opens: "
             "\"No argument for format '%s'\"\n",
        at + "6: warning: entry 2 of [oth] is missing below its count (2)\n",
        at + "7: error: entry 1 of [oth] \"viewer.exe\": not a full path",
        at + "8: warning: entry 3 of [oth] is above its count (2): it is never removed\n",
        at + "9: error: [reg1] has an empty key",
        at + "10: warning: root \"HKLM\" of [reg1] is none of the seven root names",
        at + "1: warning: key 6 is missing: the closing message shows no text\n",
        at + "1: warning: key 1 is missing: the cancel button has no caption\n",
    };
    // Each line is looked up on its own, so their order in the output is not tested. A failure
    // prints the missing line and then the whole output.
    for (const std::string& line : lines) {
        EXPECT_TRUE(Contains(run.output, line)) << line << "\nin:\n" << run.output;
    }
    EXPECT_TRUE(Contains(run.output, broken.Path() + ": 3 errors, 9 warnings\n")) << run.output;
}

// [lnk] has no count line, and its one entry, on the fixture's fifth line, draws the expected
// "never removed" warning. A warning alone still exits with 0.
TEST(CheckerCommand, WarningsAloneExitWith0) {
    Fixture warned("warned.ini", "[uninstall12]\nappname=A\n6=Done\n[lnk]\n1=C:\\a.lnk\n");
    CommandResult run = Check(warned.Path());
    EXPECT_EQ(run.exit_code, 0) << run.output;
    EXPECT_TRUE(Contains(run.output, warned.Path() + ":5: warning: entry 1 of [lnk] is never "
                                                     "removed"))
        << run.output;
}

// With --strict a warning fails the check as an error does; the output is
// the same.
TEST(CheckerCommand, StrictExitsWith1OnWarningsToo) {
    // Both fixtures exist for the whole test, so every case can name them. The file named by
    // TempPath("missing.ini") is never created.
    Fixture warned("warned.ini", "[uninstall12]\nappname=A\n6=Done\n[lnk]\n1=C:\\a.lnk\n");
    Fixture broken("broken.ini", kBroken);
    struct Case {
        std::string arguments;
        int exit_code;
    };
    // Case by case: an unreadable file gives 2 even with --strict, so 2 outranks 1. The clean
    // sample passes strict. The sample with a folder under C:\Apps draws one folder warning and
    // fails. --json and --dry-run do not change the strict exit code.
    const Case cases[] = {
        {"'" + warned.Path() + "'", 0},
        {"--strict '" + warned.Path() + "'", 1},
        {"--json --dry-run --strict '" + warned.Path() + "'", 1},
        {"--strict '" + kSample + "'", 0},
        {"--strict --install-dir 'C:\\Apps\\Sample' '" + kSample + "'", 1},
        {"--strict '" + broken.Path() + "'", 1},
        {"--strict '" + kSample + "' '" + warned.Path() + "'", 1},
        {"--strict '" + warned.Path() + "' '" + TempPath("missing.ini") + "'", 2},
    };
    // SCOPED_TRACE adds the arguments to any failure inside this iteration, so a failing case can
    // be told apart.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const CommandResult run = Check(c.arguments);
        EXPECT_EQ(run.exit_code, c.exit_code) << run.output;
    }
    // --strict changes only the exit code. The two runs must print identical text.
    EXPECT_EQ(Check("--strict '" + warned.Path() + "'").output, Check(warned.Path()).output);
    // The two leading spaces and the trailing space match the option's entry in the help listing,
    // not a mention of it in prose.
    EXPECT_TRUE(Contains(Check("--help").output, "  --strict ")) << Check("--help").output;
}

// An installation folder that others than administrators may change is
// warned of in the words of the program's log, on no line of the file; in
// the JSON too, with no line.
TEST(CheckerCommand, AnInstallationFolderThatOthersMayChangeIsWarnedOf) {
    // The warning is printed as "path: warning: ..." with no line number. head builds that prefix,
    // and the folder is then expected with a trailing backslash added.
    const std::string logged =
        "warning: others than administrators may change the installation folder ";
    struct Case {
        const char* options;
        const char* folder;  // as the warning names it; empty for none
        const char* reason;
    };
    // A folder under Program Files draws no warning. C:\Apps\Sample, a share and a folder in a
    // user's profile each do, with their own reasons. The share already ends in a backslash, and
    // the expected text shows that no second one is added.
    const Case cases[] = {
        {"--install-dir 'C:\\Program Files\\Sample Viewer'", "", ""},
        {"--install-dir 'C:\\Apps\\Sample'", "C:\\Apps\\Sample\\",
         "gives signed-in users the rights to change it"},
        {"--install-dir '\\\\server\\apps\\Sample\\'", "\\\\server\\apps\\Sample\\", "a share"},
        {"--per-user --install-dir 'C:\\Users\\ann\\AppData\\Local\\Programs\\Sample'",
         "C:\\Users\\ann\\AppData\\Local\\Programs\\Sample\\",
         "this concerns only a run with full rights by another account"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        const CommandResult run = Check(std::string(c.options) + " '" + kSample + "'");
        EXPECT_EQ(run.exit_code, 0) << run.output;
        const std::string head = kSample + ": " + logged;
        // An empty folder marks the case with no warning: the log's words must be absent and the
        // summary must count none.
        if (*c.folder == '\0') {
            EXPECT_FALSE(Contains(run.output, logged)) << run.output;
            EXPECT_TRUE(Contains(run.output, "0 errors, 0 warnings\n")) << run.output;
            continue;
        }
        // The folder is followed by " or a folder above it: ", so the warning also covers the
        // folders above the one given.
        EXPECT_TRUE(Contains(run.output, head + c.folder + " or a folder above it: "))
            << run.output;
        EXPECT_TRUE(Contains(run.output, c.reason)) << run.output;
        // The singular "warning" is expected for a count of one.
        EXPECT_TRUE(Contains(run.output, "0 errors, 1 warning\n")) << run.output;
    }
    // The JSON gives this finding a null line, which Python prints as None. The message is cut to
    // 40 characters to keep the expectation short.
    const char* summary =
        "import json, sys\n"
        "f = json.load(sys.stdin)['files'][0]\n"
        "print([(x['line'], x['severity'], x['message'][:40]) for x in f['findings']])\n";
    // The Python program is placed inside the shell's double quotes. It therefore uses no double
    // quotes or backslashes, only single-quoted strings.
    const CommandResult json =
        RunCommand(std::string("'") + UNINSTALL_CHECK + "' --json --install-dir 'C:\\Apps' '" +
                   kSample + "' | python3 -c \"" + summary + "\"");
    EXPECT_EQ(json.output, "[(None, 'warning', 'others than administrators may change th')]\n");
}

TEST(CheckerCommand, UsageFaultsAndUnreadableFilesExitWith2) {
    struct Case {
        std::string arguments;
        const char* message;
    };
    // A trailing option with no value fails even after a file name, so options may follow the
    // files. "12x" is not accepted as a number. A readable number that is not a known code page
    // draws its own message. A folder given as a file cannot be read.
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
    // Each message is matched as a substring of the combined output, whichever stream printed it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        CommandResult run = Check(c.arguments);
        EXPECT_EQ(run.exit_code, 2) << run.output;
        EXPECT_TRUE(Contains(run.output, c.message)) << run.output;
    }
}

// The unreadable file is named after the sample, so the sample's summary proves that checking went
// on. The exit code is still 2.
TEST(CheckerCommand, AnUnreadableFileAmongOthersStillLetsTheOthersBeChecked) {
    CommandResult run = Check("'" + kSample + "' '" + TempPath("missing.ini") + "'");
    EXPECT_EQ(run.exit_code, 2) << run.output;
    EXPECT_TRUE(Contains(run.output, kSample + ": 0 errors, 0 warnings\n")) << run.output;
}

// The default program here writes the machine's uninstall entry into the 32-bit registry view. The
// dry run therefore adds the entry's WOW6432Node place on 64-bit Windows in step 5.
TEST(CheckerCommand, DryRunListsOneClickInOrder) {
    CommandResult run =
        Check("--dry-run --install-dir 'C:\\Program Files\\Sample Viewer' '" + kSample + "'");
    EXPECT_EQ(run.exit_code, 0) << run.output;
    const std::string folder = "C:\\Program Files\\Sample Viewer\\";
    // The folder given with --install-dir gets a trailing backslash and is joined to the file
    // names. Step 7 has no "\n", so whatever follows it on that line is not checked.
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
        "Microsoft\\Windows\\CurrentVersion\\Uninstall\\Sample_Viewer_1_5 (on 64-bit Windows: "
        "HKEY_LOCAL_MACHINE\\Software\\WOW6432Node\\Microsoft\\Windows\\CurrentVersion\\"
        "Uninstall\\Sample_Viewer_1_5)\n"
        "  6. uninstall entry: delete (when it has no subkeys): HKEY_CURRENT_USER\\Software\\"
        "Microsoft\\Windows\\CurrentVersion\\Uninstall\\Sample_Viewer_1_5\n"
        "  7. folder: empty, sparing Uninstall.exe and Uninstall.ini";
    EXPECT_TRUE(Contains(run.output, plan)) << run.output;
    // These are the window and closing texts the run would show. The second closing text is shown
    // only when something stays until the next restart.
    EXPECT_TRUE(
        Contains(run.output,
                 "  window caption: Uninstall Sample Viewer 1.5\n"
                 "  closing message: Sample Viewer 1.5 has been removed from this computer.\n"
                 "    and after a blank line when something stays until the next restart: "
                 "Some files are in use. They are removed when the computer restarts.\n"))
        << run.output;
    // UninstallString quotes the program's path. The quiet form below adds " /S" after the closing
    // quote.
    EXPECT_TRUE(Contains(run.output, "  UninstallString = \"" + folder + "Uninstall.exe\"\n"))
        << run.output;
    EXPECT_TRUE(
        Contains(run.output, "  QuietUninstallString = \"" + folder + "Uninstall.exe\" /S\n"))
        << run.output;
}

// Which program runs and for whom decide where the entry, the values and
// the system folder really are: the printout and the dry run name those.
TEST(CheckerCommand, TheProgramAndPerUserOptionsNameTheRealPlaces) {
    // All four [reg] entries sit under HKEY_LOCAL_MACHINE. One already names WOW6432Node, one is
    // under Classes and one under Classes\CLSID, so each redirection rule is tested against the
    // same file.
    Fixture machine(
        "machine.ini",
        "[uninstall12]\nappname=App\nregcount=4\n[oth]\ncount=1\n"
        "1=C:\\Windows\\System32\\app.dll\n"
        "[reg1]\nroot=HKEY_LOCAL_MACHINE\nkey=Software\\App\nvalue=V\n"
        "[reg2]\nroot=HKEY_LOCAL_MACHINE\nkey=Software\\WOW6432Node\\App\nvalue=V\n"
        "[reg3]\nroot=HKEY_LOCAL_MACHINE\nkey=Software\\Classes\\.app\nvalue=V\n"
        "[reg4]\nroot=HKEY_LOCAL_MACHINE\nkey=Software\\Classes\\CLSID\\{1}\nvalue=V\n");
    const std::string entry = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\App";
    const std::string view32 =
        "  (on 64-bit Windows in the 32-bit registry view, where a 32-bit installer writes it)\n";
    const std::string view64 =
        "  (on 64-bit Windows in the 64-bit registry view, where a 64-bit installer writes it)\n";
    const std::string shared =
        "  (HKEY_CURRENT_USER\\Software\\Microsoft is the same in both registry views)\n";
    struct Case {
        const char* options;
        const char* entry_root;
        const std::string* view;
        bool redirected;  // the 32-bit program's places on 64-bit Windows
    };
    // No option behaves as "--program 32". --per-user moves the entry to the current user's root,
    // where the view note says the key is shared. A 64-bit program with a folder in a user's
    // profile also gets the user's root, so that folder alone chooses a per-user installation.
    const Case cases[] = {
        {"", "HKEY_LOCAL_MACHINE", &view32, true},
        {"--program 32", "HKEY_LOCAL_MACHINE", &view32, true},
        {"--program 64", "HKEY_LOCAL_MACHINE", &view64, false},
        {"--per-user", "HKEY_CURRENT_USER", &shared, true},
        {"--program 64 --install-dir 'C:\\Users\\ann\\AppData\\Local\\Programs\\App'",
         "HKEY_CURRENT_USER", &shared, false},
    };
    // The per-user case still expects redirection, because the program stays 32-bit. Only
    // --program 64 turns the notes off.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        const CommandResult run =
            Check(std::string("--dry-run ") + c.options + " '" + machine.Path() + "'");
        EXPECT_EQ(run.exit_code, 0) << run.output;
        EXPECT_TRUE(Contains(run.output, machine.Path() + ": the installer creates " +
                                             c.entry_root + "\\" + entry + "\n"))
            << run.output;
        EXPECT_TRUE(Contains(run.output, *c.view)) << run.output;
        // With a 32-bit program, HKLM\Software\App and System32 gain their 64-bit Windows places:
        // WOW6432Node and SysWOW64.
        const std::string value_step =
            "registry value: delete: HKEY_LOCAL_MACHINE\\Software\\App, value \"V\"";
        const std::string value_redirected =
            " (on 64-bit Windows: HKEY_LOCAL_MACHINE\\Software\\WOW6432Node\\App)";
        const std::string file_step = "file: delete: C:\\Windows\\System32\\app.dll";
        const std::string file_redirected = " (on 64-bit Windows: C:\\Windows\\SysWOW64\\app.dll)";
        // The expected text ends at "\n" right after the value or its note. A case without
        // redirection therefore fails if any note is printed.
        EXPECT_TRUE(
            Contains(run.output, value_step + (c.redirected ? value_redirected : "") + "\n"))
            << run.output;
        EXPECT_TRUE(Contains(run.output, file_step + (c.redirected ? file_redirected : "") + "\n"))
            << run.output;
        // A key named in the 32-bit view already is where it is.
        EXPECT_TRUE(
            Contains(run.output, "HKEY_LOCAL_MACHINE\\Software\\WOW6432Node\\App, value \"V\"\n"))
            << run.output;
        // The classes are shared by the views, but for a few keys such as CLSID.
        EXPECT_TRUE(
            Contains(run.output, "HKEY_LOCAL_MACHINE\\Software\\Classes\\.app, value \"V\"\n"))
            << run.output;
        // CLSID under Classes is redirected into Classes\WOW6432Node, unlike ".app" above, which
        // is expected with no note.
        const std::string class_step =
            "registry value: delete: HKEY_LOCAL_MACHINE\\Software\\Classes\\CLSID\\{1}, value "
            "\"V\"";
        const std::string class_redirected =
            " (on 64-bit Windows: HKEY_LOCAL_MACHINE\\Software\\Classes\\WOW6432Node\\CLSID\\{1})";
        EXPECT_TRUE(
            Contains(run.output, class_step + (c.redirected ? class_redirected : "") + "\n"))
            << run.output;
    }
    // Only 32 and 64 are accepted after --program, and a missing value is a usage fault, so both
    // exit with 2.
    EXPECT_EQ(Check("--program 16 '" + machine.Path() + "'").exit_code, 2);
    EXPECT_EQ(Check("--program").exit_code, 2);

    // The first three plan steps are the file, reg1 and reg2, in that order. The third prints None
    // because its key already names WOW6432Node.
    const char* summary =
        "import json, sys\n"
        "d = json.load(sys.stdin)\n"
        "f = d['files'][0]\n"
        "print(d['program_bits'], d['per_user'], f['uninstall_entry']['root'],\n"
        "      [s.get('on_64_bit_windows') for s in f['plan'][:3]])\n";
    const CommandResult json =
        RunCommand(std::string("'") + UNINSTALL_CHECK + "' --json --dry-run --per-user '" +
                   machine.Path() + "' | python3 -c \"" + summary + "\"");
    // Python's repr doubles each backslash, and the C++ literal doubles it again, so one backslash
    // in a path shows as four here.
    EXPECT_EQ(json.output,
              "32 True HKEY_CURRENT_USER ['C:\\\\Windows\\\\SysWOW64\\\\app.dll', "
              "'HKEY_LOCAL_MACHINE\\\\Software\\\\WOW6432Node\\\\App', None]\n");
}

// A 64-bit installer's description: its entries and its uninstall entry in
// the 64-bit view, one value of a 32-bit part in the 32-bit view, and one
// file that names none. Each is printed in its view, and reached there by
// either program; only what names no view follows the program.
TEST(CheckerCommand, EachEntryIsPrintedInItsViewForEitherProgram) {
    // view=64 and entryview=64 put the entries and the uninstall entry in the 64-bit view, and
    // [reg2] names view 32. The entry with an empty "2view=" is expected in the 64-bit view too.
    Fixture x64("x64.ini",
                "[uninstall12]\nappname=App\n6=Done\nregcount=2\nview=64\nentryview=64\n"
                "[reg1]\nroot=HKEY_LOCAL_MACHINE\nkey=Software\\App\nvalue=Path\n"
                "[reg2]\nroot=HKEY_LOCAL_MACHINE\nkey=Software\\App\nvalue=Old\nview=32\n"
                "[oth]\ncount=2\n1=C:\\Windows\\System32\\app64.dll\n"
                "2=C:\\Windows\\System32\\app.dll\n2view=\n"
                "[wholekey]\ncount=1\n1=Software\\Acme\\App\n1root=HKEY_LOCAL_MACHINE\n");
    const std::string entry =
        "HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\App";
    const std::string old_value =
        "  4. registry value: delete: HKEY_LOCAL_MACHINE\\Software\\App, value \"Old\" (32-bit "
        "view) (on 64-bit Windows: HKEY_LOCAL_MACHINE\\Software\\WOW6432Node\\App)\n";
    struct Case {
        const char* program;
        std::string plan;  // the steps up to the machine's uninstall entry
        const char* json;  // each step's view and real place
    };
    // Both programs expect identical plans and JSON. Steps in the 64-bit view get no redirection
    // note, and only the 32-bit value gains its WOW6432Node place.
    const Case cases[] = {
        {"32",
         "  1. file: delete: C:\\Windows\\System32\\app64.dll (64-bit view)\n"
         "  2. file: delete: C:\\Windows\\System32\\app.dll (64-bit view)\n"
         "  3. registry value: delete: HKEY_LOCAL_MACHINE\\Software\\App, value \"Path\" (64-bit "
         "view)\n" +
             old_value +
             "  5. key: remove it and everything in it, values and subkeys (never a link or a "
             "protected key; links inside go as links, never followed): HKEY_LOCAL_MACHINE\\"
             "Software\\Acme\\App (64-bit view)\n"
             "  6. uninstall entry: delete (when it has no subkeys): " +
             entry + " (64-bit view)\n",
         "64 64 64 64 32:HKEY_LOCAL_MACHINE\\Software\\WOW6432Node\\App 64 64 64 - - -\n"},
        {"64",
         "  1. file: delete: C:\\Windows\\System32\\app64.dll (64-bit view)\n"
         "  2. file: delete: C:\\Windows\\System32\\app.dll (64-bit view)\n"
         "  3. registry value: delete: HKEY_LOCAL_MACHINE\\Software\\App, value \"Path\" (64-bit "
         "view)\n" +
             old_value +
             "  5. key: remove it and everything in it, values and subkeys (never a link or a "
             "protected key; links inside go as links, never followed): HKEY_LOCAL_MACHINE\\"
             "Software\\Acme\\App (64-bit view)\n"
             "  6. uninstall entry: delete (when it has no subkeys): " +
             entry + " (64-bit view)\n",
         "64 64 64 64 32:HKEY_LOCAL_MACHINE\\Software\\WOW6432Node\\App 64 64 64 - - -\n"},
    };
    // The script prints the uninstall entry's view, then one token per step: the view or "-", with
    // ":" and the 64-bit Windows place appended when present. The last three "-" tokens are the
    // folder sweep, the description and the program, which have no view.
    const char* summary =
        "import json, sys\n"
        "f = json.load(sys.stdin)['files'][0]\n"
        "print(f['uninstall_entry']['view'], *[str(s.get('view', '-')) + (':' + "
        "s['on_64_bit_windows'] if 'on_64_bit_windows' in s else '') for s in f['plan']])\n";
    // The plan stops at step 6, the machine's entry. The seventh JSON token, "64", belongs to the
    // current user's entry.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        const std::string options = std::string("--dry-run --program ") + c.program + " '";
        const CommandResult run = Check(options + x64.Path() + "'");
        EXPECT_EQ(run.exit_code, 0) << run.output;
        EXPECT_TRUE(Contains(run.output, "the installer creates " + entry + "\n")) << run.output;
        EXPECT_TRUE(Contains(run.output,
                             "  (on 64-bit Windows in the 64-bit registry view, as the "
                             "description names it)\n"))
            << run.output;
        EXPECT_TRUE(Contains(run.output, c.plan)) << run.output;
        const CommandResult json =
            RunCommand(std::string("'") + UNINSTALL_CHECK + "' --json " + options + x64.Path() +
                       "' | python3 -c \"" + summary + "\"");
        EXPECT_EQ(json.output, c.json);
    }

    // The same description as a 32-bit installer's, naming no view: the
    // 32-bit program reaches the system folder and Software in its own
    // view, the 64-bit one in its.
    Fixture x86("x86.ini",
                "[uninstall12]\nappname=App\n6=Done\nregcount=1\n"
                "[reg1]\nroot=HKEY_LOCAL_MACHINE\nkey=Software\\App\nvalue=Path\n"
                "[oth]\ncount=1\n1=C:\\Windows\\System32\\app.dll\n");
    // With no view named anywhere, the program's bits become each registry step's view. The 32-bit
    // program gains a 64-bit Windows place for the file, the value and the machine's entry, but
    // not for the current user's entry. The 64-bit program gains none.
    const Case unnamed[] = {
        {"32",
         "  1. file: delete: C:\\Windows\\System32\\app.dll (on 64-bit Windows: "
         "C:\\Windows\\SysWOW64\\app.dll)\n"
         "  2. registry value: delete: HKEY_LOCAL_MACHINE\\Software\\App, value \"Path\" (on "
         "64-bit Windows: HKEY_LOCAL_MACHINE\\Software\\WOW6432Node\\App)\n"
         "  3. uninstall entry: delete (when it has no subkeys): " +
             entry +
             " (on 64-bit Windows: HKEY_LOCAL_MACHINE\\Software\\WOW6432Node\\Microsoft\\"
             "Windows\\CurrentVersion\\Uninstall\\App)\n",
         "32 32:C:\\Windows\\SysWOW64\\app.dll 32:HKEY_LOCAL_MACHINE\\Software\\WOW6432Node\\App "
         "32:HKEY_LOCAL_MACHINE\\Software\\WOW6432Node\\Microsoft\\Windows\\CurrentVersion\\"
         "Uninstall\\App 32 - - -\n"},
        {"64",
         "  1. file: delete: C:\\Windows\\System32\\app.dll\n"
         "  2. registry value: delete: HKEY_LOCAL_MACHINE\\Software\\App, value \"Path\"\n"
         "  3. uninstall entry: delete (when it has no subkeys): " +
             entry + "\n",
         "64 64 64 64 64 - - -\n"},
    };
    for (const Case& c : unnamed) {
        SCOPED_TRACE(std::string("naming no view, ") + c.program);
        const std::string options = std::string("--dry-run --program ") + c.program + " '";
        const CommandResult run = Check(options + x86.Path() + "'");
        EXPECT_EQ(run.exit_code, 0) << run.output;
        // With no view named, the view note names the program's own bits, and the text is built
        // from c.program for both cases.
        EXPECT_TRUE(Contains(run.output, "  (on 64-bit Windows in the " + std::string(c.program) +
                                             "-bit registry view, where a " + c.program +
                                             "-bit installer writes it)\n"))
            << run.output;
        EXPECT_TRUE(Contains(run.output, c.plan)) << run.output;
        const CommandResult json =
            RunCommand(std::string("'") + UNINSTALL_CHECK + "' --json " + options + x86.Path() +
                       "' | python3 -c \"" + summary + "\"");
        EXPECT_EQ(json.output, c.json);
    }
}

// A view that is neither 32 nor 64: the entry stays, and the printout says
// why; the JSON gives it no view.
TEST(CheckerCommand, AnEntryInNoViewIsPrintedAsLeft) {
    // Both view names are neither 32 nor 64. The value's "view=86" is an error on the fixture's
    // tenth line, so the exit code is 1, and both entries stay.
    Fixture unknown("unknown.ini",
                    "[uninstall12]\nappname=App\n6=Done\nregcount=1\nentryview=x64\n"
                    "[reg1]\nroot=HKEY_LOCAL_MACHINE\nkey=Software\\App\nvalue=Path\nview=86\n");
    const CommandResult run = Check("--dry-run '" + unknown.Path() + "'");
    EXPECT_EQ(run.exit_code, 1) << run.output;
    EXPECT_TRUE(Contains(run.output,
                         unknown.Path() +
                             ":10: error: [reg1] names view \"86\", neither 32 nor 64: the entry "
                             "is left: the program does nothing with it\n"))
        << run.output;
    EXPECT_TRUE(Contains(run.output,
                         "  (in no registry view: the description names one that is neither 32 "
                         "nor 64, and the program leaves the entry)\n"))
        << run.output;
    EXPECT_TRUE(Contains(run.output,
                         "  1. registry value: stays: HKEY_LOCAL_MACHINE\\Software\\App, value "
                         "\"Path\" (left: its registry view is neither 32 nor 64)\n"))
        << run.output;
    // The first two steps are the value and the machine's uninstall entry. Both have no view and
    // carry the same "left" reason.
    const char* summary =
        "import json, sys\n"
        "f = json.load(sys.stdin)['files'][0]\n"
        "print(f['uninstall_entry']['view'], [(s.get('view'), s.get('reason')) for s in "
        "f['plan'][:2]])\n";
    const CommandResult json =
        RunCommand(std::string("'") + UNINSTALL_CHECK + "' --json --dry-run '" + unknown.Path() +
                   "' | python3 -c \"" + summary + "\"");
    EXPECT_EQ(json.output,
              "None [(None, 'left: its registry view is neither 32 nor 64'), (None, 'left: its "
              "registry view is neither 32 nor 64')]\n");
}

// The JSON is parsed by Python's own parser, which rejects any fault of it.
TEST(CheckerCommand, JsonCarriesTheSameFindingsInUtf8) {
    // The Cyrillic fixture is read with --codepage 1251. Its name holds double quotes, and key 6
    // holds a backslash and a tab, so the output needs JSON escapes that Python's parser must
    // accept.
    Fixture broken("broken.ini", kBroken);
    Fixture cyrillic("cyrillic.ini",
                     "[uninstall12]\nappname=\xd3\xe4\xe0\xeb\xe5\xed\xe8\xe5 \"1\"\n6=\\%s\t\n");
    // A file that cannot be read yields only read_error, which the "or" prints in place of the
    // tuple.
    const char* summary =
        "import json, sys\n"
        "d = json.load(sys.stdin)\n"
        "for f in d['files']:\n"
        "    e = f.get('uninstall_entry') or {}\n"
        "    print(f.get('read_error') or (f['errors'], f['warnings'],\n"
        "          [x['line'] for x in f['findings']], f['app_name'], len(f['plan']),\n"
        "          e['QuietUninstallString'] == e['UninstallString'] + ' /S'))\n";
    // PYTHONIOENCODING makes Python print UTF-8 whatever the locale, so the name's bytes below can
    // be compared exactly. "/nonexistent.ini" is named last and is expected to fail with the
    // system's message.
    CommandResult run =
        RunCommand(std::string("'") + UNINSTALL_CHECK + "' --json --dry-run --codepage 1251 '" +
                   broken.Path() + "' '" + cyrillic.Path() +
                   "' /nonexistent.ini | PYTHONIOENCODING=utf-8 python3 -c \"" + summary + "\"");
    // The broken file plans 0 steps because it stops at start, but it still has an uninstall entry
    // whose quiet string is the plain one plus " /S". The findings' lines come out in ascending
    // order.
    EXPECT_EQ(run.output,
              "(3, 9, [1, 1, 1, 1, 1, 1, 3, 6, 7, 8, 9, 10], 'Broken 1.0', 0, True)\n"
              "(0, 7, [1, 1, 1, 1, 1, 1, 2], "
              "'\xd0\xa3\xd0\xb4\xd0\xb0\xd0\xbb\xd0\xb5\xd0\xbd\xd0\xb8\xd0\xb5 \"1\"', 5, True)\n"
              "No such file or directory\n");
}

// What the program leaves in place the dry run says stays, with the words
// of its log and the reason; a folder above the installation folder goes
// after it. In the JSON, the reason and that order are fields of their own.
TEST(CheckerCommand, ADryRunSaysWhatStaysAndWhy) {
    Fixture listed("listed.ini",
                   "[uninstall12]\nappname=App\n6=Done\n"
                   "[wholedir]\ncount=1\n1=D:\\\n"
                   "[emptydir]\ncount=1\n1=C:\\Program Files\\Vendor\n"
                   "[wholekey]\ncount=1\n1=Software\\Classes\\CLSID\n1root=HKEY_LOCAL_MACHINE\n");
    const std::string options = "--dry-run --install-dir 'C:\\Program Files\\Vendor\\App' '";
    const CommandResult run = Check(options + listed.Path() + "'");
    EXPECT_EQ(run.exit_code, 1) << run.output;
    // The steps that stay come first in the plan, each with its reason in parentheses.
    const std::string plan =
        "  1. folder: stays: D:\\ (protected: a drive's or share's root, a system folder, or a "
        "folder on the way to one)\n"
        "  2. key: stays: HKEY_LOCAL_MACHINE\\Software\\Classes\\CLSID (protected: a root, one of "
        "the system's branches, or a key on the way to one)\n";
    EXPECT_TRUE(Contains(run.output, plan)) << run.output;
    // The folder above the installation folder is the last step, number 8, removed by a batch file
    // only if it is then empty.
    EXPECT_TRUE(Contains(run.output,
                         "  8. empty folder: remove after the installation folder, if it is empty "
                         "then (batch file): C:\\Program Files\\Vendor\n"))
        << run.output;

    // Each plan step prints its kind, the first six characters of its action and nine of its
    // reason ("-" if none), its after_installation_folder flag, and whether it has a 64-bit
    // Windows place.
    const char* summary =
        "import json, sys\n"
        "f = json.load(sys.stdin)['files'][0]\n"
        "for s in f['plan']:\n"
        "    print(s['kind'], s['action'][:6], s.get('reason', '-')[:9],\n"
        "          s.get('after_installation_folder', '-'), 'on_64_bit_windows' in s)\n";
    const CommandResult json =
        RunCommand(std::string("'") + UNINSTALL_CHECK + "' --json " + options + listed.Path() +
                   "' | python3 -c \"" + summary + "\"");
    // Only the machine's uninstall entry has a 64-bit Windows place. The current user's entry has
    // none.
    EXPECT_EQ(json.output,
              "whole_folder stays protected - False\n"
              "whole_key stays protected - False\n"
              "uninstall_entry delete - - True\n"
              "uninstall_entry delete - - False\n"
              "folder_sweep empty, - - False\n"
              "description delete - - False\n"
              "program delete - - False\n"
              "empty_folder remove - True False\n");
}

// A description that stops at start plans nothing. The dry run explains why, and prints neither
// the plan's heading nor any numbered step.
TEST(CheckerCommand, ADryRunOfADescriptionThatStopsAtStartPlansNothing) {
    Fixture broken("broken.ini", kBroken);
    CommandResult run = Check("--dry-run '" + broken.Path() + "'");
    EXPECT_EQ(run.exit_code, 1) << run.output;
    EXPECT_TRUE(Contains(run.output,
                         broken.Path() +
                             ": dry run, nothing is changed: the program stops before its window "
                             "opens: pattern 3 fails with \"No argument for format '%s'\"; it "
                             "shows \"Application Error\", ends with exit code 1 and removes "
                             "nothing\n"))
        << run.output;
    EXPECT_FALSE(Contains(run.output, "one click would")) << run.output;
    EXPECT_FALSE(Contains(run.output, "  1. ")) << run.output;
}

// Each step of the plan has a kind, and registry steps give their root, key
// and value apart; the texts and a stop at start are fields of their own.
TEST(CheckerCommand, JsonGivesEachStepAKindAndRegistryTargetsAsFields) {
    Fixture broken("broken.ini", kBroken);
    // chr(92) gives the backslash for split. A literal backslash inside the shell's double quotes
    // would be at risk of being changed by the shell.
    const char* summary =
        "import json, sys\n"
        "d = json.load(sys.stdin)\n"
        "for f in d['files']:\n"
        "    print(f['stops_at_start'], f['texts'] and f['texts']['caption'],\n"
        "          f['texts'] and f['texts']['left_behind_note'], f['uninstall_entry'] and\n"
        "          (f['uninstall_entry']['root'], "
        "f['uninstall_entry']['key'].split(chr(92))[-1]))\n"
        "    for s in f['plan']:\n"
        "        print(' ', s['kind'], s.get('path', ''), s.get('root', ''), s.get('key', ''),\n"
        "              s.get('value', ''), s.get('unregister', ''))\n";
    // The sample's files keep the folder its description writes, while the folder sweep, the
    // description and the program follow --install-dir 'C:\Apps'.
    CommandResult run = RunCommand(std::string("'") + UNINSTALL_CHECK +
                                   "' --json --dry-run --install-dir 'C:\\Apps' '" + kSample +
                                   "' '" + broken.Path() + "' | python3 -c \"" + summary + "\"");
    // For the sample, stops_at_start and left_behind_note are None. The broken file has no texts
    // but still has its uninstall entry. unregister is True only for the .ocx, and steps that lack
    // a field print an empty column.
    EXPECT_EQ(run.output,
              "None Uninstall Sample Viewer 1.5 None ('HKEY_LOCAL_MACHINE', 'Sample_Viewer_1_5')\n"
              "  file C:\\Program Files\\Sample Viewer\\viewer.exe    False\n"
              "  file C:\\Program Files\\Sample Viewer\\preview.ocx    True\n"
              "  registry_value  HKEY_CURRENT_USER Software\\Sample\\Viewer LastFile \n"
              "  shortcut C:\\Users\\Public\\Desktop\\Sample Viewer.lnk    \n"
              "  uninstall_entry  HKEY_LOCAL_MACHINE "
              "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Sample_Viewer_1_5  \n"
              "  uninstall_entry  HKEY_CURRENT_USER "
              "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Sample_Viewer_1_5  \n"
              "  folder_sweep C:\\Apps\\    \n"
              "  description C:\\Apps\\Uninstall.ini    \n"
              "  program C:\\Apps\\Uninstall.exe    \n"
              "{'key': '3', 'message': \"No argument for format '%s'\"} None None "
              "('HKEY_LOCAL_MACHINE', 'Broken_1_0')\n");
}

// A Unicode description is planned as written, whatever code page is
// named: the text and the JSON keep every character, a lone surrogate as
// its escape.
TEST(CheckerCommand, AUnicodeDescriptionIsPlannedAndPrintedAsWritten) {
    // The text is UTF-16 with a "\r\n" line ends, a character outside the Basic Multilingual Plane
    // that takes a surrogate pair, and a lone surrogate after it.
    std::u16string text =
        u"[uninstall12]\r\nappname=Za\u017C\u00F3\u0142\u0107 Notes\r\n3=Odinstaluj %.4s\r\n"
        u"[lnk]\r\ncount=1\r\n1=C:\\Users\\\u0141ukasz\\\U0001F600";
    text += char16_t{0xD800};
    text += u".lnk\r\n";
    // The bytes "\xFF\xFE" mark UTF-16 little-endian, so each code unit is written low byte first.
    // This marking is why the --codepage 932 below is expected to change nothing.
    std::string bytes = "\xFF\xFE";
    for (char16_t u : text) {
        bytes += static_cast<char>(u & 0xFF);
        bytes += static_cast<char>(u >> 8);
    }
    Fixture unicode("unicode.ini", bytes);
    const std::string name = "Za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87";
    const std::string shortcut = "C:\\Users\\\xC5\x81ukasz\\\xF0\x9F\x98\x80";

    // The AppKey replaces the space with an underscore. "%.4s" in pattern 3 keeps four characters
    // of the name, which take six bytes in UTF-8, so the precision counts characters, not bytes.
    CommandResult run = Check("--dry-run --codepage 932 '" + unicode.Path() + "'");
    EXPECT_TRUE(Contains(run.output, "AppKey: " + name + "_Notes\n")) << run.output;
    EXPECT_TRUE(Contains(run.output, "window caption: Odinstaluj Za\xC5\xBC\xC3\xB3\n"))
        << run.output;
    // The text output shows the lone surrogate as the replacement character U+FFFD.
    EXPECT_TRUE(Contains(run.output, shortcut + "\xEF\xBF\xBD.lnk")) << run.output;

    // ascii() turns every non-ASCII character into an escape, so the comparison does not depend on
    // any output encoding.
    const char* fields =
        "import json, sys\n"
        "f = json.load(sys.stdin)['files'][0]\n"
        "print(ascii((f['app_key'], f['texts']['caption'], [s.get('path') for s in "
        "f['plan']][0])))\n";
    CommandResult json = RunCommand(std::string("'") + UNINSTALL_CHECK + "' --json --dry-run '" +
                                    unicode.Path() + "' | python3 -c \"" + fields + "\"");
    EXPECT_EQ(json.output,
              "('Za\\u017c\\xf3\\u0142\\u0107_Notes', 'Odinstaluj Za\\u017c\\xf3', "
              "'C:\\\\Users\\\\\\u0141ukasz\\\\\\U0001f600\\ud800.lnk')\n");
}

TEST(CheckerCommand, TextOnATerminalIsUtf8WhateverTheCodePage) {
    Fixture cyrillic("cyrillic.ini", "[uninstall12]\nappname=\xd3\xe4\xe0\xeb\xe5\xed\xe8\xe5\n");
    // The file is read in code page 1251 but printed in UTF-8, and the output says which code page
    // was used for reading.
    CommandResult run = Check("--codepage 1251 '" + cyrillic.Path() + "'");
    EXPECT_TRUE(Contains(run.output,
                         "DisplayName = \xd0\xa3\xd0\xb4\xd0\xb0\xd0\xbb\xd0\xb5\xd0\xbd\xd0\xb8"
                         "\xd0\xb5\n"))
        << run.output;
    EXPECT_TRUE(Contains(run.output, "read here in code page 1251")) << run.output;
}

}  // namespace

namespace {

// A file that cannot be opened yields an empty string, which the assertion below turns into a
// failure.
std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The sample a document shows in its first ini block.
std::string ShownSample(const std::string& document) {
    // The block starts after the 7 characters of "```ini\n" and ends before the next "```\n". A
    // document without such a block gives an empty sample.
    const size_t block = document.find("```ini\n");
    if (block == std::string::npos) return {};
    const size_t start = block + 7;
    return document.substr(start, document.find("```\n", start) - start);
}

// The README and the format reference show the one sample as it is, and the
// reference shows the checker's whole output on it and on the faulty sample.
TEST(CheckerCommand, TheReferenceShowsTheSampleAndItsOutputAsTheyAre) {
    // ASSERT stops here if the reference is missing or empty, so the later checks never run
    // against nothing.
    const std::string reference = ReadText(SOURCE_ROOT "/docs/description-format.md");
    ASSERT_FALSE(reference.empty());
    EXPECT_EQ(ShownSample(reference), ReadText(kSample));
    EXPECT_EQ(ShownSample(ReadText(SOURCE_ROOT "/README.md")), ReadText(kSample));

    // The error report as the shipped 32-bit program words it: eight digits.
    std::string report = app::ErrorReportText("FormatError", "Uninstall.exe",
                                              reinterpret_cast<const void*>(0x401A2B),
                                              "No argument for format '%s'");
    // The address is expected after " at ". If it is written with two hex digits per byte of a
    // pointer, a 64-bit build writes sixteen and this drops the first eight, leaving the eight the
    // reference shows; a 32-bit build drops none.
    report.erase(report.find(" at ") + 4, sizeof(void*) * 2 - 8);
    // The report is split at each "\r\n". Each line must appear in the reference indented eight
    // spaces, and any text after the last "\r\n" is not checked.
    for (size_t pos = 0, end; (end = report.find("\r\n", pos)) != std::string::npos;
         pos = end + 2) {
        EXPECT_TRUE(Contains(reference, "\n        " + report.substr(pos, end - pos) + "\n"))
            << report.substr(pos, end - pos);
    }

    // The checker runs from the source root, so the relative paths it prints match the commands
    // and output the reference shows.
    const std::string in_root =
        std::string("cd '") + SOURCE_ROOT + "' && '" + UNINSTALL_CHECK + "' ";
    struct Run {
        const char* arguments;
        int exit_code;
    };
    const Run runs[] = {
        {"docs/sample/Uninstall.ini", 0},
        {"--dry-run --install-dir 'C:\\Program Files\\Sample Viewer' docs/sample/Uninstall.ini", 0},
        {"docs/sample/broken.ini", 1},
        {"--dry-run docs/sample/broken.ini", 1},
    };
    for (const Run& r : runs) {
        SCOPED_TRACE(r.arguments);
        // The reference must show each command with this exact prompt and path, indented four
        // spaces.
        EXPECT_TRUE(Contains(
            reference, std::string("\n    $ build/native/uninstall-check ") + r.arguments + "\n"));
        CommandResult run = RunCommand(in_root + r.arguments);
        // ASSERT ends the test on a wrong exit code, before an unexpected output is compared line
        // by line.
        ASSERT_EQ(run.exit_code, r.exit_code) << run.output;
        size_t pos = 0;
        // Each output line must appear somewhere in the reference, indented four spaces. The order
        // of the lines and the run that each belongs to are not checked.
        while (pos < run.output.size()) {
            size_t end = run.output.find('\n', pos);
            const std::string line = run.output.substr(pos, end - pos);
            pos = end + 1;
            EXPECT_TRUE(Contains(reference, "\n    " + line + "\n")) << line;
        }
    }
}

}  // namespace
