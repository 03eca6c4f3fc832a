#include "finish/finishing.h"

#include "win/protected_folders.h"
#include "finish/self_delete.h"
#include "finish/sweep.h"
#include "win/path_text.h"
#include "win/paths.h"
#include "win/restart_delete.h"

namespace finish {

FinishOutcome FinishInstallation(const std::wstring& install_dir, bool description_found,
                                 std::unique_ptr<description::IniReader>& description, win::Log&) {
    FinishOutcome outcome;
    // A folder that is not swept is not removed by the batch file either.
    outcome.swept =
        !install_dir.empty() && description_found &&
        !win::IsProtectedFolder(install_dir, win::ProtectedFolders(win::SystemFolderQueries()));
    // The folder goes at the next restart after everything in it that does;
    // the batch file removes it before then if it can.
    if (outcome.swept && SweepFolder(install_dir)) {
        std::wstring folder = win::LongPathOf(install_dir);
        folder.pop_back();  // named without its trailing backslash
        outcome.scheduled_for_restart = win::DeleteAtRestart(folder);
    }
    description.reset();
    if (!install_dir.empty()) {
        DeleteFileW(win::LongPathOf(install_dir + L"Uninstall.ini").c_str());
    }
    const BatchFile batch = WriteSelfDeleteBatch(outcome.swept);
    outcome.batch_error = batch.error;
    outcome.batch_folder = batch.folder;
    return outcome;
}

void StartSelfRemoval(const std::wstring& install_dir, const FinishOutcome& outcome,
                      win::Log& log) {
    std::wstring folder = outcome.swept ? install_dir : std::wstring();
    if (!folder.empty()) folder.pop_back();  // "rd" takes it without the backslash
    StartSelfDeleteBatch(BatchFile{outcome.batch_folder, outcome.batch_error},
                         win::ModulePathW().value_or(L""), folder, log);
}

}  // namespace finish
