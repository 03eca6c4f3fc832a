#include "app/log_file.h"

#include <windows.h>

#include "win/code_page.h"
#include "gate/folder_creation.h"
#include "gate/path_safety.h"

namespace app {

LogFile::LogFile(const std::wstring& path) {
    gate::PathSafety safety;
    file_ = std::move(gate::OpenForAppending(path, safety).handle);
}

void LogFile::Line(const std::wstring& text) {
    if (!file_) return;
    // One write per line: appending writes land whole at the end, and the
    // system holds them once WriteFile returns, whatever becomes of us.
    std::string bytes = win::Narrow(text, CP_UTF8);
    bytes += "\r\n";
    DWORD written = 0;
    WriteFile(file_.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

}  // namespace app
