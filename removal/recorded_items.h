// The walk over what a description records, in the order of removal:
// files (each with its COM-server flag), registry values, shortcuts, and
// last the application's uninstall entry. The program removes through it,
// and a tool that plans a removal walks the same lists the same way.
//
// Source: SetSection, ReadString, ReadInteger, ReadBoolean, NumberedKeys and
// NumberedSections, as description::IniReader has them.
// Actions: File(n, path, com_server), RegistryValue(n, root, key, value),
// Shortcut(n, path) and UninstallEntry(key below HKEY_LOCAL_MACHINE).
#pragma once

#include <string>

#include "description/ini_document.h"
#include "description/numbered_list.h"

namespace removal {

// The application's uninstall entry is this key followed by its AppKey.
constexpr char kUninstallKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";

template <typename Source, typename Actions>
void WalkFiles(Source& ini, Actions& actions) {
    ini.SetSection("oth");
    int count = ini.ReadInteger("count", 0);
    description::WalkNumberedList(count, ini.NumberedKeys({"", "dllocx"}), [&](int n) {
        std::string entry = description::EntryName(n);
        std::string path = ini.ReadString(entry, "");
        actions.File(n, path, ini.ReadBoolean(entry + "dllocx", false));
    });
}

template <typename Source, typename Actions>
void WalkRegistryValues(Source& ini, Actions& actions) {
    ini.SetSection("uninstall12");
    int count = ini.ReadInteger("regcount", 0);
    description::WalkNumberedList(count, ini.NumberedSections("reg"), [&](int n) {
        ini.SetSection("reg" + description::EntryName(n));
        std::string value = ini.ReadString("value", "");
        std::string key = ini.ReadString("key", "");
        std::string root = ini.ReadString("root", "");
        // An entry that names nothing (a missing section) would otherwise
        // delete the unnamed value of HKEY_CURRENT_USER itself.
        if (value.empty() && key.empty() && root.empty()) return;
        actions.RegistryValue(n, root, key, value);
    });
}

template <typename Source, typename Actions>
void WalkShortcuts(Source& ini, Actions& actions) {
    ini.SetSection("lnk");
    int count = ini.ReadInteger("count", 0);
    description::WalkNumberedList(count, ini.NumberedKeys({""}), [&](int n) {
        actions.Shortcut(n, ini.ReadString(description::EntryName(n), ""));
    });
}

template <typename Source, typename Actions>
void WalkRecordedItems(Source& ini, const std::string& app_key, Actions& actions) {
    WalkFiles(ini, actions);
    WalkRegistryValues(ini, actions);
    WalkShortcuts(ini, actions);
    // Without a name the path would be the Uninstall key itself.
    if (!app_key.empty()) actions.UninstallEntry(kUninstallKey + app_key);
}

}  // namespace removal
