/*
 * Moves, resizes, hides and recolours glyph sprites in place, from the parameters p and the
 * glyph's own time t. A Geometry step returns 0 while t is negative, which keeps the glyph hidden,
 * and 1 once it may be drawn. Colour steps go through Fade, which touches alpha and leaves the
 * other channels. Effects that report progress raise busy on a call and lower it again when t has
 * reached p[0], so the flag describes the glyph handled last.
 */
#include "tarn/vok/VokTextEffect.h"

#include <cmath>

#include "tarn/sv/SvMath.h"

namespace {

// Adding 255 before the shift keeps both ends exact: a = 255 with d = 255 gives 65280 >> 8 = 255,
// and d = 0 gives 0.
uint32_t scaleAlpha(uint32_t c, uint32_t d) {
    const uint32_t a = c >> 24;
    return (c & 0x00ffffffu) | (((a * d + 255) >> 8) & 0xff) << 24;
}

}  // namespace

int VokTextEffect::Geometry(int, const float*, float*, float*, float*, float*, float,
                            float glyphTime) {
    return glyphTime >= 0.0f;
}

void VokTextEffect::Colour(int, const float*, uint32_t*, uint32_t*, float, float) {}

void VokTextEffect::Fade(const float* p, uint32_t* colour, uint32_t* decoration, float t) {
    // The negated test also turns away NaN, and a p[0] of zero leaves here, before the division.
    if (!(t >= 0.0f && t < p[0]))
        return;
    // With p[0] = 10 and t = 5 this is 127.5, truncated to 127.
    const uint32_t d = uint32_t(VokTruncToInt(t / p[0] * 255.0f));
    *colour = scaleAlpha(*colour, d);
    *decoration = scaleAlpha(*decoration, d);
}

void VokTextEffectDefault::Colour(int, const float* p, uint32_t* colour, uint32_t* decoration,
                                  float, float t) {
    Fade(p, colour, decoration, t);
}

int VokTextEffectWave::Geometry(int glyph, const float* p, float* x, float* y, float*, float*,
                                float textTime, float t) {
    if (t < 0.0f)
        return 0;
    // The angle gains 65536 per p[1] of text time and loses 65536 per p[2] glyphs, so later glyphs
    // lag behind. With p[1] = 60, text time 15 gives 16384. A zero parameter drops its term
    // instead of dividing by zero.
    const float a1 = p[1] != 0.0f ? textTime * 65536.0f / p[1] : 0.0f;
    const float a2 = p[2] != 0.0f ? float(glyph) * 65536.0f / p[2] : 0.0f;
    const int32_t a = VokTruncToInt(a1 - a2);
    float s, c;
    SvSinCos(&s, &c, a);
    *x += p[0] * s;
    *y += p[0] * c;
    return 1;
}

int VokTextEffectShake::Geometry(int, const float* p, float* x, float* y, float*, float*, float,
                                 float t) {
    if (t < 0.0f)
        return 0;
    // Offsets are drawn only while newGlyph is set and then kept, so repeated calls move by the
    // same amount until the flag is raised again.
    if (newGlyph) {
        dx = SvRandFloat(p[0]) - p[0] / 2.0f;
        dy = SvRandFloat(p[0]) - p[0] / 2.0f;
        newGlyph = 0;
    }
    *x += dx;
    *y += dy;
    return 1;
}

int VokTextEffectScale::Geometry(int, const float* p, float* x, float* y, float* w, float* h, float,
                                 float t) {
    if (t < 0.0f)
        return 0;
    if (t < p[0]) {
        // For p = {10, 3} and t = 5, s is 2: a sprite 20 wide becomes 40 wide and moves left by
        // 10, which keeps its centre. The shifts need the old size, so they come before the
        // multiplications.
        const float s = p[1] - (t / p[0]) * (p[1] - 1.0f);
        *x -= (s - 1.0f) * *w / 2.0f;
        *y -= (s - 1.0f) * *h / 2.0f;
        *w *= s;
        *h *= s;
    }
    return 1;
}

int VokTextEffectStretch::Geometry(int, const float* p, float*, float*, float* w, float*, float,
                                   float t) {
    busy = 1;
    if (t < 0.0f)
        return 0;
    if (t < p[0]) {
        // The factor is a parabola: 1 at u = 0, p[1] at u = 0.5, and back towards 1 as u nears 1.
        const float u = t / p[0];
        *w *= 1.0f + 4.0f * u * (1.0f - u) * (p[1] - 1.0f);
    } else {
        busy = 0;
    }
    return 1;
}

int VokTextEffectHop::Geometry(int, const float* p, float*, float* y, float*, float*, float,
                               float t) {
    if (t < 0.0f)
        return 0;
    const int32_t period = VokTruncToInt(p[0]);
    // A period that truncates to zero or less never repeats, which leaves a single hop. For p =
    // {30, 10, 4} and t = 35, u is 5, v is 0.5 and the glyph rises by 4.
    const float u = period > 0 ? float(VokTruncToInt(t) % period) : float(VokTruncToInt(t));
    if (u < p[1] && p[1] != 0.0f) {
        const float v = u / p[1];
        *y -= 4.0f * v * (1.0f - v) * p[2];
    }
    return 1;
}

int VokTextEffectType::Geometry(int, const float* p, float*, float*, float*, float*, float,
                                float t) {
    // Raised before the early return, so a glyph that is still hidden counts as busy.
    busy = 1;
    if (t < 0.0f)
        return 0;
    if (t >= p[0])
        busy = 0;
    return 1;
}

void VokTextEffectTypeFade::Colour(int, const float* p, uint32_t* colour, uint32_t* decoration,
                                   float, float t) {
    busy = 1;
    // A negative t also takes this branch; Fade ignores it and busy stays 1.
    if (t < p[0])
        Fade(p, colour, decoration, t);
    else
        busy = 0;
}
