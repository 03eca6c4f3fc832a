#include "removal/component.h"

#include <windows.h>

#include "win/handles.h"
#include "win/paths.h"

namespace removal {

std::string UnregisterCommandLine(const std::string& tool, const std::string& short_path) {
    return "\"" + tool + "\" /u /s \"" + short_path + "\"";
}

std::string RegistrationTool() {
    const std::optional<std::string> system = win::SystemFolder();
    return system ? *system + "regsvr32.exe" : std::string();
}

std::optional<unsigned long> UnregisterComponent(const std::string& path) {
    // Never by the standard search, which looks in the program's own folder
    // first, where anyone who can write there could place a tool of that name.
    const std::string tool = RegistrationTool();
    if (tool.empty()) return std::nullopt;
    return RunAndWait(UnregisterCommandLine(tool, win::ShortPath(path)));
}

std::optional<unsigned long> RunAndWait(const std::string& command_line) {
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWNOACTIVATE;
    PROCESS_INFORMATION process{};
    std::string writable = command_line;  // CreateProcessA may write into it
    if (!CreateProcessA(nullptr, writable.data(), nullptr, nullptr, FALSE,
                        CREATE_DEFAULT_ERROR_MODE, nullptr, nullptr, &startup, &process)) {
        return std::nullopt;
    }
    win::UniqueKernelHandle process_handle(process.hProcess);
    win::UniqueKernelHandle thread_handle(process.hThread);
    WaitForSingleObject(process_handle.get(), INFINITE);
    DWORD code = 0;
    if (!GetExitCodeProcess(process_handle.get(), &code)) return std::nullopt;
    return code;
}

}  // namespace removal
