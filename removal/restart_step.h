// A deletion at the next restart, as the result of a removal step.
#pragma once

#include <windows.h>

#include "removal/step_result.h"
#include "win/path_safety.h"

namespace removal {

// Asks for the open entry's deletion at the next restart, where the folder
// rule allows it; when the system refuses, the result is the failure that
// led there.
StepResult ScheduleForRestart(HANDLE entry, win::PathSafety& safety, unsigned long error);

}  // namespace removal
