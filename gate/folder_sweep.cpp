#include "gate/folder_sweep.h"

#include <windows.h>

#include <optional>
#include <vector>

#include "win/code_page.h"
#include "gate/folder_entries.h"
#include "rules/folder_rules.h"
#include "gate/detail/mark_deletion.h"
#include "gate/entry_deletion.h"
#include "gate/restart_delete.h"
#include "win/handles.h"
#include "win/lead_byte.h"
#include "rules/log_texts.h"
#include "win/open_entry.h"
#include "rules/path_text.h"
#include "win/paths.h"

namespace gate {
namespace {

// Without FILE_SHARE_DELETE no one can rename, delete or swap for a link
// an entry while it is held open this way.
constexpr DWORD kShareButDelete = FILE_SHARE_READ | FILE_SHARE_WRITE;
constexpr DWORD kShareAll = kShareButDelete | FILE_SHARE_DELETE;
constexpr DWORD kFileAccess = DELETE | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES;
constexpr DWORD kFolderAccess = kFileAccess | FILE_LIST_DIRECTORY;

bool SetAttributes(HANDLE entry, DWORD attributes) {
    FILE_BASIC_INFO basic{};  // times of zero stay as they are
    basic.FileAttributes = attributes;
    return SetFileInformationByHandle(entry, FileBasicInfo, &basic, sizeof basic) != FALSE;
}

// Unclear: a link the system would not let us tell from what it leads to.
enum class Deletion { Done, InUse, Refused, Unclear };

// The failure of an entry that something else holds open or runs: it goes
// at the next restart. A refusal for want of rights is no such failure:
// then the entry could not even be opened for deletion. The error is kept
// for the log.
Deletion FailureOf(DWORD error, bool opened, DWORD& kept) {
    kept = error;
    return gate::IsInUseFailure(error, opened) ? Deletion::InUse : Deletion::Refused;
}

// Deletes an entry opened for deletion and confirmed inside: a file, or a
// folder that is empty by now. Attributes change only when they are what
// stops the deletion: a read-only entry is made archive-only and tried
// again. They are put back when that fails too, and when the file lives on
// under another name (a hard link shares them, and may lie outside).
Deletion DeleteOpened(HANDLE entry, DWORD& error_kept) {
    error_kept = 0;
    const DWORD error = detail::MarkForDeletion(entry);
    if (error == 0) return Deletion::Done;
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(entry, &info)) return Deletion::Refused;
    if (error != ERROR_ACCESS_DENIED || !(info.dwFileAttributes & FILE_ATTRIBUTE_READONLY)) {
        // A folder that still holds entries is not in use.
        if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            error_kept = error;
            return Deletion::Refused;
        }
        return FailureOf(error, true, error_kept);
    }
    // Read-only files keep their outcome: deleted once writable, or kept.
    if (!SetAttributes(entry, FILE_ATTRIBUTE_ARCHIVE)) return Deletion::Refused;
    error_kept = detail::MarkForDeletion(entry);
    const bool deleted = error_kept == 0;
    if (!deleted || info.nNumberOfLinks > 1) SetAttributes(entry, info.dwFileAttributes);
    return deleted ? Deletion::Done : Deletion::Refused;
}

// Opens an entry by its one name in an open folder and deletes it once it
// is confirmed inside. A file is taken for what the listing said it was,
// no link, and only its place is asked: where a link took its name since,
// a system that opens links as themselves places it inside, and then the
// link itself goes, never what it leads to; one that opens what it leads
// to places it there.
Deletion DeleteIn(HANDLE folder, std::wstring_view name, bool is_folder,
                  const gate::FolderPlace& root, DWORD& error_kept) {
    error_kept = 0;
    const win::UniqueFile entry =
        gate::OpenInFolder(folder, name, kFileAccess, kShareAll, is_folder);
    if (!entry) return FailureOf(GetLastError(), false, error_kept);
    if (!gate::LiesInside(entry.get(), root, is_folder)) return Deletion::Refused;
    return DeleteOpened(entry.get(), error_kept);
}

// An entry in use, scheduled for deletion at the next restart by where the
// system says it lies, once it is confirmed inside.
win::Result ScheduleEntry(const std::wstring& path, const gate::FolderPlace& root,
                          gate::PathSafety& safety) {
    EntryRequest request;
    request.access = READ_CONTROL;
    const EntryOpening opened = OpenEntry(nullptr, {}, path, request);
    if (!opened.entry) return {win::Outcome::Failed, opened.error};
    if (!gate::LiesInside(opened.entry->Handle(), root)) return {win::Outcome::Failed, 0};
    return DeleteAtRestart(*opened.entry, safety);
}

// Tells the log and the counts what became of one entry that was to go.
class Tally {
public:
    Tally(win::Log& log, SweepCounts& counts, const wchar_t* what)
        : log_(log), counts_(counts), what_(what) {}

    // True when the entry goes at the next restart.
    bool Deleted(const std::wstring& path, Deletion deletion, DWORD error,
                 const gate::FolderPlace& root, gate::PathSafety& safety) {
        if (deletion == Deletion::Done) {
            ++counts_.removed;
            return false;
        }
        if (deletion == Deletion::Refused) return Left(path, win::Outcome::Failed, error);
        const win::Result scheduled = ScheduleEntry(path, root, safety);
        if (scheduled.outcome == win::Outcome::AtRestart) {
            ++counts_.at_restart;
            return true;
        }
        // In use, the entry's own error says why it stays.
        return Left(path, scheduled.outcome, scheduled.outcome == win::Outcome::Failed ? error : 0);
    }

    void Skipped(const std::wstring& path) {
        ++counts_.passed_over;
        log_.Line(what_ + (L" " + path) + L": " + win::log_text::kSweepPassedOver);
    }

private:
    bool Left(const std::wstring& path, win::Outcome outcome, DWORD error) {
        ++counts_.failed;
        win::LogOutcome(log_, what_, path, outcome, error);
        return false;
    }

    win::Log& log_;
    SweepCounts& counts_;
    const wchar_t* what_;
};

// A folder whose entries are being deleted. It stays open, without delete
// sharing, until they are, and is then deleted through the same handle
// (the top is held by the caller): its entries are opened relative to it,
// so they are its own, and it is the folder that was confirmed inside.
// Its path is for the log and for scheduling what stays in use.
struct Level {
    std::wstring path;
    std::wstring name;
    win::UniqueFile folder;  // empty for the top
    gate::FolderListing listing;
    bool held_for_deletion = false;  // else opened again to be deleted
    bool keeps_scheduled = false;    // something below it goes at the next restart
};

// Deletes a folder whose listing is done, and releases it: through the
// handle it was swept by where that one was held for deletion, else by its
// name in its parent once that handle, which shares no deletion, is closed.
Deletion DeleteSwept(Level& done, HANDLE parent, const gate::FolderPlace& root, DWORD& error) {
    if (done.held_for_deletion) {
        const Deletion deletion = DeleteOpened(done.folder.get(), error);
        done.folder.reset();
        return deletion;
    }
    done.folder.reset();
    return DeleteIn(parent, done.name, true, root, error);
}

// Deletes a link itself, opened by its one name in an open folder. Only
// where the opened entry is the link, at the place it was listed: some
// systems open what a link leads to even when asked for the link itself,
// and that is never ours to delete.
Deletion DeleteLink(HANDLE folder, std::wstring_view name, const std::wstring& path, bool is_folder,
                    DWORD& error_kept) {
    error_kept = 0;
    const win::UniqueFile entry =
        gate::OpenInFolder(folder, name, kFileAccess, kShareAll, is_folder);
    if (!entry) return FailureOf(GetLastError(), false, error_kept);
    const std::optional<DWORD> attributes = win::AttributesOf(entry.get());
    const std::optional<std::wstring> final_path = win::FinalPathOf(entry.get());
    if (!attributes || !win::IsReparsePoint(*attributes) || !final_path ||
        !win::SamePathIgnoringCase(*final_path, path)) {
        return Deletion::Unclear;
    }
    return DeleteOpened(entry.get(), error_kept);
}

}  // namespace

SweepCounts SweepFolder(const JudgedFolder& sweepable, PathSafety& safety, win::Log& log,
                        const SweepRules& rules) {
    const HeldFolder& folder = sweepable.Held();
    SweepCounts counts;
    Tally tally(log, counts, rules.what);
    // The folder itself as the system resolves its held handle: what the
    // system places below it is inside.
    const std::optional<win::VolumePath> volume_path = win::VolumePathOf(folder.Handle());
    if (!volume_path) return counts;
    const gate::FolderPlace root{folder.Path(), *volume_path};

    // Depth first, with the open folders kept here rather than on the call
    // stack: a path of 32,767 characters can be thousands of folders deep.
    std::vector<Level> levels;
    levels.push_back({folder.Path(), {}, {}, gate::FolderListing(folder.Handle())});
    DWORD error = 0;
    while (!levels.empty()) {
        Level& level = levels.back();
        const std::optional<gate::FolderListing::Entry> entry = level.listing.Next();
        if (!entry) {
            // Its listing is done: below the top, the folder is removed if
            // it is empty by now, and released. One that stays only for
            // what goes at the next restart goes then too, after its
            // entries and before the folders above it.
            if (levels.size() == 1) {
                counts.keeps_scheduled = level.keeps_scheduled;
                break;
            }
            Level done = std::move(level);
            levels.pop_back();
            Deletion deletion = DeleteSwept(done, levels.back().listing.Folder(), root, error);
            // A folder that is not empty stays for what stays in it, which
            // is told already.
            if (deletion != Deletion::Done && done.keeps_scheduled) deletion = Deletion::InUse;
            if (deletion != Deletion::Refused || error != ERROR_DIR_NOT_EMPTY) {
                if (tally.Deleted(done.path, deletion, error, root, safety)) {
                    levels.back().keeps_scheduled = true;
                }
            }
            continue;
        }
        const std::wstring_view name = entry->name;
        if (name == L"." || name == L"..") continue;
        // Only at the top: deeper down, such a name is the application's.
        if (rules.spare_program_names && levels.size() == 1 && win::IsProtectedName(name)) {
            ++counts.spared;
            continue;
        }
        std::wstring path = win::JoinPath(level.path, name);
        if (!win::IsSingleComponent(name, win::Narrow(name, CP_ACP), win::IsLeadByte)) {
            tally.Skipped(path);
            continue;
        }
        const HANDLE parent = level.listing.Folder();
        // Links lead elsewhere: never entered.
        if (entry->attributes & FILE_ATTRIBUTE_REPARSE_POINT) {
            const Deletion deletion =
                rules.remove_links
                    ? DeleteLink(parent, name, path,
                                 (entry->attributes & FILE_ATTRIBUTE_DIRECTORY) != 0, error)
                    : Deletion::Unclear;
            if (deletion == Deletion::Unclear) {
                tally.Skipped(path);
            } else if (tally.Deleted(path, deletion, error, root, safety)) {
                level.keeps_scheduled = true;
            }
            continue;
        }
        if (!(entry->attributes & FILE_ATTRIBUTE_DIRECTORY)) {
            const Deletion deletion = DeleteIn(parent, name, false, root, error);
            if (tally.Deleted(path, deletion, error, root, safety)) level.keeps_scheduled = true;
            continue;
        }
        // Held with the right to delete it once it is empty. Without that
        // right, or while another holds it, its entries may still go: it is
        // then opened again to be deleted, which tells why it stays.
        win::UniqueFile subfolder =
            gate::OpenInFolder(parent, name, kFolderAccess, kShareButDelete, true);
        const bool held_for_deletion = static_cast<bool>(subfolder);
        if (!subfolder) {
            subfolder = gate::OpenInFolder(parent, name, FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES,
                                           kShareButDelete, true);
        }
        if (subfolder && gate::LiesInside(subfolder.get(), root)) {
            const HANDLE handle = subfolder.get();
            levels.push_back({std::move(path), std::wstring(name), std::move(subfolder),
                              gate::FolderListing(handle), held_for_deletion});
        } else {
            tally.Skipped(path);
        }
    }
    log.Line(rules.what + (L" " + folder.Path()) + L": " + win::Decimal(counts.removed) +
             L" removed, " + win::Decimal(counts.at_restart) + L" at the next restart, " +
             win::Decimal(counts.failed) + L" failed, " + win::Decimal(counts.passed_over) +
             L" passed over as links or names that could lead elsewhere, " +
             win::Decimal(counts.spared) + L" spared as the program's own");
    return counts;
}

}  // namespace gate
