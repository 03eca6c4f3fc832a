// The main job, shown: installs a sample application in C:\Program Files,
// starts its uninstaller, clicks through it like a user and reports what
// is left afterwards.
#include <windows.h>

#include <cstdio>
#include <string>

#include "support/installation.h"
#include "support/program_driver.h"

using namespace test_support;

namespace {

const char kFolder[] = "C:\\Program Files\\Sample Viewer\\";
const char kShortcut[] = "C:\\users\\Public\\Desktop\\Sample Viewer.lnk";
const char kEntry[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Sample_Viewer_1_5";
const char kValues[] = "Software\\Sample\\Viewer";

// Lays out a sample installation: a folder tree with the uninstaller copy, a desktop shortcut, a
// user registry value and a machine uninstall entry. It then writes Uninstall.ini describing them.
void Install() {
    std::string folder = kFolder;
    MakeFolders(folder + "help");
    // UNINSTALLER_EXE names the uninstaller binary under test, which is copied into the
    // installation.
    CopyFileTo(PathFromEnvironment("UNINSTALLER_EXE"), folder + "Uninstall.exe");
    WriteFileBytes(folder + "viewer.exe", "viewer");
    WriteFileBytes(folder + "help\\manual.txt", "manual");
    MakeFolders("C:\\users\\Public\\Desktop");
    WriteFileBytes(kShortcut, "shortcut");
    SetRegString(HKEY_CURRENT_USER, kValues, "LastFile", "C:\\picture.png");
    SetRegString(HKEY_LOCAL_MACHINE, kEntry, "DisplayName", "Sample Viewer 1.5");
    // The [oth] section lists viewer.exe, [reg1] lists the LastFile value and [lnk] lists the
    // shortcut. regcount=1 is passed to SampleDescription separately.
    WriteFileBytes(
        folder + "Uninstall.ini",
        SampleDescription(
            "[oth]\r\ncount=1\r\n1=" + folder +
                "viewer.exe\r\n\r\n"
                "[reg1]\r\nroot=HKEY_CURRENT_USER\r\nkey=" +
                kValues + "\r\nvalue=LastFile\r\n\r\n[lnk]\r\ncount=1\r\n1=" + kShortcut + "\r\n",
            "regcount=1\r\n"));
}

void Report(const char* what, bool present) {
    // The name is padded to 58 columns so the status words line up.
    std::printf("  %-58s %s\n", what, present ? "PRESENT" : "gone");
}

}  // namespace

int main() {
    Install();
    std::printf("Installed Sample Viewer 1.5 in %s\n", kFolder);
    // The uninstaller is started from its copy inside the installed folder.
    ProgramRun run(std::string(kFolder) + "Uninstall.exe");
    HWND main = run.WaitForMainWindow();
    if (!main) {
        std::printf("the uninstaller's window did not appear\n");
        return 1;
    }
    std::printf("Window: \"%s\"\n", TextOf(main).c_str());
    WaitUntilPainted(main);
    std::string shots = PathFromEnvironment("SCREENSHOT_DIR");
    // Screenshots are saved only when SCREENSHOT_DIR is set and non-empty.
    if (!shots.empty()) {
        SaveScreenshot(main, shots + "\\demo-window.bmp");
        // Without a window manager the frame is not drawn: the README shows
        // what the program itself draws.
        SaveScreenshot(main, shots + "\\demo-client.bmp", /*client_area=*/true);
    }
    std::printf("Clicking \"%s\"\n", TextOf(UninstallButtonOf(main)).c_str());
    // The button handle is looked up again rather than reused from the TextOf call.
    run.Click(UninstallButtonOf(main));
    // Half way through the progress animation.
    HWND bar = ProgressBarOf(main);
    // This waits until the bar reports position 50 or more before the mid-progress shot.
    WaitUntil([&] { return PositionOf(bar) >= 50; });
    if (!shots.empty()) SaveScreenshot(main, shots + "\\demo-progress.bmp");
    // If no message box appears within 30000, the run is reported as failed.
    auto box = run.WaitForMessageBox(30000);
    if (!box) {
        std::printf("no closing message appeared\n");
        return 1;
    }
    std::printf("Closing message \"%s\": \"%s\"; pressing OK\n", box->caption.c_str(),
                box->text.c_str());
    run.AnswerMessageBox(*box);
    auto code = run.WaitForExit();
    // 999 is printed when no exit code was obtained.
    std::printf("Uninstaller exit code: %lu\n", code ? *code : 999ul);
    // The folder may still exist when the process exits, so it is polled with a limit of 20000.
    bool folder_gone = WaitUntil([] { return !FolderExists(kFolder); }, 20000);
    std::printf("After the batch file ran:\n");
    Report(kFolder, !folder_gone);
    Report(kShortcut, FileExists(kShortcut));
    Report("HKCU\\Software\\Sample\\Viewer LastFile",
           RegValueExists(HKEY_CURRENT_USER, kValues, "LastFile"));
    Report("HKLM\\...\\Uninstall\\Sample_Viewer_1_5", RegKeyExists(HKEY_LOCAL_MACHINE, kEntry));
    // The run is clean only if the exit code is 0 and all four installed items are gone. An empty
    // optional code compares unequal to 0, so it counts as unclean.
    bool clean = code == 0u && folder_gone && !FileExists(kShortcut) &&
                 !RegValueExists(HKEY_CURRENT_USER, kValues, "LastFile") &&
                 !RegKeyExists(HKEY_LOCAL_MACHINE, kEntry);
    std::printf(clean ? "Uninstalled completely.\n" : "Something was left behind.\n");
    // The demo's own exit code mirrors the verdict: 0 for clean, 1 otherwise.
    return clean ? 0 : 1;
}
