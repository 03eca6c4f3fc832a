// The system's own libraries that the program loads while it runs, taken
// from the system folder and nowhere else.
#pragma once

#include <windows.h>

namespace gate {

// Loads a library of the system folder by its file name (the activation
// context may still redirect it to the system's side-by-side copy, as the
// manifest asks for the common controls). Null when it cannot be loaded.
HMODULE LoadSystemLibrary(const wchar_t* file_name);

}  // namespace gate
