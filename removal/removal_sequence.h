// The removal of everything the description records, in its fixed order:
// files (COM servers unregistered first), registry values, shortcuts, and
// the application's uninstall entry.
#pragma once

#include <string>

#include "description/ini_reader.h"

namespace removal {

struct RemovalOutcome {
    // A listed file in use stays until the next restart, which deletes it.
    bool scheduled_for_restart = false;
};

// The uninstall entry is removed either way: once the remains are
// scheduled, the application is gone from the list of installed programs.
RemovalOutcome RemoveRecordedItems(description::IniReader& ini, const std::string& app_key);

}  // namespace removal
