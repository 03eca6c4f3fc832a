// The log's lines for outcomes and the system's error codes.
#pragma once

#include <string>

#include "rules/outcome.h"

namespace win {

// "<what> <subject>: <outcome>", with the system's error code and message
// for a failure (error 0 adds nothing).
void LogOutcome(Log& log, const wchar_t* what, const std::wstring& subject, Outcome outcome,
                unsigned long error = 0);

// A number's decimal digits. std::to_wstring would bring in the C
// library's whole formatted printing, which outweighs the rest of a log.
std::wstring Decimal(unsigned long value);

// The system's message for an error code, on one line.
std::wstring SystemMessage(unsigned long error);

// " (error <code>: <message>)", as a log line ends for a failure.
std::wstring ErrorNote(unsigned long error);

}  // namespace win
