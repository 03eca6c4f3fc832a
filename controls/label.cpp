/*
 * Wraps the system STATIC control as a label. Kind selects wrapping or single-line style bits.
 * SetText and SetFont defer to Control and then call SizeChanged. For auto-size labels,
 * SizeChanged only marks the size as due and measures at once only when the label is visible.
 * UpdateSize measures and clears the flag, so many changes made while hidden cost one measurement.
 * PrintTo draws the label itself onto any given device context.
 */
#include "controls/label.h"

namespace controls {

Label::Label(Control& parent, Kind kind, int x, int y, int width, int height,
             const std::wstring& text)
    : Control(&parent), kind_(kind) {
    DWORD style = WS_CHILD | WS_VISIBLE | SS_NOPREFIX |
                  (kind == Kind::WordWrap ? SS_LEFT : SS_LEFTNOWORDWRAP);
    Attach(CreateWindowExW(0, L"STATIC", text.c_str(), style, x, y, width, height, parent.Handle(),
                           nullptr, GetModuleHandleW(nullptr), nullptr));
    SubclassSystemControl();
    // The initial text needs sizing just like later ones.
    SizeChanged();
}

void Label::SetText(const std::wstring& text) {
    Control::SetText(text);
    SizeChanged();
}

void Label::SetFont(const FontSpec& font) {
    Control::SetFont(font);
    SizeChanged();
}

// The size follows at once while the label can be seen.
void Label::SizeChanged() {
    // Word-wrap labels keep the size they were given.
    if (kind_ != Kind::SingleLineAutoSize) return;
    size_due_ = true;
    if (IsWindowVisible(Handle())) UpdateSize();
}

UINT Label::DrawFlags() const {
    return DT_LEFT | DT_NOPREFIX | DT_EXPANDTABS |
           (kind_ == Kind::WordWrap ? DT_WORDBREAK : DT_SINGLELINE);
}

// Auto-size: the text's extent in the label's font, measured as one line,
// plus one pixel each way; the top-left corner stays.
void Label::UpdateSize() const {
    if (!size_due_ || !Handle()) return;
    // The flag is cleared before measuring, so the call that follows does nothing until the next
    // change.
    size_due_ = false;
    std::wstring text = Text();
    SIZE extent{0, 0};
    if (!text.empty()) {
        WindowDc dc(Handle());
        // The label is measured in the same font PrintTo draws with, falling back to SYSTEM_FONT.
        HFONT font = font_ ? font_.get() : static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
        SelectedObject selected(dc.get(), font);
        RECT r{0, 0, 0, 0};
        DrawTextW(dc.get(), text.c_str(), static_cast<int>(text.size()), &r,
                  DrawFlags() | DT_CALCRECT);
        extent = SIZE{r.right - r.left, r.bottom - r.top};
    }
    // For example, a 40x13 extent gives a 41x14 window. Empty text gives 1x1.
    SetWindowPos(Handle(), nullptr, 0, 0, extent.cx + 1, extent.cy + 1,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Label::PrintTo(HDC dc) {
    RECT client{};
    GetClientRect(Handle(), &client);
    if (!Transparent()) {
        UniqueBrush brush(CreateSolidBrush(Color()));
        FillRect(dc, &client, brush.get());
    }
    std::wstring text = Text();
    SelectedObject selected(dc, font_ ? font_.get() : GetStockObject(SYSTEM_FONT));
    // Transparent mode keeps glyph backgrounds from covering the fill or the parent's picture
    // beneath.
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, font_spec_.color);
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &client, DrawFlags());
}

}  // namespace controls
