#pragma once
// Character effects of the text boxes: a geometry step that may move, resize or hide a glyph
// sprite and a colour step, both driven by the box's text time and the glyph's own time. The
// base draws a glyph from glyph time 0 on and leaves its colours; the standard effects of the
// format codes (slots 1..7) derive from it, and the default effect (slot 0) fades glyphs in.
#include <cstdint>

// Truncation of a float to a 32-bit integer, clamped to its range (NaN gives 0).
inline int32_t VokTruncToInt(float v) {
    if (!(v == v))
        return 0;
    if (v >= 2147483520.0f)
        return INT32_MAX;
    if (v <= -2147483648.0f)
        return INT32_MIN;
    return int32_t(v);
}

class VokTextEffect {
  public:
    int32_t newGlyph = 1;
    int32_t busy = 0;

    VokTextEffect() = default;
    virtual ~VokTextEffect() = default;
    VokTextEffect(const VokTextEffect&) = delete;
    VokTextEffect& operator=(const VokTextEffect&) = delete;

    // Whether to draw the sprite.
    virtual int Geometry(int glyph, const float* params, float* x, float* y, float* width,
                         float* height, float textTime, float glyphTime);
    virtual void Colour(int glyph, const float* params, uint32_t* colour, uint32_t* decoration,
                        float textTime, float glyphTime);

    // While 0 <= t < p0 both alphas are scaled by trunc(t / p0 x 255).
    static void Fade(const float* params, uint32_t* colour, uint32_t* decoration, float t);
};

// Slot 0.
class VokTextEffectDefault : public VokTextEffect {
  public:
    void Colour(int glyph, const float* params, uint32_t* colour, uint32_t* decoration,
                float textTime, float glyphTime) override;
};

// "@AR": glyphs ride a wave.
class VokTextEffectWave : public VokTextEffect {
  public:
    int Geometry(int glyph, const float* params, float* x, float* y, float* width, float* height,
                 float textTime, float glyphTime) override;
};

// "@AV": every glyph shakes by its own offsets each frame.
class VokTextEffectShake : public VokTextEffect {
  public:
    float dx = 0.0f, dy = 0.0f;
    int Geometry(int glyph, const float* params, float* x, float* y, float* width, float* height,
                 float textTime, float glyphTime) override;
};

// "@ASC": glyphs shrink from p1 times their size to their size over p0.
class VokTextEffectScale : public VokTextEffect {
  public:
    int Geometry(int glyph, const float* params, float* x, float* y, float* width, float* height,
                 float textTime, float glyphTime) override;
};

// "@AST": glyphs stretch sideways and back over p0.
class VokTextEffectStretch : public VokTextEffect {
  public:
    int Geometry(int glyph, const float* params, float* x, float* y, float* width, float* height,
                 float textTime, float glyphTime) override;
};

// "@ASP": glyphs hop every p0 for p1 by p2.
class VokTextEffectHop : public VokTextEffect {
  public:
    int Geometry(int glyph, const float* params, float* x, float* y, float* width, float* height,
                 float textTime, float glyphTime) override;
};

// "@ATN": busy until p0.
class VokTextEffectType : public VokTextEffect {
  public:
    int Geometry(int glyph, const float* params, float* x, float* y, float* width, float* height,
                 float textTime, float glyphTime) override;
};

// "@ATF": busy while fading in over p0.
class VokTextEffectTypeFade : public VokTextEffect {
  public:
    void Colour(int glyph, const float* params, uint32_t* colour, uint32_t* decoration,
                float textTime, float glyphTime) override;
};
