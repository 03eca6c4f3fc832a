// The checker's findings on small descriptions: each error and warning is
// found on its line, and a clean description gives none.
#include "checker/check.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "checker/report.h"
#include "rules/ini_document.h"

namespace {

using checker::CheckDescription;
using checker::CheckOptions;
using checker::Finding;
using checker::Severity;

const Severity E = Severity::Error;
const Severity W = Severity::Warning;

struct Expected {
    int line;
    Severity severity;
    const char* fragment;  // a part of the message that tells which finding it is
};

struct FindingsCase {
    const char* name;
    std::string description;
    std::vector<Expected> findings;
    int code_page = 1252;
    std::string install_dir{};  // as --install-dir gives it; empty when not known
};

// Nine lines: the application's name and every text the window shows.
const std::string kHead =
    "[uninstall12]\r\n"
    "appname=Sample Viewer 1.5\r\n"
    "1=Cancel\r\n"
    "2=Removal\r\n"
    "3=Uninstall %s\r\n"
    "4=Press Uninstall to remove %s.\r\n"
    "5=&Uninstall\r\n"
    "6=%s has been removed.\r\n"
    "text=Uninstall wizard\r\n";

// Four lines: the texts that no pattern gives, to follow a case's own lines.
const std::string kPlainTexts =
    "1=Cancel\r\n"
    "2=Removal\r\n"
    "5=&Uninstall\r\n"
    "text=Uninstall wizard\r\n";

// Six lines: the same with the two patterns of the window.
const std::string kWindowTexts = "3=Uninstall %s\r\n4=Remove %s\r\n" + kPlainTexts;

// ASCII text as UTF-16 (little-endian), without a byte-order mark.
std::string Utf16LeUnits(const std::string& ascii) {
    std::string out;
    for (char c : ascii) {
        out += c;
        out += '\0';
    }
    return out;
}

std::string Utf16Le(const std::string& ascii) {
    return "\xFF\xFE" + Utf16LeUnits(ascii);
}

const FindingsCase kCases[] = {
    {"clean",
     kHead +
         "regcount=1\r\n"
         "[oth]\r\ncount=2\r\n1=C:\\Apps\\viewer.exe\r\n2=C:\\Apps\\preview.OCX\r\n2dllocx=1\r\n"
         "[reg1]\r\nroot=hkey_current_user\r\nkey=Software\\Sample\r\nvalue=LastFile\r\n"
         "[lnk]\r\ncount=1\r\n1=\\\\server\\share\\Sample.lnk\r\n",
     {}},
    {"no texts section", "[oth]\r\ncount=0\r\n", {{1, E, "no [uninstall12] section"}}},
    {"malformed patterns",
     "[uninstall12]\r\nappname=abc\r\n3=%s and %s\r\n4=%d%%\r\n6=%*s\r\n" + kPlainTexts,
     {{3, E, "\"No argument for format '%s'\""},
      {4, E, "\"Format '%d' invalid or incompatible with argument\""},
      {5, E, "\"No argument for format '%*s'\""}}},
    {"malformed restart note",
     "[uninstall12]\r\nappname=abc\r\n6=done\r\n7=%s and %s\r\n" + kWindowTexts,
     {{4, E, "\"No argument for format '%s'\""}}},
    {"malformed rights message and note",
     "[uninstall12]\r\nappname=abc\r\n6=done\r\n8=%d\r\n9=%s and %s\r\n" + kWindowTexts,
     {{4, E, "\"Format '%d' invalid or incompatible with argument\""},
      {5, E, "\"No argument for format '%s'\""}}},
    {"pattern too wide",
     "[uninstall12]\r\nappname=abc\r\n3=%999999999s\r\n4=\r\n6=done\r\n" + kPlainTexts,
     {{3, E, "\"Out of memory\""}, {4, W, "key 4 is empty: the window has no explanatory text"}}},
    {"pattern of a missing key does not fail",
     "[uninstall12]\r\nappname=abc\r\n6=%0:s %0:s\r\n" + kWindowTexts,
     {}},
    {"empty closing message",
     "[uninstall12]\r\nappname=abc\r\n3=%s\r\n6=%.0s\r\n4=%s\r\n" + kPlainTexts,
     {{4, W, "key 6 is empty"}}},
    {"missing closing message",
     "[uninstall12]\r\nappname=abc\r\n3=%s\r\n4=%s\r\n" + kPlainTexts,
     {{1, W, "key 6 is missing: the closing message shows no text"}}},
    {"no application name",
     "[uninstall12]\r\n6=Done.\r\nappname=\r\n" + kWindowTexts,
     {{3, W, "no application name"}}},
    {"registry entry with an empty key",
     kHead + "regcount=1\r\n[reg1]\r\nroot=HKEY_LOCAL_MACHINE\r\nkey=\r\nvalue=Setting\r\n",
     {{13, E, "root HKEY_LOCAL_MACHINE itself"}}},
    {"registry entry without a key line",
     kHead + "regcount=1\r\n[reg1]\r\nroot=HKEY_LOCAL_MACHINE\r\nvalue=Setting\r\n",
     {{11, E, "empty key"}}},
    {"listed paths that name no deletable file",
     kHead +
         "[oth]\r\ncount=6\r\n1=viewer.exe\r\n2=\r\n3=C:\\Apps\\*.dll\r\n4=C:\\Apps\\aux.log\r\n"
         "5=C:\\Apps\\uninstall.EXE\r\n6=C:\\Apps\\Uninstall.ini\r\n"
         "[lnk]\r\ncount=1\r\n1=Desktop\\Sample.lnk\r\n",
     {{12, E, "not a full path"},
      {13, E, "empty path"},
      {14, E, "wildcards"},
      {15, E, "device aux"},
      {16, E, "like the program"},
      {17, E, "like the description"},
      {20, E, "entry 1 of [lnk] \"Desktop\\Sample.lnk\": not a full path"}}},
    {"flag without a path",
     kHead + "[oth]\r\ncount=1\r\n1dllocx=1\r\n",
     {{10, E, "entry 1 of [oth]: empty path"}, {12, W, "no .dll, .ocx or .ax"}}},
    {"counts that are not numbers",
     kHead + "regcount=\r\n[oth]\r\ncount=2 files\r\n1=C:\\a\r\n2=C:\\b\r\n[lnk]\r\n"
             "count=many\r\n",
     {{10, E, "\"regcount\" of [uninstall12] is not a number (\"\"): the program reads it as 0"},
      {12, E, "(\"2 files\"): the program reads it as 2"},
      {16, E, "(\"many\"): the program reads it as 0"}}},
    {"signed counts are numbers", kHead + "regcount=-1\r\n[lnk]\r\ncount=+0\r\n", {}},
    {"entries above the count",
     kHead + "regcount=1\r\n[oth]\r\ncount=1\r\n1=C:\\a.txt\r\n2=C:\\b.txt\r\n3dllocx=1\r\n"
             "[reg1]\r\nkey=K\r\nvalue=V\r\nroot=HKEY_USERS\r\n[reg2]\r\nkey=K\r\n"
             "[lnk]\r\n1=C:\\s.lnk\r\n",
     {{14, W, "entry 2 of [oth] is above its count (1)"},
      {15, W, "entry 3 of [oth] is above its count (1)"},
      {20, W, "[reg2] is above regcount (1)"},
      {23, W, "entry 1 of [lnk] is never removed: [lnk] has no count"}}},
    {"gaps below the count",
     kHead + "regcount=2\r\n[oth]\r\ncount=4\r\n1=C:\\a.txt\r\n4=C:\\d.txt\r\n"
             "[reg1]\r\nroot=HKEY_USERS\r\nkey=K\r\nvalue=V\r\n"
             "[lnk]\r\ncount=3\r\n1=C:\\a.lnk\r\n2=C:\\b.lnk\r\n",
     {{10, W, "[reg2] is missing below regcount (2)"},
      {12, W, "entries 2 to 3 of [oth] are missing below its count (4)"},
      {20, W, "entry 3 of [lnk] is missing below its count (3)"}}},
    {"a count far above the entries",
     kHead + "[lnk]\r\ncount=2147483647\r\n1=C:\\a.lnk\r\n",
     {{11, W, "entries 2 to 2147483647 of [lnk] are missing"}}},
    {"root names and value names",
     kHead + "regcount=3\r\n"
             "[reg1]\r\nroot=HKLM\r\nkey=Software\\Sample\r\nvalue=\r\n"
             "[reg2]\r\nkey=Software\\Sample\r\nvalue=V\r\n"
             "[reg3]\r\nroot=\r\nkey=\r\nvalue=\r\n",
     {{12, W, "root \"HKLM\" of [reg1] is none of the seven root names: HKEY_CURRENT_USER"},
      {14, W,
       "[reg1] deletes the default (unnamed) value of HKEY_CURRENT_USER\\Software\\Sample, as for "
       "a file association: value= is empty"},
      {15, W, "[reg2] names no root: HKEY_CURRENT_USER is used"},
      {18, W, "[reg3] names no root, key or value: the program skips it"}}},
    {"a value longer than a read gives",
     kHead + "7=" + std::string(2047, 'a') + "\r\n9=\"" + std::string(2048, 'b') + "\"\r\n",
     {{11, W, "is 2048 bytes long: the program reads only its first 2047"}}},
    {"repeated keys and sections",
     kHead + "[oth]\r\ncount=1\r\nCOUNT=2\r\n1=C:\\a.txt\r\n[OTH]\r\n1=C:\\b.txt\r\n",
     {{12, W, "key \"COUNT\" of [oth] repeats line 11: the first one is read"},
      {14, W, "section [OTH] repeats line 10"},
      {15, W, "key \"1\" of [OTH] repeats line 13"}}},
    {"flags on files that are no COM servers",
     kHead + "[oth]\r\ncount=3\r\n1=C:\\a.exe\r\n1dllocx=1\r\n2=C:\\b.dll\r\n2dllocx=true\r\n"
             "3=C:\\c.ax\r\n3DLLOCX=2 yes\r\n",
     {{13, W, "entry 1 of [oth] is flagged as a COM server but is no .dll, .ocx or .ax"},
      {15, W, "\"2dllocx\" is not a number (\"true\"): the program reads it as no"},
      {17, W, "\"3dllocx\" is not a number (\"2 yes\"): the program reads it as yes"}}},
    {"bytes outside ASCII",
     "[uninstall12]\r\nappname=Caf\xe9 1.0\r\n6=\xd0\xd4\r\n" + kWindowTexts,
     {{2, W, "code page 1252"}, {3, W, "code page 1252"}}},
    {"bytes outside ASCII in another code page",
     "[uninstall12]\r\nappname=\xd3\xe4\xe0\xeb\xe5\xed\xe8\xe5\r\n6=ok\r\n" + kWindowTexts,
     {{2, W, "read here in code page 1251"}},
     1251},
    // A Unicode description names everything as written: no code page
    // stands between it and the system.
    {"UTF-8 byte-order mark: no code page involved",
     "\xEF\xBB\xBF[uninstall12]\r\nappname=Caf\xC3\xA9 \xD0\x96\r\n6=ok\r\n" + kWindowTexts,
     {}},
    {"bytes that are no UTF-8 behind a UTF-8 mark",
     "\xEF\xBB\xBF[uninstall12]\r\nappname=\xC0\xAE\r\n6=ok\r\n" + kWindowTexts,
     {{1, W, "no UTF-8"}}},
    {"UTF-16 byte-order mark keeps the lines, also mixed line ends",
     Utf16Le("[uninstall12]\nappname=abc\r6=ok\r\n7=") + std::string("\x16\x04\x00\xD8", 4) +
         Utf16LeUnits("\r\n3=%s\r\n4=%s\r\n" + kPlainTexts +
                      "[lnk]\r\ncount=1\r\n1=relative.lnk\r\n"),
     {{13, E, "not a full path"}}},
    {"keys and sections the program never reads",
     kHead + "regcont=1\r\nappnme=Sample\r\n"
             "[oth]\r\ncount=1\r\n1=C:\\a.dll\r\n3dlocx=1\r\n"
             "[lnks]\r\ncount=1\r\n"
             "[reg]\r\nroot=HKEY_CURRENT_USER\r\n"
             "[reg01]\r\n"
             "[emptykey]\r\ncount=1\r\n1=Software\\X\r\n1root=HKEY_CURRENT_USER\r\n1rot=x\r\n"
             "[Emptydir]\r\nCount=0\r\n"
             "[lnk]\r\nregcount=1\r\n; see 1=x\r\n",
     {{10, W,
       "key \"regcont\" of [uninstall12] is not read by the program: did you mean "
       "\"regcount\"?"},
      {11, W,
       "key \"appnme\" of [uninstall12] is not read by the program: did you mean "
       "\"appname\"?"},
      {15, W, "key \"3dlocx\" of [oth] is not read by the program: did you mean \"3dllocx\"?"},
      {16, W, "section [lnks] is not read by the program: did you mean [lnk]?"},
      {18, W, "section [reg] is not read by the program: did you mean [reg1]?"},
      {20, W, "section [reg01] is not read by the program: did you mean [reg1]?"},
      {25, W, "key \"1rot\" of [emptykey] is not read by the program: did you mean \"1root\"?"},
      {29, W,
       "key \"regcount\" of [lnk] is not read by the program: did you mean \"regcount\" "
       "of [uninstall12]?"},
      {30, W, "key \"; see 1\" of [lnk] is not read by the program"}}},
    {"listed paths that name a folder",
     kHead + "[oth]\r\ncount=1\r\n1=C:\\Apps\\Sample\\\r\n[lnk]\r\ncount=1\r\n1=C:\\Links/\r\n",
     {{12, E, "entry 1 of [oth] \"C:\\Apps\\Sample\\\": ends in a separator, so it names a folder"},
      {15, E, "entry 1 of [lnk] \"C:\\Links/\": ends in a separator"}}},
    {"registry keys that repeat their root",
     kHead + "regcount=4\r\n"
             "[reg1]\r\nroot=HKEY_LOCAL_MACHINE\r\nkey=HKEY_LOCAL_MACHINE\\Software\\Sample\r\n"
             "value=V\r\n"
             "[reg2]\r\nroot=HKEY_CURRENT_USER\r\nkey=hkcu\\Software\r\nvalue=V\r\n"
             "[reg3]\r\nroot=HKEY_USERS\r\nkey=HKLM\r\nvalue=V\r\n"
             "[reg4]\r\nroot=HKEY_USERS\r\nkey=HKLMX\\Software\r\nvalue=V\r\n",
     {{13, E,
       "key \"HKEY_LOCAL_MACHINE\\Software\\Sample\" of [reg1] starts with the root name "
       "HKEY_LOCAL_MACHINE: it is looked for below HKEY_LOCAL_MACHINE and not found"},
      {17, E, "starts with the root name hkcu: it is looked for below HKEY_CURRENT_USER"},
      {21, E, "starts with the root name HKLM: it is looked for below HKEY_USERS"}}},
    {"texts that leave the window blank",
     "[uninstall12]\r\nappname=abc\r\n1=\r\n3=%.0s\r\n6=Done\r\n",
     {{1, W, "key 2 is missing: the window has no title"},
      {1, W, "key 5 is missing: the uninstall button has no caption"},
      {1, W, "key 4 is missing: the window has no explanatory text"},
      {1, W, "key \"text\" is missing: the footer shows no text"},
      {3, W, "key 1 is empty: the cancel button has no caption"},
      {4, W, "key 3 is empty: the window has no subtitle and no caption"}}},
    {"folders and keys removed whole that the program refuses",
     kHead + "[wholedir]\r\ncount=7\r\n"                               // 10, 11
             "1=C:\\Users\\Ann\\AppData\\Roaming\\Acme\\Notes\r\n"     // 12
             "2=Acme\\Notes\r\n"                                       // 13
             "3=C:\\Users\\*\\AppData\\Acme\r\n"                       // 14
             "4=C:\\Program Files\r\n"                                 // 15
             "5=C:\\Apps\\Sample\\\r\n"                                // 16
             "6=c:\\apps\r\n"                                          // 17
             "7=D:\\\r\n"                                              // 18
             "[wholekey]\r\ncount=4\r\n"                               // 19, 20
             "1=Software\\Acme\\Notes\r\n1root=HKEY_CURRENT_USER\r\n"  // 21, 22
             "2=Software\\Microsoft\r\n2root=HKEY_LOCAL_MACHINE\r\n"   // 23, 24
             "3=Software\\Acme\\*\r\n3root=HKEY_CURRENT_USER\r\n"      // 25, 26
             "4=\r\n4root=HKEY_CURRENT_USER\r\n",                      // 27, 28
     // Of the installation folder, not of a line: a folder of C:\ that others may change.
     {{0, W,
       "others than administrators may change the installation folder C:\\Apps\\Sample\\ or a "
       "folder above it"},
      {13, E, "entry 2 of [wholedir] \"Acme\\Notes\": not a full path"},
      {14, E, "entry 3 of [wholedir] \"C:\\Users\\*\\AppData\\Acme\": has wildcards"},
      {15, E, "entry 4 of [wholedir] \"C:\\Program Files\": a protected folder"},
      {16, E, "entry 5 of [wholedir] \"C:\\Apps\\Sample\\\": the installation folder"},
      {17, E, "entry 6 of [wholedir] \"c:\\apps\": holds the installation folder"},
      {18, E, "entry 7 of [wholedir] \"D:\\\": a protected folder"},
      {23, E, "entry 2 of [wholekey] \"HKEY_LOCAL_MACHINE\\Software\\Microsoft\": a protected key"},
      {25, E, "entry 3 of [wholekey] \"HKEY_CURRENT_USER\\Software\\Acme\\*\": has wildcards"},
      {27, E, "entry 4 of [wholekey] \"HKEY_CURRENT_USER\\\": names the root itself"}},
     1252,
     "C:\\Apps\\Sample\\"},
    {"larger than the program reads",
     std::string(description::kMaxDescriptionBytes + 1, ';'),
     {{1, E, "the program reads it as empty"}, {1, E, "no [uninstall12] section"}}},
};

std::string Show(const std::vector<Finding>& findings) {
    std::ostringstream out;
    for (const Finding& f : findings) {
        out << "\n  " << f.line << ": " << (f.severity == E ? "error" : "warning") << ": "
            << f.message;
    }
    return out.str();
}

TEST(CheckerFindings, EachFaultIsFoundOnItsLineAndNothingElse) {
    for (const FindingsCase& c : kCases) {
        SCOPED_TRACE(c.name);
        CheckOptions options;
        options.code_page = c.code_page;
        options.install_dir = c.install_dir;
        const checker::CheckResult result = CheckDescription(c.description, options);
        if (result.findings.size() != c.findings.size()) {
            ADD_FAILURE() << c.findings.size()
                          << " findings expected, got:" << Show(result.findings);
            continue;
        }
        for (size_t i = 0; i < c.findings.size(); ++i) {
            const Finding& got = result.findings[i];
            const Expected& want = c.findings[i];
            EXPECT_EQ(got.line, want.line) << got.message;
            EXPECT_EQ(got.severity, want.severity) << got.message;
            EXPECT_NE(got.message.find(want.fragment), std::string::npos)
                << "\"" << got.message << "\" lacks \"" << want.fragment << "\"";
        }
    }
}

std::string ReadSample() {
    std::ifstream in(SOURCE_ROOT "/docs/sample/Uninstall.ini", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(CheckerFindings, TheAnnotatedSampleIsClean) {
    const std::string sample = ReadSample();
    ASSERT_FALSE(sample.empty());
    const checker::CheckResult result = CheckDescription(sample, CheckOptions());
    EXPECT_TRUE(result.findings.empty()) << Show(result.findings);
    EXPECT_EQ(result.app_name, "Sample Viewer 1.5");
    EXPECT_EQ(result.app_key, "Sample_Viewer_1_5");
}

// The dry run lists what the program's walk visits, in its order.
TEST(CheckerPlan, ListsOneClickInTheProgramsOrder) {
    CheckOptions options;
    options.install_dir = "C:\\Apps\\Sample\\";
    const checker::CheckResult result = CheckDescription(
        kHead +
            "regcount=3\r\n"
            "[lnk]\r\ncount=1\r\n1=C:\\Desktop\\Sample.lnk\r\n2=C:\\Desktop\\Above.lnk\r\n"
            "[reg3]\r\nroot=hkey_classes_root\r\nkey=.smp\r\nvalue=\r\n"
            "[reg1]\r\nroot=HKLM\r\nkey=Software\\Sample\r\nvalue=Path\r\n"
            "[reg2]\r\n"
            "[oth]\r\ncount=4\r\n4=C:\\Apps\\Sample\\d.txt\r\n1=C:\\Apps\\Sample\\a.dll\r\n"
            "1dllocx=1\r\n2dllocx=0\r\n",
        options);
    std::vector<std::string> steps;
    for (const checker::PlannedStep& step : result.plan) {
        checker::StepText text = checker::DescribeStep(step);
        steps.push_back(text.step + ": " + text.action.substr(0, text.action.find(',')) + ": " +
                        text.target);
    }
    const std::vector<std::string> expected = {
        "file: unregister: C:\\Apps\\Sample\\a.dll",
        "file: delete: ",
        "file: delete: C:\\Apps\\Sample\\d.txt",
        "registry value: delete: HKEY_CURRENT_USER\\Software\\Sample, value \"Path\"",
        "registry value: delete: HKEY_CLASSES_ROOT\\.smp, the default value",
        "shortcut: delete: C:\\Desktop\\Sample.lnk",
        "uninstall entry: delete (when it has no subkeys): "
        "HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\"
        "Sample_Viewer_1_5",
        "uninstall entry: delete (when it has no subkeys): "
        "HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\"
        "Sample_Viewer_1_5",
        "folder: empty: C:\\Apps\\Sample\\",
        "description: delete: C:\\Apps\\Sample\\Uninstall.ini",
        "program: delete after it has exited: C:\\Apps\\Sample\\Uninstall.exe",
    };
    EXPECT_EQ(steps, expected);
}

// What goes whole comes after the shortcuts and before what goes when empty,
// deepest first, and the dry run says that everything in it goes.
TEST(CheckerPlan, FoldersAndKeysGoWholeBeforeTheEmptyOnes) {
    const checker::CheckResult result = CheckDescription(
        kHead +
            "[emptykey]\r\ncount=1\r\n1=Software\\Acme\r\n1root=HKEY_CURRENT_USER\r\n"
            "[emptydir]\r\ncount=1\r\n1=C:\\Data\\Acme\r\n"
            "[wholekey]\r\ncount=1\r\n1=Software\\Acme\\Notes\r\n1root=HKEY_CURRENT_USER\r\n"
            "[wholedir]\r\ncount=2\r\n1=C:\\Data\\Acme\\Notes\r\n2=C:\\Data\\Acme\\Notes\\Cache\r\n"
            "[lnk]\r\ncount=1\r\n1=C:\\Desktop\\Notes.lnk\r\n",
        CheckOptions());
    std::vector<std::string> steps;
    for (const checker::PlannedStep& step : result.plan) {
        const checker::StepText text = checker::DescribeStep(step);
        if (text.step == "uninstall entry") break;
        steps.push_back(text.step + ": " + text.action.substr(0, text.action.find(" (")) + ": " +
                        text.target);
    }
    const std::vector<std::string> expected = {
        "shortcut: delete: C:\\Desktop\\Notes.lnk",
        "folder: remove it and everything in it: C:\\Data\\Acme\\Notes\\Cache",
        "folder: remove it and everything in it: C:\\Data\\Acme\\Notes",
        "key: remove it and everything in it, values and subkeys: "
        "HKEY_CURRENT_USER\\Software\\Acme\\Notes",
        "empty folder: remove if empty: C:\\Data\\Acme",
        "empty key: remove if it has no values and no subkeys: HKEY_CURRENT_USER\\Software\\Acme",
    };
    EXPECT_EQ(steps, expected);
    EXPECT_TRUE(result.findings.empty()) << Show(result.findings);
}

// A pattern that fails at start ends the program before its window opens:
// the first one in the program's order is the one the user meets, and no
// click follows.
TEST(CheckerPlan, NothingIsPlannedWhenAPatternStopsTheProgram) {
    const checker::CheckResult result = CheckDescription(
        "[uninstall12]\r\nappname=abc\r\n6=%s and %s\r\n4=%d\r\n3=Uninstall %s\r\n"
        "[oth]\r\ncount=1\r\n1=C:\\Apps\\a.txt\r\n",
        CheckOptions());
    ASSERT_TRUE(result.stops_at_start.has_value());
    EXPECT_EQ(result.stops_at_start->key, "4");
    EXPECT_EQ(result.stops_at_start->message, "Format '%d' invalid or incompatible with argument");
    EXPECT_TRUE(result.plan.empty());
    EXPECT_EQ(result.Count(Severity::Error), 2);
}

// The caption and the closing message with its notes, as the program
// formats them at start.
TEST(CheckerPlan, ShowsTheTextsAsTheProgramFormatsThem) {
    struct Case {
        std::string notes;
        std::string restart_note;
        std::optional<std::string> left_behind_note;
    };
    const Case cases[] = {
        {"", "", std::nullopt},
        {"7=Restart to finish removing %0:s.\r\n", "Restart to finish removing abc.", std::nullopt},
        {"9='%-5s stays in part. '\r\n7=\r\n", "", std::string("abc   stays in part. ")},
        {"9=\r\n", "", std::string()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.notes);
        const checker::CheckResult result = CheckDescription(
            "[uninstall12]\r\nappname=abc\r\n3=Uninstall %s\r\n6=%s is gone; 100%% done.\r\n" +
                c.notes,
            CheckOptions());
        EXPECT_FALSE(result.stops_at_start.has_value());
        EXPECT_EQ(result.texts.caption, "Uninstall abc");
        EXPECT_EQ(result.texts.closing_message, "abc is gone; 100% done.");
        EXPECT_EQ(result.texts.restart_note, c.restart_note);
        EXPECT_EQ(result.texts.left_behind_note, c.left_behind_note);
        EXPECT_FALSE(result.plan.empty());
    }
}

TEST(CheckerPlan, NoUninstallEntryWithoutAnApplicationName) {
    const checker::CheckResult result =
        CheckDescription("[uninstall12]\r\n6=Done\r\n", CheckOptions());
    ASSERT_EQ(result.plan.size(), 3u);
    EXPECT_EQ(result.plan[0].kind, checker::PlannedStep::Kind::Sweep);
    EXPECT_EQ(result.plan[0].path, "<installation folder>\\");
}

}  // namespace
