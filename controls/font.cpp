/*
 * Makes a GDI font from a FontSpec at a DPI. For example, height -11 at 120 DPI becomes
 * MulDiv(-11, 120, 96) = -14.
 */
#include "controls/font.h"

#include "controls/dpi.h"

namespace controls {

UniqueFont CreateFontFromSpec(const FontSpec& font, UINT dpi) {
    return UniqueFont(CreateFontA(ScaleFigure(font.height, dpi), 0, 0, 0,
                                  font.bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE,
                                  font.charset, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                  DEFAULT_QUALITY, DEFAULT_PITCH, font.face));
}

}  // namespace controls
