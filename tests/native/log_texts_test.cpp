// The reference for installer authors names every text the log writes:
// taken from the program's own table, so a new line fails here until it is
// documented.
#include "rules/log_texts.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

std::string Reference() {
    std::ifstream in(SOURCE_ROOT "/docs/description-format.md", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The log's fixed texts are ASCII.
std::string Narrow(const wchar_t* text) {
    std::string narrow;
    for (; *text != L'\0'; ++text) {
        EXPECT_LT(*text, 0x80) << "a fixed log text outside ASCII";
        narrow += static_cast<char>(*text);
    }
    return narrow;
}

TEST(LogTexts, EveryOutcomeIsInTheReference) {
    const std::string reference = Reference();
    ASSERT_FALSE(reference.empty());
    for (const win::Outcome outcome : win::kOutcomes) {
        const std::string text = Narrow(win::OutcomeText(outcome));
        EXPECT_FALSE(text.empty()) << static_cast<int>(outcome);
        // Listed as an outcome, in code quotes.
        EXPECT_NE(reference.find("`" + text), std::string::npos) << text;
    }
}

TEST(LogTexts, EveryOtherFixedTextIsInTheReference) {
    const std::string reference = Reference();
    ASSERT_FALSE(reference.empty());
    for (const wchar_t* text : win::log_text::kAll) {
        EXPECT_NE(reference.find(Narrow(text)), std::string::npos) << Narrow(text);
    }
}

// An entry's line names the view only where the entry names one it can
// act in; an unknown one is told by its own text.
TEST(LogTexts, ViewNoteOnlyWhereAViewIsNamed) {
    using description::View;
    EXPECT_EQ(Narrow(win::log_text::ViewNote(View::Program)), "");
    const std::string notes[] = {Narrow(win::log_text::ViewNote(View::Bits32)),
                                 Narrow(win::log_text::ViewNote(View::Bits64)),
                                 Narrow(win::log_text::ViewNote(View::Unknown))};
    EXPECT_EQ(notes[0], " (32-bit view)");
    EXPECT_EQ(notes[1], " (64-bit view)");
    EXPECT_EQ(notes[2], "");
}

}  // namespace
