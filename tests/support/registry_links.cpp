/*
 * Builds and inspects registry fixtures for link tests: plain keys, links made with a REG_LINK
 * value, and the per-user uninstall key kept for one test. Checks and removals open each key with
 * gate::OpenKeyAsItself or gate::OpenSubkeyAsItself in gate::kProgramView. A link met on the way
 * is then reported or deleted as the link, not followed. ParentAndName splits a key so its last
 * name can be opened under its parent.
 */
#include "support/registry_links.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "support/scratch.h"
#include "gate/registry_key.h"
#include "gate/detail/registry_link.h"

namespace test_support {
namespace {

// The key's parent and its last name.
std::pair<std::string, std::string> ParentAndName(const std::string& key) {
    // Splits at the last backslash: "A\\B\\C" gives "A\\B" and "C", and a key with no backslash
    // gives an empty parent and the whole key.
    const size_t last = key.rfind('\\');
    if (last == std::string::npos) return {std::string(), key};
    return {key.substr(0, last), key.substr(last + 1)};
}

}  // namespace

void MakeKey(HKEY root, const std::string& key) {
    HKEY made = nullptr;
    ASSERT_EQ(RegCreateKeyExA(root, key.c_str(), 0, nullptr, 0, KEY_READ, nullptr, &made, nullptr),
              ERROR_SUCCESS);
    RegCloseKey(made);
}

UserUninstallKey::UserUninstallKey() {
    if (RegKeyExists(HKEY_CURRENT_USER, kUserUninstall)) return;
    MakeKey(HKEY_CURRENT_USER, kUserUninstall);
    made_ = true;
}

UserUninstallKey::~UserUninstallKey() {
    if (made_) DeleteRegTree(HKEY_CURRENT_USER, kUserUninstall);
}

void MakeKeyLink(HKEY root, const std::string& key, const std::wstring& target) {
    HKEY made = nullptr;
    ASSERT_EQ(RegCreateKeyExA(root, key.c_str(), 0, nullptr, REG_OPTION_CREATE_LINK,
                              KEY_ALL_ACCESS | KEY_CREATE_LINK, nullptr, &made, nullptr),
              ERROR_SUCCESS);
    // The target is stored without a terminating null: the size counts only its characters, two
    // bytes each.
    const LONG set = RegSetValueExW(made, L"SymbolicLinkValue", 0, REG_LINK,
                                    reinterpret_cast<const BYTE*>(target.data()),
                                    static_cast<DWORD>(target.size() * sizeof(wchar_t)));
    // The handle is closed before the check, since a failing ASSERT_EQ returns from the function
    // and would leave it open.
    RegCloseKey(made);
    ASSERT_EQ(set, ERROR_SUCCESS);
}

bool IsKeyLink(HKEY root, const std::string& key) {
    const auto [parent_path, name] = ParentAndName(key);
    const gate::OpenedKey parent =
        gate::OpenKeyAsItself(root, Wide(parent_path), KEY_READ, gate::kProgramView);
    // A parent that is missing or is itself a link gives false, so only the last name can be the
    // link, and the child must also come back with a handle.
    if (parent.found != gate::KeyFound::Opened) return false;
    const gate::OpenedKey opened =
        gate::OpenSubkeyAsItself(parent.Key(), Wide(name), KEY_QUERY_VALUE, gate::kProgramView);
    return opened.found == gate::KeyFound::Link && opened.Key();
}

void DeleteTreeAsItself(HKEY root, const std::string& key) {
    const gate::OpenedKey opened =
        gate::OpenKeyAsItself(root, Wide(key), DELETE | KEY_READ, gate::kProgramView);
    if (opened.found != gate::KeyFound::Opened) return;
    win::NoLog log;
    (void)gate::DeleteKeyTree(opened, Wide(key), log);
}

std::wstring UserHive() {
    const gate::OpenedKey software =
        gate::OpenKeyAsItself(HKEY_CURRENT_USER, L"Software", KEY_QUERY_VALUE, gate::kProgramView);
    const std::optional<std::wstring> real =
        software.Key() ? gate::RealKeyName(software.Key()) : std::nullopt;
    return real ? real->substr(0, real->find_last_of(L'\\')) : std::wstring();
}

}  // namespace test_support
