// The calls that fill a caller's buffer and return the length they wrote,
// or the size they would need when it is too small.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

namespace win {

// The text of the first `written` characters of a buffer of `capacity`;
// nothing when the call failed (0) or when the result did not fit: a
// result that was cut off can name another file, so it is never used.
std::optional<std::wstring> TextWritten(const wchar_t* buffer, DWORD written, DWORD capacity);
std::optional<std::string> TextWritten(const char* buffer, DWORD written, DWORD capacity);

// Calls fill(buffer, N) and takes what it wrote, as TextWritten does.
template <typename Char, DWORD N, typename Fill>
std::optional<std::basic_string<Char>> FixedBufferText(Fill fill) {
    Char buffer[N];
    return TextWritten(buffer, fill(buffer, N), N);
}

}  // namespace win
