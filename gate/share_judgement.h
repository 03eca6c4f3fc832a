// Paths through a share, judged as the gate judges every other path.
#pragma once

#include <string>

namespace gate {

// Whether a path (made full as asked, or where the system says an entry
// is) is one the run may not act on: in a run with full rights, anything
// but a path on a drive (rules/share_path.h MayActOnFullPath). The system
// gives the path of a file reached through a share of this very machine
// as "\\?\UNC\...", which no protected folder or installation folder of
// "C:\..." matches, and no name or address can be proven not to be this
// machine.
bool RefusedAsShare(const std::wstring& path);

}  // namespace gate
