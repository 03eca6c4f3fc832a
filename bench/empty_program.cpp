// The floor of a process's start: a program that ends at once, linked like
// the program, so that starting any process is told apart from what the
// program does once it runs.
#include <windows.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    return 0;
}
