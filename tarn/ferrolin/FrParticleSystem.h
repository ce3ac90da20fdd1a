#pragma once
// The particle system of the emitter nodes: a fixed pool of slots, each cycling through
// generations whose state is a closed-form function of the particle's age, so a system can be
// evaluated at any time. Every update writes one sprite record per visible particle; drawing
// hands those records to a sprite run command of the current draw environment.
#include <cstdint>

#include "tarn/sv/SvMath.h"
#include "tarn/sv/object/SvSpriteRun.h"

// The sprite record of the sprite runs: position, RGBA bytes, width, height, texture
// rectangle (left u, top v, right u, bottom v), rotation in angle units, texture entry.
using FrParticleVertex = SvSpriteRecord;
static_assert(sizeof(FrParticleVertex) == 48);

// The owner's parameters of a system.
struct FrParticleSetup {
    int32_t slotCount;
    float spawnWindow;
    float duration;  // <= 0 endless
    float lifeMean, lifeSpread;
    int32_t shape;  // 0 ring, 1 box, other point
    float ringRadius;
    float boxSize[4];
    int32_t velocityMode;  // 0 Cartesian, else radial (ring only)
    float velocityBase[4];
    float velocitySpread[4];
    float radialSpeed, radialSpeedSpread;
    float elevation, elevationSpread;  // degrees
    float acceleration[4];
    float drag;
    int32_t spiral;
    float spinSpeed, spinSpread;  // degrees per time unit
    int32_t velocityWorld;
    int32_t accelerationWorld;
    int32_t frameLayout;  // 0..5
    int32_t frameCount;
    float frameDuration;  // < 0: frames spread over the life
    float sizeMean, sizeSpread;
    float sizeGrowth;
    float rotationSpread;  // degrees
    float rotationSpeed;   // degrees per time unit
    float colour0[4], colour1[4], colour3[4];
    float fadeIn, fadeOut;
};

struct FrParticleSlot {
    SvVector origin;
    SvVector velocity;
    SvVector acceleration;
    SvVector spinAxis;
    uint32_t generation;  // low 31 bits the generation, top bit once spawned
    float radius;
    int32_t phase;
    float startDelay;
    float life;
    float size;
    float initialRotation;
    int32_t spinSpeed;
};
static_assert(sizeof(FrParticleSlot) == 96);

// The header of a system block: the slots follow at byte 320, the vertices after the slots.
struct FrParticleSystem {
    FrParticleSlot* slots;
    int32_t slotCount;
    FrParticleVertex* vertices;
    int32_t liveCount;
    float spawnWindow, duration, lifeMean, lifeSpread;
    int32_t shape;
    float ringRadius;
    float boxSize[4];
    int32_t velocityMode;
    float velocityBase[4];
    float velocitySpread[4];
    float radialSpeed, radialSpeedSpread;
    float elevation, elevationSpread;  // angle units, truncated
    float acceleration[4];
    float velocityFeed;
    float drag;
    int32_t spiral, velocityWorld, accelerationWorld;
    uint32_t frameCount;
    float frameRate;
    const float (*frames)[4];
    int32_t frameLayout;
    float colour0[4], colour1[4], colour2[4], colour3[4];
    float fadeIn, fadeOut, sizeGrowth, aspect;
    int32_t rotationStep;
    float rotationStepRate;
    float rotationSpeed;  // angle units per time unit
    float colourScale[4];
};
constexpr uint32_t kFrParticleHeaderBytes = 320;
static_assert(sizeof(FrParticleSystem) <= kFrParticleHeaderBytes);

// slotCount x 144 + 320; 0 for a null setup or a negative slot count.
uint32_t FrParticleSystemSize(const FrParticleSetup* setup);
void FrParticleSystemInit(FrParticleSystem* system, const FrParticleSetup* setup, int evenSpacing);
void FrParticleSystemSetColourScale(FrParticleSystem* system, const float* rgba);
void FrParticleSystemSetHoldColour(FrParticleSystem* system, const float* rgba);
void FrParticleSystemSetRotationStep(FrParticleSystem* system, int32_t index, float period);
void FrParticleSystemSetAspect(FrParticleSystem* system, float aspect);
void FrParticleSystemSetVelocityFeed(FrParticleSystem* system, float k);
// Every slot at `time`; `shift` moves the origins of slots still in their generation.
void FrParticleSystemUpdate(FrParticleSystem* system, const SvVector* shift,
                            const SvMatrix* spawnMatrix, float time);
void FrParticleSystemUpdateStill(FrParticleSystem* system, const SvMatrix* spawnMatrix, float time);
// The live vertices as one sprite run command of the current environment (nothing without
// frame memory or a free draw entry).
void FrParticleSystemDraw(const FrParticleSystem* system);
