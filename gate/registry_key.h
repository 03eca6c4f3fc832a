// Registry keys opened as themselves, never through a registry link, and
// deleted, with their values, through the handle that was opened.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "rules/outcome.h"
#include "rules/registry_view.h"
#include "win/handles.h"
#include "win/program_bits.h"

namespace gate {

enum class KeyFound {
    Opened,
    Missing,  // the key, or one on its way, is not there
    Link,     // the key, or one on its way, is a registry link: not followed
    Failed,   // the system refused (error says why)
};

namespace detail {
class Passkey;
}

// The registry view a key is opened in, named on every step of the way and
// on every key opened below it, as the system asks of relative opens: the
// 32-bit and the 64-bit program then reach the same key for the same view.
// An unknown view opens nothing: no view is guessed at.
enum class KeyView : REGSAM { Unknown = 0, Bits32 = KEY_WOW64_32KEY, Bits64 = KEY_WOW64_64KEY };

inline constexpr KeyView kProgramView =
    win::kProgramBits == 32 ? KeyView::Bits32 : KeyView::Bits64;

// An entry's view for this program.
inline KeyView KeyViewOf(description::View view) {
    switch (description::ViewBits(view, win::kProgramBits)) {
        case 32:
            return KeyView::Bits32;
        case 64:
            return KeyView::Bits64;
        default:
            return KeyView::Unknown;
    }
}

// A key as the gate's openers leave it: only they hold a key in it, and
// the deletions below take nothing else.
class OpenedKey {
public:
    KeyFound found = KeyFound::Failed;
    LONG error = ERROR_SUCCESS;

    // For questions about the key (its values, its subkeys).
    HKEY Key() const { return key_.get(); }
    // The view it was opened in, which every key opened below it names too.
    KeyView View() const { return view_; }
    win::UniqueKey& Slot(const detail::Passkey&, KeyView view) {
        view_ = view;
        return key_;
    }

private:
    win::UniqueKey key_;
    KeyView view_ = kProgramView;
};

// Opens the key at `path` below `root` (a predefined key, or one opened
// here) one name at a time, each relative to its parent with
// REG_OPTION_OPEN_LINK, so that no link on the way is followed; the last
// with `access`, and each with KEY_QUERY_VALUE to tell a link and with
// the view; Failed with ERROR_INVALID_DATA in an unknown view. On 64-bit
// Windows a path in Software\Classes of HKEY_LOCAL_MACHINE or
// HKEY_CURRENT_USER in the 32-bit view is opened where the system keeps it
// (rules/classes_view.h), in the 64-bit view; the key then reports that
// view. An empty path opens the root itself. Separators at the ends and
// doubled ones name nothing.
OpenedKey OpenKeyAsItself(HKEY root, const std::wstring& path, REGSAM access, KeyView view);

// Whether an opened key is a registry link (it must allow KEY_QUERY_VALUE).
bool IsRegistryLink(HKEY key);

// The key's real name as the system's registry names it, such as
// "\REGISTRY\MACHINE\SOFTWARE\Sample" or "\REGISTRY\USER\S-1-5-21-...\Software";
// nothing when the system does not tell.
std::optional<std::wstring> RealKeyName(HKEY key);

// Whether an opened key lies, by its real name, where the program never
// removes a key (rules/protected_keys.h); one whose real name cannot be
// told counts as protected.
bool IsProtectedOpenedKey(const OpenedKey& key);

// Deletes one value (the unnamed one for an empty name) of an opened key
// (KEY_SET_VALUE): values go from any key. The system's answer:
// ERROR_SUCCESS, ERROR_FILE_NOT_FOUND, or why it refused.
LONG DeleteKeyValue(const OpenedKey& key, const std::wstring& name);

// Deletes an opened key (DELETE access) that has no subkeys, through its
// handle: not whatever its path names by now. Protected where its real
// name is (IsProtectedOpenedKey), else Removed or Failed with the system's
// code.
win::Result DeleteOpenedKey(const OpenedKey& key);

// Deletes an opened key with everything in it, deepest first, each subkey
// opened as itself below its opened parent; a registry link inside goes
// as the link, never followed. Protected as DeleteOpenedKey; Failed with
// the first error when something stays, each told to the log under
// `named`, the key's name there.
win::Result DeleteKeyTree(const OpenedKey& key, const std::wstring& named, win::Log& log);

}  // namespace gate
