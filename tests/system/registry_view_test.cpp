// Registry entries in the view they name: the same path written in both
// views of HKEY_LOCAL_MACHINE\Software, and only the named view's data
// goes. An entry that names no view means the program's own, as it always
// has; one whose view is neither 32 nor 64 is left alone.
#include <windows.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "support/installation.h"
#include "support/program_driver.h"

namespace {

using namespace test_support;

const char kBase[] = "Software\\UninstallerTests\\Views";
const char kEntry[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Sample_Viewer_1_5";
const std::string kValues = kBase + std::string("\\Values");
const std::string kWhole = kBase + std::string("\\Whole");
const std::string kEmpty = kBase + std::string("\\Empty");

// This build's own view: the x86_64 program runs here.
constexpr int kOwnBits = sizeof(void*) * 8;
constexpr REGSAM kViews[] = {KEY_WOW64_32KEY, KEY_WOW64_64KEY};

int BitsOf(REGSAM view) {
    return view == KEY_WOW64_32KEY ? 32 : 64;
}

// The items of every installation below, in the order of the table's columns.
enum Item { kValue, kWholeKey, kEmptyKey, kUninstallEntry, kItems };

// Each item, in both views.
void MakeItems() {
    for (const REGSAM view : kViews) {
        SetRegString(HKEY_LOCAL_MACHINE, kValues, "V", "x", view);
        SetRegString(HKEY_LOCAL_MACHINE, kValues, "Other", "x", view);
        SetRegString(HKEY_LOCAL_MACHINE, kWhole + "\\Sub", "S", "x", view);
        HKEY empty = nullptr;
        ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, kEmpty.c_str(), 0, nullptr, 0,
                                  KEY_ALL_ACCESS | view, nullptr, &empty, nullptr),
                  ERROR_SUCCESS);
        RegCloseKey(empty);
        SetRegString(HKEY_LOCAL_MACHINE, kEntry, "DisplayName", "Sample Viewer 1.5", view);
    }
}

void RemoveItems() {
    for (const REGSAM view : kViews) {
        DeleteRegTree(HKEY_LOCAL_MACHINE, kBase, view);
        DeleteRegTree(HKEY_LOCAL_MACHINE, kEntry, view);
    }
}

bool ItemThere(Item item, REGSAM view) {
    switch (item) {
        case kValue:
            return RegValueExists(HKEY_LOCAL_MACHINE, kValues, "V", view);
        case kWholeKey:
            return RegKeyExists(HKEY_LOCAL_MACHINE, kWhole, view);
        case kEmptyKey:
            return RegKeyExists(HKEY_LOCAL_MACHINE, kEmpty, view);
        default:
            return RegKeyExists(HKEY_LOCAL_MACHINE, kEntry, view);
    }
}

// What the log says after an item's subject for the view it names; an
// unknown one is told in place of the outcome.
std::string ViewNote(const char* view) {
    if (!view) return "";
    const std::string text = view;
    return text == "32" ? " (32-bit view)" : text == "64" ? " (64-bit view)" : "";
}

class RegistryViewRun : public testing::Test {
protected:
    void SetUp() override { RemoveItems(); }
    void TearDown() override { RemoveItems(); }

    // Runs the program silently on a description; its log.
    static std::string Run(Installation& inst, const std::string& extra, const std::string& lists,
                           DWORD exit_code) {
        inst.WriteDescription(SampleDescription(lists, extra));
        const std::string log = inst.Scratch() / "run.log";
        ProgramRun run(inst.Exe(), "", "/S /LOG=\"" + log + "\"");
        EXPECT_TRUE(run.Started()) << "error " << GetLastError();
        EXPECT_EQ(run.WaitForExit(), std::optional<DWORD>(exit_code));
        EXPECT_TRUE(BatchFilesEnd());
        return ReadFileBytes(log);
    }
};

// A table of installations: each lists a value, a whole key, an empty key
// and its uninstall entry, all present in both views, with views given by
// the entries, by the description's default, by both, or by neither.
TEST_F(RegistryViewRun, EachEntryActsInItsOwnView) {
    struct Case {
        const char* name;
        const char* default_view;   // view= in [uninstall12]; nullptr: not written
        const char* views[kItems];  // each entry's own; nullptr: not written
        int goes_in[kItems];        // the view whose data goes; 0: none
    };
    const Case cases[] = {
        {"no view named: the program's own", nullptr, {}, {64, 64, 64, 64}},
        {"each entry in the 32-bit view", nullptr, {"32", "32", "32", "32"}, {32, 32, 32, 32}},
        {"each entry in the 64-bit view", nullptr, {"64", "64", "64", "64"}, {64, 64, 64, 64}},
        {"the description's default", "32", {}, {32, 32, 32, 32}},
        {"entries override the default", "64", {"32", nullptr, "32", "32"}, {32, 64, 32, 32}},
        {"an unknown view", nullptr, {"86", "both", "32bit", "6 4"}, {0, 0, 0, 0}},
        {"an unknown default", "wow64", {}, {0, 0, 0, 0}},
    };
    static_assert(kOwnBits == 64, "the rows without a view expect the x86_64 program");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeItems();
        for (int item = 0; item < kItems; ++item) {
            for (const REGSAM view : kViews) ASSERT_TRUE(ItemThere(Item(item), view)) << item;
        }
        auto own = [&](Item item) { return std::string(c.views[item]); };  // where given
        std::string extra = "regcount=1\r\n";
        if (c.default_view) extra += "view=" + std::string(c.default_view) + "\r\n";
        if (c.views[kUninstallEntry]) extra += "entryview=" + own(kUninstallEntry) + "\r\n";
        std::string lists =
            "[reg1]\r\nroot=HKEY_LOCAL_MACHINE\r\nkey=" + kValues + "\r\nvalue=V\r\n";
        if (c.views[kValue]) lists += "view=" + own(kValue) + "\r\n";
        lists += "[wholekey]\r\ncount=1\r\n1=" + kWhole + "\r\n1root=HKEY_LOCAL_MACHINE\r\n";
        if (c.views[kWholeKey]) lists += "1view=" + own(kWholeKey) + "\r\n";
        lists += "[emptykey]\r\ncount=1\r\n1=" + kEmpty + "\r\n1root=HKEY_LOCAL_MACHINE\r\n";
        if (c.views[kEmptyKey]) lists += "1view=" + own(kEmptyKey) + "\r\n";

        bool all_go = true;
        for (const int bits : c.goes_in) all_go = all_go && bits != 0;
        Installation inst("views");
        const std::string log = Run(inst, extra, lists, all_go ? 0 : 1603);

        const char* subjects[kItems] = {
            "registry value HKEY_LOCAL_MACHINE\\", "key and everything in it HKEY_LOCAL_MACHINE\\",
            "empty key HKEY_LOCAL_MACHINE\\", "uninstall entry HKEY_LOCAL_MACHINE\\"};
        const std::string paths[kItems] = {kValues + "\\V", kWhole, kEmpty, kEntry};
        for (int item = 0; item < kItems; ++item) {
            SCOPED_TRACE(paths[item]);
            const char* named = c.views[item] ? c.views[item] : c.default_view;
            const std::string outcome =
                c.goes_in[item] ? ": removed" : ": failed: its view is neither 32 nor 64";
            EXPECT_NE(log.find(subjects[item] + paths[item] + ViewNote(named) + outcome),
                      std::string::npos)
                << log;
            for (const REGSAM view : kViews) {
                EXPECT_EQ(ItemThere(Item(item), view), BitsOf(view) != c.goes_in[item])
                    << BitsOf(view) << "-bit view";
            }
        }
        // The user's entry goes in the same view, and its line says so; the
        // rights to the entry are asked in it too.
        const std::string entry_note =
            ViewNote(c.views[kUninstallEntry] ? c.views[kUninstallEntry] : c.default_view);
        const std::string rights = "rights to delete the uninstall entry HKEY_LOCAL_MACHINE\\" +
                                   std::string(kEntry) + entry_note + ": yes";
        EXPECT_EQ(log.find(rights) != std::string::npos, c.goes_in[kUninstallEntry] != 0) << log;
        EXPECT_NE(
            log.find("uninstall entry HKEY_CURRENT_USER\\" + std::string(kEntry) + entry_note +
                     (c.goes_in[kUninstallEntry] ? ": was not there"
                                                : ": failed: its view is neither 32 nor 64")),
            std::string::npos)
            << log;
        // What stays in either view is what the run left: the other value of
        // the key, and the whole key's subkey where the whole key stays.
        for (const REGSAM view : kViews) {
            EXPECT_TRUE(RegValueExists(HKEY_LOCAL_MACHINE, kValues, "Other", view));
            EXPECT_EQ(RegValueExists(HKEY_LOCAL_MACHINE, kWhole + "\\Sub", "S", view),
                      BitsOf(view) != c.goes_in[kWholeKey]);
        }
        RemoveItems();
    }
}

// A description written for the 32-bit program without a view, run by the
// x86_64 one: the same path in WOW6432Node is another program's and stays.
TEST_F(RegistryViewRun, WithoutAViewTheWow6432NodePathStays) {
    MakeItems();
    Installation inst("views-none");
    const std::string log = Run(inst, "regcount=1\r\n",
                                "[reg1]\r\nroot=HKEY_LOCAL_MACHINE\r\nkey=" + kValues +
                                    "\r\nvalue=V\r\n[wholekey]\r\ncount=1\r\n1=" + kWhole +
                                    "\r\n1root=HKEY_LOCAL_MACHINE\r\n",
                                0);
    EXPECT_NE(log.find("registry value HKEY_LOCAL_MACHINE\\" + kValues + "\\V: removed"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("key and everything in it HKEY_LOCAL_MACHINE\\" + kWhole + ": removed"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("uninstall entry HKEY_LOCAL_MACHINE\\" + std::string(kEntry) + ": removed"),
              std::string::npos)
        << log;
    const std::string wow = "Software\\WOW6432Node\\UninstallerTests\\Views";
    EXPECT_TRUE(RegValueExists(HKEY_LOCAL_MACHINE, wow + "\\Values", "V", KEY_WOW64_64KEY));
    EXPECT_TRUE(RegKeyExists(HKEY_LOCAL_MACHINE, wow + "\\Whole\\Sub", KEY_WOW64_64KEY));
    EXPECT_TRUE(
        RegKeyExists(HKEY_LOCAL_MACHINE,
                     "Software\\WOW6432Node\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\"
                     "Sample_Viewer_1_5",
                     KEY_WOW64_64KEY));
    EXPECT_FALSE(RegKeyExists(HKEY_LOCAL_MACHINE, kWhole, KEY_WOW64_64KEY));
}

// The 32-bit view's classes lie where 64-bit Windows keeps them: shared
// with the 64-bit view, but for the keys kept apart below the classes' own
// WOW6432Node. Below HKEY_CLASSES_ROOT the system's view leads there;
// below Software\Classes, opened name by name, a link would stand in the
// way. Each key is set by its real name in the 64-bit view, with a twin
// where the other view would wrongly lead.
TEST_F(RegistryViewRun, ClassesInThe32BitView) {
    const std::string file_type = "Software\\Classes\\UninstallerTests.Views";
    const std::string server = "Software\\Classes\\CLSID\\{5EB0B1A4-5D43-4E1B-9A4E-0F1D2C3B4A59}";
    const std::string server_32 =
        "Software\\Classes\\WOW6432Node\\CLSID\\{5EB0B1A4-5D43-4E1B-9A4E-0F1D2C3B4A59}";
    const std::string file_type_twin = "Software\\Classes\\WOW6432Node\\UninstallerTests.Views";
    for (const std::string& key : {file_type, server, server_32, file_type_twin}) {
        DeleteRegTree(HKEY_LOCAL_MACHINE, key, KEY_WOW64_64KEY);
        SetRegString(HKEY_LOCAL_MACHINE, key, "V", "x", KEY_WOW64_64KEY);
        SetRegString(HKEY_LOCAL_MACHINE, key, "W", "x", KEY_WOW64_64KEY);
    }
    Installation inst("views-classes");
    const std::string reg = "\r\nview=32\r\n";
    const std::string log =
        Run(inst, "regcount=3\r\n",
            "[reg1]\r\nroot=HKEY_LOCAL_MACHINE\r\nkey=" + file_type + "\r\nvalue=V" + reg +
                "[reg2]\r\nroot=HKEY_LOCAL_MACHINE\r\nkey=" + server + "\r\nvalue=V" + reg +
                "[reg3]\r\nroot=HKEY_CLASSES_ROOT\r\nkey=CLSID\\{5EB0B1A4-5D43-4E1B-9A4E-"
                "0F1D2C3B4A59}\r\nvalue=W" + reg,
            0);
    for (const std::string& line : std::vector<std::string>{
             "registry value HKEY_LOCAL_MACHINE\\" + file_type + "\\V (32-bit view): removed",
          "registry value HKEY_LOCAL_MACHINE\\" + server + "\\V (32-bit view): removed",
          "registry value HKEY_CLASSES_ROOT\\CLSID\\{5EB0B1A4-5D43-4E1B-9A4E-0F1D2C3B4A59}\\W "
          "(32-bit view): removed"}) {
        EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
    }
    // The file type is shared: its one key lost V. The server's 32-bit key
    // lost V (by its path below Software) and W (below the merged classes);
    // its 64-bit key and the file type's twin kept both.
    EXPECT_FALSE(RegValueExists(HKEY_LOCAL_MACHINE, file_type, "V", KEY_WOW64_64KEY));
    EXPECT_FALSE(RegValueExists(HKEY_LOCAL_MACHINE, server_32, "V", KEY_WOW64_64KEY));
    EXPECT_FALSE(RegValueExists(HKEY_LOCAL_MACHINE, server_32, "W", KEY_WOW64_64KEY));
    for (const std::string& key : {server, file_type_twin}) {
        EXPECT_TRUE(RegValueExists(HKEY_LOCAL_MACHINE, key, "V", KEY_WOW64_64KEY)) << key;
        EXPECT_TRUE(RegValueExists(HKEY_LOCAL_MACHINE, key, "W", KEY_WOW64_64KEY)) << key;
    }
    for (const std::string& key : {file_type, server, server_32, file_type_twin}) {
        DeleteRegTree(HKEY_LOCAL_MACHINE, key, KEY_WOW64_64KEY);
    }
}

// The system's own keys stay in the 32-bit view as in the 64-bit one: their
// real names there lie below WOW6432Node.
TEST_F(RegistryViewRun, ProtectedKeysStayInThe32BitView) {
    struct Row {
        const char* root;
        const char* key;
        HKEY check_root;
        const char* check_key;  // a key below it that must stay
    };
    const Row rows[] = {
        {"HKEY_LOCAL_MACHINE", "Software\\Microsoft", HKEY_LOCAL_MACHINE,
         "Software\\Microsoft\\Windows\\CurrentVersion"},
        {"HKEY_LOCAL_MACHINE", "Software", HKEY_LOCAL_MACHINE, "Software\\Microsoft"},
        {"HKEY_CLASSES_ROOT", "CLSID", HKEY_CLASSES_ROOT, "CLSID"},
    };
    std::string lists = "[wholekey]\r\ncount=3\r\n";
    for (size_t n = 0; n < 3; ++n) {
        const std::string number = std::to_string(n + 1);
        lists += number + "=" + rows[n].key + "\r\n" + number + "root=" + rows[n].root + "\r\n" +
                 number + "view=32\r\n";
        ASSERT_TRUE(RegKeyExists(rows[n].check_root, rows[n].check_key, KEY_WOW64_32KEY));
    }
    Installation inst("views-protected");
    const std::string log = Run(inst, "", lists, 1603);
    for (const Row& row : rows) {
        EXPECT_NE(log.find(std::string("key and everything in it ") + row.root + "\\" + row.key +
                           " (32-bit view): stays: protected"),
                  std::string::npos)
            << log;
        EXPECT_TRUE(RegKeyExists(row.check_root, row.check_key, KEY_WOW64_32KEY)) << row.key;
        EXPECT_TRUE(RegKeyExists(row.check_root, row.check_key, KEY_WOW64_64KEY)) << row.key;
    }
}

}  // namespace
