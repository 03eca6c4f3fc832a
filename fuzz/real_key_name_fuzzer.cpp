// Real key names of any text: a name maps to a root of the table and a
// path without outer separators, and a name below a known one maps below
// the same root.
#include <cstddef>
#include <cstdint>
#include <string>

#include "rules/real_key_name.h"
#include "rules/root_names.h"

namespace {

void Check(bool condition) {
    if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::wstring name;
    for (size_t i = 0; i + 1 < size; i += 2)
        name += static_cast<wchar_t>(data[i] | data[i + 1] << 8);
    const auto found = removal::RootAndPathOfRealName(name);
    if (!found) return 0;
    Check(found->root_index < removal::kRootNameCount);
    Check(found->path.empty() || (found->path.front() != L'\\' && found->path.back() != L'\\'));
    const auto below = removal::RootAndPathOfRealName(name + L"\\Below");
    Check(below && below->root_index == found->root_index);
    return 0;
}
