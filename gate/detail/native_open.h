// Opening and creating files and folders with the system's native call,
// which can name an entry relative to an open folder: each level of a
// path is then the child of the folder already opened, and no one can
// swap a folder on the way between two steps.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

#include "win/handles.h"

namespace gate {

// What a native open or creation did.
struct NativeOpen {
    win::UniqueFile handle;
    LONG status = 0;  // the native status (0 for success)
    DWORD error = 0;  // the same as a Win32 error code
    bool created = false;
};

enum class Kind { File, Folder, Either };

enum class Disposition {
    Open,          // only an existing entry
    OpenOrCreate,  // an existing entry, or a new one
    Create,        // only a new one
};

struct NativeRequest {
    ACCESS_MASK access = 0;
    DWORD share = 0;
    Disposition disposition = Disposition::Open;
    Kind kind = Kind::Either;
    // The name exactly as a listing gave it, else in any letter case.
    bool exact_name = false;
    PSECURITY_DESCRIPTOR security = nullptr;   // for a new entry only
    DWORD attributes = FILE_ATTRIBUTE_NORMAL;  // for a new file only
    bool delete_on_close = false;              // it goes when its last handle closes
};

// Opens `name` in the open folder `parent` (a single name, never "." or
// ".."), or without a parent a full path in the "\\?\" form; never through
// a link at its place: a reparse point is opened as itself.
NativeOpen OpenNative(HANDLE parent, std::wstring_view name, const NativeRequest& request);

// The native status of an entry pending deletion, which no one may open.
constexpr LONG kStatusDeletePending = static_cast<LONG>(0xC0000056);

}  // namespace gate
