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
#include "rules/path_text.h"
#include "win/paths.h"
#include "gate/protected_folders.h"

namespace removal {
namespace {

// Each step is tried once; what became of each item goes to the log, in
// the order of the items, and what stays is noted.
struct SystemActions {
    // Every server was unregistered before this walk (Servers below).
    void File(int, const std::string& path, bool, description::View view) {
        Delete(L"file", Wide(path), view);
    }
    void RegistryValue(int, const std::string& root, const std::string& key,
                       const std::string& value, description::View view) {
        Settle();
        const StepResult deleted =
            value_deletion.Delete(root, Wide(key), Wide(value), gate::KeyViewOf(view));
        NoteClasses(root, key, deleted);
        Note(L"registry value", Wide(root + "\\" + key + "\\" + value), deleted, false, view);
    }
    void Shortcut(int, const std::string& path, description::View view) {
        Delete(L"shortcut", Wide(path), view);
    }
    // Whatever stays of these is told: the description asked for all of it.
    void WholeFolder(int, const std::string& path, description::View view) {
        Settle();
        const std::wstring wide = Wide(path);
        const std::optional<std::wstring> reached =
            InView(L"folder and everything in it", wide, view);
        if (!reached) return;
        const WholeFolderResult removed = RemoveWholeFolder(
            *reached, {gate::SystemProtectedFinalPaths(), install_folder}, safety, log);
        if (removed.some_at_restart) outcome.scheduled_for_restart = true;
        Note(L"folder and everything in it", wide, removed.folder, true, view);
    }
    void WholeKey(int, const std::string& root, const std::string& key, description::View view) {
        Settle();
        const std::string named = std::string(kRootNames[RootIndexFromName(root)]) + "\\" + key;
        const StepResult removed = RemoveWholeKey(root, Wide(key), gate::KeyViewOf(view), log);
        NoteClasses(root, key, removed);
        Note(L"key and everything in it", Wide(named), removed, true, view);
    }
    // What is not empty stays without a word: only the log tells.
    void EmptyFolder(int, const std::string& path, description::View view) {
        Settle();
        const std::wstring wide = Wide(path);
        const std::optional<std::wstring> reached = InView(L"empty folder", wide, view);
        if (!reached) return;
        EmptyFolderResult removed =
            RemoveEmptyFolder(*reached, gate::SystemProtectedFinalPaths(), install_folder, safety);
        Note(L"empty folder", wide, removed.result, false, view);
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
    void Unregister(const std::wstring& wide, description::View view) {
        const wchar_t* const what = L"COM server";
        const std::optional<std::wstring> reached = InView(what, wide, view);
        if (!reached) return;
        const std::optional<std::wstring> full =
            reached->empty() ? std::nullopt : win::FullLongPath(*reached);
        const std::wstring subject = wide + win::log_text::ViewNote(view);
        if (full && GetFileAttributesW(full->c_str()) == INVALID_FILE_ATTRIBUTES) {
            win::LogOutcome(log, what, subject, win::Outcome::WasNotThere);
            return;
        }
        const Unregistration done =
            full ? UnregisterComponent(*full, folders, safety) : Unregistration{true, {}};
        if (done.unsafe) {
            Note(what, subject, {win::Outcome::LeftUnsafe, 0});
        } else {
            Told(what, subject, done.told);
        }
    }

    // The listed path as this process reaches it in the system folder of
    // the entry's view (rules/system_folder_view.h), any other as listed;
    // nothing, told as left, where the view names no folder here.
    std::optional<std::wstring> InView(const wchar_t* what, const std::wstring& listed,
                                       description::View view) {
        const int bits = description::ViewBits(view, folders.program_bits);
        if (bits == folders.program_bits) return listed;
        const std::optional<std::wstring> full = win::FullLongPath(listed);
        const std::wstring as_full = full ? win::WithoutLongPrefix(*full) : listed;
        const std::optional<std::wstring> reached = win::PathInView(as_full, bits, folders);
        if (!reached) {
            Confirm();  // the items before it are told first
            Told(what, listed, win::log_text::kViewUnknown);
            Left(what, listed);
            return std::nullopt;
        }
        // Only where the view moves it does the path go on made full.
        return *reached == as_full ? listed : *reached;
    }

    // What was listed is deleted where this process reaches it; the log
    // names it as listed. What the system accepted is confirmed a folder
    // at a time, while the folder is still held.
    void Delete(const wchar_t* what, std::wstring path, description::View view) {
        const std::optional<std::wstring> reached = InView(what, path, view);
        if (!reached) return;
        const std::optional<std::wstring> full =
            reached->empty() ? std::nullopt : win::FullLongPath(*reached);
        if (!full || !accepted.Fits(*full)) Confirm();
        ListedFileResult deleted =
            full ? files.Delete(*full, safety)
                 : ListedFileResult{{win::Outcome::Failed, ERROR_INVALID_NAME}, {}};
        if (deleted.accepted.empty()) {
            Confirm();
            Note(what, path, deleted.result, false, view, full.value_or(path));
        } else {
            accepted.Add({what, path + win::log_text::ViewNote(view), std::move(deleted.accepted)});
        }
    }
    void Confirm() {
        accepted.Settle(
            [this](const AcceptedDeletions::Item& item, StepResult result) {
                Note(item.what, item.subject, result, false, description::View::Program, item.full);
            },
            files.Held(accepted.Folder()));
    }
    // Before any other step: the folder held would stand in its way.
    void Settle() {
        Confirm();
        files.Release();
    }

    // A protected item, or a link, stays as it should; told only when
    // the description asked for it whole. The line names the entry's view
    // where the entry does; `where` is a file's path as this process
    // reaches it, when not as listed.
    void Note(const wchar_t* what, const std::wstring& subject, StepResult result,
              bool wanted_whole = false, description::View view = description::View::Program,
              const std::wstring& where = {}) {
        if (view == description::View::Unknown) {
            Told(what, subject, win::log_text::kViewUnknown);
            Left(what, subject);
            return;
        }
        win::LogOutcome(log, what, subject + win::log_text::ViewNote(view), result.outcome,
                        result.outcome == win::Outcome::Failed ? result.error : 0);
        const win::Outcome o = result.outcome;
        if (o == win::Outcome::AtRestart) outcome.scheduled_for_restart = true;
        if (o == win::Outcome::Failed || o == win::Outcome::LeftUnsafe ||
            (wanted_whole && (o == win::Outcome::Protected || o == win::Outcome::Link))) {
            Left(what, where.empty() ? subject : where);
        }
    }
    void Told(const wchar_t* what, const std::wstring& subject, const std::wstring& how) {
        if (log.Keeps()) log.Line(what + (L" " + subject) + L": " + how);
    }
    void Left(const wchar_t* what, const std::wstring& where) {
        // A listed file may yet be taken by the sweep: it is judged at the end.
        if (IsFile(what)) {
            outcome.left_files.push_back(where);
        } else {
            outcome.left_behind = true;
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
    const win::SystemFolders folders = win::SystemFoldersOfProcess();
};

// The first walk: each listed server is unregistered while every listed
// file is still there, a library it needs among them.
struct Servers {
    void File(int, const std::string& path, bool com_server, description::View view) {
        if (com_server) actions.Unregister(actions.Wide(path), view);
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
