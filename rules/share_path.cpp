#include "rules/share_path.h"

#include <array>
#include <cstddef>
#include <cstdint>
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

// A part of an IPv4 address as the address parser takes it: decimal, octal
// after a "0", hexadecimal after "0x".
std::optional<uint64_t> AddressNumber(std::wstring_view text) {
    if (text.empty()) return std::nullopt;
    uint64_t base = 10;
    if (text.size() >= 2 && text[0] == L'0' && text[1] == L'x') {
        base = 16;
        text.remove_prefix(2);
    } else if (text.size() >= 2 && text[0] == L'0') {
        base = 8;
        text.remove_prefix(1);
    }
    uint64_t value = 0;
    for (wchar_t c : text) {
        uint64_t digit = base;
        if (c >= L'0' && c <= L'9') digit = static_cast<uint64_t>(c - L'0');
        if (c >= L'a' && c <= L'f') digit = static_cast<uint64_t>(c - L'a' + 10);
        if (digit >= base) return std::nullopt;
        value = value * base + digit;
        if (value > 0xFFFFFFFFu) return std::nullopt;
    }
    return value;
}

// An IPv4 address in any form the address parser takes: "127.0.0.1",
// "127.1", "2130706433", "0x7f.0.0.01" (lower-case text).
std::optional<uint32_t> Ipv4Address(std::wstring_view text) {
    std::vector<uint64_t> parts;
    size_t start = 0;
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != L'.') continue;
        if (parts.size() == 4) return std::nullopt;
        const std::optional<uint64_t> part = AddressNumber(text.substr(start, i - start));
        if (!part) return std::nullopt;
        parts.push_back(*part);
        start = i + 1;
    }
    // Each part a byte, the last one all the bytes that are left.
    uint64_t address = 0;
    for (size_t i = 0; i + 1 < parts.size(); ++i) {
        if (parts[i] > 0xFF) return std::nullopt;
        address |= parts[i] << (24 - 8 * i);
    }
    const uint64_t last_bytes = 4 - (parts.size() - 1);
    if (parts.back() >= (uint64_t{1} << (8 * last_bytes))) return std::nullopt;
    return static_cast<uint32_t>(address | parts.back());
}

using Ipv6 = std::array<uint8_t, 16>;

// The bytes of "a:b:c" (hexadecimal groups, the last one an IPv4 address in
// four decimal parts where dotted), appended; false when malformed.
bool AppendGroups(std::wstring_view text, bool may_end_in_ipv4, std::vector<uint8_t>& bytes) {
    if (text.empty()) return true;
    size_t start = 0;
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != L':') continue;
        const std::wstring_view group = text.substr(start, i - start);
        start = i + 1;
        if (group.find(L'.') != std::wstring_view::npos) {
            if (!may_end_in_ipv4 || i != text.size()) return false;
            int parts = 0;
            size_t part_start = 0;
            for (size_t j = 0; j <= group.size(); ++j) {
                if (j < group.size() && group[j] != L'.') continue;
                const std::wstring_view part = group.substr(part_start, j - part_start);
                part_start = j + 1;
                if (part.empty() || part.size() > 3) return false;
                unsigned value = 0;
                for (wchar_t c : part) {
                    if (c < L'0' || c > L'9') return false;
                    value = value * 10 + static_cast<unsigned>(c - L'0');
                }
                if (value > 0xFF || ++parts > 4) return false;
                bytes.push_back(static_cast<uint8_t>(value));
            }
            if (parts != 4) return false;
            continue;
        }
        if (group.empty() || group.size() > 4) return false;
        unsigned value = 0;
        for (wchar_t c : group) {
            unsigned digit = 16;
            if (c >= L'0' && c <= L'9') digit = static_cast<unsigned>(c - L'0');
            if (c >= L'a' && c <= L'f') digit = static_cast<unsigned>(c - L'a' + 10);
            if (digit >= 16) return false;
            value = value * 16 + digit;
        }
        bytes.push_back(static_cast<uint8_t>(value >> 8));
        bytes.push_back(static_cast<uint8_t>(value & 0xFF));
    }
    return true;
}

// An IPv6 address without brackets or zone (lower-case text).
std::optional<Ipv6> Ipv6Address(std::wstring_view text) {
    std::vector<uint8_t> head, tail;
    const size_t gap = text.find(L"::");
    if (gap == std::wstring_view::npos) {
        if (!AppendGroups(text, true, head) || head.size() != 16) return std::nullopt;
    } else {
        if (text.find(L"::", gap + 1) != std::wstring_view::npos) return std::nullopt;
        if (!AppendGroups(text.substr(0, gap), false, head) ||
            !AppendGroups(text.substr(gap + 2), true, tail) || head.size() + tail.size() > 14) {
            return std::nullopt;
        }
    }
    Ipv6 address{};
    for (size_t i = 0; i < head.size(); ++i) address[i] = head[i];
    for (size_t i = 0; i < tail.size(); ++i) address[16 - tail.size() + i] = tail[i];
    return address;
}

bool IsLoopbackOrUnspecified(uint32_t ipv4) {
    return (ipv4 >> 24) == 127 || ipv4 == 0;
}

bool IsLoopbackOrUnspecified(const Ipv6& address) {
    bool zeros_to_10 = true;
    for (size_t i = 0; i < 10; ++i) zeros_to_10 = zeros_to_10 && address[i] == 0;
    if (!zeros_to_10) return false;
    const uint32_t last_four = static_cast<uint32_t>(address[12]) << 24 |
                               static_cast<uint32_t>(address[13]) << 16 |
                               static_cast<uint32_t>(address[14]) << 8 | address[15];
    // "::1" and "::"; "::ffff:127.0.0.1", an IPv4 address mapped; and
    // "::127.0.0.1", the older compatible form.
    if (address[10] == 0 && address[11] == 0) return last_four <= 1 || (last_four >> 24) == 127;
    return address[10] == 0xFF && address[11] == 0xFF && IsLoopbackOrUnspecified(last_four);
}

enum class Address { None, ThisMachine, Other, Unreadable };

// What a lower-case server name says as an address: "[::1]", "::1",
// "0--1.ipv6-literal.net" (the form a UNC path gives an IPv6 address),
// "127.0.0.1".
Address AddressOf(std::wstring name) {
    // Brackets hold an IPv6 address, and nothing else.
    if (name.size() >= 2 && name.front() == L'[' && name.back() == L']') {
        name = name.substr(1, name.size() - 2);
        if (name.find(L':') == std::wstring::npos) return Address::Unreadable;
    }
    const std::wstring_view literal = L".ipv6-literal.net";
    if (EndsWith(name, literal)) {
        name.resize(name.size() - literal.size());
        for (wchar_t& c : name) {
            if (c == L'-') c = L':';
            if (c == L's') c = L'%';  // before the zone's number
        }
        if (name.find(L':') == std::wstring::npos) return Address::Unreadable;
    }
    if (name.find_first_of(L":[]") != std::wstring::npos) {
        const std::optional<Ipv6> address = Ipv6Address(name.substr(0, name.find(L'%')));
        if (!address) return Address::Unreadable;  // no name holds these characters
        return IsLoopbackOrUnspecified(*address) ? Address::ThisMachine : Address::Other;
    }
    if (const std::optional<uint32_t> address = Ipv4Address(name)) {
        return IsLoopbackOrUnspecified(*address) ? Address::ThisMachine : Address::Other;
    }
    return Address::None;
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
    const Address address = AddressOf(name);
    if (address == Address::ThisMachine || address == Address::Unreadable) return true;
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

bool RefusesSharePath(ShareKind kind, bool privileged) {
    switch (kind) {
        case ShareKind::None:
            return false;
        // This machine's disk is reachable by its drive letter, where every
        // rule sees it; a share of it only hides where a path leads.
        case ShareKind::ThisMachine:
            return true;
        // Another server's files are the same to a user's run as to that
        // user anywhere; but a run with full rights (an administrator's or
        // the system account's) cannot prove that another name or address
        // (an alias, a second address, a name that resolves back) is not
        // this machine, and it is the run that could do harm.
        case ShareKind::Other:
            return privileged;
    }
    return true;
}

}  // namespace win
