#include "removal/restart_step.h"

#include "win/restart_delete.h"

namespace removal {

StepResult ScheduleForRestart(HANDLE entry, win::PathSafety& safety, unsigned long error) {
    const win::Outcome outcome = win::DeleteAtRestart(entry, safety);
    return {outcome, outcome == win::Outcome::Failed ? error : 0};
}

}  // namespace removal
