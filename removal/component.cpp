#include "removal/component.h"

#include <windows.h>

#include "win/handles.h"
#include "win/paths.h"

namespace removal {

std::wstring UnregisterCommandLine(const std::wstring& tool, const std::wstring& short_path) {
    return L"\"" + tool + L"\" /u /s \"" + short_path + L"\"";
}

std::wstring RegistrationTool() {
    const std::wstring system = win::SystemFolderW();
    return system.empty() ? std::wstring() : system + L"regsvr32.exe";
}

std::optional<unsigned long> UnregisterComponent(const std::wstring& path) {
    // Never by the standard search, which looks in the program's own folder
    // first, where anyone who can write there could place a tool of that name.
    const std::wstring tool = RegistrationTool();
    if (tool.empty()) return std::nullopt;
    return RunAndWait(UnregisterCommandLine(tool, win::ShortPath(path)));
}

std::optional<unsigned long> RunAndWait(const std::wstring& command_line) {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWNOACTIVATE;
    PROCESS_INFORMATION process{};
    std::wstring writable = command_line;  // CreateProcessW may write into it
    if (!CreateProcessW(nullptr, writable.data(), nullptr, nullptr, FALSE,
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
