#include "removal/removal_sequence.h"

#include <windows.h>

#include "removal/component.h"
#include "removal/listed_file.h"
#include "removal/recorded_items.h"
#include "removal/registry.h"

namespace removal {
namespace {

// Each step is tried once; only a file left for the next restart is noted.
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
    void UninstallEntry(const std::string& key) { DeleteRegKey(HKEY_LOCAL_MACHINE, key); }

    RemovalOutcome outcome;
};

}  // namespace

RemovalOutcome RemoveRecordedItems(description::IniReader& ini, const std::string& app_key,
                                   win::Log&) {
    SystemActions actions;
    WalkRecordedItems(ini, app_key, actions);
    return actions.outcome;
}

}  // namespace removal
