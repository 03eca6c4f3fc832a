// Rules on names and folder paths that keep the sweep inside an
// installation. No system calls.
#pragma once

#include <string_view>

#include "rules/path_text.h"

namespace win {

// "UNINSTALL.EXE" and "UNINSTALL.INI" in any case of a..z; a name that
// only looks like one is no protected name.
bool IsProtectedName(std::wstring_view name);

// Whether a name from a folder listing names one entry of that folder and
// nothing else: not "." or "..", and no "\", "/" or ":", neither in the
// name nor in its image in the ANSI code page, where look-alikes such as
// a fullwidth full stop become the real thing.
bool IsSingleComponent(std::wstring_view name, std::string_view ansi_image,
                       win::LeadBytePredicate is_lead_byte);

// A drive root ("C:\") or share root ("\\server\share\"), also in the
// long forms "\\?\C:\" and "\\?\UNC\server\share\" that final paths have.
bool IsRootFolder(std::wstring_view folder);

// Whether path names something below folder (neither ends in a backslash,
// unless folder is a root). Compared exactly.
bool IsInside(std::wstring_view path, std::wstring_view folder);

// Whether path is folder itself or lies below it, comparing a..z without
// regard to case.
bool IsSameOrInsideIgnoringCase(std::wstring_view path, std::wstring_view folder);

}  // namespace win
