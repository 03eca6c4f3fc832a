#include "rules/share_path.h"

#include <cstddef>
#include <optional>

#include "rules/ascii.h"

namespace win {
namespace {

using Names = std::vector<std::wstring_view>;

bool IsSeparator(wchar_t c) {
    return c == L'\\' || c == L'/';
}

bool EndsWith(std::wstring_view text, std::wstring_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

std::wstring LowerAscii(std::wstring_view text) {
    std::wstring lower(text);
    for (wchar_t& c : lower) {
        if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c - L'A' + L'a');
    }
    return lower;
}

// The system drops a name's trailing dots and blanks in many places; here
// they never make a name another one.
std::wstring_view WithoutTrailingDots(std::wstring_view name) {
    while (!name.empty() && (name.back() == L'.' || name.back() == L' ')) name.remove_suffix(1);
    return name;
}

// The names between separators ("\" and "/"), empty ones kept.
Names Split(std::wstring_view text) {
    Names names;
    size_t start = 0;
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || IsSeparator(text[i])) {
            names.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    return names;
}

// "." and ".." resolved, and empty names dropped, as the system makes a
// full path of a "\\.\" path.
Names Resolved(const Names& names) {
    Names kept;
    for (std::wstring_view name : names) {
        if (name.empty() || name == L".") continue;
        if (name == L"..") {
            if (!kept.empty()) kept.pop_back();
            continue;
        }
        kept.push_back(name);
    }
    return kept;
}

// The devices through which a share is reached: the multiple UNC provider
// and the redirectors below it.
bool IsShareDevice(std::wstring_view upper_name) {
    for (std::wstring_view device : {L"MUP", L"LANMANREDIRECTOR", L"WEBDAVREDIRECTOR", L"RDPDR"}) {
        if (upper_name == device) return true;
    }
    return false;
}

// Where a name is looked up: the DOS device names ("\??\", which "\\?\"
// and "\\.\" stand for), the root of the system's object names, or its
// "\Device".
enum class Space { DosDevices, Root, Devices };

// The names after a share's device (its server first), or none when the
// names lead to no share. Unknown names lead elsewhere (a drive, a volume,
// another device); empty ones are passed over, which can only find a share
// where the system would find nothing.
std::optional<Names> AfterShareDevice(Space space, const Names& names) {
    for (size_t at = 0; at < names.size(); ++at) {
        const std::wstring name = UpperAscii(WithoutTrailingDots(names[at]));
        if (name.empty()) continue;
        const Names rest(names.begin() + static_cast<std::ptrdiff_t>(at) + 1, names.end());
        switch (space) {
            case Space::DosDevices:
                if (name == L"UNC" || IsShareDevice(name)) return rest;
                if (name == L"GLOBALROOT") {
                    space = Space::Root;
                } else if (name != L"GLOBAL") {  // "Global" names the same names again
                    return std::nullopt;
                }
                break;
            case Space::Root:
                if (name == L"??" || name == L"GLOBAL??" || name == L"DOSDEVICES") {
                    space = Space::DosDevices;
                } else if (name == L"DEVICE") {
                    space = Space::Devices;
                } else {
                    return std::nullopt;
                }
                break;
            case Space::Devices:
                if (IsShareDevice(name)) return rest;
                return std::nullopt;
        }
    }
    return std::nullopt;
}

// The names of a path through a share from its server on, or none for a
// path that is no share.
std::optional<Names> ShareNames(std::wstring_view path) {
    if (path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1])) {
        const std::wstring_view rest = path.substr(2);
        const bool local_device = !rest.empty() && (rest[0] == L'?' || rest[0] == L'.') &&
                                  (rest.size() == 1 || IsSeparator(rest[1]));
        // "\\server\share": the server comes first.
        if (!local_device) return Split(rest);
        // "\\?" or "\\." alone: the devices themselves.
        if (rest.size() == 1) return std::nullopt;
        Names names = Split(rest.substr(2));
        // Only "\\?\" as such reaches the system untouched; "\\.\", "//?/"
        // and the like are made full paths first, where ".." can take away
        // even the device's name: "\\.\C:\..\UNC\localhost\C$" is a share.
        if (path.substr(0, 4) != L"\\\\?\\") names = Resolved(names);
        return AfterShareDevice(Space::DosDevices, names);
    }
    // "\??\UNC\...", "\Device\Mup\...": the system's own names.
    if (!path.empty() && IsSeparator(path[0])) {
        return AfterShareDevice(Space::Root, Split(path.substr(1)));
    }
    return std::nullopt;
}

// An address rather than a name (lower-case text): IPv6 in any form
// ("[::1]", "fe80::1%4", "0--1.ipv6-literal.net") or IPv4 in any form the
// address parser takes ("127.0.0.1", "127.1", "2130706433", "0x7f.1"),
// where every label starts with a digit. Every address counts as this
// machine: telling a loopback or one of this machine's own addresses from
// another's in every notation is not worth the risk, and shares are
// reached by their server's name.
bool IsAddress(const std::wstring& name) {
    if (name.find_first_of(L":[]%") != std::wstring::npos) return true;
    if (EndsWith(name, L".ipv6-literal.net")) return true;
    for (size_t start = 0;;) {
        if (start >= name.size() || name[start] < L'0' || name[start] > L'9') return false;
        const size_t dot = name.find(L'.', start);
        if (dot == std::wstring::npos) return true;
        start = dot + 1;
    }
}

// A name as compared: a..z in lower case, trailing dots and blanks dropped.
std::wstring ComparedName(std::wstring_view name) {
    return LowerAscii(WithoutTrailingDots(name));
}

}  // namespace

bool ServerNamesThisMachine(std::wstring_view server, const std::vector<std::wstring>& own_names) {
    // A name outside printable ASCII may be folded to another by the name
    // resolution (fullwidth letters, letter case beyond a..z), which its
    // text cannot follow.
    for (wchar_t c : server) {
        if (c < 0x20 || c > 0x7E) return true;
    }
    // A WebDAV server's name ends in "@SSL", "@8080" and the like.
    const std::wstring name = ComparedName(server.substr(0, server.find(L'@')));
    // Empty, ".", "..", "?": no server to tell, or this machine's own name
    // for itself.
    if (name.empty() || name == L"?") return true;
    if (name == L"localhost" || EndsWith(name, L".localhost")) return true;
    if (IsAddress(name)) return true;
    for (const std::wstring& own : own_names) {
        const std::wstring own_name = ComparedName(own);
        if (!own_name.empty() && own_name == name) return true;
    }
    return false;
}

ShareKind ShareKindOf(std::wstring_view path, const std::vector<std::wstring>& own_names) {
    const std::optional<Names> names = ShareNames(path);
    if (!names) return ShareKind::None;
    // A redirector's own names come before the server:
    // "\Device\Mup\;LanmanRedirector\;Z:0000000000012345\server\share".
    size_t at = 0;
    while (at < names->size() && !(*names)[at].empty() && (*names)[at][0] == L';') ++at;
    const std::wstring_view server = at < names->size() ? (*names)[at] : std::wstring_view();
    return ServerNamesThisMachine(server, own_names) ? ShareKind::ThisMachine : ShareKind::Other;
}

bool MayActOnFullPath(std::wstring_view full, bool privileged) {
    if (!privileged) return true;
    if (full.size() >= 4 && full.substr(0, 4) == L"\\\\?\\") full.remove_prefix(4);
    return full.size() >= 3 && full[1] == L':' && full[2] == L'\\' &&
           ((full[0] >= L'A' && full[0] <= L'Z') || (full[0] >= L'a' && full[0] <= L'z'));
}

}  // namespace win
