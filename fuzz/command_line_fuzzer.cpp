// The command line from any UTF-16 text: the options found never exceed
// what the text holds.
#include <cstddef>
#include <cstdint>
#include <string>

#include "rules/command_line.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::wstring line;
    for (size_t i = 0; i + 1 < size; i += 2) {
        line += static_cast<wchar_t>(data[i] | (data[i + 1] << 8));
    }
    const app::Options options = app::ParseCommandLine(line);
    if (options.arguments.size() > line.size()) __builtin_trap();
    if (line.compare(line.size() - options.arguments.size(), std::wstring::npos,
                     options.arguments) != 0) {
        __builtin_trap();
    }
    size_t taken = options.log_path.size();
    for (const std::wstring& argument : options.ignored) taken += argument.size();
    if (taken > line.size()) __builtin_trap();
    return 0;
}
