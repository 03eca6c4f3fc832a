#include "app/error_report.h"

#include "rules/error_report_text.h"

#include <windows.h>

#include "app/program_state.h"
#include "win/code_page.h"
#include "win/paths.h"
#include "win/lead_byte.h"
#include "rules/path_text.h"

namespace app {

void ShowErrorReport(const win::FatalError& error) {
    const char* kind = win::ErrorKindName(error.kind);
    // An error may come before the run has its log.
    if (RunLog) {
        RunLog->Line(win::Widen("Error " + std::string(kind) + ": " + error.message, CP_ACP));
    }
    if (Silent) return;
    const std::string path = win::ModulePath().value_or("");
    const std::string module = path.substr(win::FolderOfPath(path, win::IsLeadByte).size());
    const std::string text = ErrorReportText(kind, module, error.address, error.message);
    MessageBoxA(nullptr, text.c_str(), "Application Error", MB_OK | MB_ICONSTOP | MB_TASKMODAL);
}

}  // namespace app
