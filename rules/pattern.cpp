#include "rules/pattern.h"

#include <climits>

#include "rules/utf16_text.h"

namespace app {
namespace {

// Both forms of text are formatted as UTF-16 units (ANSI a byte to a unit).
using Unit = win::Utf16Unit;
using Text = win::Utf16String;
using TextView = win::Utf16View;

const size_t kMaxDirectiveInMessage = 31;

bool IsDigit(Unit c) {
    return c >= '0' && c <= '9';
}

// Reads decimal digits at pos, held at INT_MAX.
int ReadNumber(TextView s, size_t& pos) {
    long long n = 0;
    while (pos < s.size() && IsDigit(s[pos])) {
        n = n * 10 + (s[pos++] - '0');
        if (n > INT_MAX) n = INT_MAX;
    }
    return static_cast<int>(n);
}

void AppendAscii(Text& out, const char* text) {
    for (; *text; ++text) out += static_cast<Unit>(*text);
}

FormatResult16 Malformed(const char* before, TextView directive, const char* after) {
    FormatResult16 r;
    r.status = FormatStatus::Malformed;
    AppendAscii(r.message, before);
    r.message += directive.substr(0, kMaxDirectiveInMessage);
    AppendAscii(r.message, after);
    return r;
}

FormatResult16 Format(TextView pattern, TextView argument) {
    FormatResult16 result;
    Text& out = result.text;
    int last_used = -1;
    size_t pos = 0;
    while (pos < pattern.size()) {
        const Unit c = pattern[pos];
        if (c != '%') {
            out += c;
            ++pos;
            continue;
        }
        const size_t start = pos++;
        if (pos >= pattern.size()) break;
        if (pattern[pos] == '%') {
            out += '%';
            ++pos;
            continue;
        }

        int index = -1;
        bool star = false;
        size_t digits_start = pos;
        int number = ReadNumber(pattern, pos);
        if (pos < pattern.size() && pattern[pos] == ':' && pos > digits_start) {
            index = number;
            ++pos;
        } else {
            pos = digits_start;
        }
        bool left = false;
        if (pos < pattern.size() && pattern[pos] == '-') {
            left = true;
            ++pos;
        }
        int width = 0;
        if (pos < pattern.size() && pattern[pos] == '*') {
            star = true;
            ++pos;
        } else {
            width = ReadNumber(pattern, pos);
        }
        int precision = -1;
        if (pos < pattern.size() && pattern[pos] == '.') {
            ++pos;
            if (pos < pattern.size() && pattern[pos] == '*') {
                star = true;
                ++pos;
            } else {
                precision = ReadNumber(pattern, pos);
            }
        }
        if (pos >= pattern.size()) break;  // cut off by the end: gives nothing
        const Unit letter = pattern[pos++];
        const TextView directive = pattern.substr(start, pos - start);

        // A "*" takes an argument of its own, so there is none left for the letter.
        const int used = index >= 0 ? index : last_used + 1;
        if (star || used != 0) {
            return Malformed("No argument for format '", directive, "'");
        }
        last_used = used;
        if (letter != 's' && letter != 'S') {
            return Malformed("Format '", directive, "' invalid or incompatible with argument");
        }

        TextView value = argument;
        if (precision >= 0 && value.size() > static_cast<size_t>(precision)) {
            value = value.substr(0, static_cast<size_t>(precision));
        }
        size_t pad = static_cast<size_t>(width) > value.size() ? width - value.size() : 0;
        if (out.size() + pad + value.size() > kMaxFormattedLength) {
            FormatResult16 too_large;
            too_large.status = FormatStatus::TooLarge;
            return too_large;
        }
        if (!left) out.append(pad, ' ');
        out.append(value);
        if (left) out.append(pad, ' ');
    }
    return result;
}

// ANSI text goes through the same code as UTF-16, a byte to a unit, so
// that widths and precisions still count bytes.
Text Units(std::string_view bytes) {
    Text units;
    units.reserve(bytes.size());
    for (char byte : bytes) units += static_cast<Unit>(static_cast<unsigned char>(byte));
    return units;
}

std::string Bytes(TextView units) {
    std::string bytes;
    bytes.reserve(units.size());
    for (Unit unit : units) bytes += static_cast<char>(unit);
    return bytes;
}

}  // namespace

FormatResult FormatPattern(std::string_view pattern, std::string_view argument) {
    const FormatResult16 units = FormatPattern(Units(pattern), Units(argument));
    return {units.status, Bytes(units.text), Bytes(units.message)};
}

FormatResult16 FormatPattern(win::Utf16View pattern, win::Utf16View argument) {
    return Format(pattern, argument);
}

FormatResult FormatPatternIn(description::TextForm form, std::string_view pattern,
                             std::string_view argument) {
    if (form == description::TextForm::Ansi) return FormatPattern(pattern, argument);
    const FormatResult16 wide =
        FormatPattern(win::WideUtf8ToUtf16(pattern), win::WideUtf8ToUtf16(argument));
    return {wide.status, win::Utf16ToWideUtf8(wide.text), win::Utf16ToWideUtf8(wide.message)};
}

}  // namespace app
