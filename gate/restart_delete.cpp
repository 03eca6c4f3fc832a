#include "gate/restart_delete.h"

#include <algorithm>
#include <vector>

#include "rules/folder_rules.h"
#include "gate/detail/mark_deletion.h"
#include "gate/rule.h"
#include "gate/share_judgement.h"
#include "rules/path_text.h"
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

win::Result DeleteAtRestart(const OpenedEntry& entry, PathSafety& safety) {
    return detail::ScheduleJudged(entry.Handle(), entry.Asked(), safety);
}

namespace detail {

win::Result ScheduleJudged(HANDLE entry, const std::wstring& asked, PathSafety& safety) {
    const std::optional<std::wstring> final = win::FinalPathOf(entry);
    if (!final) return {win::Outcome::Failed, GetLastError()};
    const std::wstring& path = asked.empty() ? *final : asked;
    std::wstring key = ScheduledKey(path);
    if (std::find(g_scheduled.begin(), g_scheduled.end(), key) != g_scheduled.end()) {
        return {win::Outcome::AtRestart, 0};
    }
    if (RefusedAsShare(path) || RefusedAsShare(*final) || !RuleAllows(path, *final, true, safety)) {
        return {win::Outcome::LeftUnsafe, 0};
    }
    if (!MoveFileExW(win::LongPathOf(path).c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT)) {
        return {win::Outcome::Failed, GetLastError()};
    }
    g_scheduled.push_back(std::move(key));
    return {win::Outcome::AtRestart, 0};
}

}  // namespace detail

bool KeepsScheduled(const std::wstring& folder) {
    std::wstring key = ScheduledKey(folder);
    while (key.size() > 3 && key.back() == L'\\') key.pop_back();
    return std::any_of(g_scheduled.begin(), g_scheduled.end(), [&](const std::wstring& scheduled) {
        return win::IsInside(scheduled, key);
    });
}

}  // namespace gate
