// The last-resort report of an error that ends the program.
#pragma once

#include "win/fatal_error.h"

namespace app {

// Writes the report to the log and, unless the run is silent, shows it in
// a task-modal box without owner, with a stop icon.
void ShowErrorReport(const win::FatalError& error);

}  // namespace app
