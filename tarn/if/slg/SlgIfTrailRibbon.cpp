/*
 * Moves a two-ended ribbon one step per draw call and draws it as eight vertices in screen space.
 * `SetTargets` only leaves two world points; `Draw` pulls the kept head and tail towards them,
 * builds the shape from the direction between them, projects it and passes it on. Since the
 * following happens inside `Draw`, the tail's lag is counted in draw calls, not in time.
 */
#include "tarn/if/slg/SlgIfTrailRibbon.h"

#include <algorithm>
#include <cmath>

#include "tarn/if/slg/SlgIfOverlayDraw.h"
#include "tarn/sv/texture/SvTextureSurface.h"

namespace {

// The share of the remaining gap the tail covers per draw: a gap of 10 shrinks to 4, then to 1.6.
constexpr float kTailFollow = 0.6f;
constexpr float kHeadHalf = 0.5f;
constexpr float kTailHalf = 1.5f;
constexpr float kLengthCap = 30.0f;

// p + (target - p) x follow + (p - previous) x 0.
SvVector follow(const SvVector& p, const SvVector& target, float factor) {
    return {p.x + (target.x - p.x) * factor, p.y + (target.y - p.y) * factor,
            p.z + (target.z - p.z) * factor, 1.0f};
}

SvVector offset(const SvVector& p, const SvVector& d, float sign = 1.0f) {
    return {p.x + d.x * sign, p.y + d.y * sign, p.z + d.z * sign, 1.0f};
}

}  // namespace

SlgIfTrailRibbon::SlgIfTrailRibbon(int16_t id, IfProduct* owner, SvTextureSurface* texture)
    : IfParts(id, owner, kIfKindSprite) {
    if (texture)
        SetPicture(texture->image, texture->clut);
}

void SlgIfTrailRibbon::Draw(const SvVector*, float) {
    previousHead_ = head_;
    previousTail_ = tail_;
    head_ = follow(head_, headTarget_, 1.0f);
    tail_ = follow(tail_, tailTarget_, kTailFollow);

    SvVector d;
    SvVec3Sub(&d, &tail_, &head_);
    const float length = SvVec3Length(&d);
    // Runs from 0.2 to 1.2: a length of 15 gives 0.7, and 30 or more gives 1.2, so the tail's half
    // width stays between 0.3 and 1.8.
    const float widen = std::min(length, kLengthCap) / kLengthCap + 0.2f;
    // The rotation that turns the z axis onto d leaves a vector on the x axis in the
    // horizontal plane: only the turn about y moves it.
    const float yaw = std::atan2(d.x, d.z);
    const SvVector across{std::cos(yaw), 0.0f, -std::sin(yaw), 1.0f};
    SvVector head, tail;
    SvVec3Scale(&head, &across, kHeadHalf);
    SvVec3Scale(&tail, &across, kTailHalf * widen);

    // At scale 1 the head gets alpha 80 and the tail 40. The scale starts at 0, so nothing shows
    // until `SetAlpha` is called.
    const uint32_t a = uint32_t(int32_t(alphaScale_ * float(alpha_))) & 0xffu;
    const uint32_t headColour = (a << 24) | 0xffffffu;
    const uint32_t tailColour = ((a / 2) << 24) | 0xffffffu;
    const SvVector& p = head_;
    const SvVector& q = tail_;
    const SvVector p1 = offset(p, head), p2 = offset(p, head, -1.0f);
    const SvVector q1 = offset(q, tail), q2 = offset(q, tail, -1.0f);
    // Two runs of four vertices share the centre line from head to tail. The outer edges take u 0
    // and the centre 0.5, which mirrors one half of the picture.
    vertices_[0] = {0.0f, 1.0f, headColour, p1.x, p1.y, p1.z};
    vertices_[1] = {0.5f, 1.0f, headColour, p.x, p.y, p.z};
    vertices_[2] = {0.0f, 0.0f, tailColour, q1.x, q1.y, q1.z};
    vertices_[3] = {0.5f, 0.0f, tailColour, q.x, q.y, q.z};
    vertices_[4] = {0.5f, 0.0f, tailColour, q.x, q.y, q.z};
    vertices_[5] = {0.0f, 0.0f, tailColour, q2.x, q2.y, q2.z};
    vertices_[6] = {0.5f, 1.0f, headColour, p.x, p.y, p.z};
    vertices_[7] = {0.0f, 1.0f, headColour, p2.x, p2.y, p2.z};

    // The interface batch has no camera: the world vertices go to the screen here.
    onScreen_ = false;
    if (!image_ || !SlgIfBandToScreen(vertices_, screen_, kVertices, {0.0f, 0.0f, 0.0f, 1.0f}))
        return;
    onScreen_ = true;
    SvMatrix m;
    worldMatrix(&m);
    SlgIfDrawBand(screen_, kVertices, 4, image_, clut_, m);
}
