#pragma once
// The particle stream node (type 10021): emits particles along its own axis while its emission
// time runs, one emission step at a time; each step casts one ray ahead for the first obstacle,
// its particles fly until their life ends or they reach it, and a node whose data asks for it
// hands the first particle's arrival to the owner's attack. The particles draw as one batch of
// camera-facing sprites cut from a sheet of the owner's texture.
//
// Definition cells (the node's parameter cells, read in place): 0 emit time, 1 step interval,
// 2 particles a step, 3 depth range, 4 spread, 5 texture index, 6 frame interval, 7 loop,
// 8 columns, 9 rows, 10 loop start, 11 last frame, 12 filter, 13-15 velocity min, 16-18
// velocity max, 19-21 acceleration min, 22-24 acceleration max, 25 rotation on, 26 angle min,
// 27 angle max (degrees), 28 size keys {time, size}, 29 colour keys {time, r, g, b, a}, 30 hits
// units, 31 scale, 32 blend mode, 33 particle life, 34 reach (ray length; 1 when not above 0),
// 35 draw rotated.
#include <cstdint>

#include "tarn/ferrolin/FrNode.h"
#include "tarn/sv/object/SvSpriteRun.h"

class SlgUnit;
struct FrNodeClassDesc;

class SlgParticleStreamNode : public FrNode {
  public:
    static constexpr int32_t kType = 10021;
    static constexpr uint32_t kReady = 0x20000000u;
    static constexpr uint32_t kDisabled = 0x40000000u;
    // Particle flags.
    static constexpr uint32_t kAlive = 0x1;
    static constexpr uint32_t kDamagePending = 0x2;
    static constexpr uint32_t kHasHit = 0x4;
    static constexpr uint32_t kAnimationDone = 0x8;

    struct Step {
        SvVector position;
        float hitDistance;  // -1: nothing hit
        SlgUnit* hitUnit;
        int32_t applied;
    };
    struct Particle {
        SvVector position;
        SvVector velocity;
        SvVector acceleration;
        SvVector hitPoint;
        SvVector hitNormal;
        uint32_t flags;
        float age;
        float hitDistance;
        int32_t angle;  // 16-bit angle units
        float frameTimer;
        float travelled;
        int32_t step;
        uint8_t frame;
        uint8_t sizeKey;
        uint8_t colourKey;
    };

    SlgParticleStreamNode(FrEffectContext* context, FrEntityBlock* entityBlock,
                          FrElementBlock* elementBlock, const FrNodeDef* def);
    ~SlgParticleStreamNode() override;

    // Makes the arrays; the node is ready, or disabled when one is missing or the definition
    // cannot run (no step, an empty sheet or key list, a negative texture index).
    int Init();
    void Update(const SvMatrix* world, float dt);
    void Release();
    void Draw();

    int32_t OnUpdate(SvMatrix* m, float dt) override;
    int32_t OnDraw(const SvMatrix* m, float dt) override;

    bool IsReady() const { return (flags & kReady) != 0; }
    bool IsDisabled() const { return (flags & kDisabled) != 0; }
    int32_t AliveCount() const;

    Particle* particles = nullptr;
    Step* steps = nullptr;
    int32_t nextParticle = 0;
    int32_t stepCount = 0;
    int32_t particleCount = 0;
    int32_t emitDone = 0;
    float lastTime = 0.0f;
    SvVector lastPosition = {0.0f, 0.0f, 0.0f, 1.0f};
    SvVector lastDirection = {0.0f, 0.0f, 1.0f, 0.0f};
    int32_t lastStep = -1;
    SvVector velocityMin = {};
    SvVector velocityMax = {};
    SvVector accelerationMin = {};
    SvVector accelerationMax = {};
    int32_t angleMin = 0;
    int32_t angleMax = 0;
    SvSpriteRecord* vertices = nullptr;
    int32_t ownerUnit = -1;
    float reach = 1.0f;
    int32_t ownerGroup = 0;

  private:
    void emit(const SvMatrix* world);
    // The nearest obstacle along the step's ray into `step`, its point and normal.
    void findObstacle(Step& step, const SvVector& direction, SvVector* point, SvVector* normal);
    void hitEnds(Particle& p);
    void animate(Particle& p, float dt) const;
    float sizeOf(const Particle& p) const;
    uint32_t colourOf(const Particle& p) const;
};

// The class as the effect manager registers it.
const FrNodeClassDesc* SlgParticleStreamNodeClass();
