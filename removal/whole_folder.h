// Removing a folder the description lists with everything in it: a data
// folder that the application filled while it ran.
#pragma once

#include <string>
#include <vector>

#include "removal/step_result.h"
#include "win/log.h"
#include "gate/path_safety.h"
#include "gate/protected_folders.h"

namespace removal {

struct WholeFolderResult {
    StepResult folder;             // what became of the listed folder itself
    bool some_at_restart = false;  // something inside goes at the next restart
};

using FolderLimits = gate::FolderLimits;

// Removes the folder and everything in it the way the installation folder
// is swept: opened from its root one level at a time, each as itself, and
// held, entries opened relative to their
// held parent, links removed as links or left, never followed, files in
// use left to the next restart. It stays, with everything in it, when its
// path is not full or has wildcards, when it is a link or a link lies on its
// way, when it is a root, a protected folder or holds one,
// and when it is the installation folder or holds it; all of these are
// judged on the folder as it is held. What stays inside goes to the log.
WholeFolderResult RemoveWholeFolder(const std::wstring& path, const FolderLimits& limits,
                                    gate::PathSafety& safety, win::Log& log);

}  // namespace removal
