// Registry keys opened as themselves and acted on through their handles:
// a registry link is opened as the link, never as the key it names.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "win/handles.h"

namespace win {

// Opens a key below an open one (or a root) by its path, the last name
// as itself (REG_OPTION_OPEN_LINK); the system's answer in `error`.
UniqueKey OpenKeyAsItself(HKEY parent, const std::wstring& path, REGSAM access, LONG& error);

// Whether an opened key is a link: it holds its target as a REG_LINK value.
bool IsLinkKey(HKEY key);

// The key's real name as the system gives it ("\REGISTRY\MACHINE\..."),
// wherever the root and path it was opened by pointed; nothing when the
// system does not tell.
std::optional<std::wstring> RealKeyName(HKEY key);

// The names of an opened key's subkeys, as they are now.
std::vector<std::wstring> SubkeyNames(HKEY key);

// Deletes the opened key itself, a link as the link; it must have no
// subkeys. The system's answer.
LONG DeleteOpenedKey(HKEY key);

}  // namespace win
