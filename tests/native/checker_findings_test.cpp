// The checker's findings on small descriptions: each error and warning is
// found on its line, and a clean description gives none.
#include "checker/check.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "checker/report.h"
#include "description/ini_document.h"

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
};

// Five lines: the application's name and the three patterns.
const std::string kHead =
    "[uninstall12]\r\n"
    "appname=Sample Viewer 1.5\r\n"
    "3=Uninstall %s\r\n"
    "4=Press Uninstall to remove %s.\r\n"
    "6=%s has been removed.\r\n";

std::string Utf16Le(const std::string& ascii) {
    std::string out = "\xFF\xFE";
    for (char c : ascii) {
        out += c;
        out += '\0';
    }
    return out;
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
     "[uninstall12]\r\nappname=abc\r\n3=%s and %s\r\n4=%d%%\r\n6=%*s\r\n",
     {{3, E, "\"No argument for format '%s'\""},
      {4, E, "\"Format '%d' invalid or incompatible with argument\""},
      {5, E, "\"No argument for format '%*s'\""}}},
    {"malformed restart note",
     "[uninstall12]\r\nappname=abc\r\n6=done\r\n7=%s and %s\r\n",
     {{4, E, "\"No argument for format '%s'\""}}},
    {"malformed rights message and note",
     "[uninstall12]\r\nappname=abc\r\n6=done\r\n8=%d\r\n9=%s and %s\r\n",
     {{4, E, "\"Format '%d' invalid or incompatible with argument\""},
      {5, E, "\"No argument for format '%s'\""}}},
    {"pattern too wide",
     "[uninstall12]\r\nappname=abc\r\n3=%999999999s\r\n4=\r\n6=done\r\n",
     {{3, E, "\"Out of memory\""}}},
    {"pattern of a missing key does not fail",
     "[uninstall12]\r\nappname=abc\r\n6=%0:s %0:s\r\n",
     {}},
    {"empty closing message",
     "[uninstall12]\r\nappname=abc\r\n3=%s\r\n6=%.0s\r\n",
     {{4, W, "key 6 is empty"}}},
    {"missing closing message", "[uninstall12]\r\nappname=abc\r\n", {{1, W, "key 6 is empty"}}},
    {"no application name",
     "[uninstall12]\r\n6=Done.\r\nappname=\r\n",
     {{3, W, "no application name"}}},
    {"registry entry with an empty key",
     kHead + "regcount=1\r\n[reg1]\r\nroot=HKEY_LOCAL_MACHINE\r\nkey=\r\nvalue=Setting\r\n",
     {{9, E, "root HKEY_LOCAL_MACHINE itself"}}},
    {"registry entry without a key line",
     kHead + "regcount=1\r\n[reg1]\r\nroot=HKEY_LOCAL_MACHINE\r\nvalue=Setting\r\n",
     {{7, E, "empty key"}}},
    {"listed paths that name no deletable file",
     kHead +
         "[oth]\r\ncount=6\r\n1=viewer.exe\r\n2=\r\n3=C:\\Apps\\*.dll\r\n4=C:\\Apps\\aux.log\r\n"
         "5=C:\\Apps\\uninstall.EXE\r\n6=C:\\Apps\\Uninstall.ini\r\n"
         "[lnk]\r\ncount=1\r\n1=Desktop\\Sample.lnk\r\n",
     {{8, E, "not a full path"},
      {9, E, "empty path"},
      {10, E, "wildcards"},
      {11, E, "device aux"},
      {12, E, "like the program"},
      {13, E, "like the description"},
      {16, E, "entry 1 of [lnk] \"Desktop\\Sample.lnk\": not a full path"}}},
    {"flag without a path",
     kHead + "[oth]\r\ncount=1\r\n1dllocx=1\r\n",
     {{6, E, "entry 1 of [oth]: empty path"}, {8, W, "no .dll, .ocx or .ax"}}},
    {"counts that are not numbers",
     kHead + "regcount=\r\n[oth]\r\ncount=2 files\r\n1=C:\\a\r\n2=C:\\b\r\n[lnk]\r\n"
             "count=many\r\n",
     {{6, E, "\"regcount\" of [uninstall12] is not a number (\"\"): the program reads it as 0"},
      {8, E, "(\"2 files\"): the program reads it as 2"},
      {12, E, "(\"many\"): the program reads it as 0"}}},
    {"signed counts are numbers", kHead + "regcount=-1\r\n[lnk]\r\ncount=+0\r\n", {}},
    {"entries above the count",
     kHead + "regcount=1\r\n[oth]\r\ncount=1\r\n1=C:\\a.txt\r\n2=C:\\b.txt\r\n3dllocx=1\r\n"
             "[reg1]\r\nkey=K\r\nvalue=V\r\nroot=HKEY_USERS\r\n[reg2]\r\nkey=K\r\n"
             "[lnk]\r\n1=C:\\s.lnk\r\n",
     {{10, W, "entry 2 of [oth] is above its count (1)"},
      {11, W, "entry 3 of [oth] is above its count (1)"},
      {16, W, "[reg2] is above regcount (1)"},
      {19, W, "entry 1 of [lnk] is never removed: [lnk] has no count"}}},
    {"gaps below the count",
     kHead + "regcount=2\r\n[oth]\r\ncount=4\r\n1=C:\\a.txt\r\n4=C:\\d.txt\r\n"
             "[reg1]\r\nroot=HKEY_USERS\r\nkey=K\r\nvalue=V\r\n"
             "[lnk]\r\ncount=3\r\n1=C:\\a.lnk\r\n2=C:\\b.lnk\r\n",
     {{6, W, "[reg2] is missing below regcount (2)"},
      {8, W, "entries 2 to 3 of [oth] are missing below its count (4)"},
      {16, W, "entry 3 of [lnk] is missing below its count (3)"}}},
    {"a count far above the entries",
     kHead + "[lnk]\r\ncount=2147483647\r\n1=C:\\a.lnk\r\n",
     {{7, W, "entries 2 to 2147483647 of [lnk] are missing"}}},
    {"root names and value names",
     kHead + "regcount=3\r\n"
             "[reg1]\r\nroot=HKLM\r\nkey=Software\\Sample\r\nvalue=\r\n"
             "[reg2]\r\nkey=Software\\Sample\r\nvalue=V\r\n"
             "[reg3]\r\nroot=\r\nkey=\r\nvalue=\r\n",
     {{8, W, "root \"HKLM\" of [reg1] is none of the seven root names: HKEY_CURRENT_USER"},
      {10, W, "[reg1] has an empty value name: the key's default value is deleted"},
      {11, W, "[reg2] names no root: HKEY_CURRENT_USER is used"},
      {14, W, "[reg3] names no root, key or value: the program skips it"}}},
    {"a value longer than a read gives",
     kHead + "text=" + std::string(2047, 'a') + "\r\n2=\"" + std::string(2048, 'b') + "\"\r\n",
     {{7, W, "is 2048 bytes long: the program reads only its first 2047"}}},
    {"repeated keys and sections",
     kHead + "[oth]\r\ncount=1\r\nCOUNT=2\r\n1=C:\\a.txt\r\n[OTH]\r\n1=C:\\b.txt\r\n",
     {{8, W, "key \"COUNT\" of [oth] repeats line 7: the first one is read"},
      {10, W, "section [OTH] repeats line 6"},
      {11, W, "key \"1\" of [OTH] repeats line 9"}}},
    {"flags on files that are no COM servers",
     kHead + "[oth]\r\ncount=3\r\n1=C:\\a.exe\r\n1dllocx=1\r\n2=C:\\b.dll\r\n2dllocx=true\r\n"
             "3=C:\\c.ax\r\n3DLLOCX=2 yes\r\n",
     {{9, W, "entry 1 of [oth] is flagged as a COM server but is no .dll, .ocx or .ax"},
      {11, W, "\"2dllocx\" is not a number (\"true\"): the program reads it as no"},
      {13, W, "\"3dllocx\" is not a number (\"2 yes\"): the program reads it as yes"}}},
    {"bytes outside ASCII",
     "[uninstall12]\r\nappname=Caf\xe9 1.0\r\n6=\xd0\xd4\r\n",
     {{2, W, "code page 1252"}, {3, W, "code page 1252"}}},
    {"bytes outside ASCII in another code page",
     "[uninstall12]\r\nappname=\xd3\xe4\xe0\xeb\xe5\xed\xe8\xe5\r\n6=ok\r\n",
     {{2, W, "read here in code page 1251"}},
     1251},
    {"UTF-8 byte-order mark",
     "\xEF\xBB\xBF[uninstall12]\r\nappname=Caf\xC3\xA9\r\n6=ok\r\n",
     {{1, W, "byte-order mark: the file is UTF-8"}, {2, W, "outside ASCII"}}},
    {"characters the code page cannot hold",
     "\xEF\xBB\xBF[uninstall12]\r\nappname=\xD0\x96\r\n6=ok\r\n",
     {{1, W, "byte-order mark"}, {1, W, "no equivalent in code page 1252"}}},
    {"UTF-16 byte-order mark keeps the lines",
     Utf16Le(kHead + "[lnk]\r\ncount=1\r\n1=relative.lnk\r\n"),
     {{1, W, "UTF-16 (little-endian)"}, {8, E, "not a full path"}}},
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
        const checker::CheckResult result = CheckDescription(c.description, options);
        ASSERT_EQ(result.findings.size(), c.findings.size()) << Show(result.findings);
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

TEST(CheckerPlan, NoUninstallEntryWithoutAnApplicationName) {
    const checker::CheckResult result =
        CheckDescription("[uninstall12]\r\n6=Done\r\n", CheckOptions());
    ASSERT_EQ(result.plan.size(), 3u);
    EXPECT_EQ(result.plan[0].kind, checker::PlannedStep::Kind::Sweep);
    EXPECT_EQ(result.plan[0].path, "<installation folder>\\");
}

}  // namespace
