#include "removal/restart_step.h"

#include "win/gate/restart_delete.h"

namespace removal {

StepResult ScheduleForRestart(HANDLE entry, const std::wstring& asked, win::PathSafety& safety,
                              unsigned long error) {
    const win::Outcome outcome = win::gate::DeleteAtRestart(entry, asked, safety);
    return {outcome, outcome == win::Outcome::Failed ? error : 0};
}

}  // namespace removal
