#include "removal/restart_step.h"

#include "gate/restart_delete.h"

namespace removal {

StepResult ScheduleForRestart(HANDLE entry, const std::wstring& asked, gate::PathSafety& safety,
                              unsigned long error) {
    const win::Outcome outcome = gate::DeleteAtRestart(entry, asked, safety);
    return {outcome, outcome == win::Outcome::Failed ? error : 0};
}

}  // namespace removal
