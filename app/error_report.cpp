#include "app/error_report.h"

#include "app/error_report_text.h"

#include <windows.h>

#include "app/program_state.h"
#include "win/code_page.h"
#include "win/paths.h"
#include "win/lead_byte.h"
#include "win/path_text.h"

namespace app {

void ShowErrorReport(const win::FatalError& error) {
    std::string path = win::ModulePath().value_or("");
    std::string module = path.substr(win::FolderOfPath(path, win::IsLeadByte).size());
    std::string text =
        ErrorReportText(win::ErrorKindName(error.kind), module, error.address, error.message);
    RunLog->Line(win::Widen(
        "Error " + std::string(win::ErrorKindName(error.kind)) + ": " + error.message, CP_ACP));
    if (Silent) return;
    MessageBoxA(nullptr, text.c_str(), "Application Error", MB_OK | MB_ICONSTOP | MB_TASKMODAL);
}

}  // namespace app
