#include "gate/program_start.h"

#include "gate/detail/passkey.h"
#include "gate/rule.h"
#include "rules/path_text.h"
#include "win/handles.h"
#include "win/paths.h"

namespace gate {
namespace {

// This process's environment with PATH replaced by the system's folders,
// as the block CreateProcessW takes: "name=value" strings, each ended by a
// null, the block by one more.
std::wstring SystemEnvironment(const std::wstring& system_folder) {
    std::wstring windows = system_folder;
    while (!windows.empty() && windows.back() == L'\\') windows.pop_back();
    const size_t last = windows.find_last_of(L'\\');
    windows = last == std::wstring::npos ? std::wstring() : windows.substr(0, last);
    const std::wstring path = L"PATH=" + system_folder.substr(0, system_folder.size() - 1) + L";" +
                              windows + L";" + system_folder + L"Wbem";
    // Each entry keeps its terminating null; one more ends the block.
    std::wstring block;
    if (wchar_t* strings = GetEnvironmentStringsW()) {
        for (const wchar_t* entry = strings; *entry; entry += wcslen(entry) + 1) {
            if (_wcsnicmp(entry, L"PATH=", 5) == 0) continue;
            block.append(entry, wcslen(entry) + 1);
        }
        FreeEnvironmentStringsW(strings);
    }
    block.append(path.c_str(), path.size() + 1);
    block.push_back(L'\0');
    return block;
}

// The program's own file, judged where it lies: it is started by path.
bool MayStart(const std::wstring& application, PathSafety& safety) {
    const std::optional<std::wstring> full = win::FullLongPath(application);
    if (!full || !MayLoadOrStart(*full, safety)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return false;
    }
    return true;
}

}  // namespace

std::optional<SystemProgram> SystemFolderProgram(const std::wstring& full_path) {
    const win::SystemFolders folders = win::SystemFoldersOfProcess();
    const std::wstring folder = win::FolderOfPath(full_path);
    if (folders.system.empty() || folder.size() == full_path.size()) return std::nullopt;
    for (int bits : {32, 64}) {
        const std::optional<std::wstring> system = win::PathInView(folders.system, bits, folders);
        if (system && win::SamePathIgnoringCase(folder, *system)) {
            return SystemProgram(detail::Passkey(), full_path);
        }
    }
    return std::nullopt;
}

std::optional<unsigned long> RunSystemProgram(const SystemProgram& program,
                                              const std::wstring& command_line,
                                              PathSafety& safety) {
    const std::wstring system = win::SystemFolderW();
    const std::wstring& application = program.Path();
    if (system.empty()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return std::nullopt;
    }
    if (!MayStart(application, safety)) return std::nullopt;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWNOACTIVATE;
    PROCESS_INFORMATION process{};
    std::wstring writable = command_line;  // CreateProcessW may write into it
    std::wstring environment = SystemEnvironment(system);
    if (!CreateProcessW(application.c_str(), writable.data(), nullptr, nullptr, FALSE,
                        CREATE_DEFAULT_ERROR_MODE | CREATE_UNICODE_ENVIRONMENT, environment.data(),
                        system.c_str(), &startup, &process)) {
        return std::nullopt;
    }
    const win::UniqueKernelHandle process_handle(process.hProcess);
    const win::UniqueKernelHandle thread_handle(process.hThread);
    WaitForSingleObject(process_handle.get(), INFINITE);
    DWORD code = 0;
    if (!GetExitCodeProcess(process_handle.get(), &code)) return std::nullopt;
    return code;
}

unsigned long StartHiddenProgram(const SystemProgram& program, const std::wstring& command_line,
                                 PathSafety& safety) {
    const std::wstring& application = program.Path();
    if (!MayStart(application, safety)) return ERROR_ACCESS_DENIED;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_HIDE;
    PROCESS_INFORMATION process{};
    std::wstring writable = command_line;
    if (!CreateProcessW(application.c_str(), writable.data(), nullptr, nullptr, FALSE,
                        CREATE_NO_WINDOW, nullptr, nullptr, &startup, &process)) {
        return GetLastError();
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return 0;
}

}  // namespace gate
