// Where a key's real name, as the system's registry gives it, lies in the
// terms of the description: a root of kRootNames and the path below it.
// Pure text logic.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace removal {

struct RootAndPath {
    size_t root_index = 0;  // in kRootNames
    std::wstring path;      // below the root, without outer separators
};

// "\REGISTRY\MACHINE\x" lies below HKEY_LOCAL_MACHINE, "\REGISTRY\USER\<sid>_Classes\x"
// below HKEY_CLASSES_ROOT (a user's classes), "\REGISTRY\USER\x" below
// HKEY_USERS (the user's hive its first name). Nothing for any other name.
std::optional<RootAndPath> RootAndPathOfRealName(std::wstring_view real_name);

}  // namespace removal
