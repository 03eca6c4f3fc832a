/*
 * Wraps the common-controls progress bar. Its position is read with PBM_GETPOS and written with
 * PBM_SETPOS. Each write also invalidates the control so the new position gets painted.
 */
#include "controls/progress_bar.h"

#include <commctrl.h>

namespace controls {

ProgressBar::ProgressBar(Control& parent, int x, int y, int width, int height) : Control(&parent) {
    Attach(CreateWindowExW(WS_EX_CLIENTEDGE, PROGRESS_CLASSW, L"", WS_CHILD | WS_VISIBLE, x, y,
                           width, height, parent.Handle(), nullptr, GetModuleHandleW(nullptr),
                           nullptr));
    SubclassSystemControl();
}

int ProgressBar::Position() const {
    return static_cast<int>(SendMessageA(Handle(), PBM_GETPOS, 0, 0));
}

void ProgressBar::SetPosition(int position) {
    SendMessageA(Handle(), PBM_SETPOS, static_cast<WPARAM>(position), 0);
    Invalidate();
}

}  // namespace controls
