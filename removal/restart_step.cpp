#include "removal/restart_step.h"

#include "gate/restart_delete.h"

namespace removal {

StepResult ScheduleForRestart(const gate::OpenedEntry& entry, gate::PathSafety& safety,
                              unsigned long error) {
    const StepResult scheduled = gate::DeleteAtRestart(entry, safety);
    return {scheduled.outcome, scheduled.outcome == win::Outcome::Failed ? error : 0};
}

}  // namespace removal
