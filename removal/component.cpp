#include "removal/component.h"

#include <windows.h>

#include "win/code_page.h"
#include "win/gate/program_start.h"
#include "win/paths.h"

namespace removal {

std::string UnregisterCommandLine(const std::string& tool, const std::string& short_path) {
    return "\"" + tool + "\" /u /s \"" + short_path + "\"";
}

std::string RegistrationTool() {
    const std::optional<std::string> system = win::SystemFolder();
    return system ? *system + "regsvr32.exe" : std::string();
}

std::optional<unsigned long> UnregisterComponent(const std::string& path, win::PathSafety& safety) {
    // Never by the standard search, which looks in the program's own folder
    // first, where anyone who can write there could place a tool of that name.
    const std::string tool = RegistrationTool();
    if (tool.empty()) return std::nullopt;
    return win::gate::RunSystemProgram(
        win::Widen(tool, CP_ACP),
        win::Widen(UnregisterCommandLine(tool, win::ShortPath(path)), CP_ACP), safety);
}

}  // namespace removal
