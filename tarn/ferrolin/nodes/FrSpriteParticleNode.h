#pragma once
// The sprite particle node (type 105): a pool of particles emitted every frame along the path
// the emitter travelled (a line, a quadratic curve or a smooth curve through its last
// positions), moved by a random velocity and acceleration, sized by a scale curve, coloured by
// a gradient, stepping an atlas animation, and drawn as one sprite run of camera-facing quads.
#include <cstdint>

#include "tarn/ferrolin/FrNode.h"
#include "tarn/sv/object/SvSpriteRun.h"

class YqCurve;
struct YqCurveKey;
struct YqQuadStepper;

struct FrSpriteParticle {
    SvVector acceleration;
    SvVector velocity;
    SvVector position;
    float scaleAge;
    float colourAge;
    float life;  // remaining life, or the speed threshold
    float cellTimer;
    float width;
    float height;
    int32_t cell;
    int32_t rotation;
    int32_t dead;
    FrSpriteParticle* prev;
    FrSpriteParticle* next;
};

class FrSpriteParticleNode : public FrNode {
  public:
    static constexpr int32_t kType = 105;

    FrSpriteParticleNode(FrEffectContext* context, FrEntityBlock* entityBlock,
                         FrElementBlock* elementBlock, const FrNodeDef* def);
    ~FrSpriteParticleNode() override;
    int32_t OnStart(SvMatrix* m, float dt) override;
    int32_t OnUpdate(SvMatrix* m, float dt) override;
    int32_t OnFinish(SvMatrix* m, float dt) override;
    int32_t OnDraw(const SvMatrix* m, float dt) override;
    // Code 0 adds the vector at guest address `argument` to every position.
    int32_t Command(int32_t code, int32_t argument) override;
    void StopEmission() override { emitting = 0; }
    void StartEmission() override { emitting = 1; }
    // Moves every history point and live particle by `v`.
    void Shift(const SvVector& v);
    int32_t LiveCount() const;

    const SvTexture* texture = nullptr;
    FrSpriteParticle* pool = nullptr;
    FrSpriteParticle* liveHead = nullptr;
    FrSpriteParticle* freeHead = nullptr;
    YqQuadStepper* stepper = nullptr;
    YqCurve* pathCurve = nullptr;
    YqCurveKey* pathKeys = nullptr;
    float* pathTimes = nullptr;
    YqCurve* scaleCurve = nullptr;
    SvVector* history = nullptr;
    SvVector cameraRight{0, 0, 0, 0};
    SvVector cameraUp{0, 0, 0, 0};
    int32_t emitted = 0;
    int32_t blendMode = 3;
    int32_t cellCount = 0;
    int32_t cellMode = 0;
    int32_t historyLength = 0;
    int32_t historyFilled = 0;
    int32_t columns = 0;
    int32_t rows = 0;
    float pendingStep = 0.0f;
    float emissionClock = 0.0f;
    float scaleDuration = 0.0f;
    float colourDuration = 0.0f;
    float cellWidth = 0.0f;
    float cellHeight = 0.0f;
    float scaleSlopeX = 0.0f;
    float scaleSlopeY = 0.0f;
    int32_t pausedUpdate = 0;
    int32_t emitting = 1;
    // The sprite records of the last draw, newest first (frame memory: valid until the frame
    // ends).
    const SvSpriteRecord* drawn = nullptr;
    int32_t drawnCount = 0;

  private:
    void emit(const SvVector& p);
    void step(FrSpriteParticle& p, float x, SvSpriteRecord* out);
    // history[0]: the emitter offset on the emitter node of the entity's model, or past M's
    // translation.
    SvVector emitterPosition(const SvMatrix* m) const;
    void advanceCell(FrSpriteParticle& p) const;
    uint32_t gradient(float t) const;
    void release();
};
