// What became of one step of the removal, for the log and the outcome.
#pragma once

#include "win/log.h"

namespace removal {

struct StepResult {
    win::Outcome outcome = win::Outcome::Failed;
    unsigned long error = 0;  // the system's code for a failure
};

}  // namespace removal
