#include "win/paths.h"

#include "win/fixed_buffer.h"
#include "win/lead_byte.h"

namespace win {

std::optional<std::string> ModulePath() {
    return FixedBufferText<char, 261>(
        [](char* buffer, DWORD size) { return GetModuleFileNameA(nullptr, buffer, size); });
}

std::string TempDir() {
    std::string dir = FixedBufferText<char, 261>([](char* buffer, DWORD size) {
                          return GetTempPathA(size, buffer);
                      }).value_or("");
    if (!EndsWithBackslash(dir)) dir += '\\';
    return dir;
}

std::string ShortPath(const std::string& path) {
    return FixedBufferText<char, 260>([&](char* buffer, DWORD size) {
               return GetShortPathNameA(path.c_str(), buffer, size);
           })
        .value_or("");
}

}  // namespace win
