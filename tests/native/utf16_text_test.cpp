#include "rules/utf16_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using win::CutToUtf16Units;
using win::Utf16FromBytes;
using win::Utf16ToUtf8;
using win::Utf16ToWideUtf8;
using win::Utf8ToUtf16;
using win::WideUtf8ToUtf16;

struct Utf8Case {
    const char* name;
    std::string bytes;
    std::u16string expected;
};

// Every malformed form gives U+FFFD for each byte that starts no sequence:
// none of them may come out as a "." or a "\".
const Utf8Case kUtf8Cases[] = {
    {"ascii", "a.b\\c", u"a.b\\c"},
    {"two bytes", "\xC5\x81ukasz", u"\u0141ukasz"},
    {"three bytes", "\xE6\x97\xA5", u"\u65E5"},
    {"four bytes", "\xF0\x9F\x98\x80", u"\U0001F600"},
    {"overlong dot", "\xC0\xAE", u"\uFFFD\uFFFD"},
    {"overlong backslash", "\xC1\x9C", u"\uFFFD\uFFFD"},
    {"overlong three-byte dot", "\xE0\x80\xAE", u"\uFFFD\uFFFD\uFFFD"},
    {"overlong four-byte slash", "\xF0\x80\x80\xAF", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
    {"encoded surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
    {"beyond U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
    {"stray continuation",
     "a\x80"
     "b",
     u"a\uFFFDb"},
    {"cut-off sequence", "a\xE6\x97", u"a\uFFFD\uFFFD"},
    {"lead byte before ascii", "\xC5.", u"\uFFFD."},
    {"invalid lead bytes", "\xF8\xFF", u"\uFFFD\uFFFD"},
    {"nul kept", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
};

TEST(Utf16Text, DecodesUtf8StrictlyWithOneReplacementPerBadByte) {
    for (const Utf8Case& c : kUtf8Cases) {
        EXPECT_EQ(Utf8ToUtf16(c.bytes), c.expected) << c.name;
    }
}

TEST(Utf16Text, ReadsUtf16BytesInEitherOrderDroppingAnOddLastByte) {
    EXPECT_EQ(Utf16FromBytes(std::string("A\0\x41\x01", 4), true), u"A\u0141");
    EXPECT_EQ(Utf16FromBytes(std::string("\0A\x01\x41", 4), false), u"A\u0141");
    EXPECT_EQ(Utf16FromBytes(std::string("A\0B", 3), true), u"A");
    EXPECT_EQ(Utf16FromBytes("", true), u"");
}

// Wide UTF-8 carries any UTF-16 text, lone surrogates included, both ways.
const std::u16string kRoundTrips[] = {
    u"",
    u"Za\u017C\u00F3\u0142\u0107 Notes",
    u"\U0001F600 pair",
    std::u16string(1, char16_t{0xD800}),                 // lone high
    std::u16string(1, char16_t{0xDC00}) + u"x",          // lone low
    std::u16string{char16_t{0xDC00}, char16_t{0xD800}},  // pair in the wrong order
    std::u16string(u"a\0b", 3),
    u"\uFFFD\uFEFF",
};

TEST(Utf16Text, WideUtf8KeepsEveryUtf16TextIncludingLoneSurrogates) {
    for (const std::u16string& text : kRoundTrips) {
        EXPECT_EQ(WideUtf8ToUtf16(Utf16ToWideUtf8(text)), text);
    }
    // Well-formed text is plain UTF-8.
    EXPECT_EQ(Utf16ToWideUtf8(u"\u0141\U0001F600"), "\xC5\x81\xF0\x9F\x98\x80");
    // A lone surrogate has its own three bytes, which strict UTF-8 refuses.
    EXPECT_EQ(Utf16ToWideUtf8(std::u16string(1, char16_t{0xD800})), "\xED\xA0\x80");
}

TEST(Utf16Text, PlainUtf8ShowsALoneSurrogateAsTheReplacementCharacter) {
    EXPECT_EQ(Utf16ToUtf8(std::u16string{u'a', char16_t{0xD800}, u'b'}),
              "a\xEF\xBF\xBD"
              "b");
    EXPECT_EQ(Utf16ToUtf8(u"\U0001F600"), "\xF0\x9F\x98\x80");
}

TEST(Utf16Text, CutsAfterAGivenNumberOfUnits) {
    const std::string pair = "\xF0\x9F\x98\x80";  // two units
    const std::string l = "\xC5\x81";             // one unit, two bytes
    struct Case {
        std::string text;
        size_t units;
        std::string expected;
    } cases[] = {
        {"abc", 2, "ab"},
        {"abc", 3, "abc"},
        {l + l + l, 2, l + l},
        {l + l + l, 3, l + l + l},
        {"a" + pair, 3, "a" + pair},
        {"a" + pair, 2, "a\xED\xA0\xBD"},  // the pair loses its second half
        {"", 0, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CutToUtf16Units(c.text, c.units), c.expected) << c.text << " " << c.units;
    }
}

}  // namespace
