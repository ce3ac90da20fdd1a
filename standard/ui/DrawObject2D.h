#pragma once
// DrawObject2D: a 2D vertex object of six coloured triangles (18 screen-space vertices) drawn
// alpha-blended at the current 2D draw depth; a non-zero skip word (its first word) keeps it
// from drawing.
// Module of the screen framework; it draws through the 3D library's screen-space primitives.
#include <cstdint>

#include "standard/ui/DataWidgets.h"

struct DrawObject2D {
    static constexpr int32_t kVertices = 18;
    int32_t skip = 0;
    WidgetVertex vertices[kVertices] = {};

    // The 18 vertices as separate triangles; nothing while the skip word is set.
    void Draw() const;
};
