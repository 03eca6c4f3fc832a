/*
 * Checks that IsRootName agrees with RootIndexFromName's choice in kRootNames. Each of the seven
 * full HKEY_ names matches in any mix of letter case and selects its own upper-case entry. Every
 * other text is no root name and selects HKEY_CURRENT_USER. This covers abbreviations, names with
 * a space or path added, a shorter name and the empty string.
 */
#include "rules/root_names.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using removal::IsRootName;
using removal::kRootNames;
using removal::RootIndexFromName;

TEST(RootNames, TheSevenNamesInAnyLetterCaseSelectThemselvesAllOtherTextsCurrentUser) {
    struct Case {
        const char* text;
        const char* selected;
        bool named;
    };
    const Case cases[] = {
        {"HKEY_CLASSES_ROOT", "HKEY_CLASSES_ROOT", true},
        {"hkey_current_user", "HKEY_CURRENT_USER", true},
        {"Hkey_Local_Machine", "HKEY_LOCAL_MACHINE", true},
        {"HKEY_USERS", "HKEY_USERS", true},
        {"hKeY_pErFoRmAnCe_DaTa", "HKEY_PERFORMANCE_DATA", true},
        {"HKEY_CURRENT_CONFIG", "HKEY_CURRENT_CONFIG", true},
        {"hkey_dyn_data", "HKEY_DYN_DATA", true},
        {"HKLM", "HKEY_CURRENT_USER", false},
        {"HKCU", "HKEY_CURRENT_USER", false},
        {" HKEY_LOCAL_MACHINE", "HKEY_CURRENT_USER", false},
        {"HKEY_LOCAL_MACHINE ", "HKEY_CURRENT_USER", false},
        {"HKEY_LOCAL_MACHINE\\Software", "HKEY_CURRENT_USER", false},
        {"HKEY_USER", "HKEY_CURRENT_USER", false},
        // Only a..z are upper-cased: a byte that folds elsewhere does not match.
        {"HKEY_USERS\xe9", "HKEY_CURRENT_USER", false},
        {"", "HKEY_CURRENT_USER", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        EXPECT_EQ(IsRootName(c.text), c.named);
        // The index goes straight into kRootNames, so it must be in range for every input, the
        // empty string included.
        EXPECT_STREQ(kRootNames[RootIndexFromName(c.text)], c.selected);
    }
}

}  // namespace
