#include "app/elevation_arguments.h"

namespace app {
namespace {

bool IsBlank(wchar_t c) {
    return c == L' ' || c == L'\t';
}

wchar_t AsciiUpper(wchar_t c) {
    return c >= L'a' && c <= L'z' ? static_cast<wchar_t>(c - L'a' + L'A') : c;
}

bool EqualsAsciiCaseBlind(std::wstring_view a, std::wstring_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (AsciiUpper(a[i]) != AsciiUpper(b[i])) return false;
    }
    return true;
}

std::wstring_view WithoutLeadingBlanks(std::wstring_view text) {
    size_t i = 0;
    while (i < text.size() && IsBlank(text[i])) ++i;
    return text.substr(i);
}

}  // namespace

std::wstring_view ArgumentTail(std::wstring_view command_line) {
    size_t i = 0;
    if (!command_line.empty() && command_line[0] == L'"') {
        const size_t close = command_line.find(L'"', 1);
        i = close == std::wstring_view::npos ? command_line.size() : close + 1;
    } else {
        while (i < command_line.size() && !IsBlank(command_line[i])) ++i;
    }
    return WithoutLeadingBlanks(command_line.substr(i));
}

bool HasElevatedMarker(std::wstring_view command_line) {
    std::wstring_view rest = ArgumentTail(command_line);
    while (!rest.empty()) {
        // One argument: blanks inside quotation marks belong to it.
        size_t end = 0;
        bool quoted = false;
        while (end < rest.size() && (quoted || !IsBlank(rest[end]))) {
            if (rest[end] == L'"') quoted = !quoted;
            ++end;
        }
        if (EqualsAsciiCaseBlind(rest.substr(0, end), kElevatedMarker)) return true;
        rest = WithoutLeadingBlanks(rest.substr(end));
    }
    return false;
}

std::wstring ElevatedArguments(std::wstring_view command_line) {
    std::wstring arguments(ArgumentTail(command_line));
    while (!arguments.empty() && IsBlank(arguments.back())) arguments.pop_back();
    if (!arguments.empty()) arguments += L' ';
    return arguments + kElevatedMarker;
}

}  // namespace app
