// What the tests do on the Unix side of Wine: Unix paths, Unix tools, and
// "anyone may change this folder" made with chmod o+w.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "support/installation.h"
#include "support/program_driver.h"
#include "win/handles.h"
#include "gate/path_safety.h"

namespace test_support {

// The Unix path of a Windows path, as Wine maps it.
inline std::string UnixPathOf(const std::string& path) {
    using Convert = char*(CDECL*)(const wchar_t*);
    const auto convert = reinterpret_cast<Convert>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
    if (!convert) return {};
    char* unix_path = convert(Wide(path).c_str());
    if (!unix_path) return {};
    std::string text = unix_path;
    HeapFree(GetProcessHeap(), 0, unix_path);
    if (!text.empty() && text.back() == '/') text.pop_back();
    return text;
}

// Runs a Unix tool with its arguments, each quoted (paths may have
// blanks), then waits until what it did shows. Through the system's
// start.exe: the handles that CreateProcess gives for a Unix program
// itself are not the caller's to close (closing them once closed another
// handle of this process, its registry root).
template <typename Done>
void RunUnix(const std::vector<std::string>& arguments, Done done) {
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    std::string command = "C:\\windows\\system32\\start.exe /unix";
    for (const std::string& argument : arguments) command += " \"" + argument + "\"";
    ASSERT_TRUE(CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                               nullptr, &startup, &process))
        << command;
    win::UniqueKernelHandle process_handle(process.hProcess);
    win::UniqueKernelHandle thread_handle(process.hThread);
    ASSERT_TRUE(WaitUntil(done, 10000)) << command;
}

// Whether Wine reports Everyone allowed to write, as it does after o+w.
inline bool EveryoneMayWrite(const std::string& folder) {
    win::UniqueFile handle(CreateFileA(
        folder.c_str(), READ_CONTROL, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
        nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    const std::optional<win::SecurityModel> model =
        handle ? gate::SecurityModelOf(handle.get()) : std::nullopt;
    if (!model) return false;
    for (const win::AccessEntry& entry : model->dacl) {
        if (entry.allow && entry.sid == "S-1-1-0" && (entry.mask & FILE_ADD_FILE)) return true;
    }
    return false;
}

inline void AnyoneMayChange(const std::string& folder) {
    RunUnix({"/bin/chmod", "o+w", UnixPathOf(folder)}, [&] { return EveryoneMayWrite(folder); });
}

}  // namespace test_support
