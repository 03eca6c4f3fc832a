// A static text label, left-aligned, showing "&" literally. A single-line
// label sizes itself to its text; a word-wrap label keeps the size it is
// given and cuts off what does not fit.
#pragma once

#include "controls/control.h"

namespace controls {

class Label : public Control {
public:
    enum class Kind { SingleLineAutoSize, WordWrap };

    Label(Control& parent, Kind kind, int x, int y, int width, int height, const std::wstring& text);

    void SetText(const std::wstring& text) override;
    void SetFont(const FontSpec& font) override;

    // Draws the text itself, so a transparent label can be composed.
    void PrintTo(HDC dc) override;

protected:
    // A label that is not on screen is measured once, when its size is
    // read or it is about to be shown, not at each change of its text and
    // font (a window is built hidden with placeholder texts).
    void UpdateSize() const override;

private:
    UINT DrawFlags() const;
    void SizeChanged();

    Kind kind_;
    mutable bool size_due_ = false;
};

}  // namespace controls
