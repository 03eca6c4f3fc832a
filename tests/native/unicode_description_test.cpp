// A description with a byte-order mark: read by the same rules as an ANSI
// one, its values kept as written (wide UTF-8), its cut in UTF-16 units.
#include <gtest/gtest.h>

#include <string>

#include "rules/ini_document.h"
#include "rules/utf16_text.h"

namespace {

using description::IniDocument;
using description::IniLine;
using description::TextForm;

std::string Utf16Le(std::u16string_view text) {
    std::string bytes = "\xFF\xFE";
    for (char16_t u : text) {
        bytes += static_cast<char>(u & 0xFF);
        bytes += static_cast<char>(u >> 8);
    }
    return bytes;
}

std::string Utf16Be(std::u16string_view text) {
    std::string bytes = "\xFE\xFF";
    for (char16_t u : text) {
        bytes += static_cast<char>(u >> 8);
        bytes += static_cast<char>(u & 0xFF);
    }
    return bytes;
}

std::string Utf8Bom(std::u16string_view text) {
    return "\xEF\xBB\xBF" + win::Utf16ToWideUtf8(text);
}

// The value as UTF-16, or "<missing>".
std::u16string Value(const IniDocument& doc, std::string_view section, std::string_view key) {
    const std::string* value = doc.Find(section, key);
    return value ? win::WideUtf8ToUtf16(*value) : u"<missing>";
}

const std::u16string kName = u"Za\u017C\u00F3\u0142\u0107 Notes";

TEST(UnicodeDescription, EachByteOrderMarkGivesTheUnicodeFormAndTheNameAsWritten) {
    const std::u16string text = u"[uninstall12]\r\nappname=" + kName + u"\r\n";
    struct {
        const char* what;
        std::string file;
    } cases[] = {
        {"UTF-16LE", Utf16Le(text)},
        {"UTF-16BE", Utf16Be(text)},
        {"UTF-8", Utf8Bom(text)},
    };
    for (const auto& c : cases) {
        const IniDocument doc = IniDocument::ParseFile(c.file);
        EXPECT_EQ(doc.Form(), TextForm::Unicode) << c.what;
        EXPECT_EQ(Value(doc, "uninstall12", "appname"), kName) << c.what;
    }
}

TEST(UnicodeDescription, AFileWithoutAMarkIsAnsiAndTakenByteForByte) {
    // 0xA3 is "Ł" in code page 1250 and "£" in 1252: the bytes decide nothing.
    const IniDocument doc = IniDocument::ParseFile("[s]\r\nk=\xA3ukasz\xFF\xFE\r\n");
    EXPECT_EQ(doc.Form(), TextForm::Ansi);
    EXPECT_EQ(*doc.Find("s", "k"), "\xA3ukasz\xFF\xFE");
    // A mark anywhere but at the start is no mark.
    EXPECT_EQ(IniDocument::ParseFile(" \xFF\xFE[s]").Form(), TextForm::Ansi);
}

struct ReadingCase {
    const char* what;
    std::u16string line;  // one line of section [s], key k
    std::u16string expected;
};

const ReadingCase kReadingCases[] = {
    {"blanks trimmed", u"  k\t=  \u0141ukasz  ", u"\u0141ukasz"},
    {"one pair of quotes", u"k=\" \u65E5\u672C \"", u" \u65E5\u672C "},
    {"single quotes", u"k='\u041F\u0440\u0438\u0432\u0435\u0442'",
     u"\u041F\u0440\u0438\u0432\u0435\u0442"},
    {"only one pair", u"k=\"\"\u00E9\"\"", u"\"\u00E9\""},
    {"capitals in names", u"K=v", u"v"},
    {"no-break space is no blank", u"k=\u00A0v\u00A0", u"\u00A0v\u00A0"},
    {"ideographic space is no blank", u"k=\u3000v", u"\u3000v"},
    {"pair kept", u"k=\U0001F600", u"\U0001F600"},
    {"lone surrogate kept", std::u16string(u"k=a") + char16_t{0xD800} + u"b",
     std::u16string(u"a") + char16_t{0xD800} + u"b"},
    {"nul ends the line's text", std::u16string(u"k=ab\0cd", 7), u"ab"},
    {"fullwidth dots stay themselves", u"k=\uFF0E\uFF0E\uFF3C", u"\uFF0E\uFF0E\uFF3C"},
};

TEST(UnicodeDescription, KeepsTheReadingRules) {
    for (const ReadingCase& c : kReadingCases) {
        const IniDocument doc = IniDocument::ParseFile(Utf16Le(u"[S]\r\n" + c.line + u"\r\n"));
        EXPECT_EQ(Value(doc, "s", "k"), c.expected) << c.what;
    }
}

TEST(UnicodeDescription, SplitsLinesAtEveryLineEndAlsoMixed) {
    const IniDocument doc =
        IniDocument::ParseFile(Utf16Le(u"[s]\ra=\u0410\nb=\u0411\r\nc=\u0412\n\rd=\u0413"));
    EXPECT_EQ(Value(doc, "s", "a"), u"\u0410");
    EXPECT_EQ(Value(doc, "s", "b"), u"\u0411");
    EXPECT_EQ(Value(doc, "s", "c"), u"\u0412");
    EXPECT_EQ(Value(doc, "s", "d"), u"\u0413");
}

TEST(UnicodeDescription, CutsValuesAfter2047Utf16Units) {
    const auto value_of = [](const std::u16string& value) {
        return Value(IniDocument::ParseFile(Utf16Le(u"[s]\nk=" + value)), "s", "k");
    };
    // Two bytes each in UTF-8, one unit each: the whole 2047 stay.
    const std::u16string whole(2047, u'\u0141');
    EXPECT_EQ(value_of(whole), whole);
    EXPECT_EQ(value_of(whole + u"\u0141\u0141"), whole);
    // Three bytes each in UTF-8.
    EXPECT_EQ(value_of(std::u16string(3000, u'\u65E5')), std::u16string(2047, u'\u65E5'));
    // A pair across the cut keeps its first half, as a buffer of 2048 would.
    const std::u16string before(2046, u'a');
    EXPECT_EQ(value_of(before + u"\U0001F600"), before + char16_t{0xD83D});
}

TEST(UnicodeDescription, MalformedUtf8IsReplacedAndNeverBecomesADotOrBackslash) {
    const IniDocument doc = IniDocument::ParseFile(
        "\xEF\xBB\xBF[s]\r\na=\xC0\xAE\xC0\xAE\xC1\x9C"
        "x\r\nb=\xE6\x97\r\n");
    EXPECT_EQ(Value(doc, "s", "a"), u"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFDx");
    EXPECT_EQ(Value(doc, "s", "b"), u"\uFFFD\uFFFD");
}

TEST(UnicodeDescription, AMarkThatDisagreesWithTheBytesReadsAsNothingUseful) {
    // UTF-8 text behind a UTF-16 mark: no line with a section survives as one.
    const IniDocument doc = IniDocument::ParseFile("\xFF\xFE[oth]\r\ncount=1\r\n1=C:\\x\r\n");
    EXPECT_EQ(doc.Form(), TextForm::Unicode);
    EXPECT_EQ(doc.ReadInteger("oth", "count", 0), 0);
    EXPECT_EQ(doc.Find("oth", "1"), nullptr);
}

TEST(UnicodeDescription, ListsLinesWithTheirLengthInUnits) {
    std::vector<IniLine> lines;
    IniDocument::ParseFile(Utf16Le(u"[s]\r\nk=\u65E5\u65E5\U0001F600\r\n"), &lines);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].number, 2);
    EXPECT_EQ(lines[1].value_length, 4u);
}

}  // namespace
