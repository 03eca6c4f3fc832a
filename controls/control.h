// The base of every control: a child window owned by its parent control,
// with geometry, text, font and colour, and the hooks through which the
// parent hands on the notifications Windows sends to it. Positions, sizes
// and font heights are given as figures of the 96-DPI layout; each control
// places itself at its window's DPI.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "controls/dpi.h"
#include "controls/font.h"

namespace controls {

// Where a control lies in its parent, in pixels at 96 DPI.
struct Figures {
    int x = 0, y = 0, width = 0, height = 0;
};

class Control {
public:
    virtual ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    HWND Handle() const { return window_; }

    // Creates a child control owned by this one. Children are destroyed
    // with their parent, the last created first.
    template <typename T, typename... Args>
    T& Add(Args&&... args) {
        auto child = std::make_unique<T>(*this, std::forward<Args>(args)...);
        T& ref = *child;
        children_.push_back(std::move(child));
        return ref;
    }

    // Bounding rectangle in the parent's client coordinates, in pixels as
    // on the screen.
    RECT Bounds() const;
    int Width() const;
    int Height() const;

    // The figures the control is placed by; setting one places it again.
    const Figures& Layout() const { return layout_; }
    void SetWidth(int width);    // keeps the left edge
    void SetHeight(int height);  // keeps the top edge

    // The DPI the control is laid out for, and a figure scaled to it.
    UINT Dpi() const { return dpi_; }
    int Scale(int figure) const { return ScaleFigure(figure, dpi_); }

    // Texts are UTF-16: every window of this layer is a Unicode window, so
    // that a text outside the ANSI code page shows as it is.
    virtual void SetText(const std::wstring& text);
    std::wstring Text() const;

    // The font's height is given at 96 DPI: the font is made at the control's DPI.
    virtual void SetFont(const FontSpec& font);
    const FontSpec& Font() const { return font_spec_; }

    void SetEnabled(bool enabled);
    bool Enabled() const;

    // Transparent controls paint no background of their own.
    void SetTransparent(bool transparent) { transparent_ = transparent; }
    bool Transparent() const { return transparent_; }

    // The colour behind the text of an opaque control.
    void SetColor(COLORREF color);
    COLORREF Color() const { return color_; }

    // Asks for a repaint of the control's area.
    void Invalidate();

    // Notifications Windows sends to the parent, handed on to the child.
    virtual bool OnCommand(WORD /*code*/) { return false; }
    virtual HBRUSH OnControlColor(HDC dc);
    virtual HCURSOR Cursor() const { return nullptr; }

    // Draws the control's client area into a device context whose origin is
    // the control's client origin; used when an area is composed off-screen.
    virtual void PrintTo(HDC dc);

    // Nearest ancestor (or this) that composes its area off-screen.
    virtual bool ComposesArea() const { return false; }
    Control* ComposingAncestor();

    // The control object behind a window created by this layer, if any.
    static Control* FromHandle(HWND window);

    // Hands the notification messages parents receive on to their children.
    // Returns true when the message was handled, with its result.
    static bool ReflectToChild(UINT message, WPARAM wparam, LPARAM lparam, LRESULT& result);

    // Paints a composed area: the control's children, back to front, into a
    // device context positioned at the control's client origin.
    void PrintChildrenTo(HDC dc);

    // Takes a created window as this control's own.
    void Attach(HWND window);

protected:
    Control(Control* parent, const Figures& layout)
        : layout_(layout), dpi_(parent ? parent->dpi_ : kDesignDpi), parent_(parent) {}

    // Lays this control and those below it out again for another DPI: each
    // child placed by its figures, each font made anew.
    virtual void ApplyDpi(UINT dpi);

    // For controls inside a composed area: consumes a paint request and has
    // the composing ancestor repaint that area instead. Returns false when
    // the control is not inside such an area.
    bool ForwardPaintToComposer();

    HWND ParentHandle() const { return parent_ ? parent_->window_ : nullptr; }

    // Destroys the children, the last created first, then the window.
    void DestroyControls();

    // For a control whose size follows its contents: applies a size that
    // was left to be worked out until it is needed (read, shown or drawn).
    virtual void UpdateSize() const {}

    // Gives this control and those below it the sizes their contents ask
    // for; a Form does it when it is about to be shown.
    void UpdateSizes();

    // Lets a system control class be watched for WM_PAINT (see
    // ForwardPaintToComposer) and destroyed through this object.
    void SubclassSystemControl();

    FontSpec font_spec_;
    UniqueFont font_;
    Figures layout_;

private:
    void Place();
    void MakeFont();

    static LRESULT CALLBACK SubclassProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

    UINT dpi_;
    Control* parent_;
    HWND window_ = nullptr;
    WNDPROC system_procedure_ = nullptr;  // of a subclassed system control
    std::vector<std::unique_ptr<Control>> children_;
    bool transparent_ = false;
    COLORREF color_ = GetSysColor(COLOR_BTNFACE);
    UniqueBrush brush_;
};

}  // namespace controls
