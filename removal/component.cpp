#include "removal/component.h"

#include "gate/program_start.h"
#include "gate/rule.h"
#include "rules/image_machine.h"
#include "rules/log_texts.h"
#include "rules/path_text.h"
#include "win/log.h"
#include "win/paths.h"

namespace removal {

std::wstring UnregisterCommandLine(const std::wstring& tool, const std::wstring& short_path) {
    return L"\"" + tool + L"\" /u /s \"" + short_path + L"\"";
}

std::wstring RegistrationTool(int tool_bits, const win::SystemFolders& folders) {
    // Without WOW64 there is one tool, of the process's kind.
    if (folders.system.empty() || (folders.wow64.empty() && tool_bits != folders.program_bits)) {
        return {};
    }
    return win::PathInView(folders.system + L"regsvr32.exe", tool_bits, folders).value_or(L"");
}

std::wstring ServerArgument(const std::wstring& full_path, int tool_bits,
                            const win::SystemFolders& folders) {
    const std::wstring path = win::WithoutLongPrefix(full_path);
    // A short name is this process's to make, in its own view only.
    return tool_bits == folders.program_bits ? win::ShortPath(path)
                                             : win::PathForProcess(path, tool_bits, folders);
}

Unregistration UnregisterComponent(const std::wstring& full_path, const win::SystemFolders& folders,
                                   gate::PathSafety& safety) {
    namespace text = win::log_text;
    const gate::JudgedLibrary server = gate::JudgeLibrary(full_path, safety);
    if (!server.allowed) return {true, {}};
    if (!server.machine) return {false, text::kNoImage};
    const int bits = win::MachineBits(*server.machine);
    if (bits == 0)
        return {false, text::kMachine + win::MachineHex(*server.machine) + text::kMachineEnd};
    // Never by the standard search, which looks in the program's own folder
    // first, where anyone who can write there could place a tool of that name.
    const std::wstring tool = RegistrationTool(bits, folders);
    if (tool.empty()) return {false, text::kNo64BitTool};
    const std::optional<gate::SystemProgram> program = gate::SystemFolderProgram(tool);
    if (!program) return {false, text::kToolNotStarted};
    const std::optional<unsigned long> code = gate::RunSystemProgram(
        *program, UnregisterCommandLine(tool, ServerArgument(full_path, bits, folders)), safety);
    if (!code) return {false, text::kToolNotStarted};
    return {false, *code == 0 ? std::wstring(text::kUnregistered)
                              : text::kToolEnded + win::Decimal(*code)};
}

}  // namespace removal
