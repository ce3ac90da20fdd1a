/*
 * Turns a cell and a strength into whole-number marker geometry and copies it to the disc, which
 * gets rectangle and tint separately through Layout.
 */
#include "standard/ui/StyleGridMarker.h"

void StyleGridMarker::Set(int32_t cell, int32_t strength) {
    marker_.Place(cell, strength);
    disc_.offsetX = static_cast<float>(marker_.x);
    disc_.offsetY = static_cast<float>(marker_.y);
    disc_.radius = static_cast<float>(marker_.size);
}

void StyleGridMarker::Layout(int32_t x, int32_t y, int32_t width, int32_t height,
                             const float* tint4) {
    disc_.Layout(x, y, width, height, tint4);
}
