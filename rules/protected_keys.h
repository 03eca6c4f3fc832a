// The registry keys that are never removed, however empty they are: the
// roots, the system's own branches and everything on the way to the keys
// that installers write into. Pure text logic.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "rules/path_text.h"

namespace removal {

// A key path with no empty components: separators at its ends and doubled
// ones are dropped. The trailing byte of a two-byte character is no
// separator.
std::string NormalKeyPath(std::string_view key, win::LeadBytePredicate is_lead_byte);

// Whether a key path below the root of that index in kRootNames is one the
// program never removes. Compared without regard to the case of a..z,
// after normalising; below HKEY_CLASSES_ROOT as below Software\Classes,
// below HKEY_USERS as in each user's hive, a WOW6432Node branch as the
// branch it mirrors, and SYSTEM\ControlSet<three digits> as
// SYSTEM\CurrentControlSet.
bool IsProtectedKey(size_t root_index, std::string_view key, win::LeadBytePredicate is_lead_byte);

}  // namespace removal
