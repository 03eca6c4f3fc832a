// Registry keys opened as themselves, never through a registry link, and
// deleted, with their values, through the handle that was opened.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "rules/outcome.h"
#include "win/handles.h"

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

// A key as the gate's openers leave it: only they hold a key in it, and
// the deletions below take nothing else.
class OpenedKey {
public:
    KeyFound found = KeyFound::Failed;
    LONG error = ERROR_SUCCESS;

    // For questions about the key (its values, its subkeys).
    HKEY Key() const { return key_.get(); }
    win::UniqueKey& Slot(const detail::Passkey&) { return key_; }

private:
    win::UniqueKey key_;
};

// Opens the key at `path` below `root` (a predefined key, or one opened
// here) one name at a time, each relative to its parent with
// REG_OPTION_OPEN_LINK, so that no link on the way is followed; the last
// with `access`, and each with KEY_QUERY_VALUE to tell a link. An empty
// path opens the root itself. Separators at the ends and doubled ones
// name nothing.
OpenedKey OpenKeyAsItself(HKEY root, const std::wstring& path, REGSAM access);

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
