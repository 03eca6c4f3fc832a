// The check at start-up, before the window shows, of whether this process
// may remove the installation; with a filtered administrator's token it
// starts the program again elevated instead.
#pragma once

#include <windows.h>

#include "win/log.h"

namespace app {

struct RightsOutcome {
    enum class Kind {
        Proceed,   // the rights are there: show the window
        Elevated,  // the elevated copy did the work; end with its exit code
        Refused,   // the rights are missing: tell the user and end
    };
    Kind kind = Kind::Proceed;
    DWORD exit_code = 0;  // the elevated copy's
};

// Asks the system, changing nothing that stays, whether the installation
// folder's entries and the existing uninstall entries may be deleted, then
// decides. may_prompt is false where no one may be asked: a silent run,
// or the elevated copy itself; copy_arguments are the elevated copy's.
// Each answer and the decision go to the log.
RightsOutcome CheckRights(bool may_prompt, const std::wstring& copy_arguments, win::Log& log);

// The message of a refusal, without owner (the window never showed).
void ShowMissingRights(const wchar_t* caption);

}  // namespace app
