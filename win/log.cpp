/*
 * Builds the log's outcome lines. LogOutcome joins action, subject and outcome text, and for a
 * nonzero error appends ErrorNote, which pairs the code's digits from Decimal with the system's
 * message made into one line by SystemMessage.
 */
#include "win/log.h"

#include <windows.h>

#include "win/handles.h"
#include "rules/log_texts.h"

namespace win {
std::wstring Decimal(unsigned long value) {
    wchar_t digits[20];
    // Digits are written from the buffer's end backwards, 305 giving '5', '0', '3'; 20 places hold
    // any unsigned long, and the do-while gives 0 its one digit.
    wchar_t* first = digits + 20;
    do {
        *--first = static_cast<wchar_t>(L'0' + value % 10);
        value /= 10;
    } while (value != 0);
    return std::wstring(first, digits + 20);
}

std::wstring SystemMessage(unsigned long error) {
    wchar_t* buffer = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    const UniqueLocal held(buffer);
    // A failed call returns length 0, so the message is empty.
    std::wstring text(buffer ? buffer : L"", length);
    // The system ends its messages with a line break; a log line has none.
    for (wchar_t& c : text) {
        if (c == L'\r' || c == L'\n') c = L' ';
    }
    while (!text.empty() && text.back() == L' ') text.pop_back();
    return text;
}

std::wstring ErrorNote(unsigned long error) {
    return L" (error " + Decimal(error) + L": " + SystemMessage(error) + L")";
}

void LogOutcome(Log& log, const wchar_t* what, const std::wstring& subject, Outcome outcome,
                unsigned long error) {
    // Nothing is built when Keeps() is false.
    if (!log.Keeps()) return;
    std::wstring line = std::wstring(what) + L" " + subject + L": " + OutcomeText(outcome);
    if (error != 0) line += ErrorNote(error);
    log.Line(line);
}

}  // namespace win
