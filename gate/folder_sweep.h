// Emptying a held folder: the installation folder, or a folder the
// description lists to be removed with everything in it.
#pragma once

#include "gate/judged_folder.h"
#include "win/log.h"
#include "gate/path_safety.h"

namespace gate {

struct SweepCounts {
    int removed = 0;
    int at_restart = 0;   // in use: scheduled for the next restart
    int failed = 0;       // refused, or in use where the next restart may not be trusted
    int passed_over = 0;  // links, and names that could lead elsewhere: never followed
    int spared = 0;       // the program's own names, at the top
    int Left() const { return failed + passed_over; }
    // The folder itself keeps an entry that goes at the next restart: it is
    // then for the caller to schedule, last.
    bool keeps_scheduled = false;
};

// How a sweep treats what it finds.
struct SweepRules {
    // The program's own names stay at the top: the installation folder
    // still holds the running program and its description. Deeper down,
    // a file of that name is the application's.
    bool spare_program_names;
    // Links go as links, never entered, where the system can tell a link
    // from what it leads to; else they stay. Without this they always stay.
    bool remove_links;
    // How the log names what is swept.
    const wchar_t* what;
};

inline constexpr SweepRules kInstallationSweep{true, false, L"sweep"};
inline constexpr SweepRules kWholeFolderSweep{false, true, L"folder"};

// Deletes every file and removes every subfolder of a held folder, depth
// first, sparing what the rules spare. Works on the real (Unicode) names at
// any depth. Never leaves the folder: a name that could point elsewhere is
// skipped, links are never entered, and each entry is confirmed to lie
// inside before it is entered or deleted. An entry that stays because it
// is in use is scheduled for deletion at the next restart, and so is each
// folder that keeps one, deepest first, where the folder rule allows. What
// stays otherwise goes to the log.
SweepCounts SweepFolder(const JudgedFolder& folder, PathSafety& safety, win::Log& log,
                        const SweepRules& rules);

}  // namespace gate
