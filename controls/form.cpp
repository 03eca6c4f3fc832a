#include "controls/form.h"

#include <algorithm>

#include "controls/timer.h"
#include "controls/window_class.h"

namespace controls {
namespace {

const wchar_t kClassName[] = L"UninstallerForm";
const DWORD kStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;

// Sent to a per-monitor DPI-aware window whose DPI changes (Windows 8.1).
const UINT kDpiChanged = 0x02E0;

// The outer rectangle at (x, y) around a client area, with the frame of a DPI.
Figures OuterFigures(int x, int y, int client_width, int client_height, UINT dpi) {
    const RECT outer = OuterRect({0, 0, client_width, client_height}, kStyle, dpi);
    return {x, y, outer.right - outer.left, outer.bottom - outer.top};
}

}  // namespace

Form::Form(int x, int y, int client_width, int client_height)
    : Control(nullptr, OuterFigures(x, y, client_width, client_height, kDesignDpi)),
      client_{client_width, client_height} {
    RegisterWindowClassOnce(kClassName, WindowProc, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
    CreateWindowExW(0, kClassName, L"", kStyle, x, y, layout_.width, layout_.height, nullptr,
                    nullptr, GetModuleHandleW(nullptr), this);
    // Made at its figures, the window then learns the DPI of the monitor
    // it is on and takes its place and size for that DPI.
    const UINT dpi = DpiOfWindow(Handle());
    if (dpi == kDesignDpi) return;
    ApplyDpi(dpi);
    const Figures outer =
        OuterFigures(Scale(x), Scale(y), Scale(client_.cx), Scale(client_.cy), dpi);
    SetWindowPos(Handle(), nullptr, outer.x, outer.y, outer.width, outer.height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

Form::~Form() {
    ShowWindow(Handle(), SW_HIDE);
    while (!owned_.empty()) owned_.erase(owned_.begin());
    DestroyControls();
    icon_.reset();
}

void Form::SetIcon(const char* resource, int size) {
    icon_resource_ = resource;
    icon_size_ = size;
    LoadWindowIcon();
}

// The icon's image nearest to the scaled size, drawn at that size.
void Form::LoadWindowIcon() {
    if (!icon_resource_) return;
    const int size = Scale(icon_size_);
    UniqueIcon icon(static_cast<HICON>(
        LoadImageA(GetModuleHandleA(nullptr), icon_resource_, IMAGE_ICON, size, size, 0)));
    SendMessageA(Handle(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon.get()));
    icon_ = std::move(icon);
}

void Form::ApplyDpi(UINT dpi) {
    Control::ApplyDpi(dpi);
    LoadWindowIcon();
}

void Form::DpiChanged(UINT dpi, const RECT& suggested) {
    ApplyDpi(dpi);
    SetWindowPos(Handle(), nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                 suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

void Form::RunMessageLoop() {
    ShowWindow(Handle(), SW_SHOW);
    UpdateWindow(Handle());
    bool quit = false;
    while (!quit && !failure_) {
        WaitMessage();
        MSG msg;
        while (!failure_ && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                quit = true;  // the messages behind it are still handled
                continue;
            }
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
}

void Form::Close() {
    PostMessageA(Handle(), WM_CLOSE, 0, 0);
}

void Form::Hide() {
    ShowWindow(Handle(), SW_HIDE);
}

void Form::FailHere(win::ErrorKind kind, std::string message) {
    // The loop stops right after the handler that failed has returned. No
    // quit message is posted: it would end the error report's own box.
    if (!failure_)
        failure_ = win::FatalError{kind, std::move(message), __builtin_return_address(0)};
}

void Form::RemoveTimer(Timer& timer) {
    timers_.erase(std::remove(timers_.begin(), timers_.end(), &timer), timers_.end());
}

void Form::Tick(UINT_PTR id) {
    for (Timer* timer : timers_) {
        if (timer->Id() == id && timer->Enabled()) {
            if (timer->OnTick) timer->OnTick(*timer);
            return;
        }
    }
}

LRESULT CALLBACK Form::WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    auto* self = static_cast<Form*>(ControlForMessage(window, message, lparam));
    if (!self) return DefWindowProcW(window, message, wparam, lparam);
    return self->HandleMessage(message, wparam, lparam);
}

LRESULT Form::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) {
    LRESULT result = 0;
    if (failure_ && (message == WM_COMMAND || message == WM_TIMER)) return 0;
    if (ReflectToChild(message, wparam, lparam, result)) return result;
    switch (message) {
        case WM_CLOSE:
            // Nothing is asked and nothing can refuse: the loop ends, and the
            // window stays until the teardown destroys it.
            PostQuitMessage(0);
            return 0;
        case WM_TIMER:
            Tick(wparam);
            return 0;
        case WM_WINDOWPOSCHANGING:
            // About to be shown: the controls take the sizes they were
            // left to work out while the window was hidden.
            if (reinterpret_cast<WINDOWPOS*>(lparam)->flags & SWP_SHOWWINDOW) UpdateSizes();
            return DefWindowProcW(Handle(), message, wparam, lparam);
        case kDpiChanged:
            // Moved to a monitor of another scale, or the scale changed.
            DpiChanged(HIWORD(wparam), *reinterpret_cast<const RECT*>(lparam));
            return 0;
        case WM_QUERYENDSESSION:
            return TRUE;
        case WM_ENDSESSION:
            // The session ends: the process ends at once, without teardown.
            if (wparam) ExitProcess(0);
            return 0;
        default:
            return DefWindowProcW(Handle(), message, wparam, lparam);
    }
}

}  // namespace controls
