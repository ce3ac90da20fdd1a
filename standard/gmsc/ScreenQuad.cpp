/*
 * Guards a screen polygon with a bound flag: a second Bind is ignored until Unbind releases the
 * polygon, and a rectangle set while unbound is dropped, not kept for later.
 */
#include "standard/gmsc/ScreenQuad.h"

void ScreenQuad::Bind(const ScreenPolygonBinding* binding) {
    if (bound_ != 0 || binding == nullptr) {
        return;
    }
    ScreenPolygon::Bind(*binding);
    bound_ = 1;
}

void ScreenQuad::Unbind() {
    if (bound_ == 0) {
        return;
    }
    Release();
    bound_ = 0;
}

void ScreenQuad::Draw() {
    if (bound_ != 0) {
        ScreenPolygon::Draw();
    }
}

void ScreenQuad::SetRect(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    if (bound_ != 0) {
        ScreenPolygon::SetRect(static_cast<float>(x0), static_cast<float>(y0),
                               static_cast<float>(x1), static_cast<float>(y1));
    }
}
