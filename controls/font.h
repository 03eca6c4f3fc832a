// A font described by value; each control makes its own from the description.
#pragma once

#include <windows.h>

#include "controls/gdi.h"

namespace controls {

struct FontSpec {
    const char* face = "MS Sans Serif";  // a face the program names: text that lasts
    int height = -11;  // negative: character height in pixels at 96 DPI
    bool bold = false;
    BYTE charset = DEFAULT_CHARSET;
    COLORREF color = RGB(0, 0, 0);
};

// The font at a DPI: its height scaled by DPI/96.
UniqueFont CreateFontFromSpec(const FontSpec& font, UINT dpi);

}  // namespace controls
