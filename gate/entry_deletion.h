// Files and folders opened as themselves by the gate, and deleted through
// their own handle once the gate has judged where they really are.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

#include "gate/path_safety.h"
#include "rules/outcome.h"
#include "win/handles.h"

namespace gate {

namespace detail {
class Passkey;
}

// An entry opened as itself (a link is the link, never what it names),
// with the full path it was asked for. Only the gate's openers make one;
// its actions take nothing else. The handle is for questions about the
// entry (attributes, reading), never for acting on it elsewhere.
class OpenedEntry {
public:
    OpenedEntry(const detail::Passkey&, win::UniqueFile handle, std::wstring asked)
        : handle_(std::move(handle)), asked_(std::move(asked)) {}

    HANDLE Handle() const { return handle_.get(); }
    const std::wstring& Asked() const { return asked_; }

private:
    win::UniqueFile handle_;
    std::wstring asked_;
};

enum class EntryKind { File, Folder, Either };

struct EntryRequest {
    DWORD access = 0;  // FILE_READ_ATTRIBUTES is always added
    DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    EntryKind kind = EntryKind::Either;
    // The name exactly as a listing gave it, else in any letter case.
    bool exact_name = false;
};

// An opened entry, or the system's error code.
struct [[nodiscard]] EntryOpening {
    std::optional<OpenedEntry> entry;
    unsigned long error = 0;
};

// Opens `name` in the open folder `folder` as itself; without a folder,
// `asked` itself ("\\?\" form). `asked` is the entry's full path either way.
EntryOpening OpenEntry(HANDLE folder, std::wstring_view name, const std::wstring& asked,
                       const EntryRequest& request);

// Asks for the deletion of an entry opened for deletion. Where the system
// places it elsewhere than asked, the rule must allow it (rule.h).
// Removed: accepted, it goes when the last handle closes (confirm with
// LookAgain); LeftUnsafe; or Failed with the system's code.
win::Result DeleteEntry(const OpenedEntry& entry, PathSafety& safety);

// What a fresh open finds at a path after its deletion was accepted.
enum class Look {
    Gone,
    PendingDeletion,  // still held open by another; it goes at their close
    Present,          // still there: the deletion did not take place
};
Look LookAgain(const std::wstring& full_path);

}  // namespace gate
