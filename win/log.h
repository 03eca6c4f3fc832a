// Where the steps tell what became of each thing they set out to do: the
// log file of a run that asks for one, or nothing at all. A sink is handed
// down to the steps as a parameter; none of them reaches for a global one.
#pragma once

#include <string>

namespace win {

// What became of one thing the program set out to remove.
enum class Outcome {
    Removed,
    WasNotThere,  // already gone: no failure
    AtRestart,    // in use; the next restart deletes it
    Failed,       // stays: the system refused (the error code says why)
    LeftUnsafe,   // stays: others may change a folder on its way
    NotEmpty,     // stays: a folder or key removed only when empty is not
    Protected,    // stays: the system's own, never removed
    Link,         // stays: a link, neither removed nor followed
};

class Log {
public:
    // One line of text; the sink ends it.
    virtual void Line(const std::wstring& text) = 0;
    // Whether lines are kept at all: where not, none need be composed.
    virtual bool Keeps() const { return true; }

protected:
    ~Log() = default;
};

// The sink of a run that asked for no log.
class NoLog final : public Log {
public:
    void Line(const std::wstring&) override {}
    bool Keeps() const override { return false; }
};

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
