// Removing a registry key the description lists with all its values and
// subkeys: the settings an application wrote while it ran.
#pragma once

#include <string>

#include "gate/registry_key.h"
#include "removal/step_result.h"
#include "win/log.h"

namespace removal {

// Removes the key below the named root (the names of DeleteRegValue) with
// everything in it, bottom-up, each key through its own handle, in the
// given registry view. Keys are opened as
// themselves: a link inside goes as a link, and what it names is never
// touched. The key stays, with everything in it, when it is a link, and
// when it is a protected key or one on the way to one, by its text and by
// its real name. A subkey that stays goes to the log.
StepResult RemoveWholeKey(const std::string& root, const std::wstring& key, gate::KeyView view,
                          win::Log& log);

}  // namespace removal
