/*
 * Converts colours between packed words and four floats, and changes the current state of a 2D
 * transform stack. Turn rotates a state's matrix together with its scale-free copy, the Transform
 * methods map points through the current state, and SetTransform replaces that state and strips it
 * with a keep mask. The scale-free copy is what lets ApplyKeepMask drop the scale and still keep
 * the rotation.
 */
#include "standard/ui/Draw2DContext.h"

#include <cmath>
#include <cstdio>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "standard/core/FloatToInt.h"
#include "standard/wq/wqMath.h"

namespace {

void ReportStackMisuse(const char* what) {
    static bool reported = false;
    if (!reported) {
        reported = true;
        std::fprintf(stderr, "2d: transform %s refused (depth stays)\n", what);
    }
}

}  // namespace

void ColourFromArgb(float* out4, uint32_t argb) {
    out4[0] = static_cast<float>((argb >> 16) & 0xFF);
    out4[1] = static_cast<float>((argb >> 8) & 0xFF);
    out4[2] = static_cast<float>(argb & 0xFF);
    out4[3] = static_cast<float>(argb >> 24);
}

void ColourFromRgba(float* out4, uint32_t rgba) {
    out4[0] = static_cast<float>(rgba >> 24);
    out4[1] = static_cast<float>((rgba >> 16) & 0xFF);
    out4[2] = static_cast<float>((rgba >> 8) & 0xFF);
    out4[3] = static_cast<float>(rgba & 0xFF);
}

void ColourFromRgbaSigned(float* out4, int32_t rgba) {
    ColourFromRgba(out4, static_cast<uint32_t>(rgba));
}

uint32_t ColourToRgba(const float* rgba4) {
#if defined(__SSE2__)
    // The four truncations at once. The instruction gives 0x80000000 (low byte 0) for a
    // value out of range or not a number, as the saturating truncation does but for values
    // of 2^31 and above, whose low byte is 0xFF.
    const __m128 v = _mm_loadu_ps(rgba4);
    // All ones shifted right by 24 leaves 0xFF in lanes at or above 2^31 and 0 elsewhere, also for
    // not a number, whose comparison is false.
    const __m128i high =
        _mm_srli_epi32(_mm_castps_si128(_mm_cmpge_ps(v, _mm_set1_ps(2147483648.0f))), 24);
    // Masking first keeps the lanes within 0..255, so neither saturating pack changes them.
    __m128i t = _mm_and_si128(_mm_or_si128(_mm_cvttps_epi32(v), high), _mm_set1_epi32(0xFF));
    t = _mm_packus_epi16(_mm_packs_epi32(t, t), t);
    // Red sits in the lowest byte after packing; the swap moves it to the top and alpha to the
    // bottom.
    return __builtin_bswap32(static_cast<uint32_t>(_mm_cvtsi128_si32(t)));
#else
    return ColourToRgbaPerChannel(rgba4);
#endif
}

uint32_t ColourToRgbaPerChannel(const float* rgba4) {
    uint32_t word = 0;
    for (int32_t i = 0; i < 4; ++i) {
        word = (word << 8) | (static_cast<uint32_t>(TruncToInt32(rgba4[i])) & 0xFF);
    }
    return word;
}

// Rotates the word left by 8 bits: 0x80112233 becomes 0x11223380.
uint32_t ArgbToRgba(uint32_t argb) {
    return (argb << 8) | (argb >> 24);
}

uint32_t RgbaToAbgr(uint32_t rgba) {
    return (rgba >> 24) | ((rgba >> 8) & 0xFF00) | ((rgba << 8) & 0xFF0000) | (rgba << 24);
}

Draw2DContext::Draw2DContext() : current_(&states_[0]) {
    ResetTransform(&states_[0]);
}

// Identity matrix and 255 per colour channel, the neutral factor since MultiplyColour scales by
// about 1/255.
void Draw2DContext::ResetTransform(Draw2DState* state) {
    *state = Draw2DState{1, 0, 0, 1, 0, 0, 1, 1, 1, 0, 0, 1, 255, 255, 255, 255, 0, 0};
}

bool Draw2DContext::RefusePush() {
    ReportStackMisuse("push past the last state");
    return false;
}

bool Draw2DContext::RefusePop() {
    ReportStackMisuse("pop below the first state");
    return false;
}

void Draw2DContext::Turn(Draw2DState& s, int32_t angle) {
    float sn;
    float k;
    wqSinCos(angle, &sn, &k);
    const auto turn = [sn, k](float& a, float& b, float& c, float& d) {
        // All four results are formed before any is stored, as c1 and d1 need the old a and b.
        const float a1 = a * k + c * sn;
        const float b1 = b * k + d * sn;
        const float c1 = c * k - a * sn;
        const float d1 = d * k - b * sn;
        a = a1;
        b = b1;
        c = c1;
        d = d1;
    };
    turn(s.a, s.b, s.c, s.d);
    turn(s.a0, s.b0, s.c0, s.d0);
    s.rotated = 1;
}

Draw2DPoint Draw2DContext::TransformPoint(float x, float y) const {
    const Draw2DState& s = *current_;
    return {s.tx + s.a * x + s.c * y, s.ty + s.b * x + s.d * y};
}

// The point (ox, oy) of the rectangle lands on the state's translation.
void Draw2DContext::TransformRect(Draw2DPoint* out4, float w, float h, float ox, float oy) const {
    out4[0] = TransformPoint(-ox, -oy);
    out4[1] = TransformPoint(-ox, h - oy);
    out4[2] = TransformPoint(w - ox, -oy);
    out4[3] = TransformPoint(w - ox, h - oy);
}

void Draw2DContext::TransformQuad(Draw2DPoint* out4, const Draw2DPoint* in4) const {
    for (int32_t i = 0; i < 4; ++i) {
        out4[i] = TransformPoint(in4[i].x, in4[i].y);
    }
}

void Draw2DContext::SetTransform(const Draw2DState& state, uint32_t keep) {
    *current_ = state;
    ApplyKeepMask(keep, 0);
}

// Resets what the mask does not keep. With bits X, Y and scale x (11) and sx = 2, the matrix
// becomes a = 2, d = 1, b = c = 0: the rotation goes, the translation stays and the colour returns
// to 255. With the matrix bit and both scale bits the matrix is left as it is, since it already
// holds both scales.
void Draw2DContext::ApplyKeepMask(uint32_t keep, int32_t value) {
    Draw2DState& s = *current_;
    if ((keep & kKeepX) == 0) {
        s.tx = 0;
    }
    if ((keep & kKeepY) == 0) {
        s.ty = 0;
    }
    const bool keepSx = (keep & kKeepScaleX) != 0;
    const bool keepSy = (keep & kKeepScaleY) != 0;
    if ((keep & kKeepMatrix) == 0) {
        if (keepSx || keepSy) {
            s.a = keepSx ? s.sx : 1.0f;
            s.b = 0;
            s.c = 0;
            s.d = keepSy ? s.sy : 1.0f;
        } else {
            s.a = s.d = s.a0 = s.d0 = 1.0f;
            s.b = s.c = s.b0 = s.c0 = 0;
            s.sx = s.sy = 1.0f;
        }
        s.rotated = 0;
    } else if (!keepSx && !keepSy) {
        s.a = s.a0;
        s.b = s.b0;
        s.c = s.c0;
        s.d = s.d0;
    } else if (keepSx != keepSy) {
        s.a = s.a0 * (keepSx ? s.sx : 1.0f);
        s.b = s.b0;
        s.c = s.c0;
        s.d = s.d0 * (keepSy ? s.sy : 1.0f);
    }
    if ((keep & kKeepColour) == 0) {
        s.red = s.green = s.blue = s.alpha = 255.0f;
    }
    if ((keep & kKeepValue) == 0) {
        s.value = value;
    }
}
