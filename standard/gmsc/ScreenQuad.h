#pragma once
// ScreenQuad: one of the scene controller's eight screen quads, a screen polygon on draw layer
// 13 bound from capture texture A (240 x 136, mode 0x490000, depth -1.0); drawn only while
// bound. Module of the match scene scripts.
#include <cstdint>

#include "standard/human3d/ScreenPolygon.h"

class ScreenQuad : public ScreenPolygon {
  public:
    DECLARE_HEAP_ALLOCATED
    ScreenQuad() : ScreenPolygon(13) {}
    ~ScreenQuad() override { Unbind(); }

    // Once; null leaves it unbound.
    void Bind(const ScreenPolygonBinding* binding);
    void Unbind();
    void Draw();
    void SetRect(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
    int32_t Bound() const { return bound_; }

  private:
    int32_t bound_ = 0;
};
