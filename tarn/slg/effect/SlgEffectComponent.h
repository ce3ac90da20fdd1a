#pragma once
// The elements' state and the effect components: small objects that change one thing of an
// element on every step (its matrix, colour or texture rectangle), in the order of the
// element's component list. Apply allocates nothing; random values are drawn at birth.
#include <cstdint>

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
