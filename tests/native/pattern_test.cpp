/*
 * Checks the formatter that puts one text argument into a pattern of percent directives. One table
 * of ASCII rows runs through the narrow FormatPattern, and also through the UTF-16 overload after
 * each string is widened unit by unit, so the two must agree on every rule and message. Further
 * UTF-16 rows show that widths, precisions and the quoted directive count code units.
 * FormatPatternIn shows that the description's text form makes a precision count bytes or UTF-8
 * characters. The last test pins the TooLarge status for widths too big to build.
 */
#include "rules/pattern.h"

#include <gtest/gtest.h>

namespace {

using app::FormatPattern;
using app::FormatResult;
using Status = app::FormatResult::Status;

// One row of the shared table. The status picks which result field expected is compared with: text
// when Ok, message when Malformed. Every string is ASCII so Widen can reuse the row unchanged.
struct Case {
    const char* pattern;
    const char* argument;
    Status status;
    const char* expected;  // the text, or the message when malformed
};

// The rows fix these rules. A width pads with spaces on the left, or on the right after '-', and
// never cuts ("%2s" keeps "abc"); a precision cuts. "%%" gives one percent and 'S' works like 's'.
// "%0:" picks the only argument, while a second plain "%s", "%1:" or '*' asks for one that is
// missing. That check runs before the type check, as "%1:d" shows. A directive cut off at the end
// simply vanishes. The quoted directive in a message is cut to 31 characters, as the last two rows
// show.
const Case kCases[] = {
    {"Uninstall %s", "Sample Viewer 1.5", Status::Ok, "Uninstall Sample Viewer 1.5"},
    {"100%% done", "x", Status::Ok, "100% done"},
    {"%0:s / %0:s", "abc", Status::Ok, "abc / abc"},
    {"%6s|", "abc", Status::Ok, "   abc|"},
    {"%-6s|", "abc", Status::Ok, "abc   |"},
    {"%.2s", "abc", Status::Ok, "ab"},
    {"%2s", "abc", Status::Ok, "abc"},
    {"%S", "abc", Status::Ok, "abc"},
    {"%s then %0:s", "abc", Status::Ok, "abc then abc"},
    {"ends in %", "abc", Status::Ok, "ends in "},
    {"cut %-6.", "abc", Status::Ok, "cut "},
    {"", "abc", Status::Ok, ""},
    {"%s and %s", "abc", Status::Malformed, "No argument for format '%s'"},
    {"%1:s", "abc", Status::Malformed, "No argument for format '%1:s'"},
    {"%*s", "abc", Status::Malformed, "No argument for format '%*s'"},
    {"%.*s", "abc", Status::Malformed, "No argument for format '%.*s'"},
    {"%d", "abc", Status::Malformed, "Format '%d' invalid or incompatible with argument"},
    {"%1:d", "abc", Status::Malformed, "No argument for format '%1:d'"},  // argument test first
    {"%1:-12345678901234567890.12345678901234s", "abc", Status::Malformed,
     "No argument for format '%1:-12345678901234567890.123456'"},
    {"%0:-1234567890123456789012345678x", "abc", Status::Malformed,
     "Format '%0:-123456789012345678901234567' invalid or incompatible with argument"},
};

// SCOPED_TRACE labels any failure with the row's pattern. On a status mismatch ASSERT_EQ returns
// from the whole test, so later rows go unchecked. Only when the status is right is the chosen
// field compared.
TEST(FormatPattern, FollowsTheDirectiveRules) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.pattern);
        FormatResult r = FormatPattern(c.pattern, c.argument);
        ASSERT_EQ(r.status, c.status);
        EXPECT_EQ(c.status == Status::Ok ? r.text : r.message, c.expected);
    }
}

// Makes each byte one char16_t unit without any decoding, so it keeps the text only for ASCII
// input, which is all kCases holds.
std::u16string Widen(const char* ascii) {
    return std::u16string(ascii, ascii + std::char_traits<char>::length(ascii));
}

// The UTF-16 formatter follows the same rules on the same texts.
TEST(FormatPattern, Utf16FollowsTheSameRulesAsTheAnsiOne) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.pattern);
        app::FormatResult16 r = FormatPattern(Widen(c.pattern), Widen(c.argument));
        ASSERT_EQ(r.status, c.status);
        EXPECT_EQ(c.status == Status::Ok ? r.text : r.message, Widen(c.expected));
    }
}

// Written directly in UTF-16 so that rows can hold non-ASCII letters and a surrogate pair, which
// Widen cannot produce.
struct Utf16Case {
    std::u16string pattern;
    std::u16string argument;
    Status status;
    std::u16string expected;
};

// Widths, precisions and the cut of the directive count UTF-16 units.
const Utf16Case kUtf16Cases[] = {
    {u"Odinstaluj %s", u"Za\u017C\u00F3\u0142\u0107 Notes", Status::Ok,
     u"Odinstaluj Za\u017C\u00F3\u0142\u0107 Notes"},
    {u"%.2s", u"\u0141uk", Status::Ok, u"\u0141u"},
    {u"%6s|", u"\u65E5\u672C", Status::Ok, u"    \u65E5\u672C|"},
    {u"%-4s|", u"\u65E5\u672C", Status::Ok, u"\u65E5\u672C  |"},
    {u"%3s|", u"\U0001F600", Status::Ok, u" \U0001F600|"},
    {u"%.1s", u"\U0001F600", Status::Ok, std::u16string(1, char16_t{0xD83D})},
    {u"\u0423\u0434\u0430\u043B\u0438\u0442\u044C %0:s?", u"\u0411", Status::Ok,
     u"\u0423\u0434\u0430\u043B\u0438\u0442\u044C \u0411?"},
    {u"%\u0436", u"x", Status::Malformed,
     u"Format '%\u0436' invalid or incompatible with argument"},
    {u"%s %s", u"\u0141", Status::Malformed, u"No argument for format '%s'"},
};

// Counts are in units, not characters. Two CJK units under "%6s" get four spaces. U+1F600 is a
// surrogate pair of two units, so "%3s" adds one space and "%.1s" keeps only the high surrogate
// 0xD83D. A non-ASCII letter after '%' is a bad conversion and is quoted whole in the message.
TEST(FormatPattern, Utf16CountsUnits) {
    for (const Utf16Case& c : kUtf16Cases) {
        app::FormatResult16 r = FormatPattern(c.pattern, c.argument);
        ASSERT_EQ(r.status, c.status);
        EXPECT_EQ(c.status == Status::Ok ? r.text : r.message, c.expected);
    }
}

// The description's form decides what a precision counts.
TEST(FormatPattern, InTheDescriptionsFormCountsBytesOrCharacters) {
    using description::TextForm;
    // Three bytes but two characters: a two-byte letter and 'x'. This difference is what lets the
    // two forms give different results.
    const std::string name = "\xC5\x81x";  // "Łx" in UTF-8
    // In the Ansi form a precision counts bytes, so 1 cuts the letter in half and leaves only its
    // lead byte 0xC5.
    EXPECT_EQ(app::FormatPatternIn(TextForm::Ansi, "%.1s", name).text, "\xC5");
    // In the Unicode form the precision counts characters and keeps the whole two-byte letter.
    EXPECT_EQ(app::FormatPatternIn(TextForm::Unicode, "%.1s", name).text, "\xC5\x81");
    // A width of 3 against two characters adds one space, although the text is already three bytes
    // long.
    EXPECT_EQ(app::FormatPatternIn(TextForm::Unicode, "%3s|", name).text, " \xC5\x81x|");
    // The conversion letter is read as one UTF-8 character, so the message quotes both of its
    // bytes.
    const app::FormatResult bad = app::FormatPatternIn(TextForm::Unicode, "%\xC5\x81", name);
    EXPECT_EQ(bad.status, Status::Malformed);
    EXPECT_EQ(bad.message, "Format '%\xC5\x81' invalid or incompatible with argument");
}

// Both widths are refused with TooLarge. The twenty-digit one is past the largest unsigned 64-bit
// value. A width of 1000 still succeeds and yields exactly 1000 units. The UTF-16 overload refuses
// the same width as the narrow one.
TEST(FormatPattern, RefusesWidthsTooLargeToBuild) {
    EXPECT_EQ(FormatPattern("%999999999s", "abc").status, Status::TooLarge);
    EXPECT_EQ(FormatPattern("%99999999999999999999s", "abc").status, Status::TooLarge);
    FormatResult wide = FormatPattern("%1000s", "abc");
    ASSERT_EQ(wide.status, Status::Ok);
    EXPECT_EQ(wide.text.size(), 1000u);
    EXPECT_EQ(FormatPattern(u"%999999999s", u"abc").status, Status::TooLarge);
}

}  // namespace
