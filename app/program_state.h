// Program-wide state, set once at start-up: from the command line by the
// program entry, from the description by LoadTexts.
#pragma once

#include <memory>
#include <string>

#include "description/ini_reader.h"
#include "win/log.h"

namespace app {

// Folder of the running executable with its Unicode name, ending in a
// backslash; empty when it could not be told (then nothing is read from it
// and nothing swept).
extern std::wstring InstallDir;

// Reader of InstallDir + "Uninstall.ini"; released by cancel or finishing.
extern std::unique_ptr<description::IniReader> UninstallIni;

// Whether Uninstall.ini was there and read whole at start-up. Without it
// (missing, too large, locked, unreadable) the folder is no known
// installation, and it is never swept.
extern bool DescriptionFound;

extern std::string AppName;       // "appname": the patterns' argument
extern std::string AppKey;        // name of the application's uninstall entry
extern std::string FinalMessage;  // text of the closing message
// Key "7": added to the closing message, after a blank line, when something
// stays until the next restart; empty when the description has none.
extern std::string RestartNote;
// Whether a file or folder was scheduled for deletion at the next restart.
extern bool RestartPending;
// A run without a window: no message box either, not even the error
// report; the log and the exit code tell what happened.
extern bool Silent;
// Where the run tells what it did: a sink that writes nothing unless the
// run asked for a log.
extern win::Log* RunLog;

}  // namespace app
