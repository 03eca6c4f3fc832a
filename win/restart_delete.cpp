#include "win/restart_delete.h"

#include <algorithm>
#include <vector>

#include "win/paths.h"

namespace win {
namespace {

// The removal and the sweep can both meet the same listed file; the system
// is asked once, so its list names each path once.
std::vector<std::wstring> g_scheduled;

}  // namespace

bool IsInUseFailure(DWORD error, bool opened_for_deletion) {
    if (error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION) return true;
    return opened_for_deletion && error == ERROR_ACCESS_DENIED;
}

Scheduling DeleteAtRestart(HANDLE entry, PathSafety& safety) {
    const std::optional<std::wstring> path = FinalPathOf(entry);
    if (!path) return Scheduling::Failed;
    std::wstring key = *path;
    CharUpperBuffW(key.data(), static_cast<DWORD>(key.size()));
    if (std::find(g_scheduled.begin(), g_scheduled.end(), key) != g_scheduled.end()) {
        return Scheduling::Scheduled;
    }
    if (!safety.OnlyAdministratorsCanChange(*path)) return Scheduling::Unsafe;
    if (!MoveFileExW(path->c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT)) {
        return Scheduling::Failed;
    }
    g_scheduled.push_back(std::move(key));
    return Scheduling::Scheduled;
}

}  // namespace win
