#include "controls/separator_line.h"

namespace controls {

SeparatorLine::SeparatorLine(Control& parent, int x, int y, int width, int height)
    : CustomControl(parent, x, y, width, height) {}

void SeparatorLine::Paint(HDC dc) {
    RECT client{};
    GetClientRect(Handle(), &client);
    UniqueBrush face(CreateSolidBrush(Color()));
    FillRect(dc, &client, face.get());
    // Border lines one pixel wide at 96 DPI, a whole number of pixels at
    // any other, so that they stay sharp.
    const UINT thickness = Dpi() >= kDesignDpi ? Dpi() / kDesignDpi : 1;
    for (UINT i = 0; i < thickness; ++i) {
        DrawEdge(dc, &client, BDR_SUNKENOUTER, BF_RECT);
        InflateRect(&client, -1, -1);
    }
}

}  // namespace controls
