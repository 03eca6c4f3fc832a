// Emptying the installation folder.
#pragma once

#include "win/held_folder.h"
#include "win/log.h"
#include "win/path_safety.h"

namespace finish {

struct SweepCounts {
    int removed = 0;
    int at_restart = 0;   // in use: scheduled for the next restart
    int failed = 0;       // refused, or in use where the next restart may not be trusted
    int passed_over = 0;  // links, and names that could lead elsewhere: never followed
    int spared = 0;       // the program's own names, at any depth
    int Left() const { return failed + passed_over; }
    // The folder itself keeps an entry that goes at the next restart: it is
    // then for the caller to schedule, last.
    bool keeps_scheduled = false;
};

// Deletes every file and removes every subfolder of a held folder, depth
// first, sparing the protected names at every depth. Works on the real
// (Unicode) names at any depth. Never leaves the folder: a name that could
// point elsewhere is skipped, links are neither entered nor removed, and
// each entry is confirmed to lie inside before it is entered or deleted.
// An entry that stays because it is in use is scheduled for deletion at the
// next restart, and so is each folder that keeps one, deepest first, where
// the folder rule allows. What stays otherwise goes to the log.
SweepCounts SweepFolder(const win::HeldFolder& folder, win::PathSafety& safety, win::Log& log);

}  // namespace finish
