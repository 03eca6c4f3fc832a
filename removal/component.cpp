#include "removal/component.h"

#include <windows.h>

#include "win/code_page.h"
#include "gate/program_start.h"
#include "win/paths.h"

namespace removal {

std::wstring UnregisterCommandLine(const std::wstring& tool, const std::wstring& short_path) {
    return L"\"" + tool + L"\" /u /s \"" + short_path + L"\"";
}

std::wstring RegistrationTool() {
    const std::wstring system = win::SystemFolderW();
    return system.empty() ? std::wstring() : system + L"regsvr32.exe";
}

std::optional<unsigned long> UnregisterComponent(const std::wstring& path,
                                                 gate::PathSafety& safety) {
    // Never by the standard search, which looks in the program's own folder
    // first, where anyone who can write there could place a tool of that name.
    const std::wstring tool = RegistrationTool();
    const std::optional<gate::SystemProgram> program = gate::SystemFolderProgram(tool);
    if (!program) return std::nullopt;
    return gate::RunSystemProgram(*program, UnregisterCommandLine(tool, win::ShortPath(path)),
                                  safety);
}

}  // namespace removal
