#include "app/run_log.h"

#include <windows.h>

#include <memory>
#include <string>

#include "app/log_file.h"
#include "app/program_state.h"
#include "uninstaller_version.h"
#include "rules/log_texts.h"
#include "win/paths.h"
#include "win/process_token.h"

namespace app {
namespace {

std::unique_ptr<LogFile> g_log_file;
std::unique_ptr<win::NoLog> g_no_log;

std::wstring LocalTime() {
    SYSTEMTIME t{};
    GetLocalTime(&t);
    wchar_t text[32];
    wsprintfW(text, L"%04u-%02u-%02u %02u:%02u:%02u", t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute,
              t.wSecond);
    return text;
}

std::wstring UserName() {
    wchar_t name[257] = {};  // UNLEN + 1
    DWORD size = ARRAYSIZE(name);
    return GetUserNameW(name, &size) ? std::wstring(name) : L"(unknown)";
}

bool ProcessIsElevated() {
    TOKEN_ELEVATION elevation{};
    return win::QueryProcessToken(TokenElevation, &elevation, sizeof elevation) &&
           elevation.TokenIsElevated != 0;
}

}  // namespace

void StartRunLog(const Options& options) {
    if (options.log_path.empty()) {
        g_no_log = std::make_unique<win::NoLog>();
        RunLog = g_no_log.get();
        return;
    }
    g_log_file = std::make_unique<LogFile>(options.log_path);
    RunLog = g_log_file.get();
    std::wstring line = LocalTime();
    line += L" ";
    line += win::ModulePathW().value_or(L"(unknown)");
    line += L" " UNINSTALLER_VERSION L" arguments: ";
    line += options.arguments;
    line += L" user: ";
    line += UserName();
    line += ProcessIsElevated() ? L" elevated: yes" : L" elevated: no";
    RunLog->Line(line);
    for (const std::wstring& argument : options.ignored) {
        line = win::log_text::kArgumentIgnored;
        line += argument;
        RunLog->Line(line);
    }
}

void LogExitCode(int code) {
    std::wstring line = win::log_text::kExitCode;
    line += win::Decimal(code);
    RunLog->Line(line);
}

}  // namespace app
