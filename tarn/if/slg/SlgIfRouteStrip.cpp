#include "tarn/if/slg/SlgIfRouteStrip.h"

#include <cmath>

#include "tarn/if/slg/SlgIfOverlayDraw.h"
#include "tarn/sv/texture/SvTextureSurface.h"

namespace {

// Alpha of point i of n: the three points at each end fade in.
uint32_t pointAlpha(int i, int n) {
    const int fromEnd = i < n - 1 - i ? i : n - 1 - i;
    switch (fromEnd) {
        case 0:
            return 0;
        case 1:
            return 50;
        case 2:
            return 100;
        default:
            return 255;
    }
}

}  // namespace

SlgIfRouteStrip::SlgIfRouteStrip(int16_t id, IfProduct* owner, SvTextureSurface* texture)
    : IfParts(id, owner, kIfKindSprite) {
    SetColour(0xffffffffu);
    if (texture)
        SetPicture(texture->image, texture->clut);
}

void SlgIfRouteStrip::Draw(const SvVector*, float) {
    // Offsets (1, 0, 0) and (-1, 0, 0) turned about y by minus the angle.
    const float ox = std::cos(angle_), oz = std::sin(angle_);
    const uint32_t rgb = GetColour() & 0xffffffu;
    float s = 0.0f;
    for (int i = 0; i < kPoints; ++i) {
        if (i > 0) {
            SvVector d;
            SvVec3Sub(&d, &points_[i], &points_[i - 1]);
            s += SvVec3Length(&d) * 0.5f;
        }
        const SvVector& p = points_[i];
        const float u = s - phase_ - 0.1f;
        const uint32_t c = (pointAlpha(i, kPoints) << 24) | rgb;
        vertices_[i * 2] = {u, 0.0f, c, p.x + ox, p.y, p.z + oz};
        vertices_[i * 2 + 1] = {u, 1.0f, c, p.x - ox, p.y, p.z - oz};
    }
    // Drawn at the position object; the interface batch has no camera, so the world vertices
    // go to the screen here.
    onScreen_ =
        image_ && SlgIfBandToScreen(vertices_, screen_, kPoints * 2,
                                    positionObject_ ? *positionObject_ : SvVector{0, 0, 0, 1});
    if (onScreen_) {
        SvMatrix m;
        worldMatrix(&m);
        SlgIfDrawBand(screen_, kPoints * 2, kPoints * 2, image_, clut_, m);
    }
    phase_ += IfFrameTime() * 0.1f;
    if (phase_ > 1.0f)
        phase_ = 0.0f;
}
