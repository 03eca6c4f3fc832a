// Deletion of registry data named by the description.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace removal {

// One of the predefined root keys by its name, upper-casing a..z only;
// HKEY_CURRENT_USER for any other text.
HKEY RootKeyFromName(std::string_view name);

// Deletes one value (the unnamed one for an empty name) from a key below the
// named root (the root itself for an empty path). No key is created or
// removed. The system's answer: ERROR_SUCCESS, ERROR_FILE_NOT_FOUND when
// the key or the value is not there, or why it was refused.
LONG DeleteRegValue(const std::string& root, const std::wstring& key, const std::wstring& value);

// Deletes a key without subkeys directly below a root; the system's answer
// as above (ERROR_INVALID_HANDLE for no root).
LONG DeleteRegKey(HKEY root, const std::wstring& key);

}  // namespace removal
