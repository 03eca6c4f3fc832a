#include "app/exit_code.h"

namespace app {

int ExitCode(const RunResult& result) {
    if (result.failed) return kExitFailure;
    if (result.rights_missing) return kExitNoRights;
    if (!result.silent) return kExitDone;
    if (!result.description_found) return kExitNoDescription;
    if (result.left_behind) return kExitLeftBehind;
    if (result.at_restart) return kExitRestartNeeded;
    return kExitDone;
}

}  // namespace app
