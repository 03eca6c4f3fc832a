// Deletion of registry data named by the description.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

#include "removal/step_result.h"
#include "gate/registry_key.h"

namespace removal {

// One of the predefined root keys by its name, upper-casing a..z only;
// HKEY_CURRENT_USER for any other text.
HKEY RootKeyFromName(std::string_view name);

// Deletes one value (the unnamed one for an empty name) from a key below the
// named root (the root itself for an empty path) in a registry view,
// through the key opened as itself: a registry link on the way is not
// followed (Link). No key is created or removed. Removed, WasNotThere (no
// key or no value), or Failed with the system's code; in an unknown view
// Failed with ERROR_INVALID_DATA, as are the other deletions here.
StepResult DeleteRegValue(const std::string& root, const std::wstring& key,
                          const std::wstring& value, gate::KeyView view);

// DeleteRegValue for a list of values: the key of the last value stays
// open while the next ones name the same key in the same view, so that
// many values of one key open it once. The handle keeps naming the key
// that was opened as itself, whatever is done to its path meanwhile.
class ValueDeletion {
public:
    StepResult Delete(const std::string& root, const std::wstring& key, const std::wstring& value,
                      gate::KeyView view);

private:
    HKEY root_ = nullptr;
    std::wstring key_;
    gate::OpenedKey opened_;  // Failed until the first value
};

// Deletes a key without subkeys below a root in a registry view, opened as
// itself and through its handle; a link stays (Link), as does a protected
// key (Protected).
StepResult DeleteRegKey(HKEY root, const std::wstring& key, gate::KeyView view);

}  // namespace removal
