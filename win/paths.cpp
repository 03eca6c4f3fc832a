#include "win/paths.h"

#include <vector>

#include "win/fixed_buffer.h"
#include "win/lead_byte.h"
#include "win/path_text.h"

namespace win {
namespace {

// No path the system handles is longer, terminating zero included.
constexpr DWORD kLongestPath = 32768;

}  // namespace

std::optional<std::string> ModulePath() {
    return FixedBufferText<char, 261>(
        [](char* buffer, DWORD size) { return GetModuleFileNameA(nullptr, buffer, size); });
}

std::optional<std::wstring> ModulePathW() {
    return FixedBufferText<wchar_t, kLongestPath>(
        [](wchar_t* buffer, DWORD size) { return GetModuleFileNameW(nullptr, buffer, size); });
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

std::optional<std::string> SystemFolder() {
    std::optional<std::string> folder = FixedBufferText<char, MAX_PATH>(
        [](char* buffer, DWORD size) { return GetSystemDirectoryA(buffer, size); });
    if (folder && !EndsWithBackslash(*folder)) *folder += '\\';
    return folder;
}

std::optional<std::wstring> FullLongPath(const std::wstring& path) {
    std::optional<std::wstring> full =
        FixedBufferText<wchar_t, kLongestPath>([&](wchar_t* buffer, DWORD size) {
            return GetFullPathNameW(path.c_str(), size, buffer, nullptr);
        });
    if (!full) return std::nullopt;
    return LongPathOf(*full);
}

std::optional<std::wstring> FinalPathOf(HANDLE file) {
    return FixedBufferText<wchar_t, kLongestPath>([&](wchar_t* buffer, DWORD size) {
        return GetFinalPathNameByHandleW(file, buffer, size,
                                         FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    });
}

std::optional<VolumePath> VolumePathOf(HANDLE file) {
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(file, &info)) return std::nullopt;
    // Room for the longest path; FILE_NAME_INFO holds its length in bytes.
    std::vector<char> buffer(sizeof(FILE_NAME_INFO) + kLongestPath * sizeof(wchar_t));
    auto* name = reinterpret_cast<FILE_NAME_INFO*>(buffer.data());
    if (!GetFileInformationByHandleEx(file, FileNameInfo, name,
                                      static_cast<DWORD>(buffer.size()))) {
        return std::nullopt;
    }
    return VolumePath{info.dwVolumeSerialNumber,
                      std::wstring(name->FileName, name->FileNameLength / sizeof(wchar_t))};
}

}  // namespace win
