#include "finish/sweep.h"

#include <windows.h>

#include <optional>
#include <vector>

#include "win/code_page.h"
#include "win/folder_entries.h"
#include "win/folder_rules.h"
#include "win/handles.h"
#include "win/lead_byte.h"
#include "win/paths.h"
#include "win/restart_delete.h"

namespace finish {
namespace {

// Without FILE_SHARE_DELETE no one can rename, delete or swap for a link
// an entry while it is held open this way.
constexpr DWORD kShareButDelete = FILE_SHARE_READ | FILE_SHARE_WRITE;
constexpr DWORD kShareAll = kShareButDelete | FILE_SHARE_DELETE;
constexpr DWORD kFileAccess = DELETE | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES;
constexpr DWORD kFolderAccess = kFileAccess | FILE_LIST_DIRECTORY;

// Where the swept folder is, told in the two ways the system may answer
// for its entries.
struct Root {
    std::optional<std::wstring> final_path;  // drive included; some systems give none when long
    win::VolumePath volume_path;
};

// An opened entry may be swept when it is no link and the system places it
// below the swept folder. Entries are opened by their one name in a folder
// held open, yet some systems open a link's target even when asked for the
// link: its final path then lies elsewhere. The final path names the
// drive, so the volume is asked for only where the system gives no final
// path (past a length, on some systems).
bool LiesInside(HANDLE entry, const Root& root) {
    FILE_ATTRIBUTE_TAG_INFO tag{};
    if (!GetFileInformationByHandleEx(entry, FileAttributeTagInfo, &tag, sizeof tag) ||
        (tag.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
        return false;
    }
    if (root.final_path) {
        if (const std::optional<std::wstring> where = win::FinalPathOf(entry)) {
            return win::IsInside(*where, *root.final_path);
        }
    }
    const std::optional<win::VolumePath> where = win::VolumePathOf(entry);
    return where && where->volume_serial == root.volume_path.volume_serial &&
           win::IsInside(where->path, root.volume_path.path);
}

bool MarkForDeletion(HANDLE entry) {
    FILE_DISPOSITION_INFO disposition{TRUE};
    return SetFileInformationByHandle(entry, FileDispositionInfo, &disposition,
                                      sizeof disposition) != FALSE;
}

bool SetAttributes(HANDLE entry, DWORD attributes) {
    FILE_BASIC_INFO basic{};  // times of zero stay as they are
    basic.FileAttributes = attributes;
    return SetFileInformationByHandle(entry, FileBasicInfo, &basic, sizeof basic) != FALSE;
}

enum class Deletion { Done, InUse, Refused };

// The failure of an entry that something else holds open or runs: it goes
// at the next restart. A refusal for want of rights is no such failure:
// then the entry could not even be opened for deletion.
Deletion FailureOf(DWORD error, bool opened) {
    return win::IsInUseFailure(error, opened) ? Deletion::InUse : Deletion::Refused;
}

// Deletes an entry opened for deletion and confirmed inside: a file, or a
// folder that is empty by now. Attributes change only when they are what
// stops the deletion: a read-only entry is made archive-only and tried
// again. They are put back when that fails too, and when the file lives on
// under another name (a hard link shares them, and may lie outside).
Deletion DeleteOpened(HANDLE entry) {
    if (MarkForDeletion(entry)) return Deletion::Done;
    const DWORD error = GetLastError();
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(entry, &info)) return Deletion::Refused;
    if (error != ERROR_ACCESS_DENIED || !(info.dwFileAttributes & FILE_ATTRIBUTE_READONLY)) {
        // A folder that still holds entries is not in use.
        if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return Deletion::Refused;
        return FailureOf(error, true);
    }
    // Read-only files keep their outcome: deleted once writable, or kept.
    if (!SetAttributes(entry, FILE_ATTRIBUTE_ARCHIVE)) return Deletion::Refused;
    const bool deleted = MarkForDeletion(entry);
    if (!deleted || info.nNumberOfLinks > 1) SetAttributes(entry, info.dwFileAttributes);
    return deleted ? Deletion::Done : Deletion::Refused;
}

// A folder whose entries are being deleted. It stays open, without delete
// sharing, until they are, and is then deleted through the same handle:
// its entries are opened relative to it, so they are its own, and it is
// the folder that was confirmed inside. Its path is only for scheduling
// what stays in use.
struct Level {
    std::wstring path;
    win::UniqueFile folder;
    win::FolderListing listing;
    bool keeps_scheduled = false;  // something below it goes at the next restart
};

std::wstring Join(const std::wstring& folder, std::wstring_view name) {
    return folder + (folder.back() == L'\\' ? L"" : L"\\") + std::wstring(name);
}

}  // namespace

bool SweepFolder(const std::wstring& folder) {
    const std::optional<std::wstring> full = win::FullLongPath(folder);
    if (!full) return false;
    // The folder itself as the system resolves it: what the system places
    // below it is inside.
    win::UniqueFile top(CreateFileW(full->c_str(), FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES,
                                    kShareButDelete, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    const std::optional<win::VolumePath> volume_path =
        top ? win::VolumePathOf(top.get()) : std::nullopt;
    if (!volume_path) return false;
    const Root root{win::FinalPathOf(top.get()), *volume_path};

    // Depth first, with the open folders kept here rather than on the call
    // stack: a path of 32,767 characters can be thousands of folders deep.
    std::vector<Level> levels;
    const HANDLE top_handle = top.get();
    levels.push_back({*full, std::move(top), win::FolderListing(top_handle), false});
    while (!levels.empty()) {
        Level& level = levels.back();
        const std::optional<win::FolderListing::Entry> entry = level.listing.Next();
        if (!entry) {
            // Its listing is done: below the top, the folder is removed if
            // it is empty by now. One that stays only for what goes at the
            // next restart goes then too, after its entries and before the
            // folders above it.
            const bool below_top = levels.size() > 1;
            const Deletion deletion =
                below_top ? DeleteOpened(level.folder.get()) : Deletion::Refused;
            const std::wstring done = std::move(level.path);
            const bool keeps_scheduled = level.keeps_scheduled;
            levels.pop_back();
            if (!below_top) return keeps_scheduled;
            if (deletion != Deletion::Done && keeps_scheduled && win::DeleteAtRestart(done)) {
                levels.back().keeps_scheduled = true;
            }
            continue;
        }
        const std::wstring_view name = entry->name;
        if (!win::IsSingleComponent(name, win::Narrow(name, CP_ACP), win::IsLeadByte)) continue;
        if (win::IsProtectedName(name)) continue;
        // Links lead elsewhere: neither entered nor removed.
        if (entry->attributes & FILE_ATTRIBUTE_REPARSE_POINT) continue;
        const bool is_folder = (entry->attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        win::UniqueFile opened =
            win::OpenInFolder(level.folder.get(), name, is_folder ? kFolderAccess : kFileAccess,
                              is_folder ? kShareButDelete : kShareAll, is_folder);
        if (!is_folder) {
            const Deletion deletion = !opened ? FailureOf(GetLastError(), false)
                                      : LiesInside(opened.get(), root) ? DeleteOpened(opened.get())
                                                                       : Deletion::Refused;
            opened.reset();
            if (deletion == Deletion::InUse && win::DeleteAtRestart(Join(level.path, name))) {
                level.keeps_scheduled = true;
            }
            continue;
        }
        if (opened && LiesInside(opened.get(), root)) {
            std::wstring path = Join(level.path, name);
            const HANDLE handle = opened.get();
            levels.push_back(
                {std::move(path), std::move(opened), win::FolderListing(handle), false});
        }
    }
    return false;  // not reached: the top folder's level returns
}

}  // namespace finish
