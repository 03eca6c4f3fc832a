#include "finish/finishing.h"

#include "finish/self_delete.h"
#include "finish/sweep.h"
#include "win/path_safety.h"
#include "win/path_text.h"
#include "win/paths.h"
#include "win/protected_folders.h"
#include "win/restart_delete.h"

namespace finish {
namespace {

// The folder goes at the next restart after everything in it that does;
// the batch file removes it before then if it can.
void SweepHeldFolder(const win::HeldFolder& folder, FinishOutcome& outcome, win::Log& log) {
    win::PathSafety safety;
    const SweepCounts counts = SweepFolder(folder, safety, log);
    outcome.scheduled_for_restart = counts.at_restart > 0;
    outcome.left_behind = counts.left > 0;
    if (!counts.keeps_scheduled) return;
    switch (win::DeleteAtRestart(folder.Handle(), safety)) {
        case win::Scheduling::Scheduled:
            win::LogOutcome(log, L"folder", folder.Path(), win::Outcome::AtRestart);
            return;
        case win::Scheduling::Unsafe:
            win::LogOutcome(log, L"folder", folder.Path(), win::Outcome::LeftUnsafe);
            break;
        case win::Scheduling::Failed:
            win::LogOutcome(log, L"folder", folder.Path(), win::Outcome::Failed, GetLastError());
            break;
    }
    outcome.left_behind = true;
}

}  // namespace

FinishOutcome FinishInstallation(const std::wstring& install_dir, bool description_found,
                                 std::unique_ptr<description::IniReader>& description,
                                 win::Log& log) {
    FinishOutcome outcome;
    if (!install_dir.empty()) outcome.folder = win::HeldFolder::Open(install_dir);
    // A folder that is not swept is not removed by the batch file either.
    outcome.swept =
        outcome.folder && description_found &&
        !win::IsProtectedFolder(outcome.folder, win::ProtectedFolders(win::SystemFolderQueries()));
    if (outcome.swept) SweepHeldFolder(*outcome.folder, outcome, log);
    // The batch file runs in the current folder and deletes itself by its
    // plain name there; it must also not run inside the folder it removes.
    SetCurrentDirectoryA(win::TempDir().c_str());
    description.reset();
    if (outcome.folder) DeleteFileW((outcome.folder->Path() + L"\\Uninstall.ini").c_str());
    outcome.batch_error = WriteSelfDeleteBatch(outcome.swept);
    return outcome;
}

void StartSelfRemoval(FinishOutcome& outcome, win::Log&) {
    // The executable and the folder as the held folder names them.
    std::wstring exe = win::ModulePathW().value_or(L"");
    std::wstring folder;
    if (outcome.folder && !exe.empty()) {
        const std::wstring held = win::WithoutLongPrefix(outcome.folder->Path());
        exe = held + L"\\" + exe.substr(exe.find_last_of(L'\\') + 1);
        if (outcome.swept) folder = held;
    }
    // The batch file must be able to remove the folder.
    outcome.folder.reset();
    StartSelfDeleteBatch(exe, folder);
}

}  // namespace finish
