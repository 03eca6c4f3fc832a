#include "app/log_file.h"

#include <windows.h>

#include "win/code_page.h"

namespace app {

LogFile::LogFile(const std::wstring& path)
    : file_(CreateFileW(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                        OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr)) {}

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
