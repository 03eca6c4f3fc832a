// The window is laid out in pixels at 96 DPI, the figures of its design,
// and placed at the DPI of the monitor it is on: each figure scaled by
// DPI/96 and rounded as the system rounds.
#pragma once

#include <windows.h>

namespace controls {

const UINT kDesignDpi = 96;

inline int ScaleFigure(int figure, UINT dpi) {
    return MulDiv(figure, static_cast<int>(dpi), static_cast<int>(kDesignDpi));
}

// The DPI of a window where the system tells it per window, else the
// system's.
UINT DpiOfWindow(HWND window);

// The outer rectangle of a top-level window of this style whose client
// area is the given one, with the frame of that DPI where the system can
// say it, else with the system's.
RECT OuterRect(RECT client, DWORD style, UINT dpi);

}  // namespace controls
