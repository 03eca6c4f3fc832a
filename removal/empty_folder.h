// Removing a folder the description lists, once it is empty.
#pragma once

#include <string>
#include <vector>

#include "removal/step_result.h"
#include "gate/path_safety.h"

namespace removal {

// Removes the folder when it is empty, never its contents. It stays when
// its path is not full, when it is a link (and its target with it), when
// it is a protected folder or holds one (protected_folders as
// gate::FinalPathsOf resolves them), and when it is not empty; one that
// keeps only what goes at the next restart is scheduled to go then too,
// where the folders on its way pass the safety rule.
StepResult RemoveEmptyFolder(const std::wstring& path,
                             const std::vector<std::wstring>& protected_folders,
                             gate::PathSafety& safety);

}  // namespace removal
