// The window's texts, all taken from the description at start-up.
#pragma once

#include <string>

#include "app/main_form.h"
#include "win/fatal_error.h"

namespace app {

// What the description gives the window to show, patterns formatted.
struct WindowTexts {
    std::string title;        // key "2"
    std::string subtitle;     // key "3", also the window's caption
    std::string cancel;       // key "1"
    std::string uninstall;    // key "5"
    std::string explanation;  // key "4"
    std::string footer;       // key "text"
};

// Sets InstallDir, UninstallIni, DescriptionFound, AppName, AppKey,
// FinalMessage and RestartNote, logs whether the description was found,
// and reads the window's texts. A malformed pattern gives false and its
// error; a run with or without a window ends with it.
bool LoadTexts(WindowTexts& texts, win::FatalError& error);

// LoadTexts for the window, which shows them; on an error the window is
// failed (start-up then ends with the error report).
void LoadWindowTexts(MainForm& form);

}  // namespace app
