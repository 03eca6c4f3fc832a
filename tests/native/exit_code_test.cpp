#include "app/exit_code.h"

#include <gtest/gtest.h>

namespace {

using app::ExitCode;
using app::RunResult;

// Every combination of what a run can come to.
TEST(ExitCode, EveryCombination) {
    for (int bits = 0; bits < 128; ++bits) {
        RunResult r;
        r.silent = bits & 1;
        r.failed = bits & 2;
        r.rights_missing = bits & 4;
        r.description_found = bits & 8;
        r.at_restart = bits & 16;
        r.left_behind = bits & 32;
        r.nothing_installed = bits & 64;
        int expected = 0;
        if (r.failed) {
            expected = 1;
        } else if (r.rights_missing) {
            expected = 5;
        } else if (!r.silent) {
            expected = 0;  // a window run keeps its codes
        } else if (!r.description_found) {
            expected = r.nothing_installed ? 1605 : 2;
        } else if (r.left_behind) {
            expected = 1603;
        } else if (r.at_restart) {
            expected = 3010;
        }
        EXPECT_EQ(ExitCode(r), expected) << "combination " << bits;
    }
}

TEST(ExitCode, TheCodesDeploymentToolsKnow) {
    EXPECT_EQ(app::kExitDone, 0);
    EXPECT_EQ(app::kExitFailure, 1);
    EXPECT_EQ(app::kExitNoDescription, 2);     // ERROR_FILE_NOT_FOUND
    EXPECT_EQ(app::kExitNoRights, 5);          // ERROR_ACCESS_DENIED
    EXPECT_EQ(app::kExitLeftBehind, 1603);     // ERROR_INSTALL_FAILURE
    EXPECT_EQ(app::kExitNotInstalled, 1605);   // ERROR_UNKNOWN_PRODUCT
    EXPECT_EQ(app::kExitRestartNeeded, 3010);  // ERROR_SUCCESS_REBOOT_REQUIRED
}

}  // namespace
