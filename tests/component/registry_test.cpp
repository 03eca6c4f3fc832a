// Registry removal against Wine's real registry, under scratch keys of the
// tests' own in HKEY_CURRENT_USER and HKEY_LOCAL_MACHINE.
#include "removal/registry.h"

#include <gtest/gtest.h>

#include <string>

#include "support/scratch.h"
#include "win/gate/registry_key.h"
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

TEST_F(RegistryRemoval, DeletesTheNamedValueOnly) {
    SetRegString(HKEY_CURRENT_USER, kKey, "LastFile", "a.txt");
    SetRegString(HKEY_CURRENT_USER, kKey, "Other", "b");
    SetRegString(HKEY_CURRENT_USER, kKey, "", "default");
    SetRegString(HKEY_CURRENT_USER, kKey + "\\Sub"s, "LastFile", "nested");

    removal::DeleteRegValue("HKEY_CURRENT_USER", W(kKey), W("LastFile"));

    EXPECT_FALSE(RegValueExists(HKEY_CURRENT_USER, kKey, "LastFile"));
    EXPECT_TRUE(RegValueExists(HKEY_CURRENT_USER, kKey, "Other"));
    EXPECT_TRUE(RegValueExists(HKEY_CURRENT_USER, kKey, ""));
    EXPECT_TRUE(RegValueExists(HKEY_CURRENT_USER, kKey + "\\Sub"s, "LastFile"));

    // A second time finds nothing to delete and changes nothing.
    removal::DeleteRegValue("HKEY_CURRENT_USER", W(kKey), W("LastFile"));
    EXPECT_TRUE(RegValueExists(HKEY_CURRENT_USER, kKey, "Other"));
    EXPECT_TRUE(RegValueExists(HKEY_CURRENT_USER, kKey, ""));
}

TEST_F(RegistryRemoval, EmptyNameDeletesTheUnnamedValue) {
    SetRegString(HKEY_CURRENT_USER, kKey, "", "default");
    SetRegString(HKEY_CURRENT_USER, kKey, "Other", "b");

    removal::DeleteRegValue("HKEY_CURRENT_USER", W(kKey), W(""));

    EXPECT_FALSE(RegValueExists(HKEY_CURRENT_USER, kKey, ""));
    EXPECT_TRUE(RegValueExists(HKEY_CURRENT_USER, kKey, "Other"));
}

TEST_F(RegistryRemoval, KeyLeftWithoutValuesStays) {
    SetRegString(HKEY_CURRENT_USER, kKey, "Only", "x");

    removal::DeleteRegValue("HKEY_CURRENT_USER", W(kKey), W("Only"));

    EXPECT_FALSE(RegValueExists(HKEY_CURRENT_USER, kKey, "Only"));
    EXPECT_TRUE(RegKeyExists(HKEY_CURRENT_USER, kKey));
}

TEST_F(RegistryRemoval, MissingKeyOrValueChangesNothing) {
    SetRegString(HKEY_CURRENT_USER, kKey, "Other", "b");

    removal::DeleteRegValue("HKEY_CURRENT_USER", W(kKey + "\\Missing"s), W("Other"));
    removal::DeleteRegValue("HKEY_CURRENT_USER", W(kKey), W("Missing"));
    removal::DeleteRegValue("HKEY_CURRENT_USER", W(kKey), W(""));

    EXPECT_TRUE(RegValueExists(HKEY_CURRENT_USER, kKey, "Other"));
    // No key is created on the way.
    EXPECT_FALSE(RegKeyExists(HKEY_CURRENT_USER, kKey + "\\Missing"s));
}

TEST_F(RegistryRemoval, EmptyPathDeletesTheValueInTheRootKey) {
    SetRegString(HKEY_CURRENT_USER, "", kRootValue, "x");
    ASSERT_TRUE(RegValueExists(HKEY_CURRENT_USER, "", kRootValue));

    removal::DeleteRegValue("", W(""), W(kRootValue));

    EXPECT_FALSE(RegValueExists(HKEY_CURRENT_USER, "", kRootValue));
}

TEST_F(RegistryRemoval, RootTextChoosesTheKeyThatLosesTheValue) {
    struct Case {
        const char* root;
        bool machine_value_deleted;  // else the current user's is
    };
    const Case cases[] = {
        {"HKEY_LOCAL_MACHINE", true},
        {"hkey_Local_Machine", true},
        {"HKLM", false},
        {" HKEY_LOCAL_MACHINE", false},
        {"", false},
        {"hkey_current_user", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.root);
        SetRegString(HKEY_LOCAL_MACHINE, kKey, "Value", "machine");
        SetRegString(HKEY_CURRENT_USER, kKey, "Value", "user");

        removal::DeleteRegValue(c.root, W(kKey), W("Value"));

        EXPECT_EQ(RegValueExists(HKEY_LOCAL_MACHINE, kKey, "Value"), !c.machine_value_deleted);
        EXPECT_EQ(RegValueExists(HKEY_CURRENT_USER, kKey, "Value"), c.machine_value_deleted);
    }
}

TEST_F(RegistryRemoval, DeleteRegKeyRemovesAKeyWithoutSubkeys) {
    const std::string entry = kKey + "\\Sample_Viewer_1_5"s;
    SetRegString(HKEY_LOCAL_MACHINE, entry, "DisplayName", "Sample Viewer 1.5");
    SetRegString(HKEY_LOCAL_MACHINE, kKey + "\\Other_App"s, "DisplayName", "Other");

    EXPECT_EQ(removal::DeleteRegKey(HKEY_LOCAL_MACHINE, W(entry)).outcome, win::Outcome::Removed);

    EXPECT_FALSE(RegKeyExists(HKEY_LOCAL_MACHINE, entry));
    EXPECT_TRUE(RegKeyExists(HKEY_LOCAL_MACHINE, kKey + "\\Other_App"s));
    EXPECT_TRUE(RegValueExists(HKEY_LOCAL_MACHINE, kKey + "\\Other_App"s, "DisplayName"));
}

TEST_F(RegistryRemoval, DeleteRegKeyTellsWhyForAMissingKeyAndNoRoot) {
    SetRegString(HKEY_LOCAL_MACHINE, kKey, "Value", "x");

    EXPECT_EQ(removal::DeleteRegKey(HKEY_LOCAL_MACHINE, W(kKey + "\\Missing"s)).outcome,
              win::Outcome::WasNotThere);
    const removal::StepResult no_root = removal::DeleteRegKey(nullptr, W(kKey));
    EXPECT_EQ(no_root.outcome, win::Outcome::Failed);
    EXPECT_EQ(no_root.error, static_cast<unsigned long>(ERROR_INVALID_HANDLE));

    EXPECT_TRUE(RegValueExists(HKEY_LOCAL_MACHINE, kKey, "Value"));
}

TEST_F(RegistryRemoval, DeleteRegKeyLeavesTheSubkeysOfAKey) {
    const std::string entry = kKey + "\\Sample_Viewer_1_5"s;
    SetRegString(HKEY_LOCAL_MACHINE, entry, "DisplayName", "Sample Viewer 1.5");
    SetRegString(HKEY_LOCAL_MACHINE, entry + "\\Sub", "Kept", "x");

    bool deleted = removal::DeleteRegKey(HKEY_LOCAL_MACHINE, W(entry)).outcome == win::Outcome::Removed;

    // Wine, like Windows, refuses to delete a key that has subkeys: the
    // deletion is not recursive, and the result says so.
    EXPECT_FALSE(deleted);
    EXPECT_TRUE(RegKeyExists(HKEY_LOCAL_MACHINE, entry));
    EXPECT_TRUE(RegValueExists(HKEY_LOCAL_MACHINE, entry + "\\Sub", "Kept"));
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
    const removal::StepResult value =
        removal::DeleteRegValue("HKEY_CURRENT_USER", W(kKey + "\\Link"s), L"Value");
    EXPECT_EQ(value.outcome, win::Outcome::Link);
    const removal::StepResult key =
        removal::DeleteRegKey(HKEY_CURRENT_USER, W(kKey + "\\Link"s));
    EXPECT_EQ(key.outcome, win::Outcome::Link);

    EXPECT_TRUE(RegValueExists(HKEY_LOCAL_MACHINE, kKey + "\\Target"s, "Value"));
    EXPECT_TRUE(RegKeyExists(HKEY_LOCAL_MACHINE, kKey + "\\Target"s));
}

TEST_F(RegistryLink, OpeningAsItselfStopsAtALinkOnTheWayAndAtTheEnd) {
    for (const wchar_t* path : {L"Software\\UninstallerTests\\Registry\\Link",
                                L"Software\\UninstallerTests\\Registry\\Link\\Below"}) {
        SetRegString(HKEY_LOCAL_MACHINE, kKey + "\\Target\\Below"s, "Value", "machine");
        const win::gate::OpenedKey opened =
            win::gate::OpenKeyAsItself(HKEY_CURRENT_USER, path, KEY_QUERY_VALUE);
        EXPECT_EQ(opened.found, win::gate::KeyFound::Link) << testing::PrintToString(std::wstring(path));
        EXPECT_FALSE(opened.key);
    }
}

// The protected list is matched on where a key really is.
TEST(ProtectedOpenedKey, IsJudgedByTheKeysRealName) {
    struct Case {
        HKEY root;
        const wchar_t* path;
        bool is_protected;
    };
    const Case cases[] = {
        {HKEY_LOCAL_MACHINE, L"Software", true},
        {HKEY_LOCAL_MACHINE, L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall", true},
        {HKEY_CURRENT_USER, L"Software", true},
        {HKEY_CURRENT_USER, L"Software\\Wine", false},
    };
    for (const Case& c : cases) {
        const win::gate::OpenedKey opened =
            win::gate::OpenKeyAsItself(c.root, c.path, KEY_QUERY_VALUE);
        ASSERT_EQ(opened.found, win::gate::KeyFound::Opened);
        EXPECT_TRUE(win::gate::RealKeyName(opened.key.get()).has_value());
        EXPECT_EQ(removal::IsProtectedOpenedKey(opened.key.get()), c.is_protected)
            << testing::PrintToString(std::wstring(c.path));
    }
}

}  // namespace
