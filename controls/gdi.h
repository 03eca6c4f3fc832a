// Owners for the GDI objects and device contexts the controls use: each
// releases what it holds when it goes out of scope.
#pragma once

#include <windows.h>

#include "win/handles.h"

namespace controls {

template <typename T>
struct GdiTraits {
    using Handle = T;
    static inline const Handle kEmpty = nullptr;
    static bool IsEmpty(Handle h) { return h == nullptr; }
    static void Close(Handle h) { DeleteObject(h); }
};

struct MemoryDcTraits {
    using Handle = HDC;
    static inline const Handle kEmpty = nullptr;
    static bool IsEmpty(Handle h) { return h == nullptr; }
    static void Close(Handle h) { DeleteDC(h); }
};

struct IconTraits {
    using Handle = HICON;
    static inline const Handle kEmpty = nullptr;
    static bool IsEmpty(Handle h) { return h == nullptr; }
    static void Close(Handle h) { DestroyIcon(h); }
};

using UniqueFont = win::UniqueHandle<GdiTraits<HFONT>>;
using UniqueBitmap = win::UniqueHandle<GdiTraits<HBITMAP>>;
using UniqueBrush = win::UniqueHandle<GdiTraits<HBRUSH>>;
using UniqueMemoryDc = win::UniqueHandle<MemoryDcTraits>;
using UniqueIcon = win::UniqueHandle<IconTraits>;

// Puts a GDI object into a device context for a scope and restores the
// previous one afterwards.
class SelectedObject {
public:
    SelectedObject(HDC dc, HGDIOBJ object) : dc_(dc), previous_(SelectObject(dc, object)) {}
    ~SelectedObject() {
        if (previous_ && previous_ != HGDI_ERROR) SelectObject(dc_, previous_);
    }
    SelectedObject(const SelectedObject&) = delete;
    SelectedObject& operator=(const SelectedObject&) = delete;

private:
    HDC dc_;
    HGDIOBJ previous_;
};

// A window's device context borrowed with GetDC.
class WindowDc {
public:
    explicit WindowDc(HWND window) : window_(window), dc_(GetDC(window)) {}
    ~WindowDc() {
        if (dc_) ReleaseDC(window_, dc_);
    }
    WindowDc(const WindowDc&) = delete;
    WindowDc& operator=(const WindowDc&) = delete;
    HDC get() const { return dc_; }

private:
    HWND window_;
    HDC dc_;
};

// Saves a device context's state (origin, clipping) for a scope.
class SavedDcState {
public:
    explicit SavedDcState(HDC dc) : dc_(dc), id_(SaveDC(dc)) {}
    ~SavedDcState() {
        if (id_) RestoreDC(dc_, id_);
    }
    SavedDcState(const SavedDcState&) = delete;
    SavedDcState& operator=(const SavedDcState&) = delete;

private:
    HDC dc_;
    int id_;
};

}  // namespace controls
