#include "win/dll_search.h"

#include <windows.h>

#include "win/system_function.h"

namespace win {

bool LimitDllSearchToSystemFolder() {
    // Looked up by name: systems without the update that brings it have no
    // such export, and a static import would stop the program from starting.
    using SetDefaultDllDirectoriesCall = BOOL WINAPI(DWORD);
    SetDefaultDllDirectoriesCall* const set_directories =
        SystemFunction<SetDefaultDllDirectoriesCall>(GetModuleHandleW(L"kernel32.dll"),
                                                     "SetDefaultDllDirectories");
    return set_directories && set_directories(LOAD_LIBRARY_SEARCH_SYSTEM32);
}

}  // namespace win
