#include "controls/common_controls.h"

#include <windows.h>
#include <commctrl.h>

namespace controls {

void InitCommonControlsOnce() {
    InitCommonControls();
}

}  // namespace controls
