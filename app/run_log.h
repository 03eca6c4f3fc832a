// The run's log: opened as the command line asks, with the lines that only
// the program entry can write.
#pragma once

#include "rules/command_line.h"

namespace app {

// Opens the log file the options name and makes it RunLog; writes the
// first line (time, program and version, arguments, user, elevation) and
// the ignored arguments. Without /LOG, RunLog is a sink that writes nothing.
void StartRunLog(const Options& options);

void LogExitCode(int code);

}  // namespace app
