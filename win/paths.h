// Paths the system gives the program about itself.
#pragma once

#include <optional>
#include <string>

namespace win {

// The running executable's path as GetModuleFileNameA gives it into 261
// bytes; nothing when the path is longer and would come back cut off.
std::optional<std::string> ModulePath();

// The system's temporary folder (GetTempPathA into 261 bytes) with a
// trailing backslash; a lone backslash when the system gives none.
std::string TempDir();

// The short (8.3) form of a path, as GetShortPathNameA gives it into 260
// bytes; empty when it fails or would not fit.
std::string ShortPath(const std::string& path);

}  // namespace win
