// Registry removal against Wine's real registry, under scratch keys of the
// tests' own in HKEY_CURRENT_USER and HKEY_LOCAL_MACHINE.
#include "removal/registry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/scratch.h"
#include "gate/registry_key.h"
#include "win/code_page.h"

namespace {

using namespace test_support;
using namespace std::string_literals;

// A name as an ANSI description gives it to the registry steps.
std::wstring W(const std::string& text) {
    return win::Widen(text, CP_ACP);
}

struct RootCase {
    std::string name;
    HKEY expected;
};

TEST(RootKeyFromName, NamesInAnyLetterCaseSelectTheirKeyAllOtherTextsCurrentUser) {
    const RootCase cases[] = {
        {"HKEY_CLASSES_ROOT", HKEY_CLASSES_ROOT},
        {"HKEY_CURRENT_USER", HKEY_CURRENT_USER},
        {"HKEY_LOCAL_MACHINE", HKEY_LOCAL_MACHINE},
        {"HKEY_USERS", HKEY_USERS},
        {"HKEY_PERFORMANCE_DATA", HKEY_PERFORMANCE_DATA},
        {"HKEY_CURRENT_CONFIG", HKEY_CURRENT_CONFIG},
        {"HKEY_DYN_DATA", HKEY_DYN_DATA},
        {"hkey_classes_root", HKEY_CLASSES_ROOT},
        {"hkey_local_machine", HKEY_LOCAL_MACHINE},
        {"hkey_users", HKEY_USERS},
        {"Hkey_Performance_Data", HKEY_PERFORMANCE_DATA},
        {"hKeY_cUrReNt_CoNfIg", HKEY_CURRENT_CONFIG},
        {"HKEY_dyn_DATA", HKEY_DYN_DATA},
        // Short forms, blanks and near misses are no names of the table.
        {"HKLM", HKEY_CURRENT_USER},
        {"HKCR", HKEY_CURRENT_USER},
        {" HKEY_LOCAL_MACHINE", HKEY_CURRENT_USER},
        {"HKEY_LOCAL_MACHINE ", HKEY_CURRENT_USER},
        {"HKEY_LOCAL_MACHIN", HKEY_CURRENT_USER},
        {"HKEY_LOCAL_MACHINES", HKEY_CURRENT_USER},
        {"HKEY_USERS\0X"s, HKEY_CURRENT_USER},  // the whole text counts
        {"", HKEY_CURRENT_USER},
    };
    for (const RootCase& c : cases) {
        EXPECT_EQ(removal::RootKeyFromName(c.name), c.expected) << '"' << c.name << '"';
    }
}

// A scratch key in both roots, removed with everything in it at the end,
// and one value directly in HKEY_CURRENT_USER.
class RegistryRemoval : public ::testing::Test {
protected:
    static constexpr const char* kKey = "Software\\UninstallerTests\\Registry";
    static constexpr const char* kRootValue = "UninstallerTests root value";

    void SetUp() override { TearDown(); }
    void TearDown() override {
        DeleteRegTree(HKEY_CURRENT_USER, kKey);
        DeleteRegTree(HKEY_LOCAL_MACHINE, kKey);
        RegDeleteValueA(HKEY_CURRENT_USER, kRootValue);
    }
};

// A value in one of the two roots the cases use.
struct Value {
    HKEY root;
    std::string key;
    std::string name;
};

struct ValueCase {
    const char* what;
    std::vector<Value> before;  // set first
    // The entry as the description gives it.
    const char* root_text;
    std::string key;
    std::string name;
    std::vector<Value> gone;
    std::vector<Value> kept;
    std::vector<std::string> keys_kept;    // of HKEY_CURRENT_USER
    std::vector<std::string> keys_absent;  // of HKEY_CURRENT_USER: none made on the way
};

// Each entry is removed twice: the second time finds nothing to delete and
// changes nothing.
TEST_F(RegistryRemoval, EachValueEntryRemovesWhatItNamesAndNothingElse) {
    const HKEY user = HKEY_CURRENT_USER, machine = HKEY_LOCAL_MACHINE;
    const std::string key = kKey, sub = kKey + "\\Sub"s, missing = kKey + "\\Missing"s;
    const std::vector<Value> both = {{machine, key, "Value"}, {user, key, "Value"}};
    const ValueCase cases[] = {
        {"the named value, not its namesakes",
         {{user, key, "LastFile"}, {user, key, "Other"}, {user, key, ""}, {user, sub, "LastFile"}},
         "HKEY_CURRENT_USER",
         key,
         "LastFile",
         {{user, key, "LastFile"}},
         {{user, key, "Other"}, {user, key, ""}, {user, sub, "LastFile"}},
         {},
         {}},
        {"an empty name: the unnamed value",
         {{user, key, ""}, {user, key, "Other"}},
         "HKEY_CURRENT_USER",
         key,
         "",
         {{user, key, ""}},
         {{user, key, "Other"}},
         {},
         {}},
        {"the key left without values stays",
         {{user, key, "Only"}},
         "HKEY_CURRENT_USER",
         key,
         "Only",
         {{user, key, "Only"}},
         {},
         {key},
         {}},
        {"a missing key",
         {{user, key, "Other"}},
         "HKEY_CURRENT_USER",
         missing,
         "Other",
         {},
         {{user, key, "Other"}},
         {key},
         {missing}},
        {"a missing value",
         {{user, key, "Other"}},
         "HKEY_CURRENT_USER",
         key,
         "Missing",
         {},
         {{user, key, "Other"}},
         {key},
         {}},
        {"a missing unnamed value",
         {{user, key, "Other"}},
         "HKEY_CURRENT_USER",
         key,
         "",
         {},
         {{user, key, "Other"}},
         {key},
         {}},
        {"an empty path: the value in the root key itself",
         {{user, "", kRootValue}},
         "",
         "",
         kRootValue,
         {{user, "", kRootValue}},
         {},
         {},
         {}},
        // The root text chooses the key that loses the value: only the
        // table's names in any letter case, all else the current user.
        {"HKEY_LOCAL_MACHINE",
         both,
         "HKEY_LOCAL_MACHINE",
         key,
         "Value",
         {both[0]},
         {both[1]},
         {},
         {}},
        {"hkey_Local_Machine",
         both,
         "hkey_Local_Machine",
         key,
         "Value",
         {both[0]},
         {both[1]},
         {},
         {}},
        {"HKLM", both, "HKLM", key, "Value", {both[1]}, {both[0]}, {}, {}},
        {"a blank before the name",
         both,
         " HKEY_LOCAL_MACHINE",
         key,
         "Value",
         {both[1]},
         {both[0]},
         {},
         {}},
        {"no root", both, "", key, "Value", {both[1]}, {both[0]}, {}, {}},
        {"hkey_current_user",
         both,
         "hkey_current_user",
         key,
         "Value",
         {both[1]},
         {both[0]},
         {},
         {}},
    };
    for (const ValueCase& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        for (const Value& v : c.before) SetRegString(v.root, v.key, v.name, "x");
        for (const Value& v : c.before) ASSERT_TRUE(RegValueExists(v.root, v.key, v.name));

        for (int time = 0; time < 2; ++time) {
            (void)removal::DeleteRegValue(c.root_text, W(c.key), W(c.name), gate::kProgramView);
            for (const Value& v : c.gone)
                EXPECT_FALSE(RegValueExists(v.root, v.key, v.name)) << v.name;
            for (const Value& v : c.kept)
                EXPECT_TRUE(RegValueExists(v.root, v.key, v.name)) << v.name;
            for (const std::string& k : c.keys_kept) EXPECT_TRUE(RegKeyExists(user, k)) << k;
            for (const std::string& k : c.keys_absent) EXPECT_FALSE(RegKeyExists(user, k)) << k;
        }
    }
}

TEST_F(RegistryRemoval, DeleteRegKeyRemovesAKeyWithoutSubkeys) {
    const std::string entry = kKey + "\\Sample_Viewer_1_5"s;
    SetRegString(HKEY_LOCAL_MACHINE, entry, "DisplayName", "Sample Viewer 1.5");
    SetRegString(HKEY_LOCAL_MACHINE, kKey + "\\Other_App"s, "DisplayName", "Other");

    EXPECT_EQ(removal::DeleteRegKey(HKEY_LOCAL_MACHINE, W(entry), gate::kProgramView).outcome,
              win::Outcome::Removed);

    EXPECT_FALSE(RegKeyExists(HKEY_LOCAL_MACHINE, entry));
    EXPECT_TRUE(RegKeyExists(HKEY_LOCAL_MACHINE, kKey + "\\Other_App"s));
    EXPECT_TRUE(RegValueExists(HKEY_LOCAL_MACHINE, kKey + "\\Other_App"s, "DisplayName"));
}

TEST_F(RegistryRemoval, DeleteRegKeyTellsWhyForAMissingKeyAndNoRoot) {
    SetRegString(HKEY_LOCAL_MACHINE, kKey, "Value", "x");

    EXPECT_EQ(removal::DeleteRegKey(HKEY_LOCAL_MACHINE, W(kKey + "\\Missing"s), gate::kProgramView)
                  .outcome,
              win::Outcome::WasNotThere);
    const removal::StepResult no_root = removal::DeleteRegKey(nullptr, W(kKey), gate::kProgramView);
    EXPECT_EQ(no_root.outcome, win::Outcome::Failed);
    EXPECT_EQ(no_root.error, static_cast<unsigned long>(ERROR_INVALID_HANDLE));

    EXPECT_TRUE(RegValueExists(HKEY_LOCAL_MACHINE, kKey, "Value"));
}

TEST_F(RegistryRemoval, DeleteRegKeyLeavesTheSubkeysOfAKey) {
    const std::string entry = kKey + "\\Sample_Viewer_1_5"s;
    SetRegString(HKEY_LOCAL_MACHINE, entry, "DisplayName", "Sample Viewer 1.5");
    SetRegString(HKEY_LOCAL_MACHINE, entry + "\\Sub", "Kept", "x");

    bool deleted =
        removal::DeleteRegKey(HKEY_LOCAL_MACHINE, W(entry), gate::kProgramView).outcome ==
        win::Outcome::Removed;

    // Wine, like Windows, refuses to delete a key that has subkeys: the
    // deletion is not recursive, and the result says so.
    EXPECT_FALSE(deleted);
    EXPECT_TRUE(RegKeyExists(HKEY_LOCAL_MACHINE, entry));
    EXPECT_TRUE(RegValueExists(HKEY_LOCAL_MACHINE, entry + "\\Sub", "Kept"));
}

// Values of one key in both views, one after the other: each goes in its
// own view, though the key of the last one is kept open for the next. An
// unknown view opens nothing.
TEST_F(RegistryRemoval, ValuesOfOneKeyGoEachInItsOwnView) {
    constexpr REGSAM k32 = KEY_WOW64_32KEY, k64 = KEY_WOW64_64KEY;
    for (const REGSAM view : {k32, k64}) {
        SetRegString(HKEY_LOCAL_MACHINE, kKey, "A", "x", view);
        SetRegString(HKEY_LOCAL_MACHINE, kKey, "B", "x", view);
    }
    removal::ValueDeletion deletion;
    const std::wstring key = W(kKey);
    const removal::StepResult unknown =
        deletion.Delete("HKEY_LOCAL_MACHINE", key, L"A", gate::KeyView::Unknown);
    EXPECT_EQ(unknown.outcome, win::Outcome::Failed);
    EXPECT_EQ(unknown.error, static_cast<unsigned long>(ERROR_INVALID_DATA));
    EXPECT_EQ(deletion.Delete("HKEY_LOCAL_MACHINE", key, L"A", gate::KeyView::Bits64).outcome,
              win::Outcome::Removed);
    EXPECT_EQ(deletion.Delete("HKEY_LOCAL_MACHINE", key, L"B", gate::KeyView::Bits32).outcome,
              win::Outcome::Removed);
    EXPECT_EQ(deletion.Delete("HKEY_LOCAL_MACHINE", key, L"A", gate::KeyView::Bits32).outcome,
              win::Outcome::Removed);
    EXPECT_FALSE(RegValueExists(HKEY_LOCAL_MACHINE, kKey, "A", k32));
    EXPECT_FALSE(RegValueExists(HKEY_LOCAL_MACHINE, kKey, "A", k64));
    EXPECT_FALSE(RegValueExists(HKEY_LOCAL_MACHINE, kKey, "B", k32));
    EXPECT_TRUE(RegValueExists(HKEY_LOCAL_MACHINE, kKey, "B", k64));
    DeleteRegTree(HKEY_LOCAL_MACHINE, kKey, k32);
}

// A registry link in HKEY_CURRENT_USER that leads into the scratch key of
// HKEY_LOCAL_MACHINE, made as a user could; removed as itself at the end.
class RegistryLink : public RegistryRemoval {
protected:
    static constexpr const wchar_t* kLink = L"Software\\UninstallerTests\\Registry\\Link";

    void SetUp() override {
        RegistryRemoval::SetUp();
        SetRegString(HKEY_LOCAL_MACHINE, kKey + "\\Target"s, "Value", "machine");
        HKEY link = nullptr;
        ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kLink, 0, nullptr,
                                  REG_OPTION_VOLATILE | REG_OPTION_CREATE_LINK,
                                  KEY_ALL_ACCESS | KEY_CREATE_LINK, nullptr, &link, nullptr),
                  ERROR_SUCCESS);
        const std::wstring target =
            L"\\REGISTRY\\MACHINE\\Software\\UninstallerTests\\Registry\\Target";
        ASSERT_EQ(RegSetValueExW(link, L"SymbolicLinkValue", 0, REG_LINK,
                                 reinterpret_cast<const BYTE*>(target.data()),
                                 static_cast<DWORD>(target.size() * sizeof(wchar_t))),
                  ERROR_SUCCESS);
        RegCloseKey(link);
        // The link is followed by a plain open: the fixture is what it claims.
        ASSERT_TRUE(RegValueExists(HKEY_CURRENT_USER, kKey + "\\Link"s, "Value"));
    }
    void TearDown() override {
        HKEY link = nullptr;
        if (RegOpenKeyExW(HKEY_CURRENT_USER, kLink, REG_OPTION_OPEN_LINK, DELETE | KEY_QUERY_VALUE,
                          &link) == ERROR_SUCCESS) {
            RegDeleteKeyExW(link, L"", 0, 0);
            RegCloseKey(link);
        }
        RegistryRemoval::TearDown();
    }
};

// Every deletion that names a key through the link leaves what lies behind
// it, and says so.
TEST_F(RegistryLink, NothingBehindALinkIsDeleted) {
    const removal::StepResult value = removal::DeleteRegValue(
        "HKEY_CURRENT_USER", W(kKey + "\\Link"s), L"Value", gate::kProgramView);
    EXPECT_EQ(value.outcome, win::Outcome::Link);
    const removal::StepResult key =
        removal::DeleteRegKey(HKEY_CURRENT_USER, W(kKey + "\\Link"s), gate::kProgramView);
    EXPECT_EQ(key.outcome, win::Outcome::Link);

    EXPECT_TRUE(RegValueExists(HKEY_LOCAL_MACHINE, kKey + "\\Target"s, "Value"));
    EXPECT_TRUE(RegKeyExists(HKEY_LOCAL_MACHINE, kKey + "\\Target"s));
}

TEST_F(RegistryLink, OpeningAsItselfStopsAtALinkOnTheWayAndAtTheEnd) {
    for (const wchar_t* path : {L"Software\\UninstallerTests\\Registry\\Link",
                                L"Software\\UninstallerTests\\Registry\\Link\\Below"}) {
        SetRegString(HKEY_LOCAL_MACHINE, kKey + "\\Target\\Below"s, "Value", "machine");
        const gate::OpenedKey opened =
            gate::OpenKeyAsItself(HKEY_CURRENT_USER, path, KEY_QUERY_VALUE, gate::kProgramView);
        EXPECT_EQ(opened.found, gate::KeyFound::Link) << testing::PrintToString(std::wstring(path));
        EXPECT_FALSE(opened.Key());
    }
}

// The protected list is matched on where a key really is, in either view:
// the 32-bit one's keys really lie below WOW6432Node.
TEST(ProtectedOpenedKey, IsJudgedByTheKeysRealName) {
    struct Case {
        HKEY root;
        const wchar_t* path;
        gate::KeyView view;
        bool is_protected;
    };
    constexpr gate::KeyView k32 = gate::KeyView::Bits32, k64 = gate::KeyView::Bits64;
    const Case cases[] = {
        {HKEY_LOCAL_MACHINE, L"Software", k64, true},
        {HKEY_LOCAL_MACHINE, L"Software", k32, true},
        {HKEY_LOCAL_MACHINE, L"Software\\Microsoft", k32, true},
        {HKEY_LOCAL_MACHINE, L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall", k64, true},
        {HKEY_LOCAL_MACHINE, L"Software\\Microsoft\\Windows\\CurrentVersion", k32, true},
        {HKEY_CLASSES_ROOT, L"CLSID", k32, true},
        {HKEY_LOCAL_MACHINE, L"Software\\Wine", k64, false},
        {HKEY_CURRENT_USER, L"Software", k64, true},
        {HKEY_CURRENT_USER, L"Software", k32, true},
        {HKEY_CURRENT_USER, L"Software\\Wine", k64, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.path)) +
                     (c.view == k32 ? " in the 32-bit view" : " in the 64-bit view"));
        const gate::OpenedKey opened =
            gate::OpenKeyAsItself(c.root, c.path, KEY_QUERY_VALUE, c.view);
        ASSERT_EQ(opened.found, gate::KeyFound::Opened);
        EXPECT_TRUE(gate::RealKeyName(opened.Key()).has_value());
        EXPECT_EQ(gate::IsProtectedOpenedKey(opened), c.is_protected);
    }
}

// A key opened a name at a time reaches the view's own key: the 32-bit
// view of the machine's Software is its WOW6432Node branch, that of the
// classes' CLSID their WOW6432Node branch, and the user's Software is one
// in both views.
TEST(OpenedKeyView, ReachesTheKeyOfItsView) {
    struct Case {
        HKEY root;
        const wchar_t* path;
        gate::KeyView view;
        const wchar_t* real_end;  // the real name's end, in upper case
    };
    constexpr gate::KeyView k32 = gate::KeyView::Bits32, k64 = gate::KeyView::Bits64;
    const Case cases[] = {
        {HKEY_LOCAL_MACHINE, L"Software\\Microsoft", k32, L"\\SOFTWARE\\WOW6432NODE\\MICROSOFT"},
        {HKEY_LOCAL_MACHINE, L"Software\\Microsoft", k64, L"\\MACHINE\\SOFTWARE\\MICROSOFT"},
        {HKEY_CLASSES_ROOT, L"CLSID", k32, L"\\SOFTWARE\\CLASSES\\WOW6432NODE\\CLSID"},
        {HKEY_CLASSES_ROOT, L"CLSID", k64, L"\\MACHINE\\SOFTWARE\\CLASSES\\CLSID"},
        {HKEY_CURRENT_USER, L"Software\\Wine", k32, L"\\SOFTWARE\\WINE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.path)));
        const gate::OpenedKey opened =
            gate::OpenKeyAsItself(c.root, c.path, KEY_QUERY_VALUE, c.view);
        ASSERT_EQ(opened.found, gate::KeyFound::Opened);
        EXPECT_EQ(opened.View(), c.view);
        std::wstring real = gate::RealKeyName(opened.Key()).value_or(L"");
        CharUpperBuffW(real.data(), static_cast<DWORD>(real.size()));
        const std::wstring end = c.real_end;
        ASSERT_GE(real.size(), end.size()) << testing::PrintToString(real);
        EXPECT_EQ(real.substr(real.size() - end.size()), end) << testing::PrintToString(real);
    }
    // The machine's Software\Classes in the 32-bit view lies behind the
    // system's link from WOW6432Node\Classes, which is no more followed than
    // any other: its keys are opened by their real names, in the 64-bit view.
    const gate::OpenedKey classes =
        gate::OpenKeyAsItself(HKEY_LOCAL_MACHINE, L"Software\\Classes\\CLSID", KEY_QUERY_VALUE, k32);
    ASSERT_EQ(classes.found, gate::KeyFound::Opened);
    EXPECT_EQ(classes.View(), k64);
    std::wstring real = gate::RealKeyName(classes.Key()).value_or(L"");
    CharUpperBuffW(real.data(), static_cast<DWORD>(real.size()));
    EXPECT_NE(real.find(L"\\MACHINE\\SOFTWARE\\CLASSES\\WOW6432NODE\\CLSID"), std::wstring::npos)
        << testing::PrintToString(real);
}

}  // namespace
