/*
 * Computes the time-dependent values behind several scene effects; apart from the burst's Draw, it
 * only prepares state for others to read. The burst is a small state machine: Start arms it, each
 * Step advances one count and rewrites the fan's alphas and radius. The cut-in frame builds its
 * vertices once and later only moves them. The camera blend reads keys straight from the caller's
 * table: Start sets the ranges, SetTime picks four keys and weights for eye and target, and the
 * getters sum them.
 */
#include "standard/gmsc/SceneDrawables.h"

#include <algorithm>
#include <cstring>

#include "standard/core/ByteOrder.h"

// Any part other than 0 reads the hand table. Code 5, for example, gives face 1 but hand 4.
int32_t SceneExpressionValue(int32_t part, int32_t code) {
    static constexpr int32_t kFace[7] = {0, 0, 1, 2, 3, 1, 1};
    static constexpr int32_t kHand[7] = {0, 0, 1, 2, 3, 4, 5};
    if (code < 0 || code > 6) {
        return 0;
    }
    return part == 0 ? kFace[code] : kHand[code];
}

// Time 4 gives 0.4, time 57.5 gives 0.5 and time 60 gives 0.
float SceneFadeAlpha(float t) {
    if (t <= 10.0f) {
        return t * 0.1f;
    }
    if (t < 55.0f) {
        return 1.0f;
    }
    return 1.0f - (t - 55.0f) * 0.2f;
}

void ScreenBurst::Bind(const ScreenFanBinding* binding) {
    if (bound_ != 0 || binding == nullptr) {
        return;
    }
    ScreenFan::Bind();
    // Kept because SetAlpha replaces the top byte only and takes the low 24 bits from here.
    colour_ = binding->colour;
    for (int32_t s = 0; s < kSegments; ++s) {
        for (int32_t v = 0; v < 3; ++v) {
            SetVertexColour(s, v, binding->colour);
        }
    }
    SetTexture(binding->texture, binding->value);
    SetCentre(240, 136);
    SetRadius(0);
    bound_ = 1;
}

void ScreenBurst::Unbind() {
    if (bound_ == 0) {
        return;
    }
    Release();
    bound_ = 0;
}

void ScreenBurst::Draw() {
    if (IsShown()) {
        ScreenFan::Draw();
    }
}

// Only arms the burst. Step does nothing while unbound, so a start made before Bind waits in phase
// 1.
void ScreenBurst::Start(uint8_t fadeIn, uint8_t shrink) {
    fadeIn_ = fadeIn;
    shrink_ = shrink;
    phase_ = 1;
    counter_ = 0;
}

void ScreenBurst::SetAlpha(int32_t segment, int32_t vertex, int32_t alpha) {
    if (segment < 0 || segment >= kSegments || vertex < 0 || vertex > 2) {
        return;
    }
    // Just the low byte of alpha counts, so 256 would wrap to 0; Step keeps its values within
    // 0..255.
    SetVertexColour(segment, vertex,
                    (static_cast<uint32_t>(alpha & 0xFF) << 24) | (colour_ & 0x00FFFFFFu));
}

void ScreenBurst::SetAll(int32_t alpha) {
    for (int32_t s = 0; s < kSegments; ++s) {
        for (int32_t v = 0; v < 3; ++v) {
            SetAlpha(s, v, alpha);
        }
    }
}

void ScreenBurst::Step() {
    if (bound_ == 0) {
        return;
    }
    switch (phase_) {
        case 1:
            SetAll(0);
            SetRadius(600);
            counter_ = 0;
            phase_ = 2;
            break;
        case 2: {
            ++counter_;
            // With fadeIn_ 10 the alpha is 25 on the first count, 127 on the fifth and 255 on the
            // tenth. The zero test avoids a division by zero and gives full alpha at once.
            const int32_t alpha = fadeIn_ != 0 ? std::min(counter_ * 255 / fadeIn_, 255) : 255;
            SetAll(alpha);
            SetRadius(600);
            if (counter_ >= fadeIn_) {
                phase_ = 3;
                counter_ = 0;
            }
            break;
        }
        case 3: {
            ++counter_;
            // e runs from 0 to 1 over the shrink. In its first quarter g falls linearly and h with
            // the square: shrink_ 40 at count 5 gives e 0.125, g 127.5 and h 63.75. The other
            // three quarters drive e2, which fades vertex 0 and the radius. A shrink_ of 0 jumps
            // straight to the end.
            const float e = shrink_ != 0 ? static_cast<float>(counter_) / shrink_ : 1.0f;
            const float f = std::min(e / 0.25f, 1.0f);
            const float g = (1.0f - f) * 255.0f;
            const float h = g * (1.0f - f);
            const float e2 = std::max((e - 0.25f) / 0.75f, 0.0f);
            const float l = 1.0f - e2;
            for (int32_t s = 0; s < kSegments; ++s) {
                // Vertices 1 and 2 swap g and h between even and odd segments, so vertex 2 of one
                // segment has the same alpha as vertex 1 of the next.
                if (s % 2 == 0) {
                    SetAlpha(s, 0, static_cast<int32_t>((1.0f - e2 * e2) * 255.0f));
                    SetAlpha(s, 1, static_cast<int32_t>(h));
                    SetAlpha(s, 2, static_cast<int32_t>(g));
                } else {
                    SetAlpha(s, 0, static_cast<int32_t>(l * 255.0f));
                    SetAlpha(s, 1, static_cast<int32_t>(g));
                    SetAlpha(s, 2, static_cast<int32_t>(h));
                }
            }
            // The radius follows the square of l: at e 0.625, l is 0.5 and the radius 150. It
            // reaches 0 on the count that enters phase 4, where IsShown turns false.
            SetRadius(static_cast<int16_t>(static_cast<int32_t>(l * 600.0f * l)));
            if (counter_ >= shrink_) {
                phase_ = 4;
                counter_ = 0;
            }
            break;
        }
        default:
            break;
    }
}

void CutInFrame::Bind(int32_t count, int32_t width, int32_t height) {
    if (bound_ != 0 || width <= 0 || height <= 0) {
        return;
    }
    // The columns at 30 and 180 are doubled so that each of the three panels has its own four
    // vertices: 0-3, 4-7 and 8-11.
    static constexpr float kX[6] = {0, 30, 30, 180, 180, 210};
    const float a = 209.0f / static_cast<float>(width);
    const float vBottom = 99.0f / static_cast<float>(height);
    for (int32_t c = 0; c < 6; ++c) {
        const float x = kX[c];
        const float u = x == 0 ? 0.0f : x == 210 ? a : a * x / 210.0f;
        const uint32_t colour = x == 0 || x == 210 ? 0xFFFFFF00u : 0xFFFFFFFFu;
        v_[2 * c] = {x, static_cast<float>(height), colour, u, vBottom};
        v_[2 * c + 1] = {x, 0.0f, colour, u, 0.0f};
    }
    count_ = count;
    bound_ = 1;
}

// Positions are rebuilt from the column offsets, so repeated calls do not add up, and colours and
// texture coordinates stay as Bind left them. Position (100, 50) puts vertex 2 at (130, 150) and
// vertex 3 at (130, 50).
void CutInFrame::SetPosition(float x, float y) {
    static constexpr float kX[6] = {0, 30, 30, 180, 180, 210};
    for (int32_t c = 0; c < 6; ++c) {
        v_[2 * c].x = x + kX[c];
        v_[2 * c + 1].x = x + kX[c];
        v_[2 * c].y = y + 100.0f;
        v_[2 * c + 1].y = y;
    }
}

int16_t MotionCameraBlend::Keys::Time(int32_t i) const {
    return LeI16(first, static_cast<ptrdiff_t>(i) * stride);
}
int16_t MotionCameraBlend::Keys::Cut(int32_t i) const {
    return LeI16(first, static_cast<ptrdiff_t>(i) * stride + 2);
}
// Words 0 to 2 are x, y and z after the 4 bytes of time and cut; z of eye key 2 is at byte 2 * 20
// + 4 + 8 = 52.
float MotionCameraBlend::Keys::At(int32_t i, int32_t word) const {
    float f;
    const uint32_t bits = LeU32(first, static_cast<ptrdiff_t>(i) * stride + 4 + 4 * word);
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

// The table is not copied and must outlive the blend. A null table, or one under 4 bytes, leaves
// both lists empty.
void MotionCameraBlend::Start(const uint8_t* table, uint32_t size) {
    eye_ = Keys{};
    target_ = Keys{};
    if (table != nullptr && size >= 4) {
        const int32_t eyes = std::max<int32_t>(LeI16(table, 0), 0);
        const int32_t targets = std::max<int32_t>(LeI16(table, 2), 0);
        uint32_t room = size - 4;
        eye_.first = table + 4;
        eye_.stride = 20;
        eye_.count = std::min<int32_t>(eyes, static_cast<int32_t>(room / 20));
        room -= static_cast<uint32_t>(eye_.count) * 20;
        target_.first = eye_.first + eye_.count * 20;
        target_.stride = 16;
        // Target keys follow the full eye list, so none are read when that list was cut. With 100
        // bytes, 3 eyes and 5 targets, 96 bytes remain after the counts, the eyes take 60, and the
        // last 36 hold 2 targets.
        target_.count =
            eye_.count == eyes ? std::min<int32_t>(targets, static_cast<int32_t>(room / 16)) : 0;
    }
    time_ = 0.0f;
    for (int32_t i = 0; i < 4; ++i) {
        eyeKey_[i] = -1;
        targetKey_[i] = -1;
        eyeWeight_[i] = 0.0f;
        targetWeight_[i] = 0.0f;
    }
}

void MotionCameraBlend::Weigh(const Keys& k, float t, int32_t key[4], float weight[4]) {
    for (int32_t j = 0; j < 4; ++j) {
        key[j] = -1;
        weight[j] = 0.0f;
    }
    if (k.count <= 0) {
        return;
    }
    int32_t i = 0;
    float u = 0.0f;
    // From the last key's time on, u is 1 and the three keys that carry weight all clamp to the
    // last key, so the blend lands exactly on it. This also guarantees that key i + 1 exists in
    // the other branch.
    if (k.count == 1 || t >= static_cast<float>(k.Time(k.count - 1))) {
        i = k.count - 1;
        u = 1.0f;
    } else {
        while (i + 1 < k.count && static_cast<float>(k.Time(i + 1)) <= t) {
            ++i;
        }
        const float span = static_cast<float>(k.Time(i + 1) - k.Time(i));
        // Keys that share a time have no span to divide by, so u stays 0.
        u = span > 0.00001f ? (t - static_cast<float>(k.Time(i))) / span : 0.0f;
        // Before the first key, or between keys out of order, the segment holds its start.
        u = std::clamp(u, 0.0f, 1.0f);
    }
    // The four keys stay in i's shot: from the nearest cut at or before i to the key before
    // the next cut (or the list's ends).
    int32_t low = i;
    while (low > 0 && k.Cut(low) == 0) {
        --low;
    }
    int32_t high = i;
    while (high + 1 < k.count && k.Cut(high + 1) == 0) {
        ++high;
    }
    const float u2 = u * u;
    const float u3 = u2 * u;
    // Uniform cubic B-spline weights, which sum to 1. At u 0 they are 1/6, 4/6, 1/6 and 0, so the
    // path is smooth but passes near inner keys, not through them.
    const float w[4] = {((u2 - u) * 3.0f - u3 + 1.0f) / 6.0f, (3.0f * u3 - 6.0f * u2 + 4.0f) / 6.0f,
                        ((u2 - u3 + u) * 3.0f + 1.0f) / 6.0f, u3 / 6.0f};
    for (int32_t j = 0; j < 4; ++j) {
        // Clamping repeats the shot's end keys. With a cut on key 4 and i 3, the keys are 2, 3, 3,
        // 3, so nothing of the next shot leaks in.
        key[j] = std::clamp(i - 1 + j, low, high);
        weight[j] = w[j];
    }
}

void MotionCameraBlend::SetTime(float t) {
    time_ = t;
    Weigh(eye_, t, eyeKey_, eyeWeight_);
    Weigh(target_, t, targetKey_, targetWeight_);
}

void MotionCameraBlend::Sum(const Keys& k, const int32_t key[4], const float weight[4],
                            float out[3]) {
    out[0] = out[1] = out[2] = 0.0f;
    for (int32_t j = 0; j < 4; ++j) {
        // Unset keys are -1, so an empty list, or a call before SetTime, sums to zero.
        if (key[j] < 0 || key[j] >= k.count) {
            continue;
        }
        for (int32_t c = 0; c < 3; ++c) {
            out[c] += k.At(key[j], c) * weight[j];
        }
    }
}

void MotionCameraBlend::Eye(float out[3]) const {
    Sum(eye_, eyeKey_, eyeWeight_, out);
}

void MotionCameraBlend::Target(float out[3]) const {
    Sum(target_, targetKey_, targetWeight_, out);
}

float MotionCameraBlend::EyeWord(int32_t at) const {
    float sum = 0.0f;
    for (int32_t j = 0; j < 4; ++j) {
        if (eyeKey_[j] >= 0 && eyeKey_[j] < eye_.count) {
            sum += static_cast<float>(LeI16(eye_.first, eyeKey_[j] * 20 + at)) * eyeWeight_[j];
        }
    }
    return sum;
}

int32_t MotionCameraBlend::Fov() const {
    // The cast drops the fraction toward zero: 44.9 becomes 44.
    return static_cast<int32_t>(EyeWord(16));
}

int32_t MotionCameraBlend::Roll() const {
    return static_cast<int32_t>(EyeWord(18));
}
