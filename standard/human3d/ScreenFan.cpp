/*
 * Resets the fan to hidden, untextured and zero radius, links it for drawing only when shown with
 * a radius, and reads back wedge colours.
 */
#include "standard/human3d/ScreenFan.h"

void ScreenFan::Release() {
    Hide();
    texture_ = 0;
    value_ = -1;
    SetRadius(0);
}

void ScreenFan::Draw() {
    if (DiscObject().groupLink.Linked() && DiscObject().radius > 0) {
        LinkToScene();
    }
}

uint32_t ScreenFan::VertexColour(int32_t segment, int32_t vertex) const {
    return segment >= 0 && segment < kSegments && vertex >= 0 && vertex < 3
               ? DiscObject().colours[segment][vertex]
               : 0;
}
