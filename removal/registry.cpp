#include "removal/registry.h"

#include "removal/root_names.h"
#include "win/handles.h"

namespace removal {
namespace {

const REGSAM kValueAccess = KEY_READ | KEY_SET_VALUE | KEY_CREATE_SUB_KEY;

// In the order of kRootNames.
const HKEY kRootKeys[kRootNameCount] = {
    HKEY_CLASSES_ROOT,     HKEY_CURRENT_USER,   HKEY_LOCAL_MACHINE, HKEY_USERS,
    HKEY_PERFORMANCE_DATA, HKEY_CURRENT_CONFIG, HKEY_DYN_DATA,
};

}  // namespace

HKEY RootKeyFromName(std::string_view name) {
    return kRootKeys[RootIndexFromName(name)];
}

void DeleteRegValue(const std::string& root, const std::string& key, const std::string& value) {
    win::UniqueKey opened;
    if (RegOpenKeyExA(RootKeyFromName(root), key.c_str(), 0, kValueAccess, opened.put()) !=
        ERROR_SUCCESS) {
        return;
    }
    RegDeleteValueA(opened.get(), value.c_str());
}

bool DeleteRegKey(HKEY root, const std::string& key) {
    if (!root) return false;
    return RegDeleteKeyA(root, key.c_str()) == ERROR_SUCCESS;
}

}  // namespace removal
