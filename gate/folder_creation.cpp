/*
 * Opens a folder path one level at a time, each level by its single name relative to the handle of
 * the level above, optionally creating missing levels. After each step it checks that the system
 * places the new level in the previous one under the asked name. OpenFolderChain and
 * OpenForAppending build on OpenChain; MakeNewFolder and MakeNewFile only create new entries
 * inside a folder already opened that way. Every level is held without delete sharing, so while it
 * is held nobody else can open it for deletion or renaming.
 */
#include "gate/folder_creation.h"

#include <vector>

#include "gate/detail/native_open.h"
#include "gate/detail/passkey.h"
#include "gate/privilege.h"
#include "win/open_entry.h"
#include "rules/path_text.h"
#include "win/paths.h"

namespace gate {
namespace {

// This access is enough to list and pass through a folder and to read the attributes and final
// path that LiesIn needs.
constexpr DWORD kHoldFolder = FILE_LIST_DIRECTORY | FILE_TRAVERSE | FILE_READ_ATTRIBUTES;
constexpr DWORD kShareButDelete = FILE_SHARE_READ | FILE_SHARE_WRITE;

// Trailing separators are dropped before comparing, so "C:\Apps\" and "c:\apps" name the same
// folder.
bool SameFolder(std::wstring a, std::wstring b) {
    while (a.size() > 1 && a.back() == L'\\') a.pop_back();
    while (b.size() > 1 && b.back() == L'\\') b.pop_back();
    return win::SamePathIgnoringCase(a, b);
}

// The last name of a path.
std::wstring NameOf(const std::wstring& path) {
    return path.substr(win::FolderOfPath(path).size());
}

// Where the system says an entry opened as `name` relative to the folder
// at `parent` lies, when it is no link and lies in that folder under that
// name, or under the long name that `name` is the short form of; nothing
// else.
std::optional<std::wstring> LiesIn(HANDLE entry, const std::wstring& parent,
                                   const std::wstring& name) {
    const std::optional<DWORD> attributes = win::AttributesOf(entry);
    std::optional<std::wstring> final = win::FinalPathOf(entry);
    // A reparse point is refused, so a link at any level ends the chain.
    if (!attributes || win::IsReparsePoint(*attributes) || !final) return std::nullopt;
    if (final->size() > 1 && final->back() == L'\\') final->pop_back();
    if (!SameFolder(win::FolderOfPath(*final), parent)) return std::nullopt;
    // Names are compared ignoring case, as the open was case-insensitive.
    if (win::SamePathIgnoringCase(NameOf(*final), name)) return final;
    // A short name opens the entry under its long name, so the final path's name is compared again
    // in its short form. A length of 0 is a failure, and one of 32768 or more means the buffer was
    // too small.
    wchar_t short_path[32768];
    const DWORD length = GetShortPathNameW(final->c_str(), short_path, 32768);
    if (length == 0 || length >= 32768 ||
        !win::SamePathIgnoringCase(NameOf(std::wstring(short_path, length)), name)) {
        return std::nullopt;
    }
    return final;
}

GateEntry Failure(DWORD error) {
    GateEntry failed;
    failed.error = error;
    return failed;
}

ChainOpening Chain(GateEntry entry) {
    ChainOpening chain;
    if (entry.handle) {
        chain.folder.emplace(detail::Passkey(), std::move(entry.handle));
    } else {
        chain.error = entry.error;
    }
    return chain;
}

GateEntry FromNative(NativeOpen opened) {
    GateEntry entry;
    entry.handle = std::move(opened.handle);
    entry.error = entry.handle ? 0 : opened.error;
    return entry;
}

NativeRequest Request(ACCESS_MASK access, DWORD share, Disposition disposition, Kind kind) {
    NativeRequest request;
    request.access = access;
    request.share = share;
    request.disposition = disposition;
    request.kind = kind;
    return request;
}

bool IsMissing(DWORD error) {
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

// The chain's last level as an entry: its handle, or why there is none.
GateEntry OpenChain(const std::wstring& full_path, bool create_missing, PathSafety& safety,
                    DWORD last_access) {
    // The first level is opened by its full path, and every later one by its last name relative to
    // the handle above.
    const std::vector<std::wstring> levels = win::PathsFromRoot(win::LongPathOf(full_path));
    if (levels.empty()) return Failure(ERROR_BAD_PATHNAME);
    GateEntry current = FromNative(
        OpenNative(nullptr, levels.front(),
                   Request(kHoldFolder, kShareButDelete, Disposition::Open, Kind::Folder)));
    if (!current.handle) return current;
    // This final path of the current level is the parent against which the next level is judged.
    std::optional<std::wstring> where = win::FinalPathOf(current.handle.get());
    if (!where) return Failure(GetLastError());
    for (size_t i = 1; i < levels.size(); ++i) {
        const std::wstring name = levels[i].substr(win::FolderOfPath(levels[i]).size());
        // Only the last level is opened with last_access.
        const DWORD access = kHoldFolder | (i + 1 == levels.size() ? last_access : 0);
        GateEntry next = FromNative(
            OpenNative(current.handle.get(), name,
                       Request(access, kShareButDelete, Disposition::Open, Kind::Folder)));
        if (!next.handle && create_missing && IsMissing(next.error)) {
            // A privileged run creates a missing folder only where only administrators can change
            // it; an unprivileged run creates it without that check.
            if (ProcessPrivilege().privileged &&
                !safety.OnlyAdministratorsCanChange(win::JoinPath(*where, name))) {
                return Failure(ERROR_ACCESS_DENIED);
            }
            // Create, not open-or-create: if another made the folder meanwhile, this fails and the
            // chain ends with that error.
            NativeRequest make =
                Request(kHoldFolder, kShareButDelete, Disposition::Create, Kind::Folder);
            next = FromNative(OpenNative(current.handle.get(), name, make));
        }
        if (!next.handle) return next;
        where = LiesIn(next.handle.get(), *where, name);
        // A level that is a link, or lies outside the previous level's final folder under another
        // name, ends the chain.
        if (!where) return Failure(ERROR_CANT_ACCESS_FILE);
        current = std::move(next);
    }
    return current;
}

}  // namespace

ChainOpening OpenFolderChain(const std::wstring& full_path, bool create_missing, PathSafety& safety,
                             DWORD last_access) {
    return Chain(OpenChain(full_path, create_missing, safety, last_access));
}

ChainOpening MakeNewFolder(const ChainFolder& parent, const std::wstring& name,
                           PSECURITY_DESCRIPTOR security) {
    NativeRequest request =
        Request(kHoldFolder, kShareButDelete, Disposition::Create, Kind::Folder);
    // The descriptor applies only to the folder being created.
    request.security = security;
    return Chain(FromNative(OpenNative(parent.Handle(), name, request)));
}

GateEntry MakeNewFile(const ChainFolder& parent, const std::wstring& name, ACCESS_MASK access,
                      DWORD share) {
    return FromNative(
        OpenNative(parent.Handle(), name, Request(access, share, Disposition::Create, Kind::File)));
}

GateEntry OpenForAppending(const std::wstring& full_path, PathSafety& safety) {
    const std::optional<std::wstring> full = win::FullLongPath(full_path);
    if (!full) return Failure(ERROR_BAD_PATHNAME);
    const std::wstring folder = win::FolderOfPath(*full);
    const std::wstring name = full->substr(folder.size());
    // A path ending in a separator names no file.
    if (name.empty()) return Failure(ERROR_BAD_PATHNAME);
    GateEntry parent = OpenChain(folder, true, safety, 0);
    if (!parent.handle) return parent;
    const std::optional<std::wstring> parent_path = win::FinalPathOf(parent.handle.get());
    if (!parent_path) return Failure(GetLastError());
    GateEntry file = FromNative(OpenNative(
        parent.handle.get(), name,
        Request(FILE_APPEND_DATA | FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE,
                Disposition::OpenOrCreate, Kind::File)));
    if (!file.handle) return file;
    FILE_STANDARD_INFO standard{};
    // A file that is a link, lies elsewhere, or has a second hard link is refused, since appended
    // data would also show up under another name.
    if (!LiesIn(file.handle.get(), *parent_path, name) ||
        !GetFileInformationByHandleEx(file.handle.get(), FileStandardInfo, &standard,
                                      sizeof standard) ||
        standard.NumberOfLinks != 1) {
        return Failure(ERROR_CANT_ACCESS_FILE);
    }
    return file;
}

}  // namespace gate
