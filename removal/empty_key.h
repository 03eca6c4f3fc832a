// Removing a registry key the description lists, once it is empty.
#pragma once

#include <string>

#include "gate/registry_key.h"
#include "removal/step_result.h"

namespace removal {

// Removes the key below the named root (the names of DeleteRegValue) when
// it has neither values nor subkeys, in the given registry view. A
// protected key stays, however empty.
StepResult RemoveEmptyKey(const std::string& root, const std::wstring& key, gate::KeyView view);

}  // namespace removal
