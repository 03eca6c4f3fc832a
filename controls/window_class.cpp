/*
 * Registers a window class only when the module has none by that name. It also links each new
 * window to its Control object during creation.
 */
#include "controls/window_class.h"

#include "controls/control.h"

namespace controls {

void RegisterWindowClassOnce(const wchar_t* name, WNDPROC procedure, HBRUSH background) {
    WNDCLASSEXW existing{};
    existing.cbSize = sizeof existing;
    // A class found under this name ends the call, even if its procedure or brush differ from the
    // ones passed.
    if (GetClassInfoExW(GetModuleHandleW(nullptr), name, &existing)) return;
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = procedure;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = background;
    wc.lpszClassName = name;
    RegisterClassExW(&wc);
}

Control* ControlForMessage(HWND window, UINT message, LPARAM lparam) {
    if (message == WM_NCCREATE) {
        auto* created =
            static_cast<Control*>(reinterpret_cast<CREATESTRUCTW*>(lparam)->lpCreateParams);
        // Attaching at WM_NCCREATE lets FromHandle find the object for every later message. A null
        // creation parameter leaves the window unattached.
        if (created) created->Attach(window);
    }
    return Control::FromHandle(window);
}

}  // namespace controls
