// Program entry: read the command line, open the log it asks for, then
// either build the window and run its message loop, or run silently.
#include <windows.h>

#include <stdlib.h>

#include <memory>

#include "app/command_line.h"
#include "app/error_report.h"
#include "app/exit_code.h"
#include "app/main_form.h"
#include "app/program_state.h"
#include "app/run_log.h"
#include "app/silent_run.h"
#include "win/dll_search.h"

namespace {

app::RunResult RunWindow() {
    app::RunResult result;
    std::unique_ptr<controls::Form> window;
    app::CreateMainForm(window);
    if (!window->Failure()) window->RunMessageLoop();
    if (const auto& failure = window->Failure()) {
        app::ShowErrorReport(*failure);
        result.failed = true;
    }
    return result;
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    // Before anything loads a library: the program's folder is writable by
    // whoever installed into it.
    win::LimitDllSearchToSystemFolder();
    const app::Options options = app::ParseCommandLine(GetCommandLineW());
    app::Silent = options.silent;
    // Nor may the system or the C runtime show a box of their own: no disk
    // in a drive, a program fault, an abort.
    if (app::Silent) {
        SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
        _set_error_mode(_OUT_TO_STDERR);
    }
    app::StartRunLog(options);
    const int code = app::ExitCode(options.silent ? app::RunSilently() : RunWindow());
    app::LogExitCode(code);
    return code;
}
