/*
 * Places four textured corner pieces around the screen centre and draws them as quads.
 * SetUserValue does all the geometry, and Draw only submits it while built_ is set. The texture is
 * kept as a bare pointer and read again on each draw, so it must outlive its use here.
 */
#include "tarn/if/slg/SlgIfReticle.h"

#include <cmath>
#include <utility>

#include "tarn/if/slg/SlgIfOverlayDraw.h"
#include "tarn/sv/SvTexImage.h"
#include "tarn/sv/texture/SvTextureSurface.h"

namespace {

constexpr float kCentreX = 240.0f;
constexpr float kCentreY = 136.0f;
constexpr float kHalf = 6.0f;
constexpr float kGap = 8.0f;
// The corner piece: texels (52, 0) to (64, 12).
constexpr float kTexLeft = 52.0f, kTexRight = 64.0f, kTexBottom = 12.0f;

}  // namespace

void SlgIfReticle::SetUserValue(int32_t distance) {
    distance_ = float(distance);
    // Cleared first, so that an early return below hides the reticle instead of leaving the old
    // corners.
    built_ = false;
    if (!texture_ || !texture_->image)
        return;
    const float tw = float(SvTexImageGetWidth(texture_->image));
    const float th = float(SvTexImageGetHeight(texture_->image));
    if (tw <= 0.0f || th <= 0.0f)
        return;
    // Distance 20 puts the piece centres 28 pixels out; the one at 45 degrees lands near (259.8,
    // 155.8).
    const float at = distance_ + kGap;
    const struct {
        float degrees;
        bool mirrorU, mirrorV;
    } corners[4] = {{45, false, true}, {135, true, true}, {225, true, false}, {315, false, false}};
    // One piece serves all four corners: it is used as it is at 315 degrees and flipped in u, v or
    // both for the others.
    for (int c = 0; c < 4; ++c) {
        const float a = SlgIfDegreesToRadians(corners[c].degrees);
        const float x = kCentreX + at * std::cos(a), y = kCentreY + at * std::sin(a);
        float u0 = kTexLeft / tw, u1 = kTexRight / tw, v0 = 0.0f, v1 = kTexBottom / th;
        if (corners[c].mirrorU)
            std::swap(u0, u1);
        if (corners[c].mirrorV)
            std::swap(v0, v1);
        SvTexturedVertex* v = &vertices_[c * 4];
        v[0] = {u0, v0, 0xffffffffu, x - kHalf, y - kHalf, 0.0f};
        v[1] = {u1, v0, 0xffffffffu, x + kHalf, y - kHalf, 0.0f};
        v[2] = {u0, v1, 0xffffffffu, x - kHalf, y + kHalf, 0.0f};
        v[3] = {u1, v1, 0xffffffffu, x + kHalf, y + kHalf, 0.0f};
    }
    built_ = true;
}

void SlgIfReticle::Draw(const SvVector*, float) {
    if (built_)
        DrawTexturedQuads(vertices_, kVertices, texture_->image, texture_->clut);
}
