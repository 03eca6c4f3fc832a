// Paths through a share in every spelling, whose server is this machine or
// another one, and the paths that lead through none.
#include "rules/share_path.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using win::ShareKind;
using win::ShareKindOf;

// The NetBIOS name, the DNS host name and the full DNS name.
const std::vector<std::wstring> kOwnNames = {L"HARBOR-PC", L"harbor-pc",
                                             L"harbor-pc.corp.example.com"};

std::string Narrow(std::wstring_view text) {
    std::string narrow;
    for (wchar_t c : text) narrow += c < 0x80 ? static_cast<char>(c) : '?';
    return narrow;
}

const char* NameOf(ShareKind kind) {
    switch (kind) {
        case ShareKind::None:
            return "None";
        case ShareKind::ThisMachine:
            return "ThisMachine";
        case ShareKind::Other:
            return "Other";
    }
    return "?";
}

struct Case {
    const wchar_t* path;
    ShareKind kind;
};

void ExpectKinds(const std::vector<Case>& cases, const std::vector<std::wstring>& own_names) {
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(c.path));
        EXPECT_STREQ(NameOf(ShareKindOf(c.path, own_names)), NameOf(c.kind));
    }
}

constexpr ShareKind kNone = ShareKind::None;
constexpr ShareKind kThis = ShareKind::ThisMachine;
constexpr ShareKind kOther = ShareKind::Other;

TEST(ShareKindOf, PathsThroughNoShareAreNone) {
    ExpectKinds(
        {
            {L"C:\\x", kNone},
            {L"c:/x/y", kNone},
            {L"C:", kNone},
            {L"x\\y", kNone},
            {L"", kNone},
            {L"\\\\?\\C:\\x", kNone},
            {L"\\\\.\\C:\\x", kNone},
            {L"//?/C:/x", kNone},
            {L"\\\\?\\Volume{6f1b2e4a-3c5d-4e7f-8a9b-0c1d2e3f4a5b}\\x", kNone},
            {L"\\\\.\\PhysicalDrive0", kNone},
            {L"\\\\.\\pipe\\harbor", kNone},
            {L"\\\\?\\", kNone},
            {L"\\\\.\\", kNone},
            {L"\\\\?", kNone},
            {L"\\\\.", kNone},
            {L"\\??\\C:\\x", kNone},
            {L"\\\\?\\GLOBALROOT\\Device\\HarddiskVolume2\\x", kNone},
            {L"\\\\?\\GLOBALROOT", kNone},
            {L"\\Device\\HarddiskVolume2\\Windows", kNone},
            {L"\\Device", kNone},
            {L"\\Windows\\System32", kNone},
            {L"\\", kNone},
            // Only the device's own name opens a share, not one that starts
            // like it.
            {L"\\\\?\\UNCX\\localhost\\C$", kNone},
            {L"\\Device\\Mupx\\localhost\\C$", kNone},
            // A "\\?\" path goes to the system as it is: ".." takes nothing away.
            {L"\\\\?\\C:\\..\\UNC\\localhost\\C$", kNone},
            // ".." resolved in a "\\.\" path can lead back to a drive.
            {L"\\\\.\\UNC\\server\\..\\..\\C:\\x", kNone},
        },
        kOwnNames);
}

TEST(ShareKindOf, EverySpellingOfAShareOfAnotherServerIsOther) {
    ExpectKinds(
        {
            {L"\\\\server\\share\\x", kOther},
            {L"\\\\server\\share", kOther},
            {L"\\\\server", kOther},
            {L"//server/share/x", kOther},
            {L"\\/server\\share", kOther},
            {L"/\\server/share\\x", kOther},
            {L"\\\\?\\UNC\\server\\share\\x", kOther},
            {L"\\\\?\\unc\\server\\share", kOther},
            {L"\\\\.\\UNC\\server\\share", kOther},
            {L"//?/UNC/server/share", kOther},
            {L"//./unc/server/share", kOther},
            {L"\\??\\UNC\\server\\share\\x", kOther},
            {L"\\\\?\\GLOBALROOT\\Device\\Mup\\server\\share\\x", kOther},
            {L"\\\\?\\globalroot\\device\\mup\\server\\share", kOther},
            {L"\\\\.\\GLOBALROOT\\Device\\Mup\\server\\share", kOther},
            {L"\\??\\GLOBALROOT\\Device\\Mup\\server\\share", kOther},
            {L"\\Device\\Mup\\server\\share\\x", kOther},
            {L"\\DEVICE\\MUP\\server", kOther},
            {L"\\Device\\LanmanRedirector\\server\\share", kOther},
            {L"\\Device\\WebDavRedirector\\server\\DavWWWRoot", kOther},
            {L"\\GLOBAL??\\UNC\\server\\share", kOther},
            {L"\\DosDevices\\UNC\\server\\share", kOther},
            {L"\\\\?\\Global\\UNC\\server\\share", kOther},
            {L"\\\\?\\GLOBALROOT\\??\\UNC\\server\\share", kOther},
            {L"\\\\?\\GLOBALROOT\\GLOBAL??\\UNC\\server\\share", kOther},
            // A redirector's own names before the server.
            {L"\\Device\\Mup\\;LanmanRedirector\\;Z:0000000000012345\\server\\share", kOther},
            {L"\\Device\\LanmanRedirector\\;Z:0000000000012345\\server\\share", kOther},
            {L"\\Device\\Mup\\;RdpDr\\;:1\\tsclient\\C", kOther},
            // A "\\.\" path is made full first: ".." and "." resolved.
            {L"\\\\.\\C:\\..\\UNC\\server\\share", kOther},
            {L"\\\\.\\UNC\\localhost\\..\\server\\share", kOther},
            {L"\\\\.\\.\\UNC\\\\server\\share", kOther},
            {L"\\\\.\\UNC.\\server\\share", kOther},
            // Names that only start like this one's.
            {L"\\\\localhost2\\share", kOther},
            {L"\\\\localhostx.example.com\\share", kOther},
            {L"\\\\harbor-pc2\\share", kOther},
            {L"\\\\harbor-pc.corp\\share", kOther},
            {L"\\\\server@SSL@443\\DavWWWRoot", kOther},
        },
        kOwnNames);
}

TEST(ShareKindOf, EverySpellingOfAShareOfThisMachineIsThisMachine) {
    ExpectKinds(
        {
            {L"\\\\localhost\\C$\\x", kThis},
            // Every address, another machine's too: which are this machine's
            // own is not told from the text.
            {L"\\\\192.168.1.20\\share", kThis},
            {L"\\\\128.0.0.1\\share", kThis},
            {L"\\\\[fe80::1]\\share", kThis},
            {L"\\\\fe80--1s4.ipv6-literal.net\\share", kThis},
            {L"\\\\::ffff:192.168.1.20\\share", kThis},
            {L"\\\\12345\\share", kThis},
            {L"\\\\LOCALHOST\\c$", kThis},
            {L"\\\\localhost.\\C$", kThis},
            {L"//localhost/C$/x", kThis},
            {L"\\/LocalHost/C$", kThis},
            {L"\\\\127.0.0.1\\C$\\x", kThis},
            {L"\\\\127.0.0.1.\\C$", kThis},
            {L"\\\\127.1.2.3\\C$", kThis},
            {L"\\\\127.255.255.254\\C$", kThis},
            {L"\\\\127.1\\C$", kThis},
            {L"\\\\2130706433\\C$", kThis},
            {L"\\\\0x7f000001\\C$", kThis},
            {L"\\\\0177.0.0.1\\C$", kThis},
            {L"\\\\0.0.0.0\\C$", kThis},
            {L"\\\\[::1]\\C$", kThis},
            {L"\\\\::1\\C$", kThis},
            {L"\\\\0:0:0:0:0:0:0:1\\C$", kThis},
            {L"\\\\0000:0000:0000:0000:0000:0000:0000:0001\\C$", kThis},
            {L"\\\\0--1.ipv6-literal.net\\C$", kThis},
            {L"\\\\0--1.IPV6-LITERAL.NET.\\C$", kThis},
            {L"\\\\--1.ipv6-literal.net\\C$", kThis},
            {L"\\\\::ffff:127.0.0.1\\C$", kThis},
            {L"\\\\[::FFFF:127.0.0.1]\\C$", kThis},
            {L"\\\\::ffff:7f00:1\\C$", kThis},
            {L"\\\\::127.0.0.1\\C$", kThis},
            {L"\\\\[::1%1]\\C$", kThis},
            {L"\\\\::\\C$", kThis},
            {L"\\\\wsl.localhost\\Ubuntu", kThis},
            {L"\\\\localhost@SSL@8080\\DavWWWRoot", kThis},
            // This computer's own names, in any case, with a trailing dot.
            {L"\\\\HARBOR-PC\\C$", kThis},
            {L"\\\\Harbor-Pc\\Share", kThis},
            {L"\\\\harbor-pc.\\C$", kThis},
            {L"\\\\HARBOR-PC.CORP.EXAMPLE.COM\\C$", kThis},
            {L"\\\\harbor-pc.corp.example.com.\\C$", kThis},
            // Every other spelling of a share, to this machine.
            {L"\\\\?\\UNC\\localhost\\C$\\x", kThis},
            {L"\\\\?\\UNC\\127.0.0.1\\C$", kThis},
            {L"\\\\?\\UNC\\harbor-pc\\C$", kThis},
            {L"\\\\.\\UNC\\localhost\\C$", kThis},
            {L"\\??\\UNC\\localhost\\C$", kThis},
            {L"\\??\\unc\\LOCALHOST\\c$", kThis},
            {L"\\\\?\\GLOBALROOT\\Device\\Mup\\localhost\\C$", kThis},
            {L"\\\\?\\GLOBALROOT\\Device\\Mup\\;LanmanRedirector\\localhost\\C$", kThis},
            {L"\\Device\\Mup\\localhost\\C$\\x", kThis},
            {L"\\Device\\Mup\\127.0.0.1\\C$", kThis},
            {L"\\Device\\LanmanRedirector\\;Z:0000000000012345\\harbor-pc\\C$", kThis},
            {L"//?/unc/localhost/C$", kThis},
            {L"\\\\?\\UNC/localhost/C$", kThis},
            {L"\\\\.\\C:\\..\\UNC\\localhost\\C$", kThis},
            {L"\\\\.\\UNC\\server\\..\\localhost\\C$", kThis},
            // "." and "?" as the server.
            {L"\\\\?\\UNC\\.\\C$", kThis},
            {L"\\\\?\\UNC\\?\\C$", kThis},
            {L"\\??\\UNC\\..\\C$", kThis},
        },
        kOwnNames);
}

TEST(ShareKindOf, AServerThatCannotBeToldIsThisMachine) {
    ExpectKinds(
        {
            // No server.
            {L"\\\\\\share", kThis},
            {L"\\\\", kThis},
            {L"\\\\?\\UNC\\", kThis},
            {L"\\\\?\\UNC", kThis},
            {L"\\\\?\\UNC\\\\server\\share", kThis},
            {L"\\??\\UNC\\", kThis},
            {L"\\Device\\Mup", kThis},
            {L"\\Device\\Mup\\", kThis},
            {L"\\Device\\Mup\\;LanmanRedirector\\", kThis},
            {L"\\\\?\\GLOBALROOT\\Device\\Mup", kThis},
            {L"\\\\.\\UNC\\server\\..", kThis},
            {L"\\\\@SSL\\DavWWWRoot", kThis},
            // A colon or bracket that makes no address.
            {L"\\\\localhost:445\\C$", kThis},
            {L"\\\\[server]\\share", kThis},
            {L"\\\\[::1\\C$", kThis},
            {L"\\\\1::2::3\\C$", kThis},
            {L"\\\\:::\\C$", kThis},
            {L"\\\\1:2:3:4:5:6:7:8:9\\C$", kThis},
            {L"\\\\x--1.ipv6-literal.net\\C$", kThis},
            {L"\\\\server.ipv6-literal.net\\C$", kThis},
            // Characters the name resolution may fold into others.
            {L"\\\\\xFF4C\xFF4F\xFF43\xFF41\xFF4C\xFF48\xFF4F\xFF53\xFF54\\C$", kThis},
            {L"\\\\s\x00E9rveur\\share", kThis},
            {L"\\\\server\ttab\\share", kThis},
        },
        kOwnNames);
}

TEST(ShareKindOf, OwnNamesAreThoseTheCallerGives) {
    // Without them, this computer's name is another server's.
    ExpectKinds({{L"\\\\HARBOR-PC\\C$", kOther}, {L"\\\\localhost\\C$", kThis}}, {});
    // An empty name names nothing; a name given with a trailing dot is the
    // same name.
    ExpectKinds({{L"\\\\server\\share", kOther}}, {L""});
    ExpectKinds({{L"\\\\HARBOR-PC\\C$", kThis}}, {L"harbor-pc."});
}

// The paths the system gives for an entry reached through a share of this
// machine, or through anything but a drive: a run with full rights acts on
// none of them, any other run on all.
TEST(MayActOnFullPath, APrivilegedRunActsOnDrivesAlone) {
    struct Case {
        const wchar_t* path;
        bool on_a_drive;
    };
    const Case cases[] = {
        {L"C:\\Program Files\\App", true},
        {L"\\\\?\\C:\\Program Files\\App", true},
        {L"\\\\?\\d:\\", true},
        {L"\\\\?\\UNC\\localhost\\C$\\Windows", false},
        {L"\\\\?\\UNC\\127.0.0.1\\C$\\Users\\ann", false},
        {L"\\\\?\\UNC\\HARBOR-PC\\C$\\Users", false},
        {L"\\\\?\\UNC\\[::1]\\C$", false},
        {L"\\\\?\\UNC\\server\\share\\App", false},
        {L"\\\\localhost\\C$\\Windows", false},
        {L"\\\\?\\Volume{4f0e1a2b-0000-0000-0000-100000000000}\\Windows", false},
        {L"\\\\?\\GLOBALROOT\\Device\\HarddiskVolume2\\Windows", false},
        {L"\\\\.\\C:\\Windows", false},
        {L"C:", false},
        {L"C:Windows", false},
        {L"1:\\x", false},
        {L"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.path)));
        EXPECT_EQ(win::MayActOnFullPath(c.path, true), c.on_a_drive);
        EXPECT_TRUE(win::MayActOnFullPath(c.path, false));
    }
}

}  // namespace
