#include "removal/removal_sequence.h"

#include <windows.h>

#include "removal/component.h"
#include "removal/recorded_items.h"
#include "removal/registry.h"

namespace removal {
namespace {

// Each step is tried once and its outcome is not looked at.
struct SystemActions {
    void File(int, const std::string& path, bool com_server) {
        if (com_server) UnregisterComponent(path);
        DeleteFileA(path.c_str());
    }
    void RegistryValue(int, const std::string& root, const std::string& key,
                       const std::string& value) {
        DeleteRegValue(root, key, value);
    }
    void Shortcut(int, const std::string& path) { DeleteFileA(path.c_str()); }
    void UninstallEntry(const std::string& key) { DeleteRegKey(HKEY_LOCAL_MACHINE, key); }
};

}  // namespace

void RemoveRecordedItems(description::IniReader& ini, const std::string& app_key) {
    SystemActions actions;
    WalkRecordedItems(ini, app_key, actions);
}

}  // namespace removal
