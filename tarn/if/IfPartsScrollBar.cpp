/*
 * Keeps a scroll position within a range and shows it as a thumb on a track. Keys and callers go
 * through SetScrollPosition, which clamps, asks for a thumb update and tells the owner.
 * UpdateTransform carries out a pending request by calling UpdateThumb, where the quad and sprite
 * variants lay out their thumb from the shared thumbSpan. Their Draw methods use that stored
 * layout, so a change shows after the next UpdateTransform.
 */
#include "tarn/if/IfPartsScrollBar.h"

#include <cstring>

#include "tarn/framework/BmPad.h"
#include "tarn/if/IfDrawScope.h"
#include "tarn/if/IfManager.h"
#include "tarn/if/IfMessage.h"
#include "tarn/if/IfSound.h"
#include "tarn/sv/SvPrim.h"
#include "tarn/sv/object/SvEnv.h"
#include "tarn/sv/object/SvImmediate.h"
#include "tarn/sv/object/SvPrimBatch.h"
#include "tarn/sv/sprite/SvSprite.h"
#include "tarn/sv/sprite/SvSpriteObject.h"
#include "tarn/sv/texture/SvTextureSurface.h"
#include "tarn/yq/YqHeap.h"

namespace {

constexpr int32_t kScrollSound = 11;
constexpr int32_t kMsgScrolled = 8;
constexpr float kThumbOverhang = 1.5f;

}  // namespace

// With minimum 0, total 20 and visible 5 the top is 15: a request for 18 gives 15, and -1 gives 0
// with sub 1. The message goes out even when the position stays, so the owner can notice a push
// past the start.
void IfPartsScrollBar::SetScrollPosition(int32_t p) {
    if (p < minimum_) {
        scroll_ = minimum_;
    } else {
        const int32_t top = total_ - visible_;
        scroll_ = top < 0 ? 0 : p <= top ? p : top;
    }
    requestUpdate();
    IfMessage m(kMsgScrolled);
    m.value.i = scroll_;
    m.sub = p < minimum_ ? 1 : 0;  // the request fell below the minimum
    Notify(&m);
}

// The thumb is laid out before the base call, since UpdateThumb may set this part's position.
void IfPartsScrollBar::UpdateTransform(const SvVector* parent, int32_t parentAngle) {
    if (request_) {
        UpdateThumb();
        request_ = 0;
    }
    IfParts::UpdateTransform(parent, parentAngle);
}

int IfPartsScrollBar::Update() {
    BmPad* pad = g_pBmPadManager ? g_pBmPadManager->GetRoutedPad(0) : nullptr;
    return HandleKeys(pad ? pad->GetRepeat() : 0);
}

// Bit 0x1 steps back and wins when both bits are set. At either end the key is still consumed with
// 1, but no sound plays.
int IfPartsScrollBar::HandleKeys(uint32_t repeat) {
    if (!(repeat & 0x3))
        return IfParts::Update();
    const int32_t before = scroll_;
    SetScrollPosition((repeat & 0x1) ? scroll_ - 1 : scroll_ + 1);
    if (scroll_ != before)
        IfPlaySe(kScrollSound);
    return 1;
}

// For L 200, total 20 and visible 5 the length is 50. Scroll 6 gives offset 150 / 15 x 6 = 60, and
// scroll 15 gives 150, so the thumb ends flush with the track. The test visible_ < total_ also
// keeps the divisor above 0; when it fails the thumb fills the track.
void IfPartsScrollBar::thumbSpan(float L, float* length, float* offset) const {
    if (visible_ != 0 && visible_ >= minimum_ && visible_ < total_) {
        *length = L / (float(total_) / float(visible_));
        const int32_t at = scroll_ > minimum_ ? scroll_ : minimum_;
        *offset = (L - *length) / float(total_ - visible_) * float(at);
    } else {
        *length = L;
        *offset = 0.0f;
    }
}

// ---- IfPartsQuadScrollBar ----

IfPartsQuadScrollBar::IfPartsQuadScrollBar(int16_t id, IfProduct* owner, SvSprite* sprite,
                                           SvObject* texture)
    : IfPartsScrollBar(id, owner, sprite, texture) {
    // Room for eight vertices of 16 bytes, four for the track and four for the thumb. If the
    // allocation fails, Draw leaves both out.
    vertices_ = static_cast<SvColouredVertex*>(YqAlloc(128));
    if (vertices_)
        std::memset(vertices_, 0, 128);
}

IfPartsQuadScrollBar::~IfPartsQuadScrollBar() {
    if (vertices_)
        YqFree(vertices_);
}

void IfPartsQuadScrollBar::SetTrackWidth(float w) {
    trackW_ = w < 0.0f ? 0.0f : w;
    requestUpdate();
}

void IfPartsQuadScrollBar::SetTrackHeight(float h) {
    trackH_ = h < 0.0f ? 0.0f : h;
    requestUpdate();
}

// thumb_ holds width, height and the offset along the track, whichever way the bar runs.
void IfPartsQuadScrollBar::UpdateThumb() {
    const bool vertical = orientation_ == 0;
    const float L = vertical ? trackH_ : trackW_;
    float length, offset;
    thumbSpan(L, &length, &offset);
    if (vertical) {
        thumb_[0] = trackW_ + 3.0f;
        thumb_[1] = length;
    } else {
        thumb_[0] = length;
        thumb_[1] = trackH_ + 3.0f;
    }
    thumb_[2] = offset;
}

void IfPartsQuadScrollBar::Draw(const SvVector* colour, float alpha) {
    IfParts::Draw(colour, alpha);
    if (!vertices_)
        return;
    // Clamps before the cast, as converting a float outside the target's range is undefined. The
    // quads take their shade from alphaScale_ and colourScale_; the arguments of Draw go to the
    // base call alone.
    const auto byte = [](float v) { return v <= 0.0f ? 0u : v >= 255.0f ? 255u : uint32_t(v); };
    const uint32_t a = byte(alphaScale_ * 143.0f) << 24;
    const uint32_t c = byte(colourScale_ * 255.0f);
    const uint32_t trackColour = a | (c << 16);
    const uint32_t thumbColour = a | (c << 16) | c;
    SvColouredVertex* v = vertices_;
    v[0] = {trackColour, 0.0f, 0.0f, 0.0f};
    v[1] = {trackColour, trackW_, 0.0f, 0.0f};
    v[2] = {trackColour, 0.0f, trackH_, 0.0f};
    v[3] = {trackColour, trackW_, trackH_, 0.0f};
    float x0, x1, y0, y1;
    if (orientation_ == 0) {
        x0 = -kThumbOverhang;
        x1 = thumb_[0];
        y0 = thumb_[2];
        y1 = thumb_[2] + thumb_[1];
    } else {
        x0 = thumb_[2];
        x1 = thumb_[2] + thumb_[0];
        y0 = -kThumbOverhang;
        y1 = thumb_[1];
    }
    // The thumb follows the track in the array, so it is drawn over it.
    v[4] = {thumbColour, x0, y0, 0.0f};
    v[5] = {thumbColour, x1, y0, 0.0f};
    v[6] = {thumbColour, x0, y1, 0.0f};
    v[7] = {thumbColour, x1, y1, 0.0f};
    SvMatrix m;
    worldMatrix(&m);
    if (IfManager::IsSlgActive()) {
        SvPrimBatchSetKind(IfDrawScope::ColouredKind());
        SvPrimBatchSetBlendMode(3);
        SvPrimBatchAddVertices(v, 8, 4, &m);
    } else if (SvEnv* env = SvGetCurrentEnv()) {
        SvEnv::SetMatrix(env, &m);
        SvDrawPolygon(v, 8, 4, 0);
    }
}

// ---- IfPartsAnimScrollBar ----

IfPartsAnimScrollBar::IfPartsAnimScrollBar(int16_t id, IfProduct* owner, SvSprite* sprite,
                                           SvObject* texture)
    : IfPartsScrollBar(id, owner, sprite, texture) {
    if (sprite)
        thumb_ = NewSpriteInstance(sprite, texture);
}

IfPartsAnimScrollBar::~IfPartsAnimScrollBar() {
    // The instance made in the constructor belongs to this part and is released here.
    if (thumb_)
        thumb_->Release();
}

void IfPartsAnimScrollBar::SetThumbScene(int32_t scene) {
    IfPartsScrollBar::SetThumbScene(scene);
    if (!thumb_)
        return;
    thumb_->SetScene(scene);
    thumb_->Update();
}

// orientation_ picks the axis measured here, so it has to be set beforehand. Nodes at y 40 and 240
// give a length of 200. The length ignores their order, but the thumb starts at the first and
// moves towards larger coordinates, so that one belongs at the top or left.
void IfPartsAnimScrollBar::SetTrackNodes(int32_t a, int32_t b) {
    IfPartsScrollBar::SetTrackNodes(a, b);
    nodes_[0] = a;
    nodes_[1] = b;
    SvSpriteObject* track = GetSprite();
    if (!track)
        return;
    track->Update();
    SvVector at[2] = {{0.0f, 0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 0.0f, 1.0f}};
    // A negative node number leaves its point at the origin.
    for (int i = 0; i < 2; ++i)
        if (nodes_[i] >= 0)
            track->GetNodeTranslation(nodes_[i], &at[i]);
    trackOrigin_ = at[0];
    const float d = orientation_ ? at[1].x - at[0].x : at[1].y - at[0].y;
    trackLength_ = d < 0.0f ? -d : d;
}

void IfPartsAnimScrollBar::UpdateThumb() {
    SetPosition(0.0f, 0.0f, 0.0f);
    const float L = trackLength_;
    float length = L, offset = 0.0f;
    // With nothing to scroll, or no track length, the bar is not drawn.
    if (visible_ == 0 || visible_ < minimum_ || visible_ >= total_ || L <= 0.0f) {
        SetFlag(kIfNoDraw);
    } else {
        ClearFlag(kIfNoDraw);
        thumbSpan(L, &length, &offset);
    }
    // The thumb's size is a frame of its motion: length 50 on a track of 200 with last frame 60
    // gives frame 15.
    if (thumb_ && L > 0.0f)
        thumb_->SetFrame(
            length / L *
            SvSprite::GetLastFrameOfMotion(thumb_->sprite, thumb_->scene, thumb_->motion));
    // Starts from the origin on each update, so offsets do not pile up.
    thumbPos_ = trackOrigin_;
    if (orientation_)
        thumbPos_.x += offset;
    else
        thumbPos_.y += offset;
    thumbPos_.z += 0.125f;
}

void IfPartsAnimScrollBar::Draw(const SvVector* colour, float alpha) {
    DrawSprite(colour, alpha);
    if (!thumb_)
        return;
    // The matrix carries a translation alone, so the thumb ignores any rotation of the bar.
    SvMatrix m;
    SvMtxIdentity(&m);
    m.m[3][0] = GetWorldPosition().x + thumbPos_.x;
    m.m[3][1] = GetWorldPosition().y + thumbPos_.y;
    m.m[3][2] = GetWorldPosition().z + thumbPos_.z;
    DrawSpriteInstance(thumb_, nullptr, alpha, &m);
}
