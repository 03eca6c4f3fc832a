// The marker that the copy started elevated carries on its command line,
// and the arguments it is given. Pure text logic.
#pragma once

#include <string>
#include <string_view>

namespace app {

constexpr wchar_t kElevatedMarker[] = L"/ELEVATED";

// What follows the program's name on a command line, as the system's rules
// split it off (a quoted name runs to its closing quotation mark, an
// unquoted one to the first blank); leading blanks removed.
std::wstring_view ArgumentTail(std::wstring_view command_line);

// Whether one of the arguments is the marker, in any letter case.
bool HasElevatedMarker(std::wstring_view command_line);

// The arguments for the elevated copy: the same ones, then the marker.
std::wstring ElevatedArguments(std::wstring_view command_line);

}  // namespace app
