#include "removal/restart_step.h"

#include "win/restart_delete.h"

namespace removal {

StepResult ScheduleForRestart(HANDLE entry, win::PathSafety& safety, unsigned long error) {
    switch (win::DeleteAtRestart(entry, safety)) {
        case win::Scheduling::Scheduled:
            return {win::Outcome::AtRestart, 0};
        case win::Scheduling::Unsafe:
            return {win::Outcome::LeftUnsafe, 0};
        case win::Scheduling::Failed:
            break;
    }
    return {win::Outcome::Failed, error};
}

}  // namespace removal
