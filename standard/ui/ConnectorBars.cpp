/*
 * Draws coloured bars between consecutive layout parts. SetPoints names the parts, Layout turns
 * their positions into bar corners, and Draw sends those corners to the GE. New points or moved
 * parts therefore show only after another Layout, while a new colour shows at the next Draw.
 */
#include "standard/ui/ConnectorBars.h"

#include "platform/ge/Gu.h"
#include "standard/ui/DrawObjectQlvBase.h"

namespace {

// Colour stands before position because the GE reads vertex fields in that fixed order.
struct BarVertex {
    uint32_t colour;
    float x, y, z;
};

}  // namespace

void ConnectorBars::SetPoints(const ConnectorPoint* points, int32_t n) {
    // Null or a negative count clears the list, and points past kMaxPoints are cut off.
    pointCount_ = points == nullptr || n < 0 ? 0 : (n > kMaxPoints ? kMaxPoints : n);
    for (int32_t i = 0; i < pointCount_; ++i) {
        points_[i] = points[i];
    }
    barCount_ = pointCount_ > 0 ? pointCount_ - 1 : 0;
}

void ConnectorBars::SetColour(int32_t index) {
    colourIndex_ = index;
    // Index 1 picks the first colour, any other the second. Draw swaps red and blue, so 0xFF0850FF
    // is sent as 0xFFFF5008.
    colour_ = index == 1 ? 0xFF0850FFu : 0xFF00007Du;
}

void ConnectorBars::Layout(const DrawObjectQlvBase* layout) {
    drawn_ = 0;
    if (layout == nullptr || pointCount_ <= 1) {
        return;
    }
    for (int32_t i = 0; i + 1 < pointCount_; ++i) {
        const QlvPart* a = layout->FindPartById(points_[i].partId);
        const QlvPart* b = layout->FindPartById(points_[i + 1].partId);
        if (a == nullptr || b == nullptr) {
            // A missing part drops only the bars that touch it, so drawn_ can end up below
            // barCount_.
            continue;
        }
        const int32_t f = points_[i].flags;
        // Flag 0x10 overrides flag 4. With flags 4, parts at (100, 50) and (200, 80) give dx 1 and
        // dy -1, so the bar runs from (101, 49) to (199, 81).
        const float dx = (f & 0x10) == 0 && (f & 4) != 0 ? 1.0f : -1.0f;
        const float dy = (f & 0x10) != 0 ? 1.0f : -1.0f;
        float ax;
        float ay;
        float bx;
        float by;
        a->GetPosition(&ax, &ay);
        b->GetPosition(&bx, &by);
        bars_[drawn_++] = {ax + dx, ay + dy, bx - dx, by - dy};
    }
}

void ConnectorBars::Draw() const {
    if (drawn_ == 0) {
        return;
    }
    // 0xAARRGGBB to the vertex order (alpha top, red low).
    const uint32_t c = (colour_ & 0xFF00FF00u) | (colour_ >> 16 & 0xFFu) | (colour_ & 0xFFu) << 16;
    // The vertices carry no texture coordinates. Texturing is not turned back on here, so textured
    // drawing that follows must enable it.
    sceGuDisable(GU_TEXTURE_2D);
    for (int32_t i = 0; i < drawn_; ++i) {
        // This memory comes from the display list, so it is not freed here.
        auto* v = static_cast<BarVertex*>(sceGuGetMemory(2 * sizeof(BarVertex)));
        if (v == nullptr) {
            return;
        }
        const ConnectorBar& b = bars_[i];
        // GU_SPRITES takes two opposite corners, so each bar is an upright rectangle.
        v[0] = {c, b.x0 + 0.5f, b.y0 + 0.5f, 0.0f};
        v[1] = {c, b.x1 + 0.5f, b.y1 + 0.5f, 0.0f};
        sceGuDrawArray(GU_SPRITES, GU_COLOR_8888 | GU_VERTEX_32BITF | GU_TRANSFORM_2D, 2, nullptr,
                       v);
    }
}
