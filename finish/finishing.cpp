#include "finish/finishing.h"

#include "finish/protected_folders.h"
#include "finish/self_delete.h"
#include "finish/sweep.h"
#include "win/paths.h"

namespace finish {

FinishOutcome FinishInstallation(const std::string& install_dir, bool description_found,
                                 std::unique_ptr<description::IniReader>& description) {
    FinishOutcome outcome;
    // A folder that is not swept is not removed by the batch file either.
    outcome.swept = !install_dir.empty() && description_found && !IsProtectedFolder(install_dir);
    if (outcome.swept) SweepFolder(install_dir);
    // The batch file runs in the current folder and deletes itself by its
    // plain name there; it must also not run inside the folder it removes.
    SetCurrentDirectoryA(win::TempDir().c_str());
    description.reset();
    if (!install_dir.empty()) DeleteFileA((install_dir + "Uninstall.ini").c_str());
    outcome.batch_error = WriteSelfDeleteBatch(outcome.swept);
    return outcome;
}

void StartSelfRemoval() {
    StartSelfDeleteBatch();
}

}  // namespace finish
