// What became of one step of the removal, for the log and the outcome.
#pragma once

#include "rules/outcome.h"

namespace removal {

using StepResult = win::Result;

}  // namespace removal
