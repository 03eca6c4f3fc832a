// A deletion at the next restart, as the result of a removal step.
#pragma once

#include <windows.h>

#include <string>

#include "removal/step_result.h"
#include "gate/entry_deletion.h"
#include "gate/path_safety.h"

namespace removal {

// Asks for the deletion at the next restart of the entry, where the folder
// rule allows it; when the system refuses, the result is the failure that
// led there.
StepResult ScheduleForRestart(const gate::OpenedEntry& entry, gate::PathSafety& safety,
                              unsigned long error);

}  // namespace removal
