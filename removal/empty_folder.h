// Removing a folder the description lists, once it is empty.
#pragma once

#include <string>
#include <vector>

#include "win/log.h"

namespace removal {

struct StepResult {
    win::Outcome outcome = win::Outcome::Removed;
    unsigned long error = 0;  // the system's code for a failure
};

// Removes the folder when it is empty, never its contents. It stays when
// its path is not full, when it is a link (and its target with it), when
// it is a protected folder or holds one (protected_folders as the guard
// takes them, compared by identity), and when it is not empty; one that
// keeps only what goes at the next restart is scheduled to go then too.
StepResult RemoveEmptyFolder(const std::wstring& path,
                             const std::vector<std::wstring>& protected_folders);

}  // namespace removal
