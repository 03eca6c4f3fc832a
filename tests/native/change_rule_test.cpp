#include "rules/change_rule.h"

#include <gtest/gtest.h>

#include "tests/native/sddl.h"

namespace {

using test_native::ReadSddl;

const char kUser[] = "S-1-5-21-1004336348-1177238915-682003330-1001";
const char kOtherUser[] = "S-1-5-21-1004336348-1177238915-682003330-1002";

// The usual grants of an administrators' folder, before each case's own.
const std::string kAdminEntries = "(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)(A;OICI;0x1200a9;;;BU)";

TEST(OnlyAdministratorsCanChange, JudgesOwnerAccessListAndEachEntry) {
    struct Case {
        const char* name;
        std::string sddl;
        bool passes;
    };
    const std::string user = kUser;
    const std::string other = kOtherUser;
    const Case cases[] = {
        // Owners.
        {"owned by SYSTEM", "O:SYD:PAI" + kAdminEntries, true},
        {"owned by Administrators", "O:BAD:PAI" + kAdminEntries, true},
        {"owned by TrustedInstaller", "O:TIG:TID:PAI" + kAdminEntries, true},
        {"owned by the running user", "O:" + user + "D:" + kAdminEntries, true},
        {"owned by another user", "O:" + other + "D:" + kAdminEntries, false},
        {"owned by Users", "O:BUD:" + kAdminEntries, false},
        {"owned by no one", "D:" + kAdminEntries, false},
        // The access list itself.
        {"NULL access list", "O:BAD:NO_ACCESS_CONTROL", false},
        {"no access list", "O:BA", false},
        {"empty access list", "O:BAD:P", true},
        // Grants to others that change entries, each right alone.
        {"Users may delete children", "O:BAD:" + kAdminEntries + "(A;;0x40;;;BU)", false},
        {"Users may write attributes", "O:BAD:" + kAdminEntries + "(A;;0x100;;;BU)", false},
        {"Users may delete it", "O:BAD:" + kAdminEntries + "(A;;SD;;;BU)", false},
        {"Users may write its access list", "O:BAD:" + kAdminEntries + "(A;;WD;;;BU)", false},
        {"Users may take it", "O:BAD:" + kAdminEntries + "(A;;WO;;;BU)", false},
        {"Users have generic write", "O:BAD:" + kAdminEntries + "(A;;GW;;;BU)", false},
        {"Users have generic all", "O:BAD:" + kAdminEntries + "(A;;GA;;;BU)", false},
        {"Authenticated Users may modify", "O:BAD:" + kAdminEntries + "(A;OICI;0x1301bf;;;AU)",
         false},
        {"Everyone may write (chmod o+w under Wine)",
         "O:" + user + "D:(A;;FA;;;SY)(A;;FA;;" + ";" + user + ")(A;;0x1301ff;;;WD)", false},
        {"another user may write", "O:BAD:" + kAdminEntries + "(A;;FW;;;" + other + ")", false},
        {"CREATOR OWNER on the folder itself", "O:BAD:" + kAdminEntries + "(A;;FA;;;CO)", false},
        // Grants that change nothing here.
        {"Everyone may read (Wine's usual folder)",
         "O:" + user + "D:(A;;FA;;;SY)(A;;FA;;;" + user + ")(A;;0x1200a9;;;WD)", true},
        {"Users may read and list", "O:BAD:" + kAdminEntries + "(A;;FR;;;BU)(A;;FX;;;AU)", true},
        {"CREATOR OWNER, inherit-only", "O:BAD:" + kAdminEntries + "(A;OICIIO;GA;;;CO)", true},
        {"Users, inherit-only modify", "O:BAD:" + kAdminEntries + "(A;OICIIO;SDGWGR;;;AU)", true},
        {"deny entries grant nothing", "O:BAD:(D;;FA;;;BU)" + kAdminEntries, true},
        {"a deny does not cancel a grant", "O:BAD:(D;;FA;;;BU)" + kAdminEntries + "(A;;FW;;;BU)",
         false},
        {"the running user may do anything", "O:BAD:" + kAdminEntries + "(A;;FA;;;" + user + ")",
         true},
        // A system junction: Everyone may read, not list.
        {"Documents and Settings",
         "O:SYG:SYD:PAI(D;;CC;;;WD)(A;;0x1200a9;;;WD)(A;;FA;;;SY)(A;;FA;;;BA)", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const win::SecurityModel model = ReadSddl(c.sddl);
        EXPECT_EQ(win::OnlyAdministratorsCanChange(model, kUser), c.passes) << c.sddl;
        // Whatever lets others change the entries also fails a library's folder.
        if (!c.passes) {
            EXPECT_FALSE(
                win::OnlyAdministratorsCanChange(model, kUser, win::Guarded::EntriesAndAdditions));
        }
    }
}

// Adding beside what lies on a path leaves the path as it was; in the folder
// of a library that is to be loaded, an added library can be loaded with it.
TEST(OnlyAdministratorsCanChange, AddingCountsOnlyInALibrarysFolder) {
    struct Case {
        const char* name;
        std::string sddl;
        bool entries;                // passes when its entries are guarded
        bool entries_and_additions;  // passes when additions count too
    };
    const Case cases[] = {
        {"Users may add files", "O:BAD:" + kAdminEntries + "(A;;0x2;;;BU)", true, false},
        {"Users may add subfolders", "O:BAD:" + kAdminEntries + "(A;;0x4;;;BU)", true, false},
        // The drive root as the system is installed: every signed-in user may
        // add a folder to it, and modify what they add.
        {"the system drive's root",
         "O:SYD:PAI(A;OICI;FA;;;BA)(A;OICI;FA;;;SY)(A;OICI;0x1200a9;;;BU)"
         "(A;OICIIO;0x1301bf;;;AU)(A;;0x4;;;AU)",
         true, false},
        {"Users may read and list", "O:BAD:" + kAdminEntries, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const win::SecurityModel model = ReadSddl(c.sddl);
        EXPECT_EQ(win::OnlyAdministratorsCanChange(model, kUser), c.entries);
        EXPECT_EQ(win::OnlyAdministratorsCanChange(model, kUser, win::Guarded::EntriesAndAdditions),
                  c.entries_and_additions);
    }
}

TEST(OnlyAdministratorsCanChange, KnowsNoRunningUserWhenNoneIsGiven) {
    EXPECT_FALSE(win::OnlyAdministratorsCanChange(ReadSddl("O:" + std::string(kUser) + "D:P"), ""));
    EXPECT_FALSE(win::OnlyAdministratorsCanChange(
        ReadSddl("O:BAD:(A;;FA;;;" + std::string(kUser) + ")"), ""));
    EXPECT_TRUE(win::OnlyAdministratorsCanChange(ReadSddl("O:BAD:(A;;FA;;;SY)"), ""));
}

TEST(ReadSddl, ReadsTheTestsSubset) {
    const win::SecurityModel model = ReadSddl("O:BAG:SYD:PAI(A;OICIIO;0x1301bf;;;AU)(D;;CC;;;WD)");
    EXPECT_EQ(model.owner, "S-1-5-32-544");
    ASSERT_TRUE(model.has_dacl);
    ASSERT_EQ(model.dacl.size(), 2u);
    EXPECT_EQ(model.dacl[0].sid, "S-1-5-11");
    EXPECT_EQ(model.dacl[0].mask, 0x1301bfu);
    EXPECT_EQ(model.dacl[0].flags, 0x0b);
    EXPECT_TRUE(model.dacl[0].allow);
    EXPECT_EQ(model.dacl[1].sid, "S-1-1-0");
    EXPECT_EQ(model.dacl[1].mask, 1u);
    EXPECT_FALSE(model.dacl[1].allow);
    EXPECT_FALSE(ReadSddl("O:SYD:NO_ACCESS_CONTROL").has_dacl);
}

}  // namespace
