#include "win/paths.h"

#include <vector>

#include "win/fixed_buffer.h"
#include "win/program_bits.h"
#include "win/system_function.h"
#include "rules/path_text.h"

namespace win {
namespace {

// No path the system handles is longer, terminating zero included.
constexpr DWORD kLongestPath = 32768;

// A folder the system names, with a trailing backslash; empty when it
// names none.
std::wstring SystemNamedFolder(UINT(WINAPI* name)(LPWSTR, UINT)) {
    std::wstring folder = FixedBufferText<wchar_t, MAX_PATH>([&](wchar_t* buffer, DWORD size) {
                              return name(buffer, size);
                          }).value_or(L"");
    if (!folder.empty() && folder.back() != L'\\') folder += L'\\';
    return folder;
}

}  // namespace

std::wstring SystemFolderW() {
    return SystemNamedFolder(GetSystemDirectoryW);
}

SystemFolders SystemFoldersOfProcess() {
    // The second fails on 32-bit Windows, which has no other.
    return {kProgramBits, SystemFolderW(),
            SystemNamedFolder(GetSystemWow64DirectoryW)};
}

bool OnWindows64() {
    // Asked at every key opened in the 32-bit view, by one thread: the
    // first answer is kept (0 not yet asked, 1 no, 2 yes).
    static int answer = 0;
    if (answer == 0) {
        answer = kProgramBits == 64 || GetSystemWow64DirectoryW(nullptr, 0) != 0 ? 2 : 1;
    }
    return answer == 2;
}

std::optional<std::string> ModulePath() {
    return FixedBufferText<char, 261>(
        [](char* buffer, DWORD size) { return GetModuleFileNameA(nullptr, buffer, size); });
}

std::optional<std::wstring> ModulePathW() {
    return FixedBufferText<wchar_t, kLongestPath>(
        [](wchar_t* buffer, DWORD size) { return GetModuleFileNameW(nullptr, buffer, size); });
}

std::wstring TempDirW() {
    // Looked up by name: only recent systems export it.
    using TempPathCall = DWORD WINAPI(DWORD, LPWSTR);
    TempPathCall* const temp_path2 =
        SystemFunction<TempPathCall>(GetModuleHandleW(L"kernel32.dll"), "GetTempPath2W");
    TempPathCall* const temp_path = temp_path2 ? temp_path2 : GetTempPathW;
    std::wstring dir = FixedBufferText<wchar_t, kLongestPath>([&](wchar_t* buffer, DWORD size) {
                           return temp_path(size, buffer);
                       }).value_or(L"");
    if (!dir.empty() && dir.back() != L'\\') dir += L'\\';
    return dir;
}

std::wstring ShortPath(const std::wstring& path) {
    return FixedBufferText<wchar_t, 260>([&](wchar_t* buffer, DWORD size) {
               return GetShortPathNameW(path.c_str(), buffer, size);
           })
        .value_or(L"");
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

bool SamePathIgnoringCase(const std::wstring& a, const std::wstring& b) {
    return CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(),
                                static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

}  // namespace win
