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

LONG DeleteRegValue(const std::string& root, const std::wstring& key, const std::wstring& value) {
    win::UniqueKey opened;
    const LONG opening =
        RegOpenKeyExW(RootKeyFromName(root), key.c_str(), 0, kValueAccess, opened.put());
    if (opening != ERROR_SUCCESS) return opening;
    return RegDeleteValueW(opened.get(), value.c_str());
}

LONG DeleteRegKey(HKEY root, const std::wstring& key) {
    if (!root) return ERROR_INVALID_HANDLE;
    return RegDeleteKeyW(root, key.c_str());
}

}  // namespace removal
