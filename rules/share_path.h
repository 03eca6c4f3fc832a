// Paths that lead through a share, and whether that share's server is this
// very machine. Windows gives the final path of a file reached through a
// share of this machine (\\localhost\C$\...) as "\\?\UNC\...", which never
// compares equal to the "C:\..." the same file has, so a list of protected
// folders or an "inside the installation folder" test made of "C:\" paths
// does not see it. Pure text logic.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace win {

enum class ShareKind {
    None,         // no share: "C:\x", "\\?\C:\x", "\\.\C:\x", a device, a relative path
    ThisMachine,  // a share whose server is this machine, or one that cannot be told
    Other,        // a share of another server, as far as its name shows
};

// How a path reaches its file, from its text alone: through a share in any
// of its spellings ("\\server\share", "//server/share" and mixed slashes,
// "\\?\UNC\", "\\.\UNC\", "\??\UNC\", "\\?\GLOBALROOT\Device\Mup\",
// "\Device\Mup\" and the redirectors' own devices), compared without regard
// to the case of a..z, with "." and ".." resolved where the system resolves
// them. own_names are this computer's names as the caller knows them (its
// NetBIOS name, DNS host name and full DNS name).
ShareKind ShareKindOf(std::wstring_view path, const std::vector<std::wstring>& own_names);

// Whether a share's server name (as it stands between the separators)
// names this machine: "localhost" and "*.localhost", "." and "?", any of
// own_names (a..z without regard to case, trailing dots dropped), and any
// address (IPv4 or IPv6 in any spelling), which is not told from this
// machine's own. A name that cannot be judged counts as this machine too:
// empty, or with characters outside printable ASCII.
bool ServerNamesThisMachine(std::wstring_view server, const std::vector<std::wstring>& own_names);

// Whether a run may act on a path as the system makes it full or final
// ("\\?\C:\..." or "C:\..." on a drive; "\\?\UNC\server\share\...",
// "\\?\Volume{...}\..." and the like otherwise). A run with full rights
// (an administrator's or the system account's) acts on drives alone: it
// cannot prove that a share's name or address (an alias, a second address,
// a name that resolves back) is not this machine, whose disk a share would
// show under a name that no protected folder or installation folder of
// "C:\..." matches. Any other run can do no more through a share than its
// user could.
bool MayActOnFullPath(std::wstring_view full, bool privileged);

}  // namespace win
