// Paths through a share, judged as the gate judges every other path.
#pragma once

#include <string>

namespace gate {

// Whether a path (as asked, or where the system says an entry is) reaches
// its entry through a share that the run may not act through
// (rules/share_path.h): one of this very machine always, for the system
// gives such a path as "\\?\UNC\..." and no protected folder or
// installation folder of "C:\..." matches it; any other in a privileged
// run, which cannot prove that a name or address is not this machine.
bool RefusedAsShare(const std::wstring& path);

}  // namespace gate
