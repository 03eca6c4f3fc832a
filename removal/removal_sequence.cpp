#include "removal/removal_sequence.h"

#include <windows.h>

#include "removal/component.h"
#include "removal/listed_file.h"
#include "removal/recorded_items.h"
#include "removal/registry.h"
#include "win/code_page.h"
#include "win/paths.h"

namespace removal {
namespace {

// Each step is tried once; what became of each file, shortcut and COM
// server goes to the log.
struct SystemActions {
    void File(int, const std::string& path, bool com_server) {
        if (com_server) Unregister(path);
        Deleted(L"file", path, DeleteListedFile(path, safety));
    }
    void RegistryValue(int, const std::string& root, const std::string& key,
                       const std::string& value) {
        DeleteRegValue(root, key, value);
    }
    void Shortcut(int, const std::string& path) {
        Deleted(L"shortcut", path, DeleteListedFile(path, safety));
    }
    void UninstallEntry(const std::string& key) { DeleteRegKey(HKEY_LOCAL_MACHINE, key); }

    // The registration tool loads the library it is given: only one that
    // no one but administrators can change, in folders no one else can.
    void Unregister(const std::string& path) {
        const std::wstring wide = win::Widen(path, CP_ACP);
        const std::optional<std::wstring> full =
            wide.empty() ? std::nullopt : win::FullLongPath(wide);
        if (full && GetFileAttributesW(full->c_str()) == INVALID_FILE_ATTRIBUTES) {
            win::LogOutcome(log, L"COM server", wide, win::Outcome::WasNotThere);
            return;
        }
        if (!full || !safety.OnlyAdministratorsCanChangeLibrary(*full)) {
            win::LogOutcome(log, L"COM server", wide, win::Outcome::LeftUnsafe);
            outcome.left_behind = true;
            return;
        }
        const std::optional<unsigned long> code = UnregisterComponent(path);
        log.Line(L"COM server " + wide +
                 (code ? L": unregistered, exit code " + win::Decimal(*code)
                       : std::wstring(L": the registration tool did not start")));
    }

    void Deleted(const wchar_t* what, const std::string& path, ListedDeletion deletion) {
        win::LogOutcome(log, what, win::Widen(path, CP_ACP), deletion.outcome, deletion.error);
        if (deletion.outcome == win::Outcome::AtRestart) outcome.scheduled_for_restart = true;
        if (deletion.outcome == win::Outcome::Failed ||
            deletion.outcome == win::Outcome::LeftUnsafe) {
            outcome.left_behind = true;
        }
    }

    win::Log& log;
    win::PathSafety safety;
    RemovalOutcome outcome;
};

}  // namespace

RemovalOutcome RemoveRecordedItems(description::IniReader& ini, const std::string& app_key,
                                   win::Log& log) {
    SystemActions actions{log, {}, {}};
    WalkRecordedItems(ini, app_key, actions);
    return actions.outcome;
}

}  // namespace removal
