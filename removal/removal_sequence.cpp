#include "removal/removal_sequence.h"

#include <windows.h>

#include <optional>
#include <vector>

#include "removal/component.h"
#include "removal/empty_folder.h"
#include "removal/empty_key.h"
#include "removal/listed_file.h"
#include "removal/recorded_items.h"
#include "removal/registry.h"
#include "removal/root_names.h"
#include "win/code_page.h"
#include "win/protected_folders.h"

namespace removal {
namespace {

// Each step is tried once. Noted: what goes at the next restart, and a
// folder or key that the system refused to remove.
struct SystemActions {
    void File(int, const std::string& path, bool com_server) {
        if (com_server) UnregisterComponent(path);
        if (DeleteListedFile(path)) outcome.scheduled_for_restart = true;
    }
    void RegistryValue(int, const std::string& root, const std::string& key,
                       const std::string& value) {
        DeleteRegValue(root, key, value);
    }
    void Shortcut(int, const std::string& path) {
        if (DeleteListedFile(path)) outcome.scheduled_for_restart = true;
    }
    // What is not empty stays without a word: only the log tells.
    void EmptyFolder(int, const std::string& path) {
        if (!protected_folders) {
            protected_folders = win::ProtectedFolders(win::SystemFolderQueries());
        }
        const std::wstring wide = win::Widen(path, CP_ACP);
        Note(L"empty folder", wide, RemoveEmptyFolder(wide, *protected_folders));
    }
    void EmptyKey(int, const std::string& root, const std::string& key) {
        const std::string named = std::string(kRootNames[RootIndexFromName(root)]) + "\\" + key;
        Note(L"empty key", win::Widen(named, CP_ACP), RemoveEmptyKey(root, key));
    }
    void UninstallEntry(const std::string& key) { DeleteRegKey(HKEY_LOCAL_MACHINE, key); }

    void Note(const wchar_t* what, const std::wstring& subject, StepResult result) {
        win::LogOutcome(log, what, subject, result.outcome, result.error);
        if (result.outcome == win::Outcome::AtRestart) outcome.scheduled_for_restart = true;
        if (result.outcome == win::Outcome::Failed) outcome.left_behind = true;
    }

    win::Log& log;
    std::optional<std::vector<std::wstring>> protected_folders;  // asked for at first use
    RemovalOutcome outcome;
};

}  // namespace

RemovalOutcome RemoveRecordedItems(description::IniReader& ini, const std::string& app_key,
                                   win::Log& log) {
    SystemActions actions{log, std::nullopt, {}};
    WalkRecordedItems(ini, app_key, actions);
    return actions.outcome;
}

}  // namespace removal
