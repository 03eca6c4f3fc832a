// The removal of everything the description records, in its fixed order:
// files (COM servers unregistered first), registry values, shortcuts, and
// the application's uninstall entry.
#pragma once

#include <string>

#include "description/ini_reader.h"
#include "win/log.h"

namespace removal {

struct RemovalOutcome {
    // A listed file in use stays until the next restart, which deletes it.
    bool scheduled_for_restart = false;
    // Something listed stays for another reason: refused, or left because
    // others may change a folder on its way. An item already gone is none.
    bool left_behind = false;
};

// The uninstall entry is removed either way: once the remains are
// scheduled, the application is gone from the list of installed programs.
// Each item's outcome goes to the log as it is known.
RemovalOutcome RemoveRecordedItems(description::IniReader& ini, const std::string& app_key,
                                   win::Log& log);

}  // namespace removal
