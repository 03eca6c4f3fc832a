#include "win/restart_delete.h"

#include <algorithm>
#include <vector>

#include "win/folder_rules.h"
#include "win/handles.h"

namespace win {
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

bool FailedBecauseInUse(const std::wstring& path, DWORD error) {
    if (error != ERROR_ACCESS_DENIED) return IsInUseFailure(error, false);
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES ||
        (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY))) {
        return false;
    }
    // Opening for deletion is allowed, so the refusal came from the file
    // being mapped as a running program, not from its rights.
    UniqueFile file(CreateFileW(path.c_str(), DELETE,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    return IsInUseFailure(error, static_cast<bool>(file));
}

bool DeleteAtRestart(const std::wstring& path) {
    std::wstring key = ScheduledKey(path);
    if (std::find(g_scheduled.begin(), g_scheduled.end(), key) != g_scheduled.end()) return true;
    if (!MoveFileExW(path.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT)) return false;
    g_scheduled.push_back(std::move(key));
    return true;
}

bool KeepsScheduled(const std::wstring& folder) {
    std::wstring key = ScheduledKey(folder);
    while (key.size() > 3 && key.back() == L'\\') key.pop_back();
    return std::any_of(g_scheduled.begin(), g_scheduled.end(),
                       [&](const std::wstring& scheduled) { return IsInside(scheduled, key); });
}

}  // namespace win
