/*
 * Provides a custom-drawn child window. The constructor registers the shared class and creates the
 * window with this as its creation parameter, so ControlForMessage attaches the object at
 * WM_NCCREATE. WindowProc routes each message to the object's HandleMessage. Messages that arrive
 * before attachment go to DefWindowProcW. HandleMessage offers each message to ReflectToChild
 * first, then takes over background erasing and painting.
 */
#include "controls/custom_control.h"

#include "controls/window_class.h"
#include "win/handles.h"

namespace controls {
namespace {

const wchar_t kClassName[] = L"UninstallerControl";

}  // namespace

CustomControl::CustomControl(Control& parent, int x, int y, int width, int height, DWORD style)
    : Control(&parent) {
    RegisterWindowClassOnce(kClassName, WindowProc, nullptr);
    CreateWindowExW(0, kClassName, L"", WS_CHILD | WS_VISIBLE | style, x, y, width, height,
                    parent.Handle(), nullptr, GetModuleHandleW(nullptr), this);
}

LRESULT CALLBACK CustomControl::WindowProc(HWND window, UINT message, WPARAM wparam,
                                           LPARAM lparam) {
    // Yields null until WM_NCCREATE has attached this object.
    auto* self = static_cast<CustomControl*>(ControlForMessage(window, message, lparam));
    if (!self) return DefWindowProcW(window, message, wparam, lparam);
    return self->HandleMessage(message, wparam, lparam);
}

LRESULT CustomControl::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) {
    LRESULT result = 0;
    if (ReflectToChild(message, wparam, lparam, result)) return result;
    switch (message) {
        case WM_ERASEBKGND:
            return 1;  // Paint covers the whole client area
        case WM_PAINT:
            // Self-painting happens only when ForwardPaintToComposer declines.
            if (!ForwardPaintToComposer()) {
                win::PaintScope paint(Handle());
                Paint(paint.dc());
            }
            return 0;
        case WM_PRINTCLIENT:
            // The sender supplies the device context, so no paint scope is opened.
            Paint(reinterpret_cast<HDC>(wparam));
            return 0;
        default:
            return DefWindowProcW(Handle(), message, wparam, lparam);
    }
}

}  // namespace controls
