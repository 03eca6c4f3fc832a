/*
 * Times two ways of sweeping a folder tree, adding the cost of each kind of system call to its own
 * part of a SweepCosts. The earlier sweep opens every entry by its full path and asks each entry's
 * volume and name on that volume. The variant opens entries relative to their parent folder, which
 * it holds open; it can list through that handle and can ask a final path only where a link may
 * have been followed. Each switch can be turned off on its own. Both walk depth first with a stack
 * of levels, each level holding its folder open. A folder is deleted when its listing runs out,
 * which is after its contents; the top folder is kept. PrintSweepCosts writes every part as a
 * figure.
 */
#include "bench/sweep_costs.h"

#include <windows.h>

#include <cstring>
#include <optional>
#include <vector>

#include "bench/bench_common.h"
#include "win/code_page.h"
#include "gate/folder_entries.h"
#include "rules/folder_rules.h"
#include "win/handles.h"
#include "gate/detail/mark_deletion.h"
#include "win/open_entry.h"
#include "win/lead_byte.h"
#include "rules/path_text.h"
#include "win/paths.h"

namespace bench {
namespace {

// Folders held for listing take kShareButDelete, so no other open for deletion can share them
// while they are held. Entries opened to be deleted take kShareAll.
constexpr DWORD kShareButDelete = FILE_SHARE_READ | FILE_SHARE_WRITE;
constexpr DWORD kShareAll = kShareButDelete | FILE_SHARE_DELETE;

// Adds the time a call takes to one part of the costs.
template <typename Call>
auto Timed(double& part, Call call) {
    const double start = NowMs();
    // The call's result is passed back as it came, so a failed call is still timed and its caller
    // still sees the failure.
    auto result = call();
    part += NowMs() - start;
    return result;
}

// Closing is timed as its own part. Resetting an empty handle adds only the cost of the two clock
// reads, so callers can pass a handle whose open failed.
void TimedClose(double& part, win::UniqueFile& file) {
    const double start = NowMs();
    file.reset();
    part += NowMs() - start;
}

// Whether an open entry is no link, the query timed.
bool TimedNoLink(HANDLE entry, SweepCosts& costs) {
    // Zeroed so that nothing stale is read; the && skips the attribute test when the query failed,
    // and that failure counts as a link.
    FILE_ATTRIBUTE_TAG_INFO tag{};
    return Timed(costs.attributes,
                 [&] {
                     return GetFileInformationByHandleEx(entry, FileAttributeTagInfo, &tag,
                                                         sizeof tag);
                 }) &&
           !(tag.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

// A listed name is used only when it is a single path component and is not a protected name. It is
// judged both in its wide form and narrowed to the ANSI code page, with that code page's lead
// bytes. Both sweeps skip every entry that fails this.
bool TakesName(std::wstring_view name) {
    return win::IsSingleComponent(name, win::Narrow(name, CP_ACP), win::IsLeadByte) &&
           !win::IsProtectedName(name);
}

// Only FileAttributes is filled in; the zeroed times in FILE_BASIC_INFO tell the system to leave
// those times as they are.
bool SetAttributes(HANDLE entry, DWORD attributes) {
    FILE_BASIC_INFO basic{};
    basic.FileAttributes = attributes;
    return SetFileInformationByHandle(entry, FileBasicInfo, &basic, sizeof basic) != FALSE;
}

// Marks an entry for deletion; a read-only one is made archive-only first
// and given its attributes back when that fails or it has more names.
bool Delete(HANDLE entry) {
    const DWORD error = gate::detail::MarkForDeletion(entry);
    if (error == 0) return true;
    // Access denial is the one failure given a second try, because it is what a read-only entry
    // answers.
    if (error != ERROR_ACCESS_DENIED) return false;
    BY_HANDLE_FILE_INFORMATION info{};
    // The entry must really be read-only and take ARCHIVE in place of its attributes; otherwise
    // the first denial stands.
    if (!GetFileInformationByHandle(entry, &info) ||
        !(info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) ||
        !SetAttributes(entry, FILE_ATTRIBUTE_ARCHIVE)) {
        return false;
    }
    const bool deleted = gate::detail::MarkForDeletion(entry) == 0;
    // When the entry has another name, that name survives the deletion and keeps its read-only
    // flag. For example, a read-only file with two hard links is refused, then set to ARCHIVE and
    // marked; it has two links, so its attributes are restored. A deleted sole name is left as
    // ARCHIVE.
    if (!deleted || info.nNumberOfLinks > 1) SetAttributes(entry, info.dwFileAttributes);
    return deleted;
}

// ---- the earlier sweep (by path, the volume asked for each entry), its calls timed
// ----------------------------------------

std::optional<win::VolumePath> TimedVolumePathOf(HANDLE file, SweepCosts& costs) {
    // Makes two queries for each call. The volume serial is timed as volume. The name on the
    // volume is timed as final_path and counted in final_paths. The earlier sweep makes both for
    // every entry it opens and for the top folder. Either failure gives nullopt.
    BY_HANDLE_FILE_INFORMATION info{};
    if (!Timed(costs.volume, [&] { return GetFileInformationByHandle(file, &info); })) {
        return std::nullopt;
    }
    return Timed(costs.final_path, [&]() -> std::optional<win::VolumePath> {
        ++costs.final_paths;
        // Room for the fixed header plus a name of up to 32768 wide characters.
        std::vector<char> buffer(sizeof(FILE_NAME_INFO) + 32768 * sizeof(wchar_t));
        auto* name = reinterpret_cast<FILE_NAME_INFO*>(buffer.data());
        if (!GetFileInformationByHandleEx(file, FileNameInfo, name,
                                          static_cast<DWORD>(buffer.size()))) {
            return std::nullopt;
        }
        // FileNameLength is in bytes, so it is divided by the size of a wide character to give the
        // length in characters.
        return win::VolumePath{
            info.dwVolumeSerialNumber,
            std::wstring(name->FileName, name->FileNameLength / sizeof(wchar_t))};
    });
}

// An entry counts as inside only when it is no reparse point, lies on the root's volume, and has a
// name on that volume that lies within the root's. Any query that fails leaves the entry outside,
// and then it is neither deleted nor entered.
bool EarlierLiesInside(HANDLE entry, const win::VolumePath& root, SweepCosts& costs) {
    if (!TimedNoLink(entry, costs)) return false;
    const std::optional<win::VolumePath> where = TimedVolumePathOf(entry, costs);
    return where && where->volume_serial == root.volume_serial &&
           win::IsInside(where->path, root.path);
}

// FILE_READ_ATTRIBUTES is always added for the later queries. BACKUP_SEMANTICS lets folders open.
// OPEN_REPARSE_POINT opens a link itself rather than what it points to.
win::UniqueFile OpenByPath(const std::wstring& path, DWORD access, DWORD share, double& part) {
    return Timed(part, [&] {
        return win::UniqueFile(
            CreateFileW(path.c_str(), access | FILE_READ_ATTRIBUTES, share, nullptr, OPEN_EXISTING,
                        FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    });
}

// Every entry ends with a timed close, including one whose open failed or that lay outside the
// root.
void EarlierDelete(const std::wstring& path, const win::VolumePath& root, SweepCosts& costs) {
    win::UniqueFile entry = OpenByPath(path, DELETE | FILE_WRITE_ATTRIBUTES, kShareAll, costs.open);
    if (entry && EarlierLiesInside(entry.get(), root, costs)) {
        Timed(costs.disposition, [&] { return Delete(entry.get()); });
    }
    TimedClose(costs.close, entry);
}

// A level of the earlier walk. Its folder stays held for the whole listing. listing stays empty
// until the first FindFirstFileW, which is how the loop tells a first call from a later one.
struct EarlierLevel {
    std::wstring path;
    win::UniqueFile folder;
    win::UniqueFind listing;
};

// ---- the variant -------------------------------------------------------------------

// What the folder's listing said of an entry.
struct Listed {
    std::wstring name;
    DWORD attributes = 0;
    // Only a listing through the handle gives an id. has_id tells a real id apart from the 0 that
    // a listing by path leaves.
    LONGLONG id = 0;
    bool has_id = false;
};

// Only one of find and buffer is used, as variant.handle_listing chooses. started records whether
// the first listing call has been made.
struct VariantLevel {
    std::wstring path;
    win::UniqueFile folder;
    win::UniqueFind find;      // listing by path
    std::vector<BYTE> buffer;  // listing through the handle
    size_t next = 0;           // offset of the next entry in buffer, or SIZE_MAX
    bool started = false;
};

// The first call starts the listing from the folder's path joined with "*.*", and later calls
// continue it. An empty or finished listing, or one that failed, gives nullopt. Entries listed
// this way carry no id.
std::optional<Listed> NextByFind(VariantLevel& level) {
    WIN32_FIND_DATAW entry;
    bool listed;
    if (level.started) {
        listed = FindNextFileW(level.find.get(), &entry) != FALSE;
    } else {
        level.started = true;
        level.find.reset(FindFirstFileW(win::JoinPath(level.path, L"*.*").c_str(), &entry));
        listed = static_cast<bool>(level.find);
    }
    if (!listed) return std::nullopt;
    return Listed{entry.cFileName, entry.dwFileAttributes, 0, false};
}

// Entries arrive in batches in a 16 KB buffer. A new batch is asked for before the first entry and
// whenever the last one is used up (next is SIZE_MAX). The first request uses the restart class,
// so the listing starts at its beginning. Within a batch, NextEntryOffset leads from entry to
// entry, and 0 marks the last. For example, entries at offsets 0, 104 and 200 move next to 104,
// then 200, then SIZE_MAX.
std::optional<Listed> NextByHandle(VariantLevel& level) {
    if (!level.started || level.next == SIZE_MAX) {
        if (level.buffer.empty()) level.buffer.resize(16384);
        const FILE_INFO_BY_HANDLE_CLASS kind =
            level.started ? FileIdBothDirectoryInfo : FileIdBothDirectoryRestartInfo;
        level.started = true;
        if (!GetFileInformationByHandleEx(level.folder.get(), kind, level.buffer.data(),
                                          static_cast<DWORD>(level.buffer.size()))) {
            // A refusal, including the end of the listing, ends the level.
            return std::nullopt;
        }
        level.next = 0;
    }
    const auto* info =
        reinterpret_cast<const FILE_ID_BOTH_DIR_INFO*>(level.buffer.data() + level.next);
    Listed listed{std::wstring(info->FileName, info->FileNameLength / sizeof(wchar_t)),
                  info->FileAttributes, info->FileId.QuadPart, true};
    level.next = info->NextEntryOffset ? level.next + info->NextEntryOffset : SIZE_MAX;
    return listed;
}

// The system's FILE_ID_INFO, declared only for targets from Windows 8 on;
// an older system refuses the query and the final path is asked instead.
struct FileIdAnswer {
    ULONGLONG VolumeSerialNumber;
    BYTE Identifier[16];
};
constexpr auto kFileIdInfo = static_cast<FILE_INFO_BY_HANDLE_CLASS>(18);

struct Identity {
    ULONGLONG volume = 0;
    FileIdAnswer id{};
    DWORD links = 0;
    bool folder = false;
};

// Both queries must succeed. On a system that refuses the id class this gives nullopt, and
// VariantLiesInside then confirms the entry by its final path.
std::optional<Identity> IdentityOf(HANDLE entry) {
    FileIdAnswer id{};
    FILE_STANDARD_INFO standard{};
    if (!GetFileInformationByHandleEx(entry, kFileIdInfo, &id, sizeof id) ||
        !GetFileInformationByHandleEx(entry, FileStandardInfo, &standard, sizeof standard)) {
        return std::nullopt;
    }
    return Identity{id.VolumeSerialNumber, id, standard.NumberOfLinks, standard.Directory != FALSE};
}

// The listing's 64-bit id is copied into the first 8 bytes of a zeroed 16-byte identifier. It
// matches only when the queried identifier has those same bytes and zeros after them.
bool SameId(const FileIdAnswer& id, LONGLONG listed) {
    BYTE expected[sizeof id.Identifier] = {};
    std::memcpy(expected, &listed, sizeof listed);
    return std::memcmp(id.Identifier, expected, sizeof expected) == 0;
}

// An entry opened by its one name in a folder held open is that folder's
// own entry unless the system followed a link to open it. It is the entry
// listed when it has the listed identity; a link can then have led to it
// only when it has more names than this one, and a folder is confirmed
// by its final path all the same. Anything else is left alone. As in the
// sweep, a folder's attributes are asked, a file's are not: the listing
// said it was no link, and its place tells where a link took it.
bool VariantLiesInside(HANDLE entry, const Listed& listed, const std::wstring& root,
                       ULONGLONG root_volume, const SweepVariant& variant, SweepCosts& costs) {
    // A listed folder is asked again on its open handle. If it has become a reparse point, it is
    // neither entered nor deleted.
    if ((listed.attributes & FILE_ATTRIBUTE_DIRECTORY) && !TimedNoLink(entry, costs)) {
        return false;
    }
    // Opens by full path, listings without an id, or a variant that asks for no saving all need a
    // final path for every entry. For example, with relative_open, handle_listing and
    // path_only_where_needed all set, a file on the root's volume with one name and the listed id
    // skips the final path.
    bool confirm = !variant.path_only_where_needed || !variant.relative_open || !listed.has_id;
    if (!confirm) {
        const std::optional<Identity> identity =
            Timed(costs.identity, [&] { return IdentityOf(entry); });
        if (!identity) {
            confirm = true;
        } else {
            if (!SameId(identity->id, listed.id)) return false;
            // An identity that matches still needs its final path when the entry is on another
            // volume, is a folder, or has more than one name.
            confirm = identity->volume != root_volume || identity->folder || identity->links > 1;
        }
    }
    if (!confirm) return true;
    ++costs.final_paths;
    const std::optional<std::wstring> where =
        Timed(costs.final_path, [&] { return win::FinalPathOf(entry); });
    return where && win::IsInside(*where, root);
}

}  // namespace

// Reproduces the earlier sweep's calls in their order. Each subfolder is held for listing without
// delete sharing. Each folder is deleted by its path after its own handle is closed, because an
// open for deletion could not share with that handle.
SweepCosts SweepEarlierTimed(const std::wstring& folder) {
    SweepCosts costs;
    const double start = NowMs();
    const std::optional<std::wstring> full = win::FullLongPath(folder);
    win::UniqueFile top = OpenByPath(*full, FILE_LIST_DIRECTORY, kShareButDelete, costs.open);
    // The root's volume and its name on that volume are asked once here. Every entry's own pair is
    // compared with them.
    const std::optional<win::VolumePath> root = TimedVolumePathOf(top.get(), costs);
    // A top folder that cannot be opened or queried ends the sweep with total left at 0.
    if (!root) return costs;
    std::vector<EarlierLevel> levels;
    levels.push_back({*full, std::move(top), {}});
    WIN32_FIND_DATAW entry;
    while (!levels.empty()) {
        EarlierLevel& level = levels.back();
        const bool listed = Timed(costs.listing, [&] {
            if (level.listing) return FindNextFileW(level.listing.get(), &entry) != FALSE;
            level.listing.reset(FindFirstFileW(win::JoinPath(level.path, L"*.*").c_str(), &entry));
            return static_cast<bool>(level.listing);
        });
        // The level is done. Its handle is closed (timed as close) before the folder is opened
        // again by path to be deleted.
        if (!listed) {
            const std::wstring done = std::move(level.path);
            const double closing = NowMs();
            levels.pop_back();
            costs.close += NowMs() - closing;
            // When the stack empties, the level just closed was the top folder, and it is not
            // deleted.
            if (levels.empty()) break;
            EarlierDelete(done, *root, costs);
            ++costs.folders;
            continue;
        }
        const std::wstring_view name = entry.cFileName;
        // Reparse points are skipped on the listing's word alone and are never opened.
        if (!TakesName(name) || (entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) continue;
        std::wstring path = win::JoinPath(level.path, name);
        if (!(entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
            EarlierDelete(path, *root, costs);
            ++costs.files;
            continue;
        }
        // The subfolder is opened for listing only; it is deleted by path once its own listing
        // ends.
        win::UniqueFile subfolder =
            OpenByPath(path, FILE_LIST_DIRECTORY, kShareButDelete, costs.open);
        if (subfolder && EarlierLiesInside(subfolder.get(), *root, costs)) {
            levels.push_back({std::move(path), std::move(subfolder), {}});
        }
    }
    costs.total = NowMs() - start;
    return costs;
}

// Runs the sweep with the savings that variant selects. Whether a folder is deleted through its
// held handle or opened again by path depends on how the folder was listed.
SweepCosts SweepVariantTimed(const std::wstring& folder, const SweepVariant& variant) {
    SweepCosts costs;
    const double start = NowMs();
    const std::optional<std::wstring> full = win::FullLongPath(folder);
    win::UniqueFile top = OpenByPath(*full, FILE_LIST_DIRECTORY, kShareButDelete, costs.open);
    // The one question about the volume: where the folder is, drive included.
    const std::optional<std::wstring> root =
        Timed(costs.volume, [&] { return win::FinalPathOf(top.get()); });
    if (!root) return costs;
    // The root's volume serial, timed as volume as well. It is 0 when the query fails, and then an
    // entry with a known, different serial is always confirmed by its final path.
    const ULONGLONG root_volume =
        Timed(costs.volume, [&] { return IdentityOf(top.get()); }).value_or(Identity{}).volume;
    // A folder listed through its handle is opened with DELETE too, so that the same handle can
    // mark it for deletion once its listing ends. Files need only DELETE and attribute writes,
    // which is what Delete uses.
    constexpr DWORD kFolderAccess = FILE_LIST_DIRECTORY | DELETE | FILE_WRITE_ATTRIBUTES;
    constexpr DWORD kFileAccess = DELETE | FILE_WRITE_ATTRIBUTES;
    std::vector<VariantLevel> levels;
    levels.push_back({*full, std::move(top), {}, {}, 0, false});
    while (!levels.empty()) {
        VariantLevel& level = levels.back();
        const std::optional<Listed> listed = Timed(costs.listing, [&] {
            return variant.handle_listing ? NextByHandle(level) : NextByFind(level);
        });
        if (!listed) {
            // The top level is never deleted.
            const bool below_top = levels.size() > 1;
            // With a handle listing, the folder is marked for deletion through the handle it was
            // held by, before that handle is closed.
            if (below_top && variant.handle_listing) {
                ++costs.folders;
                Timed(costs.disposition, [&] { return Delete(level.folder.get()); });
            }
            const std::wstring done = std::move(level.path);
            const double closing = NowMs();
            levels.pop_back();
            costs.close += NowMs() - closing;
            if (below_top && !variant.handle_listing) {
                // A listing by path needs the folder shared for deletion:
                // it is opened again to be removed.
                ++costs.folders;
                win::UniqueFile again =
                    OpenByPath(done, DELETE | FILE_WRITE_ATTRIBUTES, kShareAll, costs.open);
                if (again) Timed(costs.disposition, [&] { return Delete(again.get()); });
                TimedClose(costs.close, again);
            }
            continue;
        }
        if (!TakesName(listed->name) || (listed->attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
            continue;
        }
        const bool is_folder = (listed->attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        std::wstring path = win::JoinPath(level.path, listed->name);
        // Files get kFileAccess. Folders get kFolderAccess when they are listed through their
        // handle, and list access alone otherwise, because those are deleted by path later.
        const DWORD access = !is_folder               ? kFileAccess
                             : variant.handle_listing ? kFolderAccess
                                                      : FILE_LIST_DIRECTORY;
        const DWORD share = is_folder ? kShareButDelete : kShareAll;
        win::UniqueFile entry = Timed(costs.open, [&] {
            // A relative open hands the held folder and the single name to gate::OpenInFolder.
            // Otherwise the full path is opened with the same flags as OpenByPath, timed inline as
            // open.
            return variant.relative_open
                       ? gate::OpenInFolder(level.folder.get(), listed->name,
                                            access | FILE_READ_ATTRIBUTES, share, is_folder)
                       : win::UniqueFile(CreateFileW(
                             path.c_str(), access | FILE_READ_ATTRIBUTES, share, nullptr,
                             OPEN_EXISTING,
                             FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
        });
        // An entry that failed to open, or that cannot be shown to lie inside the root, is closed
        // and left.
        if (!entry ||
            !VariantLiesInside(entry.get(), *listed, *root, root_volume, variant, costs)) {
            TimedClose(costs.close, entry);
            continue;
        }
        // The folder's handle moves into a new level on top of the stack, so its contents are
        // listed next, depth first.
        if (is_folder) {
            levels.push_back({std::move(path), std::move(entry), {}, {}, 0, false});
            continue;
        }
        ++costs.files;
        Timed(costs.disposition, [&] { return Delete(entry.get()); });
        TimedClose(costs.close, entry);
    }
    costs.total = NowMs() - start;
    return costs;
}

// Each line is named "<prefix>.<part>": the times in ms first, then the counts of files, folders
// and final paths.
void PrintSweepCosts(const std::string& prefix, const SweepCosts& costs) {
    Figure(prefix + ".total_ms", costs.total);
    Figure(prefix + ".listing_ms", costs.listing);
    Figure(prefix + ".open_ms", costs.open);
    Figure(prefix + ".attributes_ms", costs.attributes);
    Figure(prefix + ".identity_ms", costs.identity);
    Figure(prefix + ".final_path_ms", costs.final_path);
    Figure(prefix + ".volume_ms", costs.volume);
    Figure(prefix + ".disposition_ms", costs.disposition);
    Figure(prefix + ".close_ms", costs.close);
    Figure(prefix + ".files", static_cast<double>(costs.files));
    Figure(prefix + ".folders", static_cast<double>(costs.folders));
    Figure(prefix + ".final_paths", static_cast<double>(costs.final_paths));
}

}  // namespace bench
