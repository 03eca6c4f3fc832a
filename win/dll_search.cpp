#include "win/dll_search.h"

#include <windows.h>

namespace win {

bool LimitDllSearchToSystemFolder() {
    // Looked up by name: systems without the update that brings it have no
    // such export, and a static import would stop the program from starting.
    using SetDefaultDllDirectoriesCall = BOOL(WINAPI*)(DWORD);
    const HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
    const auto set_directories = reinterpret_cast<SetDefaultDllDirectoriesCall>(
        reinterpret_cast<void*>(GetProcAddress(kernel, "SetDefaultDllDirectories")));
    return set_directories && set_directories(LOAD_LIBRARY_SEARCH_SYSTEM32);
}

}  // namespace win
