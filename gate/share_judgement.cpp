#include "gate/share_judgement.h"

#include <windows.h>

#include <vector>

#include "gate/privilege.h"
#include "rules/share_path.h"

namespace gate {
namespace {

// The names this machine answers to, asked once: the program has one
// thread, and the names do not change while it runs.
std::vector<std::wstring> g_own_names;
bool g_named = false;

const std::vector<std::wstring>& OwnNames() {
    if (g_named) return g_own_names;
    g_named = true;
    for (const COMPUTER_NAME_FORMAT format :
         {ComputerNameNetBIOS, ComputerNameDnsHostname, ComputerNameDnsFullyQualified}) {
        wchar_t name[256];
        DWORD length = 256;
        if (GetComputerNameExW(format, name, &length) && length > 0) {
            g_own_names.emplace_back(name, length);
        }
    }
    return g_own_names;
}

}  // namespace

bool RefusedAsShare(const std::wstring& path) {
    const win::ShareKind kind = win::ShareKindOf(path, OwnNames());
    return kind != win::ShareKind::None &&
           win::RefusesSharePath(kind, ProcessPrivilege().privileged);
}

}  // namespace gate
