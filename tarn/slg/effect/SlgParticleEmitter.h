#pragma once
// The soft effects' particle system: a fixed pool of particles emitted into a shape at a rate
// with random start values, moved, sized, coloured and animated through texture cells, retired
// by life or speed and drawn as one sprite list. Not a task: an effect embeds one, fills its
// parameters, calls `Setup` once, `Update` every step and `Draw` when it draws. Only `Setup`
// allocates; particles move in `Draw` by the step the last `Update` saved.
#include <cstdint>

#include "tarn/sv/SvMath.h"
#include "tarn/sv/SvPrim.h"

class SvObject;
class YqCurve;

struct SlgParticle {
    SvVector acceleration, velocity, position;
    float sizeTime, colourTime;
    float life;  // remaining life, or the speed threshold
    float frameTimer;
    float width, height;
    int32_t frame;
    int32_t rotation;
    int32_t dead;
    SlgParticle* prev;
    SlgParticle* next;
};

// {duration, width factor, height factor} and {duration, r, g, b, a} (colours 0..1).
struct SlgSizeKey {
    float duration, width, height;
};
struct SlgColourKey {
    float duration, r, g, b, a;
};

class SlgParticleEmitter {
  public:
    SlgParticleEmitter() = default;
    virtual ~SlgParticleEmitter();
    SlgParticleEmitter(const SlgParticleEmitter&) = delete;
    SlgParticleEmitter& operator=(const SlgParticleEmitter&) = delete;

    // The pool, the sprite buffer and the size curve; "particle error!" and not ready on failure.
    void Setup();
    void Update(const SvMatrix* parent, float dt);
    void Draw();
    void StopEmission() { emitting = 0; }
    void StartEmission() { emitting = 1; }
    void MoveAllTo(const SvVector& point);
    void Release();
    // Copies of the keys, owned by the emitter (the previous ones are freed).
    void SetSizeKeys(const SlgSizeKey* keys, int count);
    void SetColourKeys(const SlgColourKey* keys, int count);
    int LiveCount() const;
    const SlgParticle* GetLive() const { return live; }
    const SvBillboard* GetSprites() const { return sprites; }

    int32_t ready = 0;
    int32_t shape = 3;  // 2 box volume, 3 box surface, other sphere
    float radius = 1.0f;
    int32_t capacity = 1;
    int32_t textureEntry = 0;
    int32_t blendMode = 3;
    int32_t sizeCurveOn = 1;
    int32_t sizeKeyCount = 0;
    SlgSizeKey* sizeKeys = nullptr;
    int32_t sizeLoop = 0;
    uint8_t colourKeyCount = 0;
    SlgColourKey* colourKeys = nullptr;
    int32_t colourLoop = 0;
    float emissionInterval = 0.0f;
    int32_t perEmission = 0;
    int32_t limitMode = 0;  // 0 none, 1 a number, 2 a time
    float limit = 0.0f;
    SvVector centre = {0.0f, 0.0f, 0.0f, 1.0f};
    int32_t spaceMode = 2;     // 1 parent translation, 2 parent matrix, other local
    int32_t velocityMode = 0;  // 0 per axis, 1 radial
    SvVector velocityMin = {0.0f, 0.0f, 0.0f, 1.0f};
    SvVector velocityMax = {0.0f, 0.0f, 0.0f, 1.0f};
    float speedMin = 0.0f, speedMax = 0.0f;
    SvVector accelerationMin = {0.0f, 0.0f, 0.0f, 1.0f};
    SvVector accelerationMax = {0.0f, 0.0f, 0.0f, 1.0f};
    float widthMin = 0.0f, widthMax = 0.0f, heightMin = 0.0f, heightMax = 0.0f;
    int32_t keepAspect = 1;
    int32_t rotate = 0;
    float rotationMin = 0.0f, rotationMax = 0.0f;  // degrees
    int32_t deathMode = 0;  // 0 life, 1 speed up to, 2 speed down to, other never
    float life = 0.0f;
    int32_t frameAnimation = 0;
    float frameTime = 1.0f;
    int32_t frameLoop = 0;
    int32_t columns = 1, rows = 1;
    int32_t firstFrame = 0, lastFrame = 0;
    int32_t randomFirstFrame = 0;
    int32_t textureFilter = 1;
    float step = 0.0f;
    float sinceEmission = 0.0f;
    float emittingTime = 0.0f;
    float sizeLength = 0.0f, colourLength = 0.0f;
    float cellWidth = 1.0f, cellHeight = 1.0f;
    float sizeRate[2] = {1.0f, 1.0f};
    int32_t emitted = 0;
    int32_t frameCount = 1;
    int32_t columnsUsed = 1, rowsUsed = 1;
    int32_t frameOrder =
        0;  // 0 forward, 1 through the sheet's end, 2 back through its start, 3 back
    int32_t emitting = 1;
    float box[3] = {0.0f, 0.0f, 0.0f};
    SvObject* texture = nullptr;
    SlgParticle* pool = nullptr;
    SlgParticle* live = nullptr;
    SlgParticle* freeList = nullptr;
    YqCurve* sizeCurve = nullptr;
    SvBillboard* sprites = nullptr;
    int32_t spriteIndex = 0;

  private:
    bool buildSizeCurve();
    void emit(const SvMatrix* parent);
    int32_t randomFrame() const;
    int32_t nextFrame(int32_t f) const;
    uint32_t colourAt(float t) const;
    void stepParticle(SlgParticle* p, float t, SvBillboard* out);
};
