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

#include "checker/program_view.h"
#include "checker/report.h"
#include "rules/ini_document.h"

namespace {

using checker::CheckDescription;
using checker::CheckOptions;
using checker::Finding;
using checker::Severity;

// E and W are short names so that each expected finding in kCases reads as {line, E or W,
// fragment}; Show also compares a finding's severity against E to print it as an error, and prints
// anything else as a warning.
const Severity E = Severity::Error;
const Severity W = Severity::Warning;

// One finding a case expects. The test pairs expected and found findings by their position, so a
// case must list its Expected entries in the order the checker reports them, not grouped by kind.
struct Expected {
    // Lines count from 1, the first line of the description included. A finding about a key that
    // is missing is put on the line of the [uninstall12] header, as the "missing closing message"
    // case expects. A finding tied to no line uses 0, as the installation-folder warning does.
    int line;
    Severity severity;
    // Matched with std::string::find, so the fragment must be written exactly as the checker
    // writes it, escaped quotes and doubled backslashes included.
    std::string fragment;  // a part of the message that tells which finding it is
};

// One description with the options it is checked under. The defaults are code page 1252, no
// installation folder and a 32-bit program, so most cases give only the first three fields.
struct FindingsCase {
    // Passed to SCOPED_TRACE, so every failure of the case is reported under this name.
    const char* name;
    // The raw bytes of a description. Unless a case starts with a byte-order mark, they are read
    // in code_page.
    std::string description;
    // Empty for a description that must give no findings at all; the count is compared before any
    // single finding.
    std::vector<Expected> findings;
    // The code page bytes outside ASCII are read in. The "another code page" case sets 1251, and
    // its warning names the code page it was read in.
    int code_page = 1252;
    // Only when it is given do findings about the installation folder appear: an entry that is it
    // or holds it, and the line-0 warning about who may change it.
    std::string install_dir{};  // as --install-dir gives it; empty when not known
    // The bits of the program whose steps are checked. A step whose entry names no view is done in
    // this view, and the Sysnative cases expect a warning at 64 and none at 32.
    int program_bits = 32;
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
    // Each character becomes one code unit: the byte itself, then a zero byte. For example "ab"
    // gives the four bytes 'a', 0, 'b', 0. This is a correct UTF-16LE unit only for ASCII
    // characters.
    std::string out;
    for (char c : ascii) {
        out += c;
        out += '\0';
    }
    // No terminator is added, so pieces can be joined one after another, as the UTF-16 case does
    // with a raw two-byte unit between them.
    return out;
}

// FF FE is the little-endian byte-order mark; the checker sees it and reads the rest as UTF-16.
// Text that follows must be built with Utf16LeUnits, so that only one mark starts the description.
std::string Utf16Le(const std::string& ascii) {
    // The string literal decays to a const char*, and the + with the std::string returned by
    // Utf16LeUnits builds a new string with the mark in front.
    return "\xFF\xFE" + Utf16LeUnits(ascii);
}

// "Łódź Soft" in UTF-8.
const std::string kLodz = "\xC5\x81\xC3\xB3\x64\xC5\xBA Soft";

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
    // A vendor's key holds the settings of each of its products: listed
    // whole, it takes theirs too. "Łódź Soft", in a Unicode description.
    {"vendors' keys listed whole",
     "\xEF\xBB\xBF" + kHead + "[wholekey]\r\ncount=6\r\n" +  // 10, 11
         "1=Software\\" + kLodz +
         "\r\n1root=HKEY_CURRENT_USER\r\n"                                // 12, 13
         "2=SOFTWARE\\Acme\\\r\n2root=HKEY_LOCAL_MACHINE\r\n"             // 14, 15
         "3=Software\\Acme\\Notes\r\n3root=HKEY_CURRENT_USER\r\n"         // 16, 17
         "4=Software\\WOW6432Node\\Acme\r\n4root=HKEY_LOCAL_MACHINE\r\n"  // 18, 19
         "5=S-1-5-21-7\\Software\\Acme\r\n5root=HKEY_USERS\r\n"           // 20, 21
         "6=Software\\Microsoft\r\n6root=HKEY_LOCAL_MACHINE\r\n"          // 22, 23
         "[emptykey]\r\ncount=1\r\n"                                      // 24, 25
         "1=Software\\Acme\r\n1root=HKEY_CURRENT_USER\r\n",               // 26, 27
     {{12, W,
       "entry 1 of [wholekey] \"HKEY_CURRENT_USER\\Software\\" + kLodz +
           "\" is a vendor's key, one level below Software, where each of its products keeps "
           "its settings: everything in it goes, the other products' too; list the "
           "application's own key (Software\\<vendor>\\<application>) in [wholekey] and this "
           "one in [emptykey]"},
      {14, W, "entry 2 of [wholekey] \"HKEY_LOCAL_MACHINE\\SOFTWARE\\Acme\\\" is a vendor's key"},
      {18, W, "\"HKEY_LOCAL_MACHINE\\Software\\WOW6432Node\\Acme\" is a vendor's key"},
      {20, W, "entry 5 of [wholekey] \"HKEY_USERS\\S-1-5-21-7\\Software\\Acme\" is a vendor's key"},
      // The program never removes it: an error, and no more.
      {22, E, "\"HKEY_LOCAL_MACHINE\\Software\\Microsoft\": a protected key"}}},
    // A folder above what else is listed may be the vendor's.
    {"folders listed whole above other listed items",
     kHead + "[oth]\r\ncount=1\r\n1=C:\\ProgramData\\Acme\\Notes\\notes.db\r\n"  // 10-12
             "[lnk]\r\ncount=1\r\n1=C:\\Users\\Ann\\Desktop\\Notes.lnk\r\n"      // 13-15
             "[wholedir]\r\ncount=5\r\n"                                         // 16, 17
             "1=c:/programdata/acme/\r\n"                                        // 18
             "2=C:\\Users\\Ann\\AppData\\Roaming\\Acme\\Notes\r\n"               // 19
             "3=C:\\Users\\Ann\\AppData\\Roaming\\Acme\\Notes\\Cache\r\n"        // 20
             "4=C:\\Program Files\\Acme\r\n"                                     // 21
             "5=C:\\Users\\Ann\r\n"                                              // 22
             "[emptydir]\r\ncount=1\r\n1=C:\\ProgramData\\Acme\\Notes\r\n",      // 23-25
     // The held item named is the first by its path: the nearest.
     {{18, W,
       "entry 1 of [wholedir] \"c:/programdata/acme/\" holds entry 1 of [emptydir] "
       "\"C:\\ProgramData\\Acme\\Notes\" and 1 more listed item: a folder above other listed "
       "items may be the vendor's, shared by its products, and everything in it goes, the "
       "other products' files too; list the application's own folder in [wholedir] and this "
       "one in [emptydir]"},
      {19, W,
       "entry 2 of [wholedir] \"C:\\Users\\Ann\\AppData\\Roaming\\Acme\\Notes\" holds entry 3 of "
       "[wholedir] \"C:\\Users\\Ann\\AppData\\Roaming\\Acme\\Notes\\Cache\": a folder above"},
      // Never removed, whatever it holds.
      {21, E, "entry 4 of [wholedir] \"C:\\Program Files\\Acme\": holds the installation folder"},
      {22, E, "entry 5 of [wholedir] \"C:\\Users\\Ann\": a protected folder"}},
     1252,
     "C:\\Program Files\\Acme\\Notes\\"},
    {"folders and keys listed both whole and when empty",
     kHead + "[wholedir]\r\ncount=2\r\n1=C:\\Data\\Acme\\Notes\r\n2=D:\\Cache\\Acme\r\n"  // 10-13
             "[emptydir]\r\ncount=2\r\n1=c:\\data\\ACME\\.\\notes\\\r\n2=D:\\Cache\r\n"   // 14-17
             "[wholekey]\r\ncount=2\r\n"                                                  // 18, 19
             "1=Software\\Acme\\Notes\r\n1root=HKEY_CURRENT_USER\r\n"                     // 20, 21
             "2=Software\\Acme\\Notes\r\n2root=HKEY_LOCAL_MACHINE\r\n"                    // 22, 23
             "[emptykey]\r\ncount=1\r\n1=\\software\\\\acme\\NOTES\\\r\n1root=\r\n",      // 24-27
     {{12, W,
       "entry 1 of [wholedir] \"C:\\Data\\Acme\\Notes\" is also entry 1 of [emptydir]: it goes "
       "whole, with everything in it, before the lists of what goes when empty are looked at; "
       "list it once, as what goes when empty where other products may keep something in it"},
      {20, W,
       "entry 1 of [wholekey] \"HKEY_CURRENT_USER\\Software\\Acme\\Notes\" is also entry 1 of "
       "[emptykey]: it goes whole"},
      {27, W, "entry 1 of [emptykey] names no root: HKEY_CURRENT_USER is used"}}},
    {"keys listed both whole and when empty, in their views",
     kHead + "[wholekey]\r\ncount=2\r\n"                                            // 10, 11
             "1=Software\\Acme\\Notes\r\n1root=HKEY_LOCAL_MACHINE\r\n1view=64\r\n"  // 12-14
             "2=Software\\Acme\\Notes\r\n2root=HKEY_CURRENT_USER\r\n2view=64\r\n"   // 15-17
             "[emptykey]\r\ncount=3\r\n"                                            // 18, 19
             "1=Software\\Acme\\Notes\r\n1root=HKEY_LOCAL_MACHINE\r\n1view=32\r\n"  // 20-22
             "2=Software\\Acme\\Notes\r\n2root=HKEY_CURRENT_USER\r\n2view=32\r\n"   // 23-25
             "3=Software\\Acme\\Notes\r\n3root=HKEY_LOCAL_MACHINE\r\n",             // 26, 27
     // The machine's key of the 64-bit view is another than that of the
     // 32-bit view, and the same as the one that names none for the 64-bit
     // program; the user's is one key in both views.
     {{12, W,
       "entry 1 of [wholekey] \"HKEY_LOCAL_MACHINE\\Software\\Acme\\Notes\" is also entry 3"},
      {15, W,
       "entry 2 of [wholekey] \"HKEY_CURRENT_USER\\Software\\Acme\\Notes\" is also entry 2"}},
     1252,
     "",
     64},
    {"keys listed both whole and when empty, in other views",
     kHead + "[wholekey]\r\ncount=1\r\n"
             "1=Software\\Acme\\Notes\r\n1root=HKEY_LOCAL_MACHINE\r\n1view=64\r\n"
             "[emptykey]\r\ncount=2\r\n"
             "1=Software\\Acme\\Notes\r\n1root=HKEY_LOCAL_MACHINE\r\n1view=32\r\n"
             "2=Software\\Acme\\Notes\r\n2root=HKEY_LOCAL_MACHINE\r\n",
     {}},
    // Nothing in a listed path or key is expanded.
    {"environment variables in paths and keys",
     kHead + "regcount=1\r\n[reg1]\r\nroot=HKEY_CURRENT_USER\r\n"                   // 10-12
             "key=Software\\%USERNAME%\\Notes\r\nvalue=V\r\n"                       // 13, 14
             "[oth]\r\ncount=2\r\n1=%ProgramFiles(x86)%\\Acme\\a.exe\r\n"           // 15-17
             "2=C:\\Data\\50% off\\100%.txt\r\n"                                    // 18
             "[lnk]\r\ncount=1\r\n1=C:\\Users\\%USERNAME%\\Desktop\\Notes.lnk\r\n"  // 19-21
             "[wholedir]\r\ncount=1\r\n1=%APPDATA%\\Acme\\Notes\r\n"                // 22-24
             "[emptydir]\r\ncount=1\r\n1=C:\\Data\\%Vendor_1%\r\n"                  // 25-27
             "[wholekey]\r\ncount=1\r\n1=Software\\Acme\\%AppName%\r\n"             // 28-30
             "1root=HKEY_CURRENT_USER\r\n"                                          // 31
             "[emptykey]\r\ncount=1\r\n1=Software\\%1%\\%%\r\n"                     // 32-34
             "1root=HKEY_CURRENT_USER\r\n",                                         // 35
     {{13, W,
       "key \"Software\\%USERNAME%\\Notes\" of [reg1]: %USERNAME% is not expanded: the program "
       "takes the key as written, percent signs and all; write it as the installer resolved it"},
      {17, E, "not a full path"},
      {17, W,
       "entry 1 of [oth] \"%ProgramFiles(x86)%\\Acme\\a.exe\": %ProgramFiles(x86)% is not "
       "expanded: the program takes the path as written"},
      {21, W, "entry 1 of [lnk] \"C:\\Users\\%USERNAME%\\Desktop\\Notes.lnk\": %USERNAME% is not"},
      {24, E, "entry 1 of [wholedir] \"%APPDATA%\\Acme\\Notes\": not a full path"},
      {24, W, "entry 1 of [wholedir] \"%APPDATA%\\Acme\\Notes\": %APPDATA% is not expanded"},
      {27, W, "entry 1 of [emptydir] \"C:\\Data\\%Vendor_1%\": %Vendor_1% is not expanded"},
      {30, W,
       "entry 1 of [wholekey] \"Software\\Acme\\%AppName%\": %AppName% is not expanded: the "
       "program takes the key as written"}}},
    {"views named, in every place, and no finding where both views are the same",
     kHead + "regcount=1\r\nview=64\r\nentryview=32\r\n"
             "[reg1]\r\nroot=HKEY_CURRENT_USER\r\nkey=Software\\Sample\r\nvalue=LastFile\r\n"
             "view=64\r\n"
             "[oth]\r\ncount=1\r\n1=C:\\Windows\\System32\\sample.dll\r\n1view=32\r\n"
             "[lnk]\r\ncount=1\r\n1=C:\\Users\\Public\\Desktop\\Sample.lnk\r\n1view=64\r\n"
             "[wholekey]\r\ncount=1\r\n1=Software\\Acme\\Sample\r\n1root=HKEY_CURRENT_USER\r\n"
             "1view=32\r\n"
             "[emptykey]\r\ncount=1\r\n1=Software\\Acme\r\n1root=HKEY_CURRENT_USER\r\n1view=64\r\n"
             "[wholedir]\r\ncount=1\r\n1=C:\\ProgramData\\Acme\\Sample\r\n1view=64\r\n"
             "[emptydir]\r\ncount=1\r\n1=C:\\ProgramData\\Acme\r\n1view=64\r\n",
     {}},
    {"views that are neither 32 nor 64: the entries are left",
     kHead + "regcount=1\r\n"                                                          // 10
             "view=any\r\n"                                                            // 11
             "entryview=x64\r\n"                                                       // 12
             "[reg1]\r\nroot=HKEY_LOCAL_MACHINE\r\nkey=Software\\Acme\r\nvalue=V\r\n"  // 13-16
             "view=wow64\r\n"                                                          // 17
             "[oth]\r\ncount=2\r\n1=C:\\Apps\\a.exe\r\n"                               // 18-20
             "1view=86\r\n"                                                            // 21
             "2=C:\\Apps\\b.exe\r\n"                                                   // 22
             "3view=64\r\n"                                                            // 23
             "[wholekey]\r\ncount=1\r\n1=Software\\Acme\\App\r\n"                      // 24-26
             "1root=HKEY_CURRENT_USER\r\n1view=64\r\n",                                // 27-28
     {{11, E,
       "view \"any\" of [uninstall12] is neither 32 nor 64: every entry that names no view of "
       "its own is left"},
      {12, E,
       "entryview \"x64\" of [uninstall12] is neither 32 nor 64: the uninstall entry is left"},
      {17, E, "[reg1] names view \"wow64\", neither 32 nor 64: the entry is left"},
      {21, E, "entry 1 of [oth] names view \"86\", neither 32 nor 64: the entry is left"},
      {23, W, "entry 3 of [oth] is above its count (2): it is never removed"}}},
    {"Sysnative, which the 64-bit program does not see",
     kHead + "[oth]\r\ncount=1\r\n1=C:\\Windows\\Sysnative\\app.dll\r\n"
             "[lnk]\r\ncount=1\r\n1=c:\\windows\\sysnative\\a.lnk\r\n",
     {{12, W,
       "entry 1 of [oth] \"C:\\Windows\\Sysnative\\app.dll\": only a 32-bit program sees "
       "Sysnative, and the 64-bit program finds nothing there; list it in System32, with 1view=64"},
      {15, W, "entry 1 of [lnk] \"c:\\windows\\sysnative\\a.lnk\": only a 32-bit program"}},
     1252,
     "",
     64},
    {"Sysnative, which the 32-bit program sees",
     kHead + "[oth]\r\ncount=1\r\n1=C:\\Windows\\Sysnative\\app.dll\r\n",
     {}},
    {"larger than the program reads",
     std::string(description::kMaxDescriptionBytes + 1, ';'),
     {{1, E, "the program reads it as empty"}, {1, E, "no [uninstall12] section"}}},
};

// Builds the text of a failure message: each finding on its own indented line as "line: error:
// message" or "line: warning: message". An empty vector gives an empty string.
std::string Show(const std::vector<Finding>& findings) {
    std::ostringstream out;
    for (const Finding& f : findings) {
        // Every severity other than Error prints as "warning".
        out << "\n  " << f.line << ": " << (f.severity == E ? "error" : "warning") << ": "
            << f.message;
    }
    return out.str();
}

// For each case, the checker's findings must match the expected ones in number, and then index by
// index in line, severity and fragment. An extra or a missing finding therefore fails the case,
// and so does the right finding in the wrong order.
TEST(CheckerFindings, EachFaultIsFoundOnItsLineAndNothingElse) {
    for (const FindingsCase& c : kCases) {
        // All cases share one test, so the trace puts the case's name on every failure reported
        // below it.
        SCOPED_TRACE(c.name);
        // A fresh CheckOptions for each case keeps one case's settings from carrying into the
        // next.
        CheckOptions options;
        options.code_page = c.code_page;
        options.install_dir = c.install_dir;
        options.program_bits = c.program_bits;
        // The result holds both the findings and the plan; this test looks only at the findings.
        const checker::CheckResult result = CheckDescription(c.description, options);
        // When the counts differ, comparing by index would pair unrelated findings. The case
        // therefore prints everything it found and moves on, rather than reporting a cascade of
        // mismatches.
        if (result.findings.size() != c.findings.size()) {
            ADD_FAILURE() << c.findings.size()
                          << " findings expected, got:" << Show(result.findings);
            continue;
        }
        // The sizes are equal here, so indexing result.findings with i stays in range.
        for (size_t i = 0; i < c.findings.size(); ++i) {
            const Finding& got = result.findings[i];
            const Expected& want = c.findings[i];
            // Each EXPECT streams the message that was found, so a wrong line or severity shows
            // which finding it was.
            EXPECT_EQ(got.line, want.line) << got.message;
            EXPECT_EQ(got.severity, want.severity) << got.message;
            // npos means the fragment is nowhere in the message. The failure quotes both the
            // message and the fragment.
            EXPECT_NE(got.message.find(want.fragment), std::string::npos)
                << "\"" << got.message << "\" lacks \"" << want.fragment << "\"";
        }
    }
}

// Megabytes of long unknown names cost no more than their reading: none
// is offered a near name, and the first 1000 unknown names only are looked
// at, the first past them saying so; a slip among the first ones still has
// its name.
TEST(CheckerFindings, ManyLongUnknownNamesAreCheckedInBoundedTime) {
    std::string description = kHead + "[oth]\r\ncuont=1\r\n";  // line 11
    const int long_names = 20000;                              // lines 12 to 20011
    for (int i = 0; i < long_names; ++i) {
        // The name is 200 copies of one letter, cycling a to z, with the index written over its
        // start. For example, i = 27 gives "27" followed by 198 'b's. The index makes every key
        // distinct, so no repeat finding is added, and the leading "k" keeps the key from starting
        // with a digit.
        std::string name(200, 'a' + i % 26);
        name.replace(0, std::to_string(i).size(), std::to_string(i));
        // Each line is "k", 200 characters and "=1\r\n": 205 bytes.
        description += "k" + name + "=1\r\n";
    }
    description += "1dlocx=1\r\n[lnks]\r\n";  // lines 20012, 20013
    // 20000 lines of 205 bytes are 4,100,000 bytes plus kHead. The assertion keeps the claim of
    // megabytes true if the name length is ever lowered.
    ASSERT_GT(description.size(), 4000000u);
    const checker::CheckResult result = CheckDescription(description, CheckOptions());
    // One finding per long name, plus "cuont", "1dlocx" and "lnks": 20003. The notice about the
    // limit therefore rides inside one finding's message and is not a finding of its own.
    ASSERT_EQ(result.findings.size(), static_cast<size_t>(long_names) + 3);
    EXPECT_EQ(result.findings[0].line, 11);
    EXPECT_NE(result.findings[0].message.find("\"cuont\" of [oth] is not read by the program: did "
                                              "you mean \"count\"?"),
              std::string::npos)
        << result.findings[0].message;
    size_t said = 0;
    for (const Finding& f : result.findings) {
        EXPECT_EQ(f.message.find("did you mean") != std::string::npos, f.line == 11)
            << f.line << ": " << f.message.substr(0, 80);
        if (f.message.find("(no names are offered past the first 1000 unknown ones)") !=
            std::string::npos) {
            ++said;
            EXPECT_EQ(f.line, 11 + 1000);
        }
    }
    EXPECT_EQ(said, 1u);
    // Past the first 1000, a slip too is told without a name.
    EXPECT_EQ(result.findings[long_names + 1].message,
              "key \"1dlocx\" of [oth] is not read by the program");
    EXPECT_EQ(result.findings[long_names + 2].message, "section [lnks] is not read by the program");
}

// Binary mode keeps CR LF line ends and any byte-order mark unchanged on their way to the checker.
// SOURCE_ROOT must be defined by the build as a string literal, and a missing file leaves the
// string empty.
std::string ReadSample() {
    std::ifstream in(SOURCE_ROOT "/docs/sample/Uninstall.ini", std::ios::binary);
    // The two istreambuf_iterators read the whole stream into the string, byte by byte.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The sample shipped with the docs must give no finding. Its application name must also come out
// as written, and the key derived from it with an underscore where the name has a space or a dot.
TEST(CheckerFindings, TheAnnotatedSampleIsClean) {
    const std::string sample = ReadSample();
    // An empty read means the file was not found. Without this assertion an empty description
    // would be checked, and the test would fail on findings that have nothing to do with the
    // sample.
    ASSERT_FALSE(sample.empty());
    const checker::CheckResult result = CheckDescription(sample, CheckOptions());
    EXPECT_TRUE(result.findings.empty()) << Show(result.findings);
    EXPECT_EQ(result.app_name, "Sample Viewer 1.5");
    EXPECT_EQ(result.app_key, "Sample_Viewer_1_5");
}

// The dry run lists what the program's walk visits, in its order.
TEST(CheckerPlan, ListsOneClickInTheProgramsOrder) {
    // An installation folder is given, so the last three steps name real paths instead of a
    // placeholder.
    CheckOptions options;
    options.install_dir = "C:\\Apps\\Sample\\";
    // The description is written out of the walk's order: [lnk] before the registry, [reg3] before
    // [reg1], and entry 4 of [oth] before entry 1. Entry 2 of [lnk] is above its count, [reg2] is
    // empty, and entries 2 and 3 of [oth] have no path line; entry 2 has its flag line, entry 3
    // has nothing.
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
    // The plan is in the program's order: files, registry values, shortcuts, both uninstall
    // entries, the installation folder, the description, and the program.
    std::vector<std::string> steps;
    for (const checker::PlannedStep& step : result.plan) {
        checker::StepText text = checker::DescribeStep(step);
        // Each step is reduced to "step: action up to its first comma: target", so the wording
        // after a comma in an action is not checked. A find that gives npos keeps the whole
        // action.
        steps.push_back(text.step + ": " + text.action.substr(0, text.action.find(',')) + ": " +
                        text.target);
    }
    // Entry 2 of [oth] has only its flag line, so it gives a step with an empty target that stays.
    // Entry 3 gives no step at all, and nor do entry 2 of [lnk] and [reg2]. [reg1]'s root "HKLM"
    // is no root name, so its value is looked for below HKEY_CURRENT_USER. [reg3]'s lower-case
    // root is accepted, and its empty value= gives the default value.
    const std::vector<std::string> expected = {
        "file: unregister: C:\\Apps\\Sample\\a.dll",
        "file: stays: ",  // an empty path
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
    // The vectors are compared whole, so a step that is missing, extra or out of place fails.
    EXPECT_EQ(steps, expected);
}

// What goes whole comes after the shortcuts and before what goes when empty,
// deepest first, and the dry run says that everything in it goes.
TEST(CheckerPlan, FoldersAndKeysGoWholeBeforeTheEmptyOnes) {
    // The sections are written in the reverse of the expected order. The plan must put the
    // shortcut first, then the [wholedir] folders deepest first, then the [wholekey] key, then
    // [emptydir], then [emptykey].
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
        // The steps from the first uninstall entry on are the same tail the previous test checks,
        // so collecting stops there.
        if (text.step == "uninstall entry") break;
        // Here the action is cut at " (", so a comma inside an action such as "remove it and
        // everything in it, values and subkeys" is kept.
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
    // Cache comes before Notes although Notes is entry 1: a folder listed whole goes deepest
    // first, before the folder above it.
    EXPECT_EQ(steps, expected);
    // Listed whole inside another listed whole, the cache makes the other
    // look like a vendor's folder.
    ASSERT_EQ(result.findings.size(), 1u) << Show(result.findings);
    EXPECT_NE(result.findings[0].message.find(
                  "entry 1 of [wholedir] \"C:\\Data\\Acme\\Notes\" holds entry 2 of [wholedir]"),
              std::string::npos)
        << result.findings[0].message;
}

// What the program leaves in place whatever is there, the dry run says
// stays, with the outcome its log gives and the reason.
TEST(CheckerPlan, EntriesTheProgramRefusesStay) {
    // One entry, written into its own one-entry section. Its first planned step must read as step,
    // and its reason must start with reason.
    struct Case {
        const char* list;    // the section
        const char* entry;   // its entry 1, and for a key its root after a "|"
        std::string step;    // how the dry run reads, without the reason
        const char* reason;  // its start; empty for an entry the program tries
        // Sets options.per_user. The two share cases differ only in this field: without it the
        // folder stays; with it the folder is removed.
        bool per_user = false;
    };
    // The installation folder for every case, written with its trailing separator. Entries that
    // name it with or without a separator are both taken as this folder.
    const std::string dir = "C:\\Program Files\\Acme\\Notes\\";
    // A reason is compared only up to its own length, so "protected: " checks the kind of outcome
    // and not the rest of its wording. An empty reason means the program tries the step.
    const Case cases[] = {
        {"wholedir", "Acme\\Notes", "folder: stays: Acme\\Notes",
         "failed (error 161): not a full path, which would name a folder of whatever the current "
         "one is"},
        {"wholedir", "", "folder: stays: ", "failed (error 161): an empty path"},
        {"wholedir", "\\\\.\\C:\\Acme", "folder: stays: \\\\.\\C:\\Acme",
         "failed (error 161): it names a device, not a folder"},
        {"wholedir", "C:\\Data\\Acme*", "folder: stays: C:\\Data\\Acme*",
         "failed (error 161): wildcards; folders are removed by their exact name only"},
        {"wholedir", "D:\\", "folder: stays: D:\\",
         "protected: a drive's or share's root, a system folder, or a folder on the way to one"},
        {"wholedir", "C:\\Windows\\System32", "folder: stays: C:\\Windows\\System32",
         "protected: "},
        {"wholedir", "c:\\users\\ann\\documents", "folder: stays: c:\\users\\ann\\documents",
         "protected: "},
        {"wholedir", "\\\\server\\share\\Acme", "folder: stays: \\\\server\\share\\Acme",
         "left: others may change a folder on its way: a run with full rights, as an installation "
         "for all users has, acts on drives alone, never through a share"},
        {"wholedir", "\\\\server\\share\\Acme",
         "folder: remove it and everything in it: \\\\server\\share\\Acme", "", true},
        {"wholedir", "C:\\Program Files\\Acme\\Notes",
         "folder: stays: C:\\Program Files\\Acme\\Notes",
         "protected: the installation folder, which the batch file removes at the end"},
        {"wholedir", "C:\\Program Files\\Acme", "folder: stays: C:\\Program Files\\Acme",
         "protected: it holds the installation folder"},
        {"wholedir", "C:\\Program Files\\Acme\\Notes\\Data",
         "folder: remove it and everything in it: C:\\Program Files\\Acme\\Notes\\Data", ""},
        {"emptydir", "Acme", "empty folder: stays: Acme", "failed (error 161): not a full path"},
        {"emptydir", "C:\\Data\\Acme?", "empty folder: stays: C:\\Data\\Acme?",
         "wildcards, which name no folder: folders are removed by their exact name only"},
        {"emptydir", "C:\\ProgramData", "empty folder: stays: C:\\ProgramData", "protected: "},
        {"emptydir", "//server/share/Acme", "empty folder: stays: //server/share/Acme",
         "left: others may change a folder on its way"},
        {"emptydir", "C:\\Program Files\\Acme\\Notes\\", "empty folder: stays: " + dir,
         "not empty: the installation folder, which holds the program until the batch file "
         "removes both at the end"},
        {"emptydir", "C:\\Data\\Acme", "empty folder: remove if empty: C:\\Data\\Acme", ""},
        {"wholekey", "Software\\Microsoft|HKEY_LOCAL_MACHINE",
         "key: stays: HKEY_LOCAL_MACHINE\\Software\\Microsoft",
         "protected: a root, one of the system's branches, or a key on the way to one"},
        {"wholekey", "\\|HKEY_CURRENT_USER", "key: stays: HKEY_CURRENT_USER\\\\",
         "protected: the root itself"},
        {"wholekey", "Software\\Acme|HKEY_PERFORMANCE_DATA",
         "key: stays: HKEY_PERFORMANCE_DATA\\Software\\Acme", "protected: "},
        {"wholekey", "Software\\Acme\\Notes|HKEY_CURRENT_USER",
         "key: remove it and everything in it, values and subkeys: "
         "HKEY_CURRENT_USER\\Software\\Acme\\Notes",
         ""},
        {"emptykey", "Software\\Classes|HKEY_CURRENT_USER",
         "empty key: stays: HKEY_CURRENT_USER\\Software\\Classes", "protected: "},
        {"emptykey", "Software\\Acme|",
         "empty key: remove if it has no values and no subkeys: "
         "HKEY_CURRENT_USER\\Software\\Acme",
         ""},
        {"oth", "", "file: stays: ", "failed (error 123): an empty path"},
        {"oth", "C:\\Acme\\*.dll", "file: stays: C:\\Acme\\*.dll",
         "wildcards, which name no file: files are deleted by their exact name only"},
        {"lnk", "C:\\Links\\", "shortcut: stays: C:\\Links\\",
         "the path names a folder, and only files are deleted"},
        // Taken from the program's current folder: tried, wherever that is.
        {"oth", "viewer.exe", "file: delete: viewer.exe", ""},
    };
    for (const Case& c : cases) {
        // The list and the entry name the case in the trace, since several cases share a list.
        SCOPED_TRACE(std::string(c.list) + " " + c.entry);
        const std::string entry = c.entry;
        const size_t bar = entry.find('|');
        // When there is no "|", find gives npos, substr(0, npos) takes the whole entry, and no
        // root line is written. "Software\\Acme|" writes an empty "1root=", which the plan reads
        // as HKEY_CURRENT_USER.
        std::string lines =
            "[" + std::string(c.list) + "]\r\ncount=1\r\n1=" + entry.substr(0, bar) + "\r\n";
        // For "\\|HKEY_CURRENT_USER" the key is a lone backslash. The target then shows the root,
        // the separator and that backslash, which the case writes as two backslashes after the
        // root.
        if (bar != std::string::npos) lines += "1root=" + entry.substr(bar + 1) + "\r\n";
        CheckOptions options;
        options.install_dir = dir;
        options.per_user = c.per_user;
        const checker::CheckResult result = CheckDescription(kHead + lines, options);
        // kHead has no regcount and the section is the only list, so the step of entry 1 is
        // plan[0]. The assertion keeps that index in range.
        ASSERT_FALSE(result.plan.empty());
        const checker::StepText text = checker::DescribeStep(result.plan[0]);
        EXPECT_EQ(
            text.step + ": " + text.action.substr(0, text.action.find(" (")) + ": " + text.target,
            c.step);
        // Taking only the first size(c.reason) characters of the reason lets a case give just the
        // start of a long explanation.
        EXPECT_EQ(text.reason.substr(0, std::string(c.reason).size()), c.reason) << text.reason;
        // Without this check an empty expected reason would match any reason, since its prefix is
        // empty. This ties "no reason expected" to "no reason given".
        EXPECT_EQ(text.reason.empty(), *c.reason == '\0') << text.reason;
        // The step's stays field and the described reason are the same text, so an empty stays
        // marks a step the program tries.
        EXPECT_EQ(result.plan[0].stays, text.reason);
    }
}

// A folder listed to go when empty that holds the installation folder, as
// a vendor's folder does, goes after the installation folder: the batch
// file removes it then, if it is empty. Only where the installation folder
// is known.
TEST(CheckerPlan, AFolderAboveTheInstallationFolderGoesAfterIt) {
    // "Łódź Soft" and "Zażółć Notes", in a Unicode description.
    const std::string vendor =
        "C:\\Program Files\\\xC5\x81\xC3\xB3"
        "d\xC5\xBA Soft";
    // A UTF-8 description with three [emptydir] entries: the vendor folder with a non-ASCII name,
    // C:\ProgramData\Acme, and C:\Program Files.
    const std::string description = "\xEF\xBB\xBF" + kHead +
                                    "[emptydir]\r\ncount=3\r\n1=" + vendor +
                                    "\r\n2=C:\\ProgramData\\Acme\r\n3=C:\\Program Files\r\n";
    // The installation folder to check under, and the plan it must give. Steps other than empty
    // folders are kept only by their kind.
    struct Case {
        std::string install_dir;
        std::vector<std::string> steps;  // from the first empty folder on
    };
    // Inside the vendor folder, the installation folder moves the vendor folder from its place
    // among the empty folders to the very end, after the program, marked for the batch file. With
    // no installation folder, it stays first, in list order. C:\Program Files stays protected in
    // both.
    const Case cases[] = {
        {vendor + "\\Za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87 Notes\\",
         {"empty folder: remove if empty: C:\\ProgramData\\Acme",
          "empty folder: stays: C:\\Program Files", "uninstall entry", "uninstall entry", "folder",
          "description", "program",
          "empty folder: remove after the installation folder, if it is empty then (batch file): " +
              vendor}},
        {"",
         {"empty folder: remove if empty: " + vendor,
          "empty folder: remove if empty: C:\\ProgramData\\Acme",
          "empty folder: stays: C:\\Program Files", "uninstall entry", "uninstall entry", "folder",
          "description", "program"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.install_dir);
        CheckOptions options;
        options.install_dir = c.install_dir;
        const checker::CheckResult result = CheckDescription(description, options);
        std::vector<std::string> steps;
        for (const checker::PlannedStep& step : result.plan) {
            const checker::StepText text = checker::DescribeStep(step);
            // Only empty-folder steps are checked in detail. The other steps show just their place
            // among them.
            if (text.step != "empty folder") {
                steps.push_back(text.step);
                continue;
            }
            // rfind(prefix, 0) == 0 tests whether the action starts with the prefix. The flag
            // after_installation_folder must be set on exactly the steps whose action starts with
            // "remove after".
            EXPECT_EQ(step.after_installation_folder, text.action.rfind("remove after", 0) == 0);
            steps.push_back(
                text.step + ": " +
                (text.action.rfind("remove if empty", 0) == 0 ? "remove if empty" : text.action) +
                ": " + text.target);
        }
        EXPECT_EQ(steps, c.steps);
        // The installation folder's own place is no finding.
        EXPECT_TRUE(result.findings.empty() ||
                    (result.findings.size() == 1 &&
                     result.findings[0].message.find("\"C:\\Program Files\": a protected folder") !=
                         std::string::npos))
            << Show(result.findings);
    }
}

// Where a key is reached in the 32-bit view on 64-bit Windows: the
// machine's Software is redirected below its WOW6432Node, but not its
// classes, which the views share apart from the few keys Windows 7 and
// later keep apart below the classes' own WOW6432Node; those keys are so
// in the user's classes and in HKEY_CLASSES_ROOT too.
TEST(CheckerPlan, NamesWhereThe32BitViewReachesAKey) {
    // What RedirectedKey is expected to give, with empty meaning the 32-bit view reaches the key
    // as written. Below the machine's Software, WOW6432Node goes after its first part, whatever
    // case Software is written in. Below Classes, it goes only before CLSID, Interface, Media
    // Type, MediaFoundation and DirectShow. Parts match whole, so "SoftwareX" and "CLSIDs" stay. A
    // key that already names Wow6432Node stays, and so does every key in the 64-bit view.
    struct Case {
        int bits;
        const char* root;
        const char* key;
        // The key as the 32-bit view reaches it: the written case of every part is kept, and
        // WOW6432Node is inserted in that one spelling.
        const char* reached;  // empty where it is the same
    };
    const Case cases[] = {
        {32, "HKEY_LOCAL_MACHINE", "Software\\Acme",
         "HKEY_LOCAL_MACHINE\\Software\\WOW6432Node\\Acme"},
        {32, "HKEY_LOCAL_MACHINE", "SOFTWARE", "HKEY_LOCAL_MACHINE\\SOFTWARE\\WOW6432Node"},
        {32, "HKEY_LOCAL_MACHINE", "Software\\Wow6432Node\\Acme", ""},
        {32, "HKEY_LOCAL_MACHINE", "SoftwareX\\Acme", ""},
        {32, "HKEY_LOCAL_MACHINE", "SYSTEM\\CurrentControlSet\\Services\\Acme", ""},
        {32, "HKEY_LOCAL_MACHINE", "Software\\Classes", ""},
        {32, "HKEY_LOCAL_MACHINE", "Software\\Classes\\.acme", ""},
        {32, "HKEY_LOCAL_MACHINE", "Software\\Classes\\Acme.Document\\shell\\open", ""},
        {32, "HKEY_LOCAL_MACHINE", "Software\\Classes\\TypeLib\\{1}", ""},
        {32, "HKEY_LOCAL_MACHINE", "Software\\Classes\\AppID\\{1}", ""},
        {32, "HKEY_LOCAL_MACHINE", "Software\\Classes\\CLSIDs", ""},
        {32, "HKEY_LOCAL_MACHINE", "Software\\Classes\\Wow6432Node\\CLSID\\{1}", ""},
        {32, "HKEY_LOCAL_MACHINE", "software\\classes\\clsid\\{1}\\InprocServer32",
         "HKEY_LOCAL_MACHINE\\software\\classes\\WOW6432Node\\clsid\\{1}\\InprocServer32"},
        {32, "HKEY_LOCAL_MACHINE", "Software\\Classes\\CLSID",
         "HKEY_LOCAL_MACHINE\\Software\\Classes\\WOW6432Node\\CLSID"},
        {32, "HKEY_LOCAL_MACHINE", "Software\\Classes\\Interface\\{2}",
         "HKEY_LOCAL_MACHINE\\Software\\Classes\\WOW6432Node\\Interface\\{2}"},
        {32, "HKEY_LOCAL_MACHINE", "Software\\Classes\\Media Type\\x",
         "HKEY_LOCAL_MACHINE\\Software\\Classes\\WOW6432Node\\Media Type\\x"},
        {32, "HKEY_LOCAL_MACHINE", "Software\\Classes\\MediaFoundation\\x",
         "HKEY_LOCAL_MACHINE\\Software\\Classes\\WOW6432Node\\MediaFoundation\\x"},
        {32, "HKEY_LOCAL_MACHINE", "Software\\Classes\\DirectShow\\x",
         "HKEY_LOCAL_MACHINE\\Software\\Classes\\WOW6432Node\\DirectShow\\x"},
        {32, "HKEY_CLASSES_ROOT", ".acme", ""},
        {32, "HKEY_CLASSES_ROOT", "CLSID\\{1}", "HKEY_CLASSES_ROOT\\WOW6432Node\\CLSID\\{1}"},
        {32, "HKEY_CLASSES_ROOT", "Wow6432Node\\CLSID\\{1}", ""},
        {32, "HKEY_CURRENT_USER", "Software\\Acme", ""},
        {32, "HKEY_CURRENT_USER", "Software\\Classes\\.acme", ""},
        {32, "HKEY_CURRENT_USER", "Software\\Classes\\CLSID\\{1}",
         "HKEY_CURRENT_USER\\Software\\Classes\\WOW6432Node\\CLSID\\{1}"},
        {32, "HKEY_USERS", "S-1-5-18\\Software\\Acme", ""},
        {64, "HKEY_LOCAL_MACHINE", "Software\\Acme", ""},
        {64, "HKEY_CLASSES_ROOT", "CLSID\\{1}", ""},
    };
    // The machine's classes, the user's classes and HKEY_CLASSES_ROOT are each given a CLSID case,
    // so the classes rule is checked at each of its three places.
    for (const Case& c : cases) {
        EXPECT_EQ(checker::RedirectedKey(c.bits, c.root, c.key), c.reached)
            << c.bits << " " << c.root << "\\" << c.key;
    }
}

// The system folder in the 32-bit view is SysWOW64; in the 64-bit view,
// and for every other folder, a path is where it is written.
TEST(CheckerPlan, NamesWhereThe32BitViewReachesAPath) {
    // What RedirectedPath is expected to give. System32, matched in any case and only as a whole
    // part directly below Windows on a drive, becomes SysWOW64, and "windows" comes back as
    // "Windows". Shares, other folders, 64 bits and 0 bits give empty.
    struct Case {
        int bits;
        const char* path;
        // Empty where the path is reached as written.
        const char* reached;  // empty where it is the same
    };
    const Case cases[] = {
        {32, "C:\\Windows\\System32\\app.dll", "C:\\Windows\\SysWOW64\\app.dll"},
        {32, "d:\\windows\\system32\\drivers\\x.sys", "d:\\Windows\\SysWOW64\\drivers\\x.sys"},
        {32, "C:\\Windows\\System32", "C:\\Windows\\SysWOW64"},
        {32, "C:\\Windows\\System32x\\app.dll", ""},
        {32, "C:\\Windows\\SysWOW64\\app.dll", ""},
        {32, "C:\\Program Files\\App\\app.dll", ""},
        {32, "\\\\server\\share\\Windows\\System32\\app.dll", ""},
        {64, "C:\\Windows\\System32\\app.dll", ""},
        {0, "C:\\Windows\\System32\\app.dll", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(checker::RedirectedPath(c.bits, c.path), c.reached) << c.bits << " " << c.path;
    }
}

// The view a step is done in: the one its entry names, else the program's
// own; none for a text that is neither 32 nor 64.
TEST(CheckerPlan, EachStepIsDoneInTheViewItsEntryNames) {
    // The uninstall entry's view is 64 here, and each entry names 64, 32 or none. The view of
    // [wholekey] is 86, which is neither 32 nor 64.
    const std::string description =
        "[uninstall12]\r\nappname=App\r\nregcount=3\r\nentryview=64\r\n"
        "[reg1]\r\nroot=HKEY_LOCAL_MACHINE\r\nkey=Software\\App\r\nvalue=A\r\nview=64\r\n"
        "[reg2]\r\nroot=HKEY_LOCAL_MACHINE\r\nkey=Software\\App\r\nvalue=B\r\nview=32\r\n"
        "[reg3]\r\nroot=HKEY_LOCAL_MACHINE\r\nkey=Software\\App\r\nvalue=C\r\n"
        "[oth]\r\ncount=2\r\n1=C:\\Windows\\System32\\a.dll\r\n1view=64\r\n"
        "2=C:\\Windows\\System32\\b.dll\r\n"
        "[wholekey]\r\ncount=1\r\n1=Software\\App\r\n1root=HKEY_LOCAL_MACHINE\r\n1view=86\r\n";
    using checker::PlannedStep;
    struct Case {
        int program_bits;
        // Per step up to the machine's uninstall entry, in the walk's
        // order (files, values, keys, entry): the view's bits.
        std::vector<int> bits;
    };
    // The walk's order is [oth] 1 and 2, [reg1] to [reg3], [wholekey] 1, then the machine's entry.
    // Entries with no view take the program's bits, so only [oth] 2 and [reg3] change between the
    // two rows. View 86 gives 0, and the entry takes entryview, 64, in both.
    const Case cases[] = {
        {32, {64, 32, 64, 32, 32, 0, 64}},
        {64, {64, 64, 64, 32, 64, 0, 64}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program_bits);
        CheckOptions options;
        options.program_bits = c.program_bits;
        const checker::CheckResult result = CheckDescription(description, options);
        // The plan must reach the machine's uninstall entry, at index 6, before the loop indexes
        // it.
        ASSERT_GE(result.plan.size(), c.bits.size());
        std::vector<int> bits;
        for (size_t i = 0; i < c.bits.size(); ++i) {
            // StepViewBits settles a step's view against the options: a named view wins, no view
            // falls back to program_bits, and a view that is neither 32 nor 64 gives 0.
            bits.push_back(checker::StepViewBits(options, result.plan[i].view));
        }
        EXPECT_EQ(bits, c.bits);
        // plan[5] is the [wholekey] step. It stays only because of its view, and the reason says
        // so.
        EXPECT_EQ(result.plan[5].kind, PlannedStep::Kind::WholeKey);
        EXPECT_EQ(result.plan[5].stays, "left: its registry view is neither 32 nor 64");
        EXPECT_EQ(result.plan[6].kind, PlannedStep::Kind::UninstallEntry);
        // entry_view comes from entryview alone and does not follow program_bits.
        EXPECT_EQ(result.entry_view, description::View::Bits64);
    }
}

// A pattern that fails at start ends the program before its window opens:
// the first one in the program's order is the one the user meets, and no
// click follows.
TEST(CheckerPlan, NothingIsPlannedWhenAPatternStopsTheProgram) {
    // Key 6 comes first in the file, yet the checker must report key 4 as the pattern that stops
    // the program. The program formats its texts in its own order, not in file order.
    const checker::CheckResult result = CheckDescription(
        "[uninstall12]\r\nappname=abc\r\n6=%s and %s\r\n4=%d\r\n3=Uninstall %s\r\n"
        "[oth]\r\ncount=1\r\n1=C:\\Apps\\a.txt\r\n",
        CheckOptions());
    ASSERT_TRUE(result.stops_at_start.has_value());
    // Only the first failure the user would meet is kept here, with its key and the message the
    // program shows.
    EXPECT_EQ(result.stops_at_start->key, "4");
    EXPECT_EQ(result.stops_at_start->message, "Format '%d' invalid or incompatible with argument");
    // The program ends before its window opens, so not even the listed file is planned.
    EXPECT_TRUE(result.plan.empty());
    // Both broken patterns are still errors among the findings: key 6 and key 4. Key 3 is valid.
    EXPECT_EQ(result.Count(Severity::Error), 2);
}

// The caption and the closing message with its notes, as the program
// formats them at start.
TEST(CheckerPlan, ShowsTheTextsAsTheProgramFormatsThem) {
    // One set of notes lines added to a fixed description, and the texts they must give.
    struct Case {
        std::string notes;
        std::string restart_note;
        // Absent when key 9 is missing and empty when key 9 is empty; the optional keeps the two
        // apart.
        std::optional<std::string> left_behind_note;
    };
    // The quotes around key 9 are removed and its spaces kept. "%-5s" pads "abc" to five
    // characters, so three spaces stand between "abc" and "stays", and the trailing space
    // survives. An empty key 7 gives an empty restart note.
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
        // The closing message fills "%s" with the application name and turns "%%" into a single
        // percent sign.
        EXPECT_EQ(result.texts.closing_message, "abc is gone; 100% done.");
        EXPECT_EQ(result.texts.restart_note, c.restart_note);
        EXPECT_EQ(result.texts.left_behind_note, c.left_behind_note);
        // Notes never stop the program, so the plan is made in every case.
        EXPECT_FALSE(result.plan.empty());
    }
}

// Without appname, the plan has three steps. The first is the Sweep of the installation folder,
// named by a placeholder because no installation folder was given.
TEST(CheckerPlan, NoUninstallEntryWithoutAnApplicationName) {
    const checker::CheckResult result =
        CheckDescription("[uninstall12]\r\n6=Done\r\n", CheckOptions());
    // The five steps that close the first plan test count both uninstall entries; with no
    // application name to name them, those two drop out.
    ASSERT_EQ(result.plan.size(), 3u);
    EXPECT_EQ(result.plan[0].kind, checker::PlannedStep::Kind::Sweep);
    EXPECT_EQ(result.plan[0].path, "<installation folder>\\");
}

}  // namespace
