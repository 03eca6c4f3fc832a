#include "app/error_report.h"

#include "app/error_report_text.h"

#include <windows.h>

#include "win/paths.h"
#include "win/lead_byte.h"
#include "win/path_text.h"

namespace app {

void ShowErrorReport(const win::FatalError& error) {
    std::string path = win::ModulePath().value_or("");
    std::string module = path.substr(win::FolderOfPath(path, win::IsLeadByte).size());
    std::string text =
        ErrorReportText(win::ErrorKindName(error.kind), module, error.address, error.message);
    MessageBoxA(nullptr, text.c_str(), "Application Error", MB_OK | MB_ICONSTOP | MB_TASKMODAL);
}

}  // namespace app
