/*
 * Builds a range marker out of small square dots in screen pixels and draws it moved by the part's
 * world position. SetUserValue sets the radius and picks the shape. Both builders replace the
 * shared vertex buffer through allocate and fill it dot by dot, and Draw submits what the last
 * build left.
 */
#include "tarn/if/slg/SlgIfRangeRing.h"

#include <cmath>
#include <cstdlib>
#include <new>

#include "tarn/if/slg/SlgIfOverlayDraw.h"

namespace {

constexpr float kCentreX = 240.0f;
constexpr float kCentreY = 136.0f;
constexpr float kRightX = 395.0f;
constexpr float kLeftX = 85.0f;

// 64 / 96 / 128 vertices for the ring, 8 more for the capsule.
int dotVertices(float r, int extra) {
    // Four vertices make a dot, so the ring has 16, 24 or 32 dots and the capsule two more.
    if (r < 15.0f)
        return 64 + extra;
    if (r < 30.0f)
        return 96 + extra;
    return 128 + extra;
}

}  // namespace

void SlgIfRangeRing::SetUserValue(int32_t value) {
    // Widening to 64 bits first keeps the lowest int32_t from overflowing in abs.
    radius_ = float(std::abs(int64_t(value)));
    if (value >= 0)
        BuildRing();
    else
        BuildCapsule();
}

SvColouredVertex* SlgIfRangeRing::allocate(int count) {
    vertices_.reset();
    // Zeroed before the attempt, so a failed allocation leaves a null buffer with count 0.
    count_ = 0;
    vertices_.reset(new (std::nothrow) SvColouredVertex[size_t(count)]);
    if (vertices_)
        count_ = count;
    return vertices_.get();
}

void SlgIfRangeRing::putDot(int dot, float x, float y) {
    SvColouredVertex* v = &vertices_[size_t(dot) * 4];
    v[0] = {kDotColour, x - 1.0f, y - 1.0f, 0.0f};
    v[1] = {kDotColour, x + 1.0f, y - 1.0f, 0.0f};
    v[2] = {kDotColour, x - 1.0f, y + 1.0f, 0.0f};
    v[3] = {kDotColour, x + 1.0f, y + 1.0f, 0.0f};
}

void SlgIfRangeRing::BuildRing() {
    const int n = dotVertices(radius_, 0);
    if (!allocate(n))
        return;
    for (int k = 0; k < n; k += 4) {
        const float a = SlgIfDegreesToRadians(float(k) * 360.0f / float(n));
        putDot(k / 4, kCentreX + radius_ * std::cos(a), kCentreY + radius_ * std::sin(a));
    }
}

void SlgIfRangeRing::BuildCapsule() {
    const int n = dotVertices(radius_, 8);
    if (!allocate(n))
        return;
    const int half = n / 4 / 2;
    // Both ends of a half circle carry a dot, hence half - 1 steps: 72 vertices give 9 dots a
    // side, 22.5 degrees apart.
    const float step = 180.0f / float(half - 1);
    for (int j = 0; j < half; ++j) {
        const float a = SlgIfDegreesToRadians(float(j) * step);
        putDot(j, kRightX + radius_ * std::sin(a), kCentreY + radius_ * std::cos(a));
    }
    for (int j = 0; j < half; ++j) {
        // Negative angles make the sine negative, so this half bulges to the left.
        const float a = SlgIfDegreesToRadians(-float(j) * step);
        putDot(half + j, kLeftX + radius_ * std::sin(a), kCentreY + radius_ * std::cos(a));
    }
}

void SlgIfRangeRing::Draw(const SvVector*, float) {
    SvMatrix m;
    SlgIfTranslation(&m, GetWorldPosition());
    SlgIfDrawDots(vertices_.get(), count_, m);
}
