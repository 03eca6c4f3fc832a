#include "removal/removal_sequence.h"

#include <windows.h>

#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "removal/accepted_deletions.h"
#include "removal/component.h"
#include "removal/empty_folder.h"
#include "removal/empty_key.h"
#include "removal/listed_file.h"
#include "rules/recorded_items.h"
#include "removal/registry.h"
#include "rules/classes_key.h"
#include "rules/root_names.h"
#include "removal/whole_folder.h"
#include "removal/whole_key.h"
#include "gate/entry_deletion.h"
#include "gate/rule.h"
#include "gate/shell_library.h"
#include "rules/log_texts.h"
#include "win/paths.h"
#include "gate/protected_folders.h"

namespace removal {
namespace {

// Each step is tried once; what became of each item goes to the log, in
// the order of the items, and what stays is noted.
struct SystemActions {
    // Every server was unregistered before this walk (Servers below).
    void File(int, const std::string& path, bool, description::View) { Delete(L"file", Wide(path)); }
    void RegistryValue(int, const std::string& root, const std::string& key,
                       const std::string& value, description::View view) {
        Settle();
        const StepResult deleted =
            value_deletion.Delete(root, Wide(key), Wide(value), gate::KeyViewOf(view));
        NoteClasses(root, key, deleted);
        Note(L"registry value", Wide(root + "\\" + key + "\\" + value), deleted, false, view);
    }
    void Shortcut(int, const std::string& path, description::View) { Delete(L"shortcut", Wide(path)); }
    // Whatever stays of these is told: the description asked for all of it.
    void WholeFolder(int, const std::string& path, description::View) {
        Settle();
        const std::wstring wide = Wide(path);
        const WholeFolderResult removed = RemoveWholeFolder(
            wide, {gate::SystemProtectedFinalPaths(), install_folder}, safety, log);
        if (removed.some_at_restart) outcome.scheduled_for_restart = true;
        Note(L"folder and everything in it", wide, removed.folder, true);
    }
    void WholeKey(int, const std::string& root, const std::string& key, description::View view) {
        Settle();
        const std::string named = std::string(kRootNames[RootIndexFromName(root)]) + "\\" + key;
        const StepResult removed = RemoveWholeKey(root, Wide(key), gate::KeyViewOf(view), log);
        NoteClasses(root, key, removed);
        Note(L"key and everything in it", Wide(named), removed, true, view);
    }
    // What is not empty stays without a word: only the log tells.
    void EmptyFolder(int, const std::string& path, description::View) {
        Settle();
        const std::wstring wide = Wide(path);
        EmptyFolderResult removed =
            RemoveEmptyFolder(wide, gate::SystemProtectedFinalPaths(), install_folder, safety);
        Note(L"empty folder", wide, removed.result);
        if (removed.after_installation) {
            outcome.after_installation.push_back(std::move(*removed.after_installation));
        }
    }
    void EmptyKey(int, const std::string& root, const std::string& key, description::View view) {
        Settle();
        const std::string named = std::string(kRootNames[RootIndexFromName(root)]) + "\\" + key;
        const StepResult removed = RemoveEmptyKey(root, Wide(key), gate::KeyViewOf(view));
        NoteClasses(root, key, removed);
        Note(L"empty key", Wide(named), removed, false, view);
    }
    // A per-user installation registers its entry under HKEY_CURRENT_USER;
    // the same name is deleted in both places.
    void UninstallEntry(const std::string& key, description::View view) {
        Settle();
        const std::wstring wide = Wide(key);
        const gate::KeyView in = gate::KeyViewOf(view);
        Note(L"uninstall entry", L"HKEY_LOCAL_MACHINE\\" + wide,
             DeleteRegKey(HKEY_LOCAL_MACHINE, wide, in), false, view);
        Note(L"uninstall entry", L"HKEY_CURRENT_USER\\" + wide,
             DeleteRegKey(HKEY_CURRENT_USER, wide, in), false, view);
    }

    // The registration tool loads the library it is given: only one that
    // no one but administrators can change, in folders no one else can.
    void Unregister(const std::wstring& wide) {
        const std::optional<std::wstring> full =
            wide.empty() ? std::nullopt : win::FullLongPath(wide);
        if (full && GetFileAttributesW(full->c_str()) == INVALID_FILE_ATTRIBUTES) {
            win::LogOutcome(log, L"COM server", wide, win::Outcome::WasNotThere);
            return;
        }
        if (!full || !gate::MayLoadOrStart(*full, safety)) {
            Note(L"COM server", wide, {win::Outcome::LeftUnsafe, 0});
            return;
        }
        const std::optional<unsigned long> code = UnregisterComponent(wide, safety);
        log.Line(L"COM server " + wide + L": " +
                 (!code        ? std::wstring(win::log_text::kToolNotStarted)
                  : *code == 0 ? std::wstring(win::log_text::kUnregistered)
                               : win::log_text::kToolEnded + win::Decimal(*code)));
    }

    // What the system accepted is confirmed a folder at a time, while the
    // folder is still held.
    void Delete(const wchar_t* what, std::wstring path) {
        const std::optional<std::wstring> full =
            path.empty() ? std::nullopt : win::FullLongPath(path);
        if (!full || !accepted.Fits(*full)) Confirm();
        ListedFileResult deleted =
            full ? files.Delete(*full, safety)
                 : ListedFileResult{{win::Outcome::Failed, ERROR_INVALID_NAME}, {}};
        if (deleted.accepted.empty()) {
            Confirm();
            Note(what, path, deleted.result);
        } else {
            accepted.Add({what, std::move(path), std::move(deleted.accepted)});
        }
    }
    void Confirm() {
        accepted.Settle([this](const AcceptedDeletions::Item& item,
                               StepResult result) { Note(item.what, item.subject, result); },
                        files.Held(accepted.Folder()));
    }
    // Before any other step: the folder held would stand in its way.
    void Settle() {
        Confirm();
        files.Release();
    }

    // A protected item, or a link, stays as it should; told only when
    // the description asked for it whole. A registry entry's line names the
    // view where the entry does.
    void Note(const wchar_t* what, const std::wstring& subject, StepResult result,
              bool wanted_whole = false, description::View view = description::View::Program) {
        win::LogOutcome(log, what, subject + win::log_text::ViewNote(view), result.outcome,
                        result.outcome == win::Outcome::Failed ? result.error : 0);
        const win::Outcome o = result.outcome;
        if (o == win::Outcome::AtRestart) outcome.scheduled_for_restart = true;
        if (o == win::Outcome::Failed || o == win::Outcome::LeftUnsafe ||
            (wanted_whole && (o == win::Outcome::Protected || o == win::Outcome::Link))) {
            // A listed file may yet be taken by the sweep: it is judged at the end.
            if (IsFile(what)) {
                outcome.left_files.push_back(subject);
            } else {
                outcome.left_behind = true;
            }
        }
    }
    // The shell keeps file associations and ProgIDs in memory: it is told
    // once the removal is done.
    void NoteClasses(const std::string& root, const std::string& key, StepResult result) {
        if (result.outcome == win::Outcome::Removed && IsClassesKey(RootIndexFromName(root), key)) {
            classes_changed = true;
        }
    }
    static bool IsFile(const wchar_t* what) {
        return std::wstring_view(what) == L"file" || std::wstring_view(what) == L"shortcut";
    }

    std::wstring Wide(const std::string& text) const { return description::WideText(text, form); }

    win::Log& log;
    description::TextForm form;
    const std::wstring& install_folder;
    gate::PathSafety safety;
    ListedFiles files;
    ValueDeletion value_deletion;
    AcceptedDeletions accepted;
    RemovalOutcome outcome;
    bool classes_changed = false;
};

// The first walk: each listed server is unregistered while every listed
// file is still there, a library it needs among them.
struct Servers {
    void File(int, const std::string& path, bool com_server, description::View) {
        if (com_server) actions.Unregister(actions.Wide(path));
    }
    SystemActions& actions;
};

}  // namespace

bool AnyStillThere(const std::vector<std::wstring>& files) {
    for (const std::wstring& file : files) {
        if (gate::LookAgain(file) == gate::Look::Present) return true;
    }
    return false;
}

RemovalOutcome RemoveRecordedItems(description::IniReader& ini, const std::string& app_key,
                                   const std::wstring& install_folder, win::Log& log) {
    SystemActions actions{log, ini.Form(), install_folder, {}, {}, {}, {}, {}};
    Servers servers{actions};
    WalkFiles(ini, servers);
    WalkRecordedItems(ini, app_key, actions);
    actions.Settle();
    // Where shell32 cannot be loaded the shell is not told, and no line says it was.
    if (actions.classes_changed && gate::TellShellAssociationsChanged()) {
        log.Line(win::log_text::kShellTold);
    }
    return std::move(actions.outcome);
}

}  // namespace removal
