// A top-level window that is the program's main window: it owns its
// controls and a list of other objects, runs the message loop and ends the
// program when it is asked to close.
#pragma once

#include <windows.h>

#include <memory>
#include <optional>
#include <vector>

#include "controls/control.h"
#include "win/fatal_error.h"
#include "controls/gdi.h"
#include "controls/owned_object.h"

namespace controls {

class Timer;

class Form : public Control {
public:
    // Creates the window hidden, its outer top-left corner at (x, y) and
    // its client area client_width x client_height, all figures scaled for
    // the DPI of the monitor it is on. Its Layout is its outer rectangle
    // at 96 DPI.
    Form(int x, int y, int client_width, int client_height);

    // Teardown: hides the window, releases the owned objects (the last
    // registered first), then destroys the controls, the last created first.
    ~Form() override;

    // Registers an object owned by the window, in front of those before it.
    template <typename T, typename... Args>
    T& Own(Args&&... args) {
        auto object = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *object;
        owned_.insert(owned_.begin(), std::move(object));
        return ref;
    }
    void Own(std::unique_ptr<OwnedObject> object) {
        owned_.insert(owned_.begin(), std::move(object));
    }

    // The window's large icon: the image of an icon resource nearest to a
    // size given as a figure, loaded again whenever the DPI changes.
    void SetIcon(const char* resource, int size);

    // Shows the window and handles messages until a quit message has been
    // taken from the queue or an event handler failed.
    void RunMessageLoop();

    // Posts a close request; the window closes when the loop handles it.
    void Close();
    void Hide();

    // Ends the message loop with an error for the program entry to report,
    // raised at the code address this was called from. The first error wins.
    __attribute__((noinline)) void FailHere(win::ErrorKind kind, std::string message);
    const std::optional<win::FatalError>& Failure() const { return failure_; }

protected:
    void ApplyDpi(UINT dpi) override;

private:
    friend class Timer;
    void AddTimer(Timer& timer) { timers_.push_back(&timer); }
    void RemoveTimer(Timer& timer);
    void Tick(UINT_PTR id);

    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
    LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam);
    void DpiChanged(UINT dpi, const RECT& suggested);
    void LoadWindowIcon();

    std::vector<std::unique_ptr<OwnedObject>> owned_;
    std::vector<Timer*> timers_;
    SIZE client_;  // figures
    const char* icon_resource_ = nullptr;
    int icon_size_ = 0;
    UniqueIcon icon_;
    std::optional<win::FatalError> failure_;
};

}  // namespace controls
