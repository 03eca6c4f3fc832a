// The calls that fill a caller's buffer and return the length they wrote,
// or the size they would need when it is too small.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

namespace win {

// Calls fill(buffer, N) and takes what it wrote; nothing when it failed
// (0) or when the result did not fit: a result that was cut off can name
// another file, so it is never used.
template <typename Char, DWORD N, typename Fill>
std::optional<std::basic_string<Char>> FixedBufferText(Fill fill) {
    Char buffer[N];
    const DWORD n = fill(buffer, N);
    if (n == 0 || n >= N) return std::nullopt;
    return std::basic_string<Char>(buffer, n);
}

}  // namespace win
