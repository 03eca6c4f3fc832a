#include "removal/registry.h"

#include "gate/registry_key.h"
#include "rules/root_names.h"

namespace removal {
namespace {

// In the order of kRootNames.
const HKEY kRootKeys[kRootNameCount] = {
    HKEY_CLASSES_ROOT,     HKEY_CURRENT_USER,   HKEY_LOCAL_MACHINE, HKEY_USERS,
    HKEY_PERFORMANCE_DATA, HKEY_CURRENT_CONFIG, HKEY_DYN_DATA,
};

StepResult ResultOf(LONG error) {
    if (error == ERROR_SUCCESS) return {win::Outcome::Removed, 0};
    if (error == ERROR_FILE_NOT_FOUND) return {win::Outcome::WasNotThere, 0};
    return {win::Outcome::Failed, static_cast<unsigned long>(error)};
}

// What an opening that found no key means for the item.
StepResult NotOpened(const gate::OpenedKey& opened) {
    if (opened.found == gate::KeyFound::Link) return {win::Outcome::Link, 0};
    if (opened.found == gate::KeyFound::Missing) return {win::Outcome::WasNotThere, 0};
    return {win::Outcome::Failed, static_cast<unsigned long>(opened.error)};
}

}  // namespace

HKEY RootKeyFromName(std::string_view name) {
    return kRootKeys[RootIndexFromName(name)];
}

StepResult DeleteRegValue(const std::string& root, const std::wstring& key,
                          const std::wstring& value, gate::KeyView view) {
    return ValueDeletion().Delete(root, key, value, view);
}

StepResult ValueDeletion::Delete(const std::string& root, const std::wstring& key,
                                 const std::wstring& value, gate::KeyView view) {
    const HKEY root_key = RootKeyFromName(root);
    if (root_key != root_ || key != key_ || view != opened_.View() ||
        opened_.found == gate::KeyFound::Failed) {
        opened_ = gate::OpenKeyAsItself(root_key, key, KEY_QUERY_VALUE | KEY_SET_VALUE, view);
        root_ = root_key;
        key_ = key;
    }
    if (opened_.found != gate::KeyFound::Opened) return NotOpened(opened_);
    return ResultOf(gate::DeleteKeyValue(opened_, value));
}

StepResult DeleteRegKey(HKEY root, const std::wstring& key, gate::KeyView view) {
    if (!root) return {win::Outcome::Failed, ERROR_INVALID_HANDLE};
    const gate::OpenedKey opened = gate::OpenKeyAsItself(root, key, KEY_QUERY_VALUE | DELETE, view);
    if (opened.found != gate::KeyFound::Opened) return NotOpened(opened);
    return gate::DeleteOpenedKey(opened);
}

}  // namespace removal
