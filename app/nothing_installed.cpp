#include "app/nothing_installed.h"

#include <windows.h>

#include <optional>
#include <string>

#include "app/program_state.h"
#include "rules/ascii.h"
#include "finish/finishing.h"
#include "gate/registry_key.h"
#include "win/handles.h"
#include "rules/log_texts.h"
#include "rules/path_text.h"
#include "rules/uninstall_command.h"
#include "win/paths.h"

namespace app {
namespace {

const wchar_t kEntries[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall";

// A value's text, a REG_EXPAND_SZ one with its variables expanded:
// nothing when there is none, and `unreadable` set when it is there but
// cannot be read.
std::optional<std::wstring> ReadText(HKEY key, const wchar_t* value, bool& unreadable) {
    // REG_SZ alone asks for the expansion too: a REG_EXPAND_SZ value comes
    // expanded (naming REG_EXPAND_SZ as well is refused without
    // RRF_NOEXPAND).
    const DWORD flags = RRF_RT_REG_SZ;
    std::wstring text;
    DWORD bytes = 0;
    LONG read = ERROR_MORE_DATA;
    // The expanded text may be longer than the size first given.
    for (int tries = 0; read == ERROR_MORE_DATA && tries < 4; ++tries) {
        text.resize(bytes / sizeof(wchar_t) + 1);
        bytes = static_cast<DWORD>(text.size() * sizeof(wchar_t));
        read = RegGetValueW(key, nullptr, value, flags, nullptr, text.data(), &bytes);
    }
    if (read == ERROR_FILE_NOT_FOUND || read == ERROR_KEY_DELETED ||
        read == ERROR_UNSUPPORTED_TYPE) {
        return {};
    }
    if (read != ERROR_SUCCESS) {
        unreadable = true;
        return {};
    }
    const size_t end = text.find(L'\0');
    if (end != std::wstring::npos) text.resize(end);
    return text;
}

// A path made full and then short, which gives every way of naming a
// file (long or short names, "." and "..") one form; upper-cased. Empty
// where the file cannot be found.
std::wstring OneForm(const std::wstring& path) {
    const std::optional<std::wstring> full = win::FullLongPath(path);
    return full ? win::UpperAscii(win::WithoutLongPrefix(win::ShortPath(*full))) : std::wstring();
}

// The running program as a command may name it, upper-cased: its path as
// it was started, and in OneForm.
struct ProgramNames {
    std::wstring path;
    std::wstring one_form;
};

// A command names the program when it holds either path, or when the
// program it starts is the program.
bool CommandNames(const std::wstring& command, const ProgramNames& program) {
    const std::wstring upper = win::UpperAscii(command);
    if (upper.find(program.path) != std::wstring::npos) return true;
    if (program.one_form.empty()) return false;
    return upper.find(program.one_form) != std::wstring::npos ||
           OneForm(std::wstring(CommandProgram(command))) == program.one_form;
}

// Whether an entry below the list of programs starts the program; an
// entry, or the list, that cannot be read counts as one that does.
bool AnEntryNames(HKEY root, REGSAM view, const ProgramNames& program) {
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
        const LONG entry_opened =
            RegOpenKeyExW(entries.get(), name, 0, KEY_QUERY_VALUE | view, entry.put());
        // Gone meanwhile: an uninstaller that removes its entry as this runs.
        if (entry_opened == ERROR_FILE_NOT_FOUND || entry_opened == ERROR_KEY_DELETED) continue;
        if (entry_opened != ERROR_SUCCESS) return true;
        for (const wchar_t* value : {L"UninstallString", L"QuietUninstallString"}) {
            bool unreadable = false;
            const std::optional<std::wstring> command = ReadText(entry.get(), value, unreadable);
            if (unreadable || (command && CommandNames(*command, program))) return true;
        }
    }
}

}  // namespace

bool NothingInstalled(win::Log& log) {
    const std::optional<std::wstring> module = win::ModulePathW();
    if (!InstallFolder || !module || InstallDir.empty()) return false;
    if (!finish::HoldsOnlyTheProgram(*InstallFolder)) return false;
    const std::wstring path = InstallDir + module->substr(module->rfind(L'\\') + 1);
    const ProgramNames program{win::UpperAscii(path), OneForm(path)};
    // The user's list is the same in both views.
    if (AnEntryNames(HKEY_LOCAL_MACHINE, KEY_WOW64_32KEY, program) ||
        AnEntryNames(HKEY_LOCAL_MACHINE, KEY_WOW64_64KEY, program) ||
        AnEntryNames(HKEY_CURRENT_USER, static_cast<REGSAM>(gate::kProgramView), program)) {
        return false;
    }
    log.Line(win::log_text::kNothingInstalled);
    return true;
}

}  // namespace app
