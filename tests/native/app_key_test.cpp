#include "rules/app_key.h"

#include <gtest/gtest.h>

namespace {

using app::AppKeyFromName;

TEST(AppKeyFromName, ReplacesDotsAndSpacesOnly) {
    struct Case {
        const char* name;
        const char* key;
    };
    const Case cases[] = {
        {"Sample Viewer 1.5", "Sample_Viewer_1_5"},
        {"a..b", "a__b"},
        {"  lead and trail. ", "__lead_and_trail__"},
        {"tab\there-hyphen", "tab\there-hyphen"},
        {"under_score/slash\\back", "under_score/slash\\back"},
        {"Caf\xe9 1.0", "Caf\xe9_1_0"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AppKeyFromName(c.name), c.key);
    }
}

}  // namespace
