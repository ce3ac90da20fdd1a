#pragma once
// The scene controller's drawable state that does not depend on a model: the expression codes
// and fade of the scene humans, the screen burst's phases and alphas, the cut-in picture's
// frame strip, and the motion-camera blend over a camera key table.
// Module of the match scene scripts.
#include <cstdint>

#include "standard/core/MemoryManager.h"
#include "standard/human3d/ScreenFan.h"

// Face (part 0) or hand (part 1) value of an expression code 0..6; other codes give 0.
int32_t SceneExpressionValue(int32_t part, int32_t code);
// Alpha of a fading scene human at motion time t: up over 10 frames, held until 55, then down
// over 5.
float SceneFadeAlpha(float t);

// The screen burst: a 16-segment fan on draw layer 13 over the screen centre, phases 0 idle,
// 1 start, 2 fade in, 3 shrink, 4 done.
class ScreenBurst : public ScreenFan {
  public:
    DECLARE_HEAP_ALLOCATED
    ScreenBurst() : ScreenFan(13) {}
    ~ScreenBurst() override { Unbind(); }
    // Once; null leaves it unbound.
    void Bind(const ScreenFanBinding* binding);
    void Unbind();
    void Start(uint8_t fadeIn, uint8_t shrink);
    void SetAlpha(int32_t segment, int32_t vertex, int32_t alpha);
    void Step();
    // Drawn only when bound and fading in or shrinking.
    void Draw();
    bool IsShown() const { return bound_ != 0 && (phase_ == 2 || phase_ == 3); }
    int32_t Phase() const { return phase_; }
    uint32_t Colour(int32_t segment, int32_t vertex) const { return VertexColour(segment, vertex); }
    int32_t Bound() const { return bound_; }

  private:
    void SetAll(int32_t alpha);
    int32_t bound_ = 0;
    int32_t phase_ = 0;
    int32_t counter_ = 0;
    uint8_t fadeIn_ = 0;
    uint8_t shrink_ = 0;
    uint32_t colour_ = 0;
};

// The cut-in picture's frame: 12 vertices, three columns of (bottom, top) pairs at x 0, 30,
// 30, 180, 180, 210, over a 210 x 100 picture of a texture of the given size.
struct CutInVertex {
    float x, y;
    uint32_t colour;
    float u, v;
};
class CutInFrame {
  public:
    static constexpr int32_t kVertices = 12;
    // Once, for `count` pictures over a texture of that size; one without a size leaves it
    // unbound.
    void Bind(int32_t count, int32_t width, int32_t height);
    void Unbind() { bound_ = 0; }
    void SetPosition(float x, float y);
    const CutInVertex& Vertex(int32_t i) const { return v_[i]; }
    int32_t Bound() const { return bound_; }
    int32_t Count() const { return count_; }
    int32_t StripLength() const { return 3; }
    void SetSortKey(uint32_t key) { key_ = key; }
    uint32_t SortKey() const { return key_; }

  private:
    int32_t bound_ = 0;
    int32_t count_ = 0;
    uint32_t key_ = 0;
    CutInVertex v_[kVertices] = {};
};

// A camera key table as the scenes carry it: eye-key count and target-key count (int16), the
// 20-byte eye keys {time int16, cut int16, x, y, z, fov int16, roll int16} and the 16-byte
// target keys {time int16, cut int16, x, y, z}.
class MotionCameraBlend {
  public:
    DECLARE_HEAP_ALLOCATED
    // The table of `size` bytes; one whose counts run past it is cut to the keys it holds.
    void Start(const uint8_t* table, uint32_t size);
    void On() { enabled_ = 1; }
    void Off() { enabled_ = 0; }
    int32_t Enabled() const { return enabled_; }
    void SetTime(float t);
    void Eye(float out[3]) const;
    void Target(float out[3]) const;
    int32_t Fov() const;
    int32_t Roll() const;
    float Time() const { return time_; }
    int32_t EyeKey(int32_t i) const { return eyeKey_[i]; }
    float EyeWeight(int32_t i) const { return eyeWeight_[i]; }

  private:
    struct Keys {
        const uint8_t* first = nullptr;
        int32_t count = 0;
        int32_t stride = 0;
        int16_t Time(int32_t i) const;
        int16_t Cut(int32_t i) const;
        float At(int32_t i, int32_t word) const;
    };
    static void Weigh(const Keys& k, float t, int32_t key[4], float weight[4]);
    static void Sum(const Keys& k, const int32_t key[4], const float weight[4], float out[3]);
    // The weighted sum of an int16 word of the eye keys at byte `at`.
    float EyeWord(int32_t at) const;
    int32_t enabled_ = 0;
    Keys eye_;
    Keys target_;
    float time_ = 0.0f;
    int32_t eyeKey_[4] = {-1, -1, -1, -1};
    float eyeWeight_[4] = {};
    int32_t targetKey_[4] = {-1, -1, -1, -1};
    float targetWeight_[4] = {};
};
