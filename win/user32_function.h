// Functions of user32 that older systems lack (the per-monitor DPI ones),
// taken by name at run time so that the program still starts there.
#pragma once

#include <windows.h>

namespace win {

// The named function of the user32 the program runs with; null where the
// system has none.
FARPROC User32Function(const char* name);

}  // namespace win
