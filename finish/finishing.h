// The finishing work that follows the progress animation: the folder is
// emptied, the description released and deleted, and the batch file that
// removes the rest written.
#pragma once

#include <windows.h>

#include <memory>
#include <optional>
#include <string>

#include "description/ini_reader.h"
#include "win/held_folder.h"
#include "win/log.h"

namespace finish {

struct FinishOutcome {
    bool swept = false;                  // the folder was known to be an installation
    bool scheduled_for_restart = false;  // entries in use stay until the next restart
    bool left_behind = false;            // entries stay for another reason (refused, unsafe)
    DWORD batch_error = 0;               // the system's error code of writing the batch file
    // The installation folder, held from the start of the finishing until
    // the batch file starts: every step works on this one folder.
    std::optional<win::HeldFolder> folder;
};

// install_dir ends in a backslash (empty when unknown); description_found
// tells whether the folder's description was there and read whole at
// start-up. The folder is opened once and held; it is swept only when it
// is known to be an installation; the description's reader is released
// before its file is deleted. The process's current folder becomes the
// temporary folder, where the batch file runs.
FinishOutcome FinishInstallation(const std::wstring& install_dir, bool description_found,
                                 std::unique_ptr<description::IniReader>& description,
                                 win::Log& log);

// Lets go of the folder and starts the batch file hidden; it removes the
// folder only when it was swept. The outcome is not looked at.
void StartSelfRemoval(FinishOutcome& outcome, win::Log& log);

}  // namespace finish
