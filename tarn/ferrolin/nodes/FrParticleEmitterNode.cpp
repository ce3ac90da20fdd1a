#include "tarn/ferrolin/nodes/FrParticleEmitterNode.h"

#include <cstring>

#include "tarn/ferrolin/nodes/FrElementTextures.h"
#include "tarn/ferrolin/nodes/FrParamList.h"
#include "tarn/sv/object/SvEnv.h"
#include "tarn/sv/texture/SvTexture.h"

namespace {

// Cells of the parameter record.
enum : int32_t {
    kTextureEntry = 0,
    kColourScale = 1,
    kBlend = 2,
    kTimeOffset = 3,
    kSlots = 4,
    kWindow = 5,
    kDuration = 6,
    kLifeMean = 7,
    kLifeSpread = 8,
    kEvenSpacing = 9,
    kShape = 11,
    kRingRadius = 12,
    kBox = 13,
    kVelocityMode = 16,
    kVelocityBase = 17,
    kVelocitySpread = 20,
    kRadialSpeed = 23,
    kRadialSpread = 24,
    kElevation = 25,
    kElevationSpread = 26,
    kAcceleration = 27,
    kVelocityFeed = 30,
    kDrag = 31,
    kSpiral = 32,
    kSpinSpeed = 33,
    kSpinSpread = 34,
    kVelocityWorld = 35,
    kAccelerationWorld = 36,
    kFrameLayout = 37,
    kFrameCount = 38,
    kFrameDuration = 39,
    kSizeMean = 40,
    kSizeSpread = 41,
    kSizeGrowth = 42,
    kAspect = 43,
    kRotationSpread = 44,
    kRotationSpeed = 45,
    kStepIndex = 46,
    kStepPeriod = 47,
    kColour0 = 48,
    kColour1 = 52,
    kHoldOn = 56,
    kHold = 57,
    kColour3 = 61,
    kFadeIn = 65,
    kFadeOut = 66,
    kPathMode = 67,
    kPathLoop = 68,
    kPathKeys = 69,
    kInstances = 70,
};

// Cells of a path key.
enum : int32_t {
    kKeyRandom = 0,
    kKeyAcceleration = 1,
    kKeyX = 2,
    kKeyY = 4,
    kKeyZ = 6,
    kKeyDuration = 8,
    kKeyCurve = 10,
    kKeyExponent = 11,
    kKeyDirection = 13,
};

constexpr float kDegToUnits = 182.04445f;

void readFloats(uint32_t cells, int32_t first, float* out, int n) {
    for (int i = 0; i < n; ++i)
        out[i] = FrParamFloat(cells, first + i);
}

}  // namespace

FrParticleEmitterNode::FrParticleEmitterNode(FrEffectContext* c, FrEntityBlock* e,
                                             FrElementBlock* el, const FrNodeDef* d)
    : FrNode(c, e, el, d) {
    state |= kDrawable;
    if (FrParamInt(params, kPathMode) != 1)
        return;
    if (FrParamList::At(params, kPathKeys).count == 0) {
        flags |= kFailed;
        return;
    }
    currentKey = 0;
    pathTo = {0, 0, 0, 1};
    keyIndex = 0;
    pendingStep = 0.0f;
    selectKey(0, true);
}

FrParticleEmitterNode::~FrParticleEmitterNode() {
    release();
}

void FrParticleEmitterNode::release() {
    if (system)
        FrFree(system);
    if (instanceMatrices)
        FrFree(instanceMatrices);
    system = nullptr;
    instanceMatrices = nullptr;
}

int FrParticleEmitterNode::selectKey(int32_t i, bool newDuration) {
    const FrParamList keys = FrParamList::At(params, kPathKeys);
    const uint32_t k = keys.Record(uint32_t(i));
    const bool kAcc = FrParamInt(k, kKeyAcceleration) != 0;
    if (currentKey) {
        const bool prevAcc = FrParamInt(currentKey, kKeyAcceleration) != 0;
        if (prevAcc && !kAcc) {
            pathFrom = pathVelocity;
        } else if (!prevAcc && kAcc) {
            pathFrom = {0, 0, 0, 1};
            pathVelocity = pathTo;
        } else {
            pathFrom = pathTo;
        }
    }
    currentKey = k;
    const int32_t kind = FrParamInt(k, kKeyRandom);
    const uint32_t seed = elementBlock ? elementBlock->spawnNumber : 0;
    uint32_t s = 0;
    if (kind == 0)
        s = uint32_t(int32_t(GetLocalTime())) + seed;
    else if (kind == 1)
        s = uint32_t(int32_t(entityBlock ? entityBlock->clock : 0.0f)) + seed;
    auto value = [&](uint32_t n, int32_t cell) {
        const float lo = FrParamFloat(k, cell), hi = FrParamFloat(k, cell + 1);
        return kind == 0 || kind == 1 ? lo + (hi - lo) * FrRandomUnitAt(n)
                                      : lo + SvRandFloat(hi - lo);
    };
    if (newDuration)
        keyDuration = keyRemaining = value(s, kKeyDuration);
    // The target is drawn at every selection: a key of random kind 3 draws it anew each update.
    pathTo = {value(s + 1, kKeyX), value(s + 2, kKeyY), value(s + 3, kKeyZ), 1.0f};
    curveExponent = value(s + 4, kKeyExponent);
    if (keyRemaining == 0.0f) {
        pathValue = pathTo;
        return 0;
    }
    return 1;
}

void FrParticleEmitterNode::pathStep(float dt) {
    if (FrParamInt(currentKey, kKeyRandom) == 3 && dt != 0.0f && (flags & kPathRunning))
        selectKey(keyIndex, false);
    if (flags & kPathFinished)
        return;
    flags |= kPathRunning;
    const FrParamList keys = FrParamList::At(params, kPathKeys);
    const bool loop = FrParamInt(params, kPathLoop) != 0;
    const int32_t start = keyIndex;
    bool timed = false;
    for (;;) {
        const float c = pendingStep, d = keyRemaining;
        if (c < d) {
            pendingStep = dt;
            keyRemaining = d - c;
            if (keyDuration != 0.0f) {
                const float f =
                    FrEase(FrParamInt(currentKey, kKeyCurve), FrParamInt(currentKey, kKeyDirection),
                           keyDuration - keyRemaining, keyDuration, curveExponent);
                SvVec3Lerp(&pathValue, &pathFrom, &pathTo, f);
                pathValue.w = 1.0f;
                if (FrParamInt(currentKey, kKeyAcceleration)) {
                    pathVelocity.x += pathValue.x * dt;
                    pathVelocity.y += pathValue.y * dt;
                    pathVelocity.z += pathValue.z * dt;
                } else {
                    pathVelocity = pathValue;
                }
            } else {
                pathValue = pathTo;
            }
            return;
        }
        pendingStep = c - d;
        int32_t next = keyIndex + 1;
        if (uint32_t(next) >= keys.count) {
            if (!loop) {
                flags |= kPathFinished;
                return;
            }
            next = 0;
        }
        keyIndex = next;
        timed |= selectKey(next, true) != 0;
        // A path of keys without time ends instead of spinning.
        if (next == start && !timed) {
            flags |= kPathFinished;
            return;
        }
    }
}

int32_t FrParticleEmitterNode::OnStart(SvMatrix*, float) {
    if (flags & kFailed)
        return 0;
    const FrParamList instances = FrParamList::At(params, kInstances);
    instanceCount = int32_t(instances.count);
    if (instanceCount <= 0) {
        release();
        flags |= kFailed;
        return 0;
    }
    instanceMatrices = static_cast<SvMatrix*>(FrAlloc(uint32_t(instanceCount) * sizeof(SvMatrix)));
    textureEntry = FrParamInt(params, kTextureEntry);
    blendMode = FrParamInt(params, kBlend);
    FrParticleSetup s;
    std::memset(&s, 0, sizeof s);
    s.slotCount = FrParamInt(params, kSlots);
    s.spawnWindow = FrParamFloat(params, kWindow);
    s.duration = FrParamFloat(params, kDuration);
    s.lifeMean = FrParamFloat(params, kLifeMean);
    s.lifeSpread = FrParamFloat(params, kLifeSpread);
    s.shape = FrParamInt(params, kShape);
    s.ringRadius = FrParamFloat(params, kRingRadius);
    readFloats(params, kBox, s.boxSize, 3);
    s.velocityMode = FrParamInt(params, kVelocityMode);
    readFloats(params, kVelocityBase, s.velocityBase, 3);
    readFloats(params, kVelocitySpread, s.velocitySpread, 3);
    s.radialSpeed = FrParamFloat(params, kRadialSpeed);
    s.radialSpeedSpread = FrParamFloat(params, kRadialSpread);
    s.elevation = FrParamFloat(params, kElevation);
    s.elevationSpread = FrParamFloat(params, kElevationSpread);
    readFloats(params, kAcceleration, s.acceleration, 3);
    s.drag = FrParamFloat(params, kDrag);
    s.spiral = FrParamInt(params, kSpiral);
    s.spinSpeed = FrParamFloat(params, kSpinSpeed);
    s.spinSpread = FrParamFloat(params, kSpinSpread);
    s.velocityWorld = FrParamInt(params, kVelocityWorld);
    s.accelerationWorld = FrParamInt(params, kAccelerationWorld);
    s.frameLayout = FrParamInt(params, kFrameLayout);
    s.frameCount = FrParamInt(params, kFrameCount);
    s.frameDuration = FrParamFloat(params, kFrameDuration);
    s.sizeMean = FrParamFloat(params, kSizeMean);
    s.sizeSpread = FrParamFloat(params, kSizeSpread);
    s.sizeGrowth = FrParamFloat(params, kSizeGrowth);
    s.rotationSpread = FrParamFloat(params, kRotationSpread);
    s.rotationSpeed = FrParamFloat(params, kRotationSpeed);
    readFloats(params, kColour0, s.colour0, 4);
    readFloats(params, kColour1, s.colour1, 4);
    readFloats(params, kColour3, s.colour3, 4);
    s.fadeIn = FrParamFloat(params, kFadeIn);
    s.fadeOut = FrParamFloat(params, kFadeOut);
    const uint32_t bytes = FrParticleSystemSize(&s);
    system = bytes ? static_cast<FrParticleSystem*>(FrAlloc(bytes)) : nullptr;
    if (!system || !instanceMatrices) {
        release();
        flags |= kFailed;
        return 0;
    }
    FrParticleSystemInit(system, &s, FrParamInt(params, kEvenSpacing) != 0);
    if (FrParamInt(params, kHoldOn)) {
        float hold[4];
        readFloats(params, kHold, hold, 4);
        FrParticleSystemSetHoldColour(system, hold);
    }
    FrParticleSystemSetRotationStep(system, FrParamInt(params, kStepIndex),
                                    FrParamFloat(params, kStepPeriod));
    const float aspect = FrParamFloat(params, kAspect);
    if (aspect != 1.0f)
        FrParticleSystemSetAspect(system, aspect);
    for (int32_t i = 0; i < instanceCount; ++i) {
        const uint32_t r = instances.Record(uint32_t(i));
        SvMatrix& m = instanceMatrices[i];
        SvMtxIdentity(&m);
        const SvVector t{FrParamFloat(r, 0), FrParamFloat(r, 1), FrParamFloat(r, 2), 1.0f};
        SvMtxTranslate(&m, &m, &t);
        SvMtxRotateZ(&m, &m, int32_t(FrParamFloat(r, 5) * kDegToUnits));
        SvMtxRotateY(&m, &m, int32_t(FrParamFloat(r, 4) * kDegToUnits));
        SvMtxRotateX(&m, &m, int32_t(FrParamFloat(r, 3) * kDegToUnits));
        for (int row = 0; row < 3; ++row) {
            const float k = FrParamFloat(r, 6 + row);
            for (int col = 0; col < 4; ++col)
                m.m[row][col] *= k;
        }
    }
    return 1;
}

int32_t FrParticleEmitterNode::OnUpdate(SvMatrix* m, float dt) {
    if ((flags & kFailed) || !system)
        return 0;
    FrParticleSystemSetVelocityFeed(system, FrParamFloat(params, kVelocityFeed));
    if (FrParamInt(params, kColourScale) && elementBlock)
        FrParticleSystemSetColourScale(system, elementBlock->colour);
    const float t = GetLocalTime() + FrParamFloat(params, kTimeOffset);
    switch (FrParamInt(params, kPathMode)) {
        case 0:
            FrParticleSystemUpdateStill(system, m, t);
            break;
        case 1: {
            pathStep(dt);
            const SvVector shift{pathVelocity.x * dt, pathVelocity.y * dt, pathVelocity.z * dt,
                                 1.0f};
            FrParticleSystemUpdate(system, &shift, m, t);
            break;
        }
        case 2:
            FrParticleSystemUpdate(system, &pathValue, m, t);
            break;
        default:
            break;
    }
    return 1;
}

int32_t FrParticleEmitterNode::OnFinish(SvMatrix*, float) {
    release();
    return 1;
}

int32_t FrParticleEmitterNode::OnDraw(const SvMatrix*, float) {
    if ((flags & kFailed) || !system)
        return 0;
    const SvTexture* texture = FrElementCurrentTexture(this);
    SvEnv* env = SvGetCurrentEnv();
    if (!texture || !env || textureEntry < 0 || textureEntry >= FrTextureEntryCount(texture))
        return 0;
    SvEnv::SetTexture(env, texture->images[textureEntry], texture->cluts[textureEntry]);
    SvRenderAttr* a = SvEnv::GetWritableAttr(env);
    if (!a)
        return 0;
    const uint8_t saved = a->blendMode;
    a->blendMode = uint8_t(blendMode);
    SvEnv::PushMatrix(env);
    for (int32_t i = 0; i < instanceCount; ++i) {
        if (context && context->followView) {
            SvMatrix top;
            SvMtxMultiply(&top, &instanceMatrices[i], &context->view);
            SvEnv::SetMatrix(env, &top);
        } else {
            SvEnv::SetMatrix(env, &instanceMatrices[i]);
        }
        FrParticleSystemDraw(system);
    }
    SvEnv::PopMatrix(env);
    if (SvRenderAttr* back = SvEnv::GetWritableAttr(env))
        back->blendMode = saved;
    return 1;
}
