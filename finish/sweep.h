// Emptying the installation folder.
#pragma once

#include <string>

namespace finish {

// Deletes every file and removes every subfolder of a folder, depth first,
// sparing the protected names at every depth. Works on the real (Unicode)
// names at any depth. Never leaves the folder: a name that could point
// elsewhere is skipped, links are neither entered nor removed, and each
// entry is confirmed to lie inside before it is entered or deleted.
// An entry that stays because it is in use is scheduled for deletion at the
// next restart, and so is each folder that keeps one, deepest first; true
// when the folder itself keeps such an entry (it is then for the caller to
// schedule, last). Reports nothing else.
bool SweepFolder(const std::wstring& folder);

}  // namespace finish
