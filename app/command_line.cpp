#include "app/command_line.h"

#include <cstddef>
#include <utility>

namespace app {
namespace {

bool IsBlank(wchar_t c) {
    return c == L' ' || c == L'\t';
}

wchar_t LowerAscii(wchar_t c) {
    return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c - L'A' + L'a') : c;
}

// How much of text an option's name (given in lower case) covers from its
// start, ASCII letters in either case; 0 when text does not begin with it.
size_t CaseBlindPrefix(const std::wstring& text, const wchar_t* name) {
    size_t i = 0;
    for (; name[i]; ++i) {
        if (i >= text.size() || LowerAscii(text[i]) != name[i]) return 0;
    }
    return i;
}

bool IsOption(const std::wstring& text, const wchar_t* name) {
    const size_t length = CaseBlindPrefix(text, name);
    return length != 0 && length == text.size();
}

bool IsSilentSwitch(const std::wstring& argument) {
    for (const wchar_t* name : {L"/s", L"/quiet", L"/qn", L"/silent", L"/verysilent"}) {
        if (IsOption(argument, name)) return true;
    }
    return false;
}

// Where the program's name ends: at its closing quote, or at the first
// blank when it is not quoted. No escapes: a name holds no quote.
size_t EndOfProgramName(const std::wstring& line) {
    const bool quoted = !line.empty() && line[0] == L'"';
    size_t i = quoted ? 1 : 0;
    while (i < line.size() && (quoted ? line[i] != L'"' : !IsBlank(line[i]))) ++i;
    return quoted && i < line.size() ? i + 1 : i;
}

// One argument from at, which is no blank; at ends after it.
std::wstring NextArgument(const std::wstring& line, size_t& at) {
    std::wstring argument;
    bool quoted = false;
    while (at < line.size() && (quoted || !IsBlank(line[at]))) {
        size_t backslashes = 0;
        while (at < line.size() && line[at] == L'\\') {
            ++backslashes;
            ++at;
        }
        if (at < line.size() && line[at] == L'"') {
            // 2n backslashes and a quote: n backslashes, and the quote
            // opens or closes; 2n+1: n backslashes and the quote itself.
            argument.resize(argument.size() + backslashes / 2, L'\\');
            if (backslashes % 2 == 1) {
                argument += L'"';
            } else if (quoted && at + 1 < line.size() && line[at + 1] == L'"') {
                argument += L'"';  // "" inside quotes: one quote, still quoted
                ++at;
            } else {
                quoted = !quoted;
            }
            ++at;
        } else {
            argument.resize(argument.size() + backslashes, L'\\');
            if (at < line.size() && (quoted || !IsBlank(line[at]))) argument += line[at++];
        }
    }
    return argument;
}

size_t SkipBlanks(const std::wstring& line, size_t at) {
    while (at < line.size() && IsBlank(line[at])) ++at;
    return at;
}

}  // namespace

Options ParseCommandLine(const std::wstring& command_line) {
    Options options;
    size_t at = SkipBlanks(command_line, EndOfProgramName(command_line));
    options.arguments = command_line.substr(at);
    for (; at < command_line.size(); at = SkipBlanks(command_line, at)) {
        std::wstring argument = NextArgument(command_line, at);
        const size_t log_prefix = CaseBlindPrefix(argument, L"/log=");
        if (IsSilentSwitch(argument)) {
            options.silent = true;
        } else if (IsOption(argument, L"/elevated")) {
            options.elevated = true;
        } else if (log_prefix != 0 && argument.size() > log_prefix) {
            options.log_path = argument.substr(log_prefix);
        } else {
            options.ignored.push_back(std::move(argument));
        }
    }
    return options;
}

}  // namespace app
