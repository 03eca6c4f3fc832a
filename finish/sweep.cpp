#include "finish/sweep.h"

#include <windows.h>

#include <vector>

#include "win/folder_rules.h"
#include "win/code_page.h"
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

// Opens the entry itself, never what a link names, where the system can
// tell the two apart.
win::UniqueFile OpenEntry(const std::wstring& path, DWORD access, DWORD share) {
    return win::UniqueFile(
        CreateFileW(path.c_str(), access | FILE_READ_ATTRIBUTES, share, nullptr, OPEN_EXISTING,
                    FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
}

// An opened entry may be swept when it is no link and the system places it
// below the swept folder, on the same volume. Some systems open a link's
// target even when asked for the link: its path then lies elsewhere.
bool LiesInside(HANDLE entry, const win::VolumePath& root) {
    FILE_ATTRIBUTE_TAG_INFO tag{};
    if (!GetFileInformationByHandleEx(entry, FileAttributeTagInfo, &tag, sizeof tag) ||
        (tag.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
        return false;
    }
    const std::optional<win::VolumePath> where = win::VolumePathOf(entry);
    return where && where->volume_serial == root.volume_serial &&
           win::IsInside(where->path, root.path);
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

// Deletes a file, or a folder that is empty by now, once it is confirmed
// inside. Attributes change only when they are what stops the deletion:
// a read-only entry is made archive-only and tried again. They are put
// back when that fails too, and when the file lives on under another name
// (a hard link shares them, and may lie outside the folder).
Deletion DeleteEntry(const std::wstring& path, const win::VolumePath& root) {
    win::UniqueFile entry = OpenEntry(path, DELETE | FILE_WRITE_ATTRIBUTES, kShareAll);
    if (!entry) return FailureOf(GetLastError(), false);
    if (!LiesInside(entry.get(), root)) return Deletion::Refused;
    if (MarkForDeletion(entry.get())) return Deletion::Done;
    const DWORD error = GetLastError();
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(entry.get(), &info)) return Deletion::Refused;
    if (error != ERROR_ACCESS_DENIED || !(info.dwFileAttributes & FILE_ATTRIBUTE_READONLY)) {
        // A folder that still holds entries is not in use.
        if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return Deletion::Refused;
        return FailureOf(error, true);
    }
    // Read-only files keep their outcome: deleted once writable, or kept.
    if (!SetAttributes(entry.get(), FILE_ATTRIBUTE_ARCHIVE)) return Deletion::Refused;
    const bool deleted = MarkForDeletion(entry.get());
    if (!deleted || info.nNumberOfLinks > 1) SetAttributes(entry.get(), info.dwFileAttributes);
    return deleted ? Deletion::Done : Deletion::Refused;
}

// A folder whose entries are being deleted. It stays open, without delete
// sharing, until they are: the path then keeps naming the folder that was
// confirmed inside, and so do the paths of everything below it.
struct Level {
    std::wstring path;
    win::UniqueFile folder;
    win::UniqueFind listing;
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
    // below it is inside. Its entries are named from the same text, so
    // their paths are told in the same terms.
    win::UniqueFile top(CreateFileW(full->c_str(), FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES,
                                    kShareButDelete, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    const std::optional<win::VolumePath> root = top ? win::VolumePathOf(top.get()) : std::nullopt;
    if (!root) return false;

    // Depth first, with the open folders kept here rather than on the call
    // stack: a path of 32,767 characters can be thousands of folders deep.
    std::vector<Level> levels;
    levels.push_back({*full, std::move(top), {}, false});
    WIN32_FIND_DATAW entry;
    while (!levels.empty()) {
        Level& level = levels.back();
        bool listed = false;
        if (level.listing) {
            listed = FindNextFileW(level.listing.get(), &entry) != FALSE;
        } else {
            level.listing.reset(FindFirstFileW(Join(level.path, L"*.*").c_str(), &entry));
            listed = static_cast<bool>(level.listing);
        }
        if (!listed) {
            // Its listing is done: the folder is released and, below the
            // top, removed if it is empty by now. One that stays only for
            // what goes at the next restart goes then too, after its
            // entries and before the folders above it.
            const std::wstring done = std::move(level.path);
            const bool keeps_scheduled = level.keeps_scheduled;
            levels.pop_back();
            if (levels.empty()) return keeps_scheduled;
            if (DeleteEntry(done, *root) != Deletion::Done && keeps_scheduled &&
                win::DeleteAtRestart(done)) {
                levels.back().keeps_scheduled = true;
            }
            continue;
        }
        const std::wstring_view name = entry.cFileName;
        if (!win::IsSingleComponent(name, win::Narrow(name, CP_ACP), win::IsLeadByte)) continue;
        if (win::IsProtectedName(name)) continue;
        // Links lead elsewhere: neither entered nor removed.
        if (entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) continue;
        std::wstring path = Join(level.path, name);
        if (!(entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
            if (DeleteEntry(path, *root) == Deletion::InUse && win::DeleteAtRestart(path)) {
                level.keeps_scheduled = true;
            }
            continue;
        }
        win::UniqueFile subfolder = OpenEntry(path, FILE_LIST_DIRECTORY, kShareButDelete);
        if (subfolder && LiesInside(subfolder.get(), *root)) {
            levels.push_back({std::move(path), std::move(subfolder), {}, false});
        }
    }
    return false;  // not reached: the top folder's level returns
}

}  // namespace finish
