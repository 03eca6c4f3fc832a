#include "controls/common_controls.h"

#include <windows.h>

#include "gate/system_library.h"

namespace controls {

void InitCommonControlsOnce() {
    // Kept loaded: the window's controls belong to it until the end.
    const HMODULE library = gate::LoadSystemLibrary(L"comctl32.dll");
    if (!library) return;
    using Call = void WINAPI();
    if (auto* const init = reinterpret_cast<Call*>(
            reinterpret_cast<void*>(GetProcAddress(library, "InitCommonControls"))))
        init();
}

}  // namespace controls
