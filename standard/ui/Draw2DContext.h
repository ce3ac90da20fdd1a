#pragma once
// Draw2DContext: the one 2D transform stack through which the menus and the match interface
// place their sprites: a 2x2 matrix with translation, the accumulated scale, a rotation-only
// copy of the matrix, a colour multiplier and the drawn part's value word, nested up to 32 deep.
// It also carries the draw-suppress flag that screens raise while their controls update unseen.
// Module of the screen framework; it uses the 3D library's sine table.
#include <cmath>
#include <cstdint>

#include "standard/core/MemoryManager.h"

struct Draw2DState {
    float a, b, c, d;  // (x, y) -> (tx + a x + c y, ty + b x + d y)
    float tx, ty;
    float sx, sy;          // accumulated scale
    float a0, b0, c0, d0;  // the matrix without its scale
    float red, green, blue, alpha;
    int32_t value;
    int32_t rotated;
};
static_assert(sizeof(Draw2DState) == 72);

struct Draw2DPoint {
    float x, y;
};

// Colour words: layout files hold 0xAARRGGBB; in memory colours are four floats or 0xRRGGBBAA.
void ColourFromArgb(float* out4, uint32_t argb);
void ColourFromRgba(float* out4, uint32_t rgba);
void ColourFromRgbaSigned(float* out4, int32_t rgba);
// Each channel truncated towards zero (saturating; not a number gives 0), its low byte.
uint32_t ColourToRgba(const float* rgba4);
// The same word, one channel at a time (the portable form).
uint32_t ColourToRgbaPerChannel(const float* rgba4);
uint32_t ArgbToRgba(uint32_t argb);
// 0xRRGGBBAA -> 0xAABBGGRR, the form the font and the GE take.
uint32_t RgbaToAbgr(uint32_t rgba);

class Draw2DContext {
  public:
    DECLARE_HEAP_ALLOCATED
    static constexpr int32_t kStates = 32;
    // Keep-mask bits of SetTransform and ApplyKeepMask.
    static constexpr uint32_t kKeepX = 1;
    static constexpr uint32_t kKeepY = 2;
    static constexpr uint32_t kKeepMatrix = 4;
    static constexpr uint32_t kKeepScaleX = 8;
    static constexpr uint32_t kKeepScaleY = 16;
    static constexpr uint32_t kKeepColour = 32;
    static constexpr uint32_t kKeepValue = 64;

    Draw2DContext();
    virtual ~Draw2DContext() = default;

    static void ResetTransform(Draw2DState* state);
    void ResetTransform() { ResetTransform(current_); }
    // A push past the last state or a pop below the first is refused (said once); the current
    // state stays.
    bool PushTransform() {
        if (depth_ + 1 >= kStates) {
            return RefusePush();
        }
        ++depth_;
        states_[depth_] = *current_;
        current_ = &states_[depth_];
        return true;
    }
    bool PopTransform() {
        if (depth_ <= 0) {
            return RefusePop();
        }
        --depth_;
        current_ = &states_[depth_];
        return true;
    }
    Draw2DState& CurrentTransform() { return *current_; }
    const Draw2DState& CurrentTransform() const { return *current_; }
    int32_t Depth() const { return depth_; }

    void Translate(float x, float y) { Translate(*current_, x, y); }
    void Rotate(float degrees) { Rotate(*current_, degrees); }
    void Scale(float sx, float sy) { Scale(*current_, sx, sy); }
    void MultiplyColour(float red, float green, float blue, float alpha) {
        MultiplyColour(*current_, red, green, blue, alpha);
    }
    // -1 (0xFFFFFFFF) is no colour and changes nothing.
    void MultiplyColourRgba(uint32_t rgba) { MultiplyColourRgba(*current_, rgba); }
    void SetValue(int32_t value) { current_->value = value; }

    // The same steps on a state of the caller's.
    static void Translate(Draw2DState& s, float x, float y) {
        s.tx += s.a * x + s.c * y;
        s.ty += s.b * x + s.d * y;
    }
    static void Rotate(Draw2DState& s, float degrees) {
        // The angle wraps at 65536 units; a value too large for an exact integer (or not a
        // number) has no low bits and turns by nothing.
        const float units = degrees * -182.04443f;
        const int32_t angle = std::fabs(units) < 9.2e18f
                                  ? static_cast<int32_t>(static_cast<int64_t>(units) & 0xFFFF)
                                  : 0;
        if (angle != 0) {
            // Turned on a copy: a state whose address is taken nowhere stays in registers.
            Draw2DState turned = s;
            Turn(turned, angle);
            s = turned;
        }
    }
    static void Scale(Draw2DState& s, float sx, float sy) {
        s.a *= sx;
        s.b *= sx;
        s.c *= sy;
        s.d *= sy;
        s.sx *= sx;
        s.sy *= sy;
    }
    static void MultiplyColour(Draw2DState& s, float red, float green, float blue, float alpha) {
        s.red = s.red * red * kInv255;
        s.green = s.green * green * kInv255;
        s.blue = s.blue * blue * kInv255;
        s.alpha = s.alpha * alpha * kInv255;
    }
    static void MultiplyColourRgba(Draw2DState& s, uint32_t rgba) {
        if (rgba == 0xFFFFFFFFu) {
            return;
        }
        float c[4];
        ColourFromRgba(c, rgba);
        MultiplyColour(s, c[0], c[1], c[2], c[3]);
    }

    // Corners top-left, bottom-left, top-right, bottom-right of (-ox, -oy)..(w - ox, h - oy).
    void TransformRect(Draw2DPoint* out4, float w, float h, float ox, float oy) const;
    void TransformQuad(Draw2DPoint* out4, const Draw2DPoint* in4) const;
    Draw2DPoint TransformPoint(float x, float y) const;

    void SetTransform(const Draw2DState& state, uint32_t keep);
    void ApplyKeepMask(uint32_t keep, int32_t value);

    bool IsDrawSuppressed() const { return suppress_ != 0; }
    void SetDrawSuppressed(bool on) { suppress_ = on ? 1 : 0; }

  private:
    static constexpr float kInv255 = 0.003921569f;

    // Said once; the state stays.
    static bool RefusePush();
    static bool RefusePop();
    // Turns the state's matrices by a non-zero angle in 65536ths of a turn.
    static void Turn(Draw2DState& s, int32_t angle);

    Draw2DState states_[kStates];
    Draw2DState* current_;
    int32_t depth_ = 0;
    int32_t suppress_ = 0;
};
