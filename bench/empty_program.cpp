// The floor of a process's start: a program that ends at once, linked like
// the program, so that starting any process is told apart from what the
// program does once it runs. Built a second time with
// EMPTY_PROGRAM_IMPORTS (and the program's manifest) it also imports the
// system DLLs the program imports, which are loaded and started before its
// first line runs.
#include <windows.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, [[maybe_unused]] LPSTR command_line, int) {
#ifdef EMPTY_PROGRAM_IMPORTS
    // Never true as the bench starts it; the calls keep the imports.
    if (command_line[0] == '\x01') {
        DeleteObject(GetStockObject(WHITE_BRUSH));
        MessageBeep(0);
        RegCloseKey(HKEY_CURRENT_USER);
    }
#endif
    return 0;
}
