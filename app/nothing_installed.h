// Whether a run without a description finds a removal already done: a
// tool that retries, or checks twice, must not read that as a failure.
#pragma once

#include "win/log.h"

namespace app {

// True when the program's folder holds nothing but the program itself and
// no uninstall entry, in either registry view or for the current user,
// names it. Reads only; the answer goes to the log.
bool NothingInstalled(win::Log& log);

}  // namespace app
