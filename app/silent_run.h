// The run without a window, for deployment tools: the same work as one
// click, told only through the log and the exit code.
#pragma once

#include "rules/exit_code.h"

namespace app {

// Reads the description, removes what it lists, sweeps and finishes, and
// starts the self-removal, at once, with no window and no message box.
// Nothing is removed without a description that was found and read whole.
RunResult RunSilently();

}  // namespace app
