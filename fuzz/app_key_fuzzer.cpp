// The uninstall entry's name from any application name.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "rules/app_key.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view name(reinterpret_cast<const char*>(data), size);
    const std::string key = app::AppKeyFromName(name);
    if (key.size() != name.size()) __builtin_trap();
    for (size_t i = 0; i < key.size(); ++i) {
        const bool replaced = name[i] == '.' || name[i] == ' ';
        if (key[i] != (replaced ? '_' : name[i])) __builtin_trap();
    }
    return 0;
}
