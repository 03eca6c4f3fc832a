// Formatting of the description's text patterns with their one argument,
// the application's name. Pure text logic.
#pragma once

#include <string>
#include <string_view>

#include "rules/ini_document.h"
#include "rules/utf16_text.h"

namespace app {

// Longest text a pattern may produce; a wider width cannot be built.
constexpr size_t kMaxFormattedLength = 16u << 20;

enum class FormatStatus { Ok, Malformed, TooLarge };

template <typename Char>
struct BasicFormatResult {
    using Status = FormatStatus;
    Status status = Status::Ok;
    std::basic_string<Char> text;     // the formatted text when Ok
    std::basic_string<Char> message;  // what is wrong when Malformed
};
using FormatResult = BasicFormatResult<char>;
using FormatResult16 = BasicFormatResult<win::Utf16Unit>;

// "%%" gives "%"; "%[n:][-][width][.precision]s" gives the argument; a "%"
// or directive cut off by the end gives nothing. A directive that needs an
// argument beyond number 0, or whose letter is not "s", is malformed.
// Widths, precisions and the directive in the message count bytes of ANSI
// text, and UTF-16 units of Unicode text.
FormatResult FormatPattern(std::string_view pattern, std::string_view argument);
FormatResult16 FormatPattern(win::Utf16View pattern, win::Utf16View argument);

// A pattern of a description in the form it is written: ANSI bytes, or a
// Unicode description's wide UTF-8, formatted on UTF-16; text and message
// come back in the same form.
FormatResult FormatPatternIn(description::TextForm form, std::string_view pattern,
                             std::string_view argument);

}  // namespace app
