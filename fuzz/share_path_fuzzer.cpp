// Paths through a share, on any path text: the first byte chooses whether
// each following byte is one character (readable seeds) or two bytes make
// one UTF-16 unit. The kind never depends on the case of a..z, a name of
// this machine never makes a share another server's, and no share is one
// that a run with full rights acts through.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "rules/ascii.h"
#include "rules/share_path.h"

namespace {

void Check(bool condition) {
    if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    std::wstring path;
    if (data[0] & 1) {
        for (size_t at = 1; at + 1 < size; at += 2) {
            path.push_back(static_cast<wchar_t>(data[at] | data[at + 1] << 8));
        }
    } else {
        for (size_t at = 1; at < size; ++at) path.push_back(static_cast<wchar_t>(data[at]));
    }
    const std::vector<std::wstring> own_names = {L"HARBOR-PC", L"harbor-pc.corp.example.com"};
    const win::ShareKind kind = win::ShareKindOf(path, own_names);
    Check(win::ShareKindOf(win::UpperAscii(path), own_names) == kind);
    // More names of this machine only ever make another server's share its own.
    std::vector<std::wstring> more = own_names;
    if (path.size() > 2) more.push_back(path.substr(2, path.find_first_of(L"\\/", 2) - 2));
    const win::ShareKind with_more = win::ShareKindOf(path, more);
    Check(with_more == kind ||
          (kind == win::ShareKind::Other && with_more == win::ShareKind::ThisMachine));
    // Without them, a share is a share all the same.
    Check((win::ShareKindOf(path, {}) == win::ShareKind::None) == (kind == win::ShareKind::None));
    // Any text as a server is this machine's once given as one of its
    // names (WebDAV's "@..." is no part of a name), trailing dot or not.
    const std::wstring own = path.substr(0, path.find(L'@'));
    Check(win::ServerNamesThisMachine(path, {own}));
    Check(win::ServerNamesThisMachine(path + L".", {own}));
    // A run with full rights acts through no share, and any other run on
    // every path.
    Check(win::MayActOnFullPath(path, false));
    if (kind != win::ShareKind::None) Check(!win::MayActOnFullPath(path, true));
    return 0;
}
