// The lines a step's outcome becomes in the log.
#include "win/log.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// RecordingLog keeps every line LogOutcome hands to Line, in order, so the check below compares
// the whole output: an outcome that writes two lines or none fails it.
class RecordingLog final : public win::Log {
public:
    void Line(const std::wstring& text) override { lines.push_back(text); }
    std::vector<std::wstring> lines;
};

TEST(LogOutcome, ALineTellsWhatWhichAndHowWithTheSystemsCodeAndWordsForAFailure) {
    struct Case {
        win::Outcome outcome;
        unsigned long error;
        std::wstring line;
    };
    // The expected failure text is built from SystemMessage itself, so the cases hold in any
    // system language; only the layout around the words is fixed.
    const std::wstring denied = win::SystemMessage(ERROR_ACCESS_DENIED);
    // 4294967295ul is expected printed as that unsigned number.
    const Case cases[] = {
        {win::Outcome::Removed, 0, L"empty folder C:\\Harbor: removed"},
        {win::Outcome::NotEmpty, 0, L"empty folder C:\\Harbor: stays: not empty"},
        {win::Outcome::Failed, ERROR_ACCESS_DENIED,
         L"empty folder C:\\Harbor: failed (error 5: " + denied + L")"},
        {win::Outcome::Failed, 4294967295ul,
         L"empty folder C:\\Harbor: failed (error 4294967295: " + win::SystemMessage(4294967295ul) +
             L")"},
        {win::Outcome::Failed, ERROR_DIR_NOT_EMPTY,
         L"empty folder C:\\Harbor: failed (error 145: " + win::SystemMessage(145) + L")"},
    };
    for (const Case& c : cases) {
        RecordingLog log;
        win::LogOutcome(log, L"empty folder", L"C:\\Harbor", c.outcome, c.error);
        EXPECT_EQ(log.lines, std::vector<std::wstring>{c.line});
    }
    // The system's words, on one line.
    EXPECT_FALSE(denied.empty());
    // The cases only compare LogOutcome against SystemMessage's own output, so a CR or LF in it
    // would pass them; this checks that the real words stay on one line.
    EXPECT_EQ(denied.find_first_of(L"\r\n"), std::wstring::npos);
}

}  // namespace
