// The uninstaller's removal work as a whole process without its window:
// the recorded items of the description beside it, then the sweep of its
// folder. Timed from outside against the NSIS peer's process, so that both
// figures include a process start under the same Wine.
#include <windows.h>

#include <string>

#include "app/app_key.h"
#include "description/ini_reader.h"
#include "finish/sweep.h"
#include "removal/removal_sequence.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return 1;
    std::wstring folder(path, length);
    folder.erase(folder.rfind(L'\\') + 1);
    description::IniReader ini(folder + L"Uninstall.ini");
    ini.SetSection("uninstall12");
    const std::string app_key = app::AppKeyFromName(ini.ReadString("appname", ""));
    win::NoLog no_log;
    removal::RemoveRecordedItems(ini, app_key, no_log);
    if (const std::optional<win::HeldFolder> held = win::HeldFolder::Open(folder)) {
        win::PathSafety safety;
        finish::SweepFolder(*held, safety, no_log);
    }
    return 0;
}
