// Rules on names and folder paths that keep the sweep inside an
// installation. No system calls.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace finish {

// "UNINSTALL.EXE" and "UNINSTALL.INI" in any case of a..z.
bool IsProtectedName(std::string_view name);

// A drive root ("C:\") or share root ("\\server\share\").
bool IsRootFolder(std::string_view folder);

// Whether folder is one of the given folders or contains one of them.
// All paths end in a backslash and are compared case-blind.
bool IsOrContainsAny(std::string_view folder, const std::vector<std::string>& folders);

}  // namespace finish
