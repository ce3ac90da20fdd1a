/*
 * Runs a colour fade as a small state machine and draws it as one blended quad over the 480 by 272
 * screen. Position counts seconds, up to duration when fading out and down to 0 when fading in,
 * and its share of duration becomes the alpha. Each state change recomputes the vertex colour,
 * which Draw uses as it stands.
 */
#include "standard/ui/ScreenFade.h"

#include <cstring>

#include "standard/wq/wqLibrary.h"

namespace {

struct FadeVertex {
    uint32_t colour;
    int16_t x, y, z, pad;
};
static_assert(sizeof(FadeVertex) == 12);

}  // namespace

// The top byte of the given colour is replaced by the alpha: position 0.5 of duration 1.0 gives
// 127.5, cut to 127.
void ScreenFade::UpdateColour() {
    uint32_t alpha = 0;
    if (duration_ > 0.0f) {
        const float a = position_ / duration_ * 255.0f;
        alpha = a >= 255.0f ? 255u : (a <= 0.0f ? 0u : static_cast<uint32_t>(a));
    }
    vertexColour_ = (colour_ & 0xffffff) | alpha << 24;
}

void ScreenFade::Update(int32_t framesPerTick) {
    // With 2 frames per tick a step is 1/30 second, so a one-second fade takes about 30 updates.
    const float step = static_cast<float>(framesPerTick) / 60.0f;
    switch (state_) {
        case kFadingIn:
            position_ -= step;
            if (position_ <= 0.0f) {
                position_ = 0.0f;
                state_ = kClear;
            }
            break;
        case kFadingOut:
            position_ += step;
            if (!(position_ < duration_)) {
                position_ = duration_;
                state_ = kCovered;
            }
            break;
        case kCovered:
            break;
        default:
            return;
    }
    UpdateColour();
}

void ScreenFade::Draw() {
    if (state_ == kClear) {
        return;
    }
    wqSetBlendFunc(0, 2, 3, 0, 0);
    wqSetBlendEnable(1);
    auto* v = static_cast<FadeVertex*>(wqAllocDisplayListMemory(4 * sizeof(FadeVertex)));
    if (v == nullptr) {
        return;
    }
    // Left top, left bottom, right top, right bottom: the zigzag a strip needs to cover the screen
    // with two triangles.
    const int16_t xs[4] = {0, 0, 480, 480};
    const int16_t ys[4] = {0, 272, 0, 272};
    for (int i = 0; i < 4; ++i) {
        v[i] = {vertexColour_, xs[i], ys[i], static_cast<int16_t>(-1), 0};
    }
    // The fade covers whatever the scene left in the depth buffer.
    WqGeSink* sink = wqGetGeSink();
    if (sink != nullptr) {
        sink->SetState(kWqStateDepthTest, false);
    }
    wqBegin2D(kWqVertexColour8888Pos16);
    wqDraw2D(kWqPrimTriangleStrip, v, 4);
    wqEnd2D();
    if (sink != nullptr) {
        sink->SetState(kWqStateDepthTest, true);
    }
}

void ScreenFade::StartFadeIn(uint32_t colour, float seconds) {
    colour_ = colour;
    state_ = kFadingIn;
    position_ = duration_ = seconds;
    UpdateColour();
}

void ScreenFade::StartFadeOut(uint32_t colour, float seconds) {
    colour_ = colour;
    state_ = kFadingOut;
    duration_ = seconds;
    position_ = 0.0f;
    UpdateColour();
}

void ScreenFade::SetCovered(uint32_t colour) {
    colour_ = colour;
    state_ = kCovered;
    // Equal values make the ratio 1, so the alpha is 255.
    duration_ = position_ = 1.0f;
    UpdateColour();
}

void ScreenFade::SetClear() {
    state_ = kClear;
    colour_ = 0;
    duration_ = 1.0f;
    position_ = 0.0f;
    UpdateColour();
}
