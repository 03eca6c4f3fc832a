#include "controls/common_controls.h"

#include <windows.h>

#include "gate/system_library.h"
#include "win/system_function.h"

namespace controls {

void InitCommonControlsOnce() {
    // Kept loaded: the window's controls belong to it until the end.
    const HMODULE library = gate::LoadSystemLibrary(L"comctl32.dll");
    if (!library) return;
    using Call = void WINAPI();
    if (Call* const init = win::SystemFunction<Call>(library, "InitCommonControls")) init();
}

}  // namespace controls
