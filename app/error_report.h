// The last-resort report of an error that ends the program.
#pragma once

#include "win/fatal_error.h"

namespace app {

// Shows the report in a task-modal box without owner, with a stop icon.
void ShowErrorReport(const win::FatalError& error);

}  // namespace app
