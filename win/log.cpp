#include "win/log.h"

#include <windows.h>

namespace win {
namespace {

const wchar_t* OutcomeText(Outcome outcome) {
    switch (outcome) {
        case Outcome::Removed:
            return L"removed";
        case Outcome::WasNotThere:
            return L"was not there";
        case Outcome::AtRestart:
            return L"goes at the next restart";
        case Outcome::Failed:
            return L"failed";
        case Outcome::LeftUnsafe:
            return L"left: others may change a folder on its way";
    }
    return L"";
}

}  // namespace

std::wstring DecimalText(unsigned long number) {
    wchar_t digits[24];
    wchar_t* end = digits + sizeof digits / sizeof digits[0];
    wchar_t* first = end;
    do {
        *--first = static_cast<wchar_t>(L'0' + number % 10);
        number /= 10;
    } while (number != 0);
    return std::wstring(first, end);
}

std::wstring SystemMessage(unsigned long error) {
    wchar_t* buffer = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::wstring text(buffer ? buffer : L"", length);
    LocalFree(buffer);
    // The system ends its messages with a line break; a log line has none.
    for (wchar_t& c : text) {
        if (c == L'\r' || c == L'\n') c = L' ';
    }
    while (!text.empty() && text.back() == L' ') text.pop_back();
    return text;
}

void LogOutcome(Log& log, const wchar_t* what, const std::wstring& subject, Outcome outcome,
                unsigned long error) {
    std::wstring line = std::wstring(what) + L" " + subject + L": " + OutcomeText(outcome);
    if (error != 0) {
        line += L" (error " + DecimalText(error) + L": " + SystemMessage(error) + L")";
    }
    log.Line(line);
}

}  // namespace win
