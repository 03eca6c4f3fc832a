/*
 * Finds the DPI of a window and the frame size for a DPI through user32 functions looked up by
 * name at run time. It falls back to the screen's DPI and to AdjustWindowRectEx when a function is
 * absent or fails.
 */
#include "controls/dpi.h"

#include "win/user32_function.h"

namespace controls {
namespace {

template <typename Function>
Function* Optional(const char* name) {
    // The cast goes through void* because the looked-up address is converted to a different
    // function pointer type.
    return reinterpret_cast<Function*>(reinterpret_cast<void*>(win::User32Function(name)));
}

UINT SystemDpi() {
    HDC screen = GetDC(nullptr);
    // With no screen context, the design DPI of 96 is assumed.
    if (!screen) return kDesignDpi;
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi > 0 ? static_cast<UINT>(dpi) : kDesignDpi;
}

}  // namespace

UINT DpiOfWindow(HWND window) {
    // Windows 10 1607 and later; before, a DPI-aware program runs at the
    // system's DPI everywhere.
    using Call = UINT WINAPI(HWND);
    if (Call* const call = Optional<Call>("GetDpiForWindow")) {
        // A result of zero counts as failure and falls through to the system DPI.
        if (UINT dpi = call(window)) return dpi;
    }
    return SystemDpi();
}

RECT OuterRect(RECT client, DWORD style, UINT dpi) {
    using Call = BOOL WINAPI(RECT*, DWORD, BOOL, DWORD, UINT);
    RECT r = client;
    Call* const call = Optional<Call>("AdjustWindowRectExForDpi");
    if (!call || !call(&r, style, FALSE, 0, dpi)) {
        // A failed call may have altered r, so it restarts from the client rectangle.
        r = client;
        AdjustWindowRectEx(&r, style, FALSE, 0);
    }
    return r;
}

}  // namespace controls
