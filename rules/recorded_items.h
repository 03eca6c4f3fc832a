// The walk over what a description records, in the order of removal:
// files (each with its COM-server flag), registry values, shortcuts, the
// folders and keys to remove with everything in them, the folders and keys
// to remove when empty, and last the application's uninstall entry. The program removes through it,
// and a tool that plans a removal walks the same lists the same way.
//
// Source: SetSection, ReadString, ReadInteger, ReadBoolean, NumberedKeys and
// NumberedSections, as description::IniReader has them.
// Actions: File(n, path, com_server, view), RegistryValue(n, root, key,
// value, view), Shortcut(n, path, view), WholeFolder(n, path, view),
// WholeKey(n, root, key, view), EmptyFolder(n, path, view),
// EmptyKey(n, root, key, view) and UninstallEntry(key below
// HKEY_LOCAL_MACHINE, view); each view as rules/registry_view.h reads it.
#pragma once

#include <numeric>
#include <string>
#include <string_view>
#include <vector>

#include "rules/ini_document.h"
#include "rules/numbered_list.h"
#include "rules/registry_view.h"
#include "rules/stable_sort.h"

namespace removal {

// The application's uninstall entry is this key followed by its AppKey.
constexpr char kUninstallKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";

// Whether the walk reads a section (its name in lower case): nothing in
// any other has an effect.
inline bool IsReadSection(std::string_view name) {
    for (const char* read : {"uninstall12", "oth", "lnk", "wholedir", "wholekey", "emptydir",
                             "emptykey"}) {
        if (name == read) return true;
    }
    std::string_view rest;
    return name.substr(0, 3) == "reg" && description::LeadingEntryNumber(name.substr(3), &rest) > 0 &&
           rest.empty();
}

// The view the description gives all entries that name none.
template <typename Source>
std::string DefaultView(Source& ini) {
    ini.SetSection("uninstall12");
    return ini.ReadString("view", "");
}

// The view of entry n of the current list.
template <typename Source>
description::View ListEntryView(Source& ini, const std::string& entry,
                                const std::string& default_view) {
    return description::ViewFromText(ini.ReadString(entry + "view", ""), default_view);
}

// The view of the application's uninstall entry.
template <typename Source>
description::View UninstallEntryView(Source& ini) {
    const std::string default_view = DefaultView(ini);
    return description::ViewFromText(ini.ReadString("entryview", ""), default_view);
}

template <typename Source, typename Actions>
void WalkFiles(Source& ini, Actions& actions) {
    const std::string default_view = DefaultView(ini);
    ini.SetSection("oth");
    int count = ini.ReadInteger("count", 0);
    description::WalkNumberedList(count, ini.NumberedKeys({"", "dllocx"}), [&](int n) {
        std::string entry = description::EntryName(n);
        std::string path = ini.ReadString(entry, "");
        actions.File(n, path, ini.ReadBoolean(entry + "dllocx", false),
                     ListEntryView(ini, entry, default_view));
    });
}

template <typename Source, typename Actions>
void WalkRegistryValues(Source& ini, Actions& actions) {
    const std::string default_view = DefaultView(ini);
    int count = ini.ReadInteger("regcount", 0);
    description::WalkNumberedList(count, ini.NumberedSections("reg"), [&](int n) {
        ini.SetSection("reg" + description::EntryName(n));
        std::string value = ini.ReadString("value", "");
        std::string key = ini.ReadString("key", "");
        std::string root = ini.ReadString("root", "");
        // An entry that names nothing (a missing section) would otherwise
        // delete the unnamed value of HKEY_CURRENT_USER itself.
        if (value.empty() && key.empty() && root.empty()) return;
        actions.RegistryValue(n, root, key, value,
                              description::ViewFromText(ini.ReadString("view", ""), default_view));
    });
}

template <typename Source, typename Actions>
void WalkShortcuts(Source& ini, Actions& actions) {
    const std::string default_view = DefaultView(ini);
    ini.SetSection("lnk");
    int count = ini.ReadInteger("count", 0);
    description::WalkNumberedList(count, ini.NumberedKeys({""}), [&](int n) {
        const std::string entry = description::EntryName(n);
        actions.Shortcut(n, ini.ReadString(entry, ""), ListEntryView(ini, entry, default_view));
    });
}

// An entry of the lists of folders and keys: what goes whole, and what
// goes when empty.
struct DebrisEntry {
    int n = 0;
    std::string root;  // keys only
    std::string path;  // folder path, or key path below the root
    description::View view = description::View::Program;
};

// Longest path first: a listed folder or key inside another is then done
// before it, whatever order the description lists them in. Entries of one
// length keep the order of their numbers.
inline void DeepestFirst(std::vector<DebrisEntry>& entries) {
    std::vector<int> order(entries.size());
    std::iota(order.begin(), order.end(), 0);
    description::StableSort(
        order,
        [](int i, int j, const void* list) {
            const auto& all = *static_cast<const std::vector<DebrisEntry>*>(list);
            const DebrisEntry& a = all[i];
            const DebrisEntry& b = all[j];
            return a.path.size() != b.path.size() ? a.path.size() > b.path.size() : a.n < b.n;
        },
        &entries);
    std::vector<DebrisEntry> sorted;
    sorted.reserve(entries.size());
    for (int i : order) sorted.push_back(std::move(entries[i]));
    entries = std::move(sorted);
}

// A list of folders ("N=path"), deepest first.
template <typename Source>
std::vector<DebrisEntry> FolderList(Source& ini, const char* section) {
    const std::string default_view = DefaultView(ini);
    ini.SetSection(section);
    int count = ini.ReadInteger("count", 0);
    std::vector<DebrisEntry> entries;
    description::WalkNumberedList(count, ini.NumberedKeys({""}), [&](int n) {
        const std::string entry = description::EntryName(n);
        entries.push_back(
            {n, "", ini.ReadString(entry, ""), ListEntryView(ini, entry, default_view)});
    });
    DeepestFirst(entries);
    return entries;
}

// A list of keys ("N=key", "Nroot=root"), deepest first.
template <typename Source>
std::vector<DebrisEntry> KeyList(Source& ini, const char* section) {
    const std::string default_view = DefaultView(ini);
    ini.SetSection(section);
    int count = ini.ReadInteger("count", 0);
    std::vector<DebrisEntry> entries;
    description::WalkNumberedList(count, ini.NumberedKeys({"", "root"}), [&](int n) {
        const std::string entry = description::EntryName(n);
        std::string key = ini.ReadString(entry, "");
        entries.push_back({n, ini.ReadString(entry + "root", ""), std::move(key),
                           ListEntryView(ini, entry, default_view)});
    });
    DeepestFirst(entries);
    return entries;
}

template <typename Source, typename Actions>
void WalkWholeFolders(Source& ini, Actions& actions) {
    for (const DebrisEntry& entry : FolderList(ini, "wholedir")) {
        actions.WholeFolder(entry.n, entry.path, entry.view);
    }
}

template <typename Source, typename Actions>
void WalkWholeKeys(Source& ini, Actions& actions) {
    for (const DebrisEntry& entry : KeyList(ini, "wholekey")) {
        actions.WholeKey(entry.n, entry.root, entry.path, entry.view);
    }
}

template <typename Source, typename Actions>
void WalkEmptyFolders(Source& ini, Actions& actions) {
    for (const DebrisEntry& entry : FolderList(ini, "emptydir")) {
        actions.EmptyFolder(entry.n, entry.path, entry.view);
    }
}

template <typename Source, typename Actions>
void WalkEmptyKeys(Source& ini, Actions& actions) {
    for (const DebrisEntry& entry : KeyList(ini, "emptykey")) {
        actions.EmptyKey(entry.n, entry.root, entry.path, entry.view);
    }
}

template <typename Source, typename Actions>
void WalkRecordedItems(Source& ini, const std::string& app_key, Actions& actions) {
    WalkFiles(ini, actions);
    WalkRegistryValues(ini, actions);
    WalkShortcuts(ini, actions);
    // Before the lists of what goes when empty, which it may empty.
    WalkWholeFolders(ini, actions);
    WalkWholeKeys(ini, actions);
    WalkEmptyFolders(ini, actions);
    WalkEmptyKeys(ini, actions);
    // Without a name the path would be the Uninstall key itself.
    if (app_key.empty()) return;
    actions.UninstallEntry(kUninstallKey + app_key, UninstallEntryView(ini));
}

}  // namespace removal
