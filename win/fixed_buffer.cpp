#include "win/fixed_buffer.h"

namespace win {
namespace {

template <typename Char>
std::optional<std::basic_string<Char>> Written(const Char* buffer, DWORD written,
                                               DWORD capacity) {
    if (written == 0 || written >= capacity) return std::nullopt;
    return std::basic_string<Char>(buffer, written);
}

}  // namespace

std::optional<std::wstring> TextWritten(const wchar_t* buffer, DWORD written, DWORD capacity) {
    return Written(buffer, written, capacity);
}

std::optional<std::string> TextWritten(const char* buffer, DWORD written, DWORD capacity) {
    return Written(buffer, written, capacity);
}

}  // namespace win
