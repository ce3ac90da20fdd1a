#pragma once
// The elements' state and the effect components: small objects that change one thing of an
// element on every step (its matrix, colour or texture rectangle), in the order of the
// element's component list. Apply allocates nothing; random values are drawn at birth.
#include <cstdint>
#include <initializer_list>

#include "tarn/sv/SvMath.h"

struct SlgComponentNode;

struct SlgElementState {
    int32_t active;
    float total;
    float age;
    float life;  // 0 or less: endless
    SvMatrix matrix;
    SvMatrix base;
    uint32_t colour;  // 0xAABBGGRR
    float umin, umax, vmin, vmax;
    SlgComponentNode* components;

    void Init();
    void SetUvRange(float a, float b);
};

class SlgEffectComponent {
  public:
    virtual ~SlgEffectComponent() = default;
    virtual void Apply(SlgElementState*, float) {}
};

// The list of an element's components; the head node holds the first. The list owns them.
struct SlgComponentNode {
    SlgEffectComponent* component;
    SlgComponentNode* next;
    SlgComponentNode* prev;

    static SlgComponentNode* Make();
    void Init();
    static int Append(SlgComponentNode* head, SlgEffectComponent* component);
    // Deletes the components and the nodes, the head last.
    static void Free(SlgComponentNode* head);
    // Every component on the state, in list order.
    static void ApplyAll(const SlgComponentNode* head, SlgElementState* state, float dt);
};

// One step of a plane's components: its texture rectangle reset to 0..1, its matrix rebuilt from
// its base (and turned about Z by `roll` when it is not 0), then every component applied.
void SlgStepPlane(SlgElementState* s, float dt, int32_t roll = 0);

// An element's times after a step: the total time grows, and the age while the life (0 or less:
// endless) is at least the age; past it the element dies.
void SlgAgeElement(SlgElementState* s, float dt);

// Matrix helpers of the components.
void SlgTranslate(SvMatrix* m, float x, float y, float z);
void SlgRotate(SvMatrix* m, int32_t x, int32_t y, int32_t z);
void SlgScale(SvMatrix* m, float x, float y, float z);

class SlgScaleGrowComponent : public SlgEffectComponent {
  public:
    SlgScaleGrowComponent(uint8_t mode, float x, float y, float z, float limit);
    void Apply(SlgElementState* s, float dt) override;

  private:
    uint8_t mode_;
    SvVector rate_;
    float limit_;
    SvVector scale_ = {1.0f, 1.0f, 1.0f, 1.0f};
};

class SlgMoveComponent : public SlgEffectComponent {
  public:
    SlgMoveComponent(float x, float y, float z) : v_{x, y, z, 0.0f} {}
    void Apply(SlgElementState* s, float dt) override;

  private:
    SvVector v_;
};

class SlgAgeDirectionComponent : public SlgEffectComponent {
  public:
    SlgAgeDirectionComponent(float x, float y, float z) : rate_{x, y, z, 0.0f} {}
    void Apply(SlgElementState* s, float dt) override;

  private:
    SvVector rate_;
};

struct SlgColorKey {
    float duration;
    uint8_t rgba[4];
};
class SlgColorKeyComponent : public SlgEffectComponent {
  public:
    explicit SlgColorKeyComponent(uint8_t count);
    ~SlgColorKeyComponent() override;
    void SetKey(int index, uint8_t r, uint8_t g, uint8_t b, uint8_t a, float duration);
    void Apply(SlgElementState* s, float dt) override;

  private:
    uint8_t count_;
    SlgColorKey* keys_;
};

struct SlgVectorKey {
    float duration;
    SvVector value;
};
// The position and scale keys: one lookup, two uses.
class SlgVectorKeyComponent : public SlgEffectComponent {
  public:
    SlgVectorKeyComponent(uint8_t count, bool scale);
    ~SlgVectorKeyComponent() override;
    void SetKey(int index, float duration, float x, float y, float z);
    void Apply(SlgElementState* s, float dt) override;

  private:
    uint8_t count_;
    bool scale_;
    SlgVectorKey* keys_;
};
class SlgPositionKeyComponent : public SlgVectorKeyComponent {
  public:
    explicit SlgPositionKeyComponent(uint8_t count) : SlgVectorKeyComponent(count, false) {}
};
class SlgScaleKeyComponent : public SlgVectorKeyComponent {
  public:
    explicit SlgScaleKeyComponent(uint8_t count) : SlgVectorKeyComponent(count, true) {}
};

class SlgOffsetComponent : public SlgEffectComponent {
  public:
    SlgOffsetComponent(float x, float y, float z) : v_{x, y, z, 0.0f} {}
    void Apply(SlgElementState* s, float dt) override;

  private:
    SvVector v_;
};

class SlgRotateComponent : public SlgEffectComponent {
  public:
    SlgRotateComponent(float x, float y, float z);
    void Apply(SlgElementState* s, float dt) override;

  private:
    int32_t angles_[3];
};

class SlgScaleComponent : public SlgEffectComponent {
  public:
    SlgScaleComponent(float x, float y, float z) : v_{x, y, z, 0.0f} {}
    void Apply(SlgElementState* s, float dt) override;

  private:
    SvVector v_;
};

class SlgTexAnimComponent : public SlgEffectComponent {
  public:
    SlgTexAnimComponent(uint8_t columns, uint8_t rows, uint8_t spare, uint8_t last,
                        int32_t spareWord, int32_t randomStart, float frameTime);
    void Apply(SlgElementState* s, float dt) override;
    int32_t GetFrame() const { return frame_; }

  private:
    uint8_t columns_;
    uint8_t rows_;
    uint8_t last_;
    float frameTime_;
    float accumulator_ = 0.0f;
    int32_t frame_ = 0;
};

// Random rotation, offset and scale: drawn at birth (every step in mode 1) and kept.
class SlgRandomRotateComponent : public SlgEffectComponent {
  public:
    SlgRandomRotateComponent(uint8_t mode, float minX, float maxX, float minY, float maxY,
                             float minZ, float maxZ);
    void Apply(SlgElementState* s, float dt) override;

  private:
    uint8_t mode_;
    float range_[6];
    int32_t angles_[3] = {0, 0, 0};
};

class SlgRandomVectorComponent : public SlgEffectComponent {
  public:
    SlgRandomVectorComponent(bool scale, uint8_t uniform, uint8_t mode, const float range[6]);
    void Apply(SlgElementState* s, float dt) override;

  private:
    bool scale_;
    uint8_t uniform_;
    uint8_t mode_;
    float range_[6];
    SvVector v_;
};
class SlgRandomOffsetComponent : public SlgRandomVectorComponent {
  public:
    SlgRandomOffsetComponent(uint8_t uniform, uint8_t mode, const float range[6])
        : SlgRandomVectorComponent(false, uniform, mode, range) {}
};
class SlgRandomScaleComponent : public SlgRandomVectorComponent {
  public:
    SlgRandomScaleComponent(uint8_t uniform, uint8_t mode, const float range[6])
        : SlgRandomVectorComponent(true, uniform, mode, range) {}
};

class SlgDirectionComponent : public SlgEffectComponent {
  public:
    explicit SlgDirectionComponent(const SvVector& direction);
    void Apply(SlgElementState* s, float dt) override;

  private:
    int32_t angles_[3];
};

class SlgUvScrollComponent : public SlgEffectComponent {
  public:
    SlgUvScrollComponent(float u, float v) : u_(u), v_(v) {}
    void Apply(SlgElementState* s, float dt) override;

  private:
    float u_;
    float v_;
};

// The base matrix from a node of a unit's model, or (node id 0x4432001) of the weapon it uses
// now; only on the first step once the age reached a non-negative time limit. The unit is
// looked up by id on every step, so a unit gone from the battle is simply not followed.
class SlgNodeFollowComponent : public SlgEffectComponent {
  public:
    static constexpr int32_t kWeaponMuzzle = 0x4432001;
    SlgNodeFollowComponent(int32_t unitId, int32_t nodeId, uint8_t byIndex, uint8_t positionOnly,
                           float limit);
    void Apply(SlgElementState* s, float dt) override;
    int32_t GetNodeIndex() const { return node_; }

  private:
    int32_t unitId_;
    int32_t node_ = -1;
    bool weapon_ = false;
    uint8_t positionOnly_;
    float limit_;
};

// Mode 0 faces the battle's 3D camera, mode 1 turns the Z axis toward it; nothing without the
// camera or in other modes.
class SlgBillboardComponent : public SlgEffectComponent {
  public:
    SlgBillboardComponent(uint8_t mode, float offset) : mode_(mode), offset_(offset) {}
    void Apply(SlgElementState* s, float dt) override;

  private:
    uint8_t mode_;
    float offset_;
};

// A component described as data, for the built-in kinds' constexpr tables. Key components hold
// `count` keys of five floats {time since the previous key, then the values}: colours as bytes
// r, g, b, a; scales and positions x, y, z.
struct SlgComponentDesc {
    enum Op : uint8_t {
        kNone,
        kNodeFollow,  // node, v: index flag, position-only flag, time limit
        kScale,
        kRotate,
        kOffset,
        kMove,
        kGrow,  // v: mode, rate x, y, z, limit
        kBillboard,
        kRandRot,     // v: mode, then the six degrees
        kRandOffset,  // v: uniform, mode, then the six ranges
        kRandScale,
        kTexAnim,  // v: columns, rows, spare, last, spare word, random start, frame time
        kAgeDir,
        kDirection,  // the effect's creation direction
        kUvScroll,
        kColorKey,
        kScaleKey,
        kPosKey,
    };
    Op op = kNone;
    uint8_t count = 0;
    int32_t node = 0;
    float v[25] = {};
};

constexpr SlgComponentDesc SlgFxNodeFollow(int32_t node, float byIndex, float positionOnly,
                                           float limit) {
    return {SlgComponentDesc::kNodeFollow, 0, node, {byIndex, positionOnly, limit}};
}
constexpr SlgComponentDesc SlgFxScale(float x, float y, float z) {
    return {SlgComponentDesc::kScale, 0, 0, {x, y, z}};
}
constexpr SlgComponentDesc SlgFxRotate(float x, float y, float z) {
    return {SlgComponentDesc::kRotate, 0, 0, {x, y, z}};
}
constexpr SlgComponentDesc SlgFxOffset(float x, float y, float z) {
    return {SlgComponentDesc::kOffset, 0, 0, {x, y, z}};
}
constexpr SlgComponentDesc SlgFxMove(float x, float y, float z) {
    return {SlgComponentDesc::kMove, 0, 0, {x, y, z}};
}
constexpr SlgComponentDesc SlgFxGrow(float mode, float x, float y, float z, float limit) {
    return {SlgComponentDesc::kGrow, 0, 0, {mode, x, y, z, limit}};
}
constexpr SlgComponentDesc SlgFxBillboard(float mode, float offset) {
    return {SlgComponentDesc::kBillboard, 0, 0, {mode, offset}};
}
constexpr SlgComponentDesc SlgFxRandRot(float mode, float a, float b, float c, float d, float e,
                                        float f) {
    return {SlgComponentDesc::kRandRot, 0, 0, {mode, a, b, c, d, e, f}};
}
// RandRot(0, 0, 0, 0, 0, 0, 360): a roll drawn at birth.
constexpr SlgComponentDesc SlgFxRandRotZ() {
    return SlgFxRandRot(0, 0, 0, 0, 0, 0, 360);
}
constexpr SlgComponentDesc SlgFxRandOffset(float uniform, float mode, float a, float b, float c,
                                           float d, float e, float f) {
    return {SlgComponentDesc::kRandOffset, 0, 0, {uniform, mode, a, b, c, d, e, f}};
}
constexpr SlgComponentDesc SlgFxRandScale(float uniform, float mode, float a, float b, float c,
                                          float d, float e, float f) {
    return {SlgComponentDesc::kRandScale, 0, 0, {uniform, mode, a, b, c, d, e, f}};
}
constexpr SlgComponentDesc SlgFxTexAnim(float columns, float rows, float spare, float last,
                                        float spareWord, float randomStart, float frameTime) {
    return {SlgComponentDesc::kTexAnim,
            0,
            0,
            {columns, rows, spare, last, spareWord, randomStart, frameTime}};
}
constexpr SlgComponentDesc SlgFxAgeDir(float x, float y, float z) {
    return {SlgComponentDesc::kAgeDir, 0, 0, {x, y, z}};
}
constexpr SlgComponentDesc SlgFxDirection() {
    return {SlgComponentDesc::kDirection, 0, 0, {}};
}
constexpr SlgComponentDesc SlgFxUvScroll(float u, float v) {
    return {SlgComponentDesc::kUvScroll, 0, 0, {u, v}};
}
struct SlgFxKey {
    float t, a, b, c, d;
};
constexpr SlgComponentDesc SlgFxKeys(SlgComponentDesc::Op op,
                                     std::initializer_list<SlgFxKey> list) {
    SlgComponentDesc s{op, 0, 0, {}};
    for (const SlgFxKey& k : list) {
        if (s.count == 5)
            break;
        float* v = s.v + 5 * s.count++;
        v[0] = k.t;
        v[1] = k.a;
        v[2] = k.b;
        v[3] = k.c;
        v[4] = k.d;
    }
    return s;
}
// Colour keys {time since the previous key, r, g, b, a}.
constexpr SlgComponentDesc SlgFxColorKey(std::initializer_list<SlgFxKey> list) {
    return SlgFxKeys(SlgComponentDesc::kColorKey, list);
}
// Scale and position keys {time since the previous key, x, y, z}.
constexpr SlgComponentDesc SlgFxScaleKey(std::initializer_list<SlgFxKey> list) {
    return SlgFxKeys(SlgComponentDesc::kScaleKey, list);
}
constexpr SlgComponentDesc SlgFxPosKey(std::initializer_list<SlgFxKey> list) {
    return SlgFxKeys(SlgComponentDesc::kPosKey, list);
}

// The component a description makes (null for kNone or without memory); node follows take
// `unitId`, direction components `direction` (the origin's +Z direction when null).
SlgEffectComponent* SlgMakeComponent(const SlgComponentDesc& desc, int32_t unitId,
                                     const SvVector* direction);
// Appends the described components to the list at `*head`, made first when null; 0 when memory
// ran out.
int SlgAppendComponents(SlgComponentNode** head, const SlgComponentDesc* descs, int count,
                        int32_t unitId, const SvVector* direction);
