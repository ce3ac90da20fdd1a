#pragma once
// The pooled particle nodes: a fixed pool of particles emitted in bursts at an interval until
// a limit, integrated step by step, killed by life or speed, sized by a curve, coloured by keys
// and stepping a sprite sheet. The quad node (type 101) builds each particle's quad vertex by
// vertex in one run of the batch, camera-facing, upright or with an orientation of its own;
// the billboard node (type 103) hands one sprite record a particle to a sprite run.
#include <cstdint>

#include "tarn/ferrolin/FrModelHolder.h"
#include "tarn/ferrolin/FrNode.h"

class YqCurve;

struct FrPooledParticle {
    float corners[8];  // four (x, y) pairs
    SvVector acceleration;
    SvVector velocity;
    SvVector position;
    float curveAge;
    float colourAge;
    float life;  // remaining life, or the speed threshold
    float frameTimer;
    int32_t orientation;  // the record's pool index
    int32_t frame;
    int32_t rotation;
    int32_t dead;
    FrPooledParticle* prev;
    FrPooledParticle* next;
};

// The cells of a pooled node's parameters (-1: none).
struct FrPooledCells {
    int32_t orientation, direction, shape, space, turnVelocity, turnAcceleration, centre,
        cameraRelative, radius, box, width, height, keepAspect, curveOn, curveKeys, curveWrap,
        colourMode, blend, poolSize, interval, burst, limitMode, limit, rotated, rotation,
        rotationMode, velocityKind, velocity, speed, acceleration, deathKind, threshold, preRoll,
        colourKeys, colourWrap, sheet, listEntry, textureEntry, frameTime, frameLoop, columns, rows,
        first, last, direction2, randomFirst, drawSetting;
};

class FrPooledParticleNode : public FrNode {
  public:
    FrPooledParticleNode(FrEffectContext* context, FrEntityBlock* entityBlock,
                         FrElementBlock* elementBlock, const FrNodeDef* def,
                         const FrPooledCells& cells, bool sprites);
    ~FrPooledParticleNode() override;
    int32_t OnStart(SvMatrix* m, float dt) override;
    int32_t OnUpdate(SvMatrix* m, float dt) override;
    int32_t OnFinish(SvMatrix* m, float dt) override;
    int32_t OnDraw(const SvMatrix* m, float dt) override;
    void StopEmission() override { emitting = 0; }
    void StartEmission() override { emitting = 1; }
    int32_t LiveCount() const;

    SvVector cameraSide{0, 0, 0, 0};
    SvVector cameraUp{0, 0, 0, 0};
    float emissionClock = 0.0f;
    float sinceStart = 0.0f;
    float lastStep = 0.0f;
    int32_t emitted = 0;
    int32_t columns = 1, rows = 1, cells = 1, frameOrder = 0;
    float box[3] = {};
    float colourTotal = 0.0f;
    uint32_t lastColour = 0;
    float curveEnd = 0.0f;
    const SvTexture* texture = nullptr;
    int32_t textureEntry = 0;
    int32_t blendMode = 3;
    FrPooledParticle* pool = nullptr;
    FrPooledParticle* live = nullptr;
    FrPooledParticle* freeList = nullptr;
    SvMatrix* orientations = nullptr;
    YqCurve* curve = nullptr;
    int32_t emitting = 1;
    SvMatrix billboard{};
    // The last draw's vertices (quads) or records (sprites) written, for diagnostics.
    int32_t drawnCount = 0;

  private:
    int32_t cell(int32_t k) const;
    float cellF(int32_t k) const;
    float rangeOf(int32_t k) const;  // cells k, k + 1 as a range of the rolling random byte
    void spawn(const SvMatrix* m);
    void reap();
    void stepAll(float dt);
    void release();
    void frameRect(const FrPooledParticle& p, float rect[4]) const;
    void scaleAt(float age, float* sx, float* sy) const;
    uint32_t colourOf(FrPooledParticle& p, float dt);
    const FrPooledCells& c_;
    bool sprites_;
};

class FrQuadParticleNode : public FrPooledParticleNode {
  public:
    FrQuadParticleNode(FrEffectContext* c, FrEntityBlock* e, FrElementBlock* el,
                       const FrNodeDef* d);
};

class FrBillboardParticleNode : public FrPooledParticleNode {
  public:
    FrBillboardParticleNode(FrEffectContext* c, FrEntityBlock* e, FrElementBlock* el,
                            const FrNodeDef* d);
};

// One step of an atlas animation by frame order (0 forward, 1 forward wrapping past the last
// cell, 2 backward wrapping below 0, 3 backward) from `start` to `end` of `count` cells: past
// the end the first frame when looping, else the end frame held.
int32_t FrAtlasAdvance(int32_t order, int32_t cell, int32_t start, int32_t end, int32_t count,
                       bool loop);

struct FrModelParticle {
    FrModelDrawRecord record;  // its entry of the draw list
    int32_t alive;
    float age;
    SvMatrix matrix;
    SvVector position;
    SvVector velocity;
    SvVector acceleration;
    SvVector scale;
    int32_t rotation[3];
    int32_t rotationSpeed[3];  // angle units per time unit
    float life;                // remaining life, or the speed threshold
    float alpha;
};

// The model particle node (type 104): each particle a copy of the element's model drawn under
// its own matrix (translation, rotation triple, scale).
class FrModelParticleNode : public FrNode {
  public:
    FrModelParticleNode(FrEffectContext* c, FrEntityBlock* e, FrElementBlock* el,
                        const FrNodeDef* d);
    ~FrModelParticleNode() override;
    int32_t OnStart(SvMatrix* m, float dt) override;
    int32_t OnUpdate(SvMatrix* m, float dt) override;
    int32_t OnFinish(SvMatrix* m, float dt) override;
    int32_t OnDraw(const SvMatrix* m, float dt) override;
    int32_t OnUpdateAfterEnd(SvMatrix* m, float dt) override;
    int32_t LiveCount() const;

    FrModelParticle* pool = nullptr;
    int32_t poolSize = 0;
    float countdown = 0.0f;
    float sinceStart = 0.0f;
    int32_t emitted = 0;
    FrModelHolder* holder = nullptr;
    int32_t drawnCount = 0;
    FrModelDrawRecord* drawList = nullptr;  // the last draw's list

  private:
    void spawn(const SvMatrix* m);
    void release();
};
