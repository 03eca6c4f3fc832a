#include "removal/removal_sequence.h"

#include <windows.h>

#include "removal/component.h"
#include "removal/listed_file.h"
#include "removal/recorded_items.h"
#include "removal/registry.h"
#include "win/code_page.h"

namespace removal {
namespace {

std::wstring Wide(const std::string& text) {
    return win::Widen(text, CP_ACP);
}

// What a registry deletion's answer means for the item.
win::Outcome RegistryOutcome(LONG result) {
    if (result == ERROR_SUCCESS) return win::Outcome::Removed;
    if (result == ERROR_FILE_NOT_FOUND) return win::Outcome::WasNotThere;
    return win::Outcome::Failed;
}

// Each step is tried once; its outcome goes to the log, and what stays is
// noted.
struct SystemActions {
    void File(int, const std::string& path, bool com_server) {
        if (com_server) UnregisterComponent(path);
        Note(L"file", path, DeleteListedFile(path));
    }
    void RegistryValue(int, const std::string& root, const std::string& key,
                       const std::string& value) {
        const LONG result = DeleteRegValue(root, key, value);
        Note(L"registry value", root + "\\" + key + "\\" + value,
             {RegistryOutcome(result), result == ERROR_SUCCESS ? 0 : static_cast<DWORD>(result)});
    }
    void Shortcut(int, const std::string& path) { Note(L"shortcut", path, DeleteListedFile(path)); }
    // A per-user installation registers its entry under HKEY_CURRENT_USER;
    // the same name is deleted in both places.
    void UninstallEntry(const std::string& key) {
        DeleteEntry(HKEY_LOCAL_MACHINE, "HKEY_LOCAL_MACHINE", key);
        DeleteEntry(HKEY_CURRENT_USER, "HKEY_CURRENT_USER", key);
    }

    void DeleteEntry(HKEY root, const char* root_name, const std::string& key) {
        const LONG result = DeleteRegKey(root, key);
        Note(L"uninstall entry", std::string(root_name) + "\\" + key,
             {RegistryOutcome(result), static_cast<DWORD>(result)});
    }

    void Note(const wchar_t* what, const std::string& subject, const FileDeletion& deletion) {
        if (deletion.outcome == win::Outcome::AtRestart) outcome.scheduled_for_restart = true;
        if (deletion.outcome == win::Outcome::Failed ||
            deletion.outcome == win::Outcome::LeftUnsafe) {
            outcome.left_behind = true;
        }
        win::LogOutcome(log, what, Wide(subject), deletion.outcome,
                        deletion.outcome == win::Outcome::Failed ? deletion.error : 0);
    }

    win::Log& log;
    RemovalOutcome outcome;
};

}  // namespace

RemovalOutcome RemoveRecordedItems(description::IniReader& ini, const std::string& app_key,
                                   win::Log& log) {
    SystemActions actions{log, {}};
    WalkRecordedItems(ini, app_key, actions);
    return actions.outcome;
}

}  // namespace removal
