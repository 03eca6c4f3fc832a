#include "app/nothing_installed.h"

#include <windows.h>

#include <optional>
#include <string>

#include "app/program_state.h"
#include "rules/ascii.h"
#include "gate/folder_entries.h"
#include "win/handles.h"
#include "rules/log_texts.h"
#include "win/paths.h"

namespace app {
namespace {

const wchar_t kEntries[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall";

// The held folder's one entry must be the running program.
bool FolderHoldsOnly(const gate::HeldFolder& folder, const std::wstring& program_name) {
    gate::FolderListing listing(folder.Handle());
    bool program_seen = false;
    while (const std::optional<gate::FolderListing::Entry> entry = listing.Next()) {
        if (entry->name == L"." || entry->name == L"..") continue;
        if (win::UpperAscii(entry->name) != program_name || program_seen) return false;
        program_seen = true;
    }
    return program_seen;
}

std::wstring ReadText(HKEY key, const wchar_t* value) {
    DWORD bytes = 0;
    const DWORD flags = RRF_RT_REG_SZ | RRF_RT_REG_EXPAND_SZ | RRF_NOEXPAND;
    if (RegGetValueW(key, nullptr, value, flags, nullptr, nullptr, &bytes) != ERROR_SUCCESS) {
        return {};
    }
    std::wstring text(bytes / sizeof(wchar_t), L'\0');
    if (RegGetValueW(key, nullptr, value, flags, nullptr, text.data(), &bytes) != ERROR_SUCCESS) {
        return {};
    }
    const size_t end = text.find(L'\0');
    if (end != std::wstring::npos) text.resize(end);
    return win::UpperAscii(text);
}

// Whether an entry below the list of programs starts the program by its
// path; an entry that cannot be read counts as one that does.
bool AnEntryNames(HKEY root, REGSAM view, const std::wstring& program_path) {
    win::UniqueKey entries;
    const LONG opened = RegOpenKeyExW(root, kEntries, 0, KEY_READ | view, entries.put());
    if (opened == ERROR_FILE_NOT_FOUND) return false;
    if (opened != ERROR_SUCCESS) return true;
    for (DWORD index = 0;; ++index) {
        wchar_t name[256];
        DWORD length = 256;
        const LONG listed =
            RegEnumKeyExW(entries.get(), index, name, &length, nullptr, nullptr, nullptr, nullptr);
        if (listed == ERROR_NO_MORE_ITEMS) return false;
        if (listed == ERROR_MORE_DATA) continue;  // longer than any name can be
        if (listed != ERROR_SUCCESS) return true;
        win::UniqueKey entry;
        if (RegOpenKeyExW(entries.get(), name, 0, KEY_QUERY_VALUE, entry.put()) != ERROR_SUCCESS) {
            continue;
        }
        for (const wchar_t* value : {L"UninstallString", L"QuietUninstallString"}) {
            if (ReadText(entry.get(), value).find(program_path) != std::wstring::npos) return true;
        }
    }
}

}  // namespace

bool NothingInstalled(win::Log& log) {
    const std::optional<std::wstring> module = win::ModulePathW();
    if (!InstallFolder || !module || InstallDir.empty()) return false;
    const std::wstring program_name = win::UpperAscii(module->substr(module->rfind(L'\\') + 1));
    if (!FolderHoldsOnly(*InstallFolder, program_name)) return false;
    const std::wstring program_path = win::UpperAscii(InstallDir) + program_name;
    if (AnEntryNames(HKEY_LOCAL_MACHINE, KEY_WOW64_32KEY, program_path) ||
        AnEntryNames(HKEY_LOCAL_MACHINE, KEY_WOW64_64KEY, program_path) ||
        AnEntryNames(HKEY_CURRENT_USER, 0, program_path)) {
        return false;
    }
    log.Line(win::log_text::kNothingInstalled);
    return true;
}

}  // namespace app
