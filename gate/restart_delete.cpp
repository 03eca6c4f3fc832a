#include "gate/restart_delete.h"

#include <algorithm>
#include <vector>

#include "rules/folder_rules.h"
#include "gate/rule.h"
#include "win/paths.h"

namespace gate {
namespace {

// The removal and the sweep can both meet the same listed file; the system
// is asked once, so its list names each path once.
std::vector<std::wstring> g_scheduled;

std::wstring ScheduledKey(const std::wstring& path) {
    std::wstring key = path.compare(0, 4, L"\\\\?\\") == 0 ? path.substr(4) : path;
    CharUpperBuffW(key.data(), static_cast<DWORD>(key.size()));
    return key;
}

}  // namespace

bool IsInUseFailure(DWORD error, bool opened_for_deletion) {
    if (error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION) return true;
    return opened_for_deletion && error == ERROR_ACCESS_DENIED;
}

win::Outcome DeleteAtRestart(HANDLE entry, const std::wstring& asked, PathSafety& safety) {
    const std::optional<std::wstring> path = win::FinalPathOf(entry);
    if (!path) return win::Outcome::Failed;
    std::wstring key = ScheduledKey(*path);
    if (std::find(g_scheduled.begin(), g_scheduled.end(), key) != g_scheduled.end()) {
        return win::Outcome::AtRestart;
    }
    if (!RuleAllows(asked.empty() ? *path : asked, *path, true, safety))
        return win::Outcome::LeftUnsafe;
    if (!MoveFileExW(path->c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT))
        return win::Outcome::Failed;
    g_scheduled.push_back(std::move(key));
    return win::Outcome::AtRestart;
}

bool KeepsScheduled(const std::wstring& folder) {
    std::wstring key = ScheduledKey(folder);
    while (key.size() > 3 && key.back() == L'\\') key.pop_back();
    return std::any_of(g_scheduled.begin(), g_scheduled.end(), [&](const std::wstring& scheduled) {
        return win::IsInside(scheduled, key);
    });
}

}  // namespace gate
