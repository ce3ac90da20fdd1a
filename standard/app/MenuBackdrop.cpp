/*
 * Covers the 480 by 272 screen with one single-coloured quad, a four-point strip whose corners run
 * top left, bottom left, top right, bottom right so that its two triangles share a diagonal.
 */
#include "standard/app/MenuBackdrop.h"

#include "standard/wq/wqPrim.h"

void MenuBackdrop::Draw() {
    struct Point {
        float x, y;
        uint32_t colour;
    };
    const Point strip[4] = {{0.0f, 0.0f, colour},
                            {0.0f, 272.0f, colour},
                            {480.0f, 0.0f, colour},
                            {480.0f, 272.0f, colour}};
    wqSetPrimBlendMode(1);
    wqBeginPrim(1, 1);
    wqDrawPrimPolygon(1, strip, 4, -1.0f);
    wqEndPrim();
}
