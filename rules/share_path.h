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
// names this machine: "localhost" and "*.localhost", any 127.x.y.z in any
// spelling the address parser takes ("127.1", "0x7f000001"), "::1" in its
// forms ("[::1]", "0:0:0:0:0:0:0:1", "0--1.ipv6-literal.net",
// "::ffff:127.0.0.1"), the unspecified addresses, "." and "?", and any of
// own_names (a..z without regard to case, trailing dots dropped). A name
// that cannot be judged counts as this machine: empty, or with characters
// outside printable ASCII, or a colon that makes no address.
bool ServerNamesThisMachine(std::wstring_view server, const std::vector<std::wstring>& own_names);

// Whether the program refuses to act on a path of that kind.
bool RefusesSharePath(ShareKind kind, bool privileged);

}  // namespace win
