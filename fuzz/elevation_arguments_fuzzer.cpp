// The elevated copy's marker and arguments from any command line (bytes
// taken two at a time as UTF-16 units).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/elevation_arguments.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::wstring line;
    for (size_t i = 0; i + 1 < size; i += 2) {
        line += static_cast<wchar_t>(data[i] | data[i + 1] << 8);
    }
    // The tail is the end of the line.
    std::wstring_view tail = app::ArgumentTail(line);
    if (tail.size() > line.size() ||
        std::wstring_view(line).substr(line.size() - tail.size()) != tail) {
        __builtin_trap();
    }
    // The copy's arguments are the same ones, then the marker.
    while (!tail.empty() && (tail.back() == L' ' || tail.back() == L'\t')) tail.remove_suffix(1);
    const std::wstring marker = app::kElevatedMarker;
    const std::wstring expected = std::wstring(tail) + (tail.empty() ? L"" : L" ") + marker;
    if (app::ElevatedArguments(line) != expected) __builtin_trap();
    // Outside an open quotation, the copy finds the marker.
    if (tail.find(L'"') == std::wstring_view::npos &&
        !app::HasElevatedMarker(L"u.exe " + expected)) {
        __builtin_trap();
    }
    return 0;
}
