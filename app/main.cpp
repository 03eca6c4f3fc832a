// Program entry: build the window, run its message loop, tear it down.
#include <windows.h>

#include <memory>

#include "app/error_report.h"
#include "app/main_form.h"
#include "app/program_state.h"
#include "app/rights_check.h"
#include "win/dll_search.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    // Before anything loads a library: the program's folder is writable by
    // whoever installed into it.
    win::LimitDllSearchToSystemFolder();
    std::unique_ptr<controls::Form> window;
    app::CreateMainForm(window);
    if (!window->Failure()) {
        // Before the window shows: the user is asked at most once, and
        // never clicks for a removal that cannot happen.
        const app::RightsOutcome rights =
            app::CheckRights(/*may_prompt=*/!app::IsElevatedCopy(), *app::RunLog);
        switch (rights.kind) {
            case app::RightsOutcome::Kind::Proceed:
                window->RunMessageLoop();
                break;
            case app::RightsOutcome::Kind::Elevated:
                return static_cast<int>(rights.exit_code);
            case app::RightsOutcome::Kind::Refused:
                app::ShowMissingRights(window->Text().c_str());
                return static_cast<int>(rights.exit_code);
        }
    }
    if (const auto& failure = window->Failure()) {
        app::ShowErrorReport(*failure);
        return 1;
    }
    window.reset();
    return 0;
}
