/*
 * Runs a particle system whose settings come from the node's parameter cells. The constructor
 * checks and primes the optional key path, OnStart builds the system and one matrix per instance,
 * OnUpdate advances path and particles, and OnDraw draws the same system once under each instance
 * matrix. The path turns keys into `pathVelocity`, which OnUpdate scales by dt into the emitter's
 * shift. A failure sets kFailed, which turns the later steps into no-ops, and `release` drops both
 * heap blocks.
 */
#include "tarn/ferrolin/nodes/FrParticleEmitterNode.h"

#include <cstring>

#include "tarn/ferrolin/nodes/FrElementTextures.h"
#include "tarn/ferrolin/nodes/FrNodeParams.h"
#include "tarn/ferrolin/nodes/FrProducers.h"
#include "tarn/sv/object/SvEnv.h"
#include "tarn/sv/texture/SvTexture.h"

namespace {

// Cells of the parameter record.
enum : int32_t {
    // These are cell indexes, not the byte offsets FrParamNode uses. A name can open a run of
    // cells: kBox covers 13 to 15 and kColour0 covers 48 to 51.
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
    // The target, duration and exponent cells each open a pair, a cell and the one after it, which
    // selectKey passes to one random range: X uses cells 2 and 3.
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

void readFloats(uint32_t cells, int32_t first, float* out, int n) {
    for (int i = 0; i < n; ++i)
        out[i] = FrCellFloat(cells, first + i);
}

}  // namespace

FrParticleEmitterNode::FrParticleEmitterNode(FrEffectContext* c, FrEntityBlock* e,
                                             FrElementBlock* el, const FrNodeDef* d)
    : FrNode(c, e, el, d) {
    state |= kDrawable;
    if (FrCellInt(params, kPathMode) != 1)
        return;
    // Path mode 1 needs at least one key, because pathStep reads `currentKey` without testing it.
    if (FrCellList(params, kPathKeys).count == 0) {
        flags |= kFailed;
        return;
    }
    // With no current key, selectKey skips the hand-over below, so the first key starts from the
    // zero vector in `pathFrom`.
    currentKey = 0;
    pathTo = {0, 0, 0, 1};
    keyIndex = 0;
    pendingStep = 0.0f;
    selectKey(0, true);
}

FrParticleEmitterNode::~FrParticleEmitterNode() {
    release();
}

// Clearing the pointers lets OnFinish and then the destructor both call this without freeing a
// block twice.
void FrParticleEmitterNode::release() {
    if (system)
        FrFree(system);
    if (instanceMatrices)
        FrFree(instanceMatrices);
    system = nullptr;
    instanceMatrices = nullptr;
}

int FrParticleEmitterNode::selectKey(int32_t i, bool newDuration) {
    const FrRecordList keys = FrCellList(params, kPathKeys);
    const uint32_t k = keys.Record(uint32_t(i));
    const bool kAcc = FrCellInt(k, kKeyAcceleration) != 0;
    // Picks the start of the new key while `pathTo` still holds the old target. Leaving an
    // acceleration key, the velocity reached so far is the start. Entering one, acceleration
    // starts at zero and the velocity begins at the old target. Between keys of the same kind, the
    // old target carries over. This must run before `pathTo` is drawn again below.
    if (currentKey) {
        const bool prevAcc = FrCellInt(currentKey, kKeyAcceleration) != 0;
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
    FrRandomDraw draw;
    draw.Begin(this, FrCellInt(k, kKeyRandom));
    auto value = [&](int32_t n, int32_t cell) {
        return draw.Range(n, FrCellFloat(k, cell), FrCellFloat(k, cell + 1));
    };
    // A redraw of the same key passes false, which keeps the time already spent on it.
    if (newDuration)
        keyDuration = keyRemaining = value(0, kKeyDuration);
    // The target is drawn at every selection: a key of random kind 3 draws it anew each update.
    pathTo = {value(1, kKeyX), value(2, kKeyY), value(3, kKeyZ), 1.0f};
    curveExponent = value(4, kKeyExponent);
    // A key without time takes its target at once, and the 0 tells pathStep that no time can be
    // spent here.
    if (keyRemaining == 0.0f) {
        pathValue = pathTo;
        return 0;
    }
    return 1;
}

// Spends the step stored by the previous update, then stores this dt, so the path runs one update
// behind. With a key of duration 10 and dt 4, the first three calls leave 10, 6 and 2. The fourth
// finds 4 pending against 2 left, moves to the next key and spends the other 2 there.
void FrParticleEmitterNode::pathStep(float dt) {
    // Redraws a kind 3 target only when time passes and the path has already run, so the first
    // step uses the target drawn in the constructor.
    if (FrCellInt(currentKey, kKeyRandom) == 3 && dt != 0.0f && (flags & kPathRunning))
        selectKey(keyIndex, false);
    if (flags & kPathFinished)
        return;
    flags |= kPathRunning;
    const FrRecordList keys = FrCellList(params, kPathKeys);
    const bool loop = FrCellInt(params, kPathLoop) != 0;
    const int32_t start = keyIndex;
    bool timed = false;
    for (;;) {
        const float c = pendingStep, d = keyRemaining;
        if (c < d) {
            pendingStep = dt;
            keyRemaining = d - c;
            if (keyDuration != 0.0f) {
                const float f =
                    FrEase(FrCellInt(currentKey, kKeyCurve), FrCellInt(currentKey, kKeyDirection),
                           keyDuration - keyRemaining, keyDuration, curveExponent);
                SvVec3Lerp(&pathValue, &pathFrom, &pathTo, f);
                pathValue.w = 1.0f;
                // On an acceleration key the interpolated value is an acceleration and is summed
                // into the velocity; otherwise it is the velocity itself.
                if (FrCellInt(currentKey, kKeyAcceleration)) {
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
        // The part of the step beyond this key's end carries over, so a long step can cross
        // several keys in one call.
        pendingStep = c - d;
        int32_t next = keyIndex + 1;
        if (uint32_t(next) >= keys.count) {
            // A path that does not loop leaves `pathVelocity` as it was, so the emitter keeps
            // drifting at that velocity.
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

// Copies the cells into a setup record, sizes and allocates the system from it, then initialises
// it and applies the optional settings. The instance matrices are computed here once and are not
// refreshed by later updates.
int32_t FrParticleEmitterNode::OnStart(SvMatrix*, float) {
    if (flags & kFailed)
        return 0;
    const FrRecordList instances = FrCellList(params, kInstances);
    instanceCount = int32_t(instances.count);
    // The signed test also rejects a count too large for an int32_t, which turns negative.
    if (instanceCount <= 0) {
        release();
        flags |= kFailed;
        return 0;
    }
    instanceMatrices = static_cast<SvMatrix*>(FrAlloc(uint32_t(instanceCount) * sizeof(SvMatrix)));
    textureEntry = FrCellInt(params, kTextureEntry);
    blendMode = FrCellInt(params, kBlend);
    FrParticleSetup s;
    // Setup fields that no cell fills stay zero.
    std::memset(&s, 0, sizeof s);
    s.slotCount = FrCellInt(params, kSlots);
    s.spawnWindow = FrCellFloat(params, kWindow);
    s.duration = FrCellFloat(params, kDuration);
    s.lifeMean = FrCellFloat(params, kLifeMean);
    s.lifeSpread = FrCellFloat(params, kLifeSpread);
    s.shape = FrCellInt(params, kShape);
    s.ringRadius = FrCellFloat(params, kRingRadius);
    readFloats(params, kBox, s.boxSize, 3);
    s.velocityMode = FrCellInt(params, kVelocityMode);
    readFloats(params, kVelocityBase, s.velocityBase, 3);
    readFloats(params, kVelocitySpread, s.velocitySpread, 3);
    s.radialSpeed = FrCellFloat(params, kRadialSpeed);
    s.radialSpeedSpread = FrCellFloat(params, kRadialSpread);
    s.elevation = FrCellFloat(params, kElevation);
    s.elevationSpread = FrCellFloat(params, kElevationSpread);
    readFloats(params, kAcceleration, s.acceleration, 3);
    s.drag = FrCellFloat(params, kDrag);
    s.spiral = FrCellInt(params, kSpiral);
    s.spinSpeed = FrCellFloat(params, kSpinSpeed);
    s.spinSpread = FrCellFloat(params, kSpinSpread);
    s.velocityWorld = FrCellInt(params, kVelocityWorld);
    s.accelerationWorld = FrCellInt(params, kAccelerationWorld);
    s.frameLayout = FrCellInt(params, kFrameLayout);
    s.frameCount = FrCellInt(params, kFrameCount);
    s.frameDuration = FrCellFloat(params, kFrameDuration);
    s.sizeMean = FrCellFloat(params, kSizeMean);
    s.sizeSpread = FrCellFloat(params, kSizeSpread);
    s.sizeGrowth = FrCellFloat(params, kSizeGrowth);
    s.rotationSpread = FrCellFloat(params, kRotationSpread);
    s.rotationSpeed = FrCellFloat(params, kRotationSpeed);
    readFloats(params, kColour0, s.colour0, 4);
    readFloats(params, kColour1, s.colour1, 4);
    readFloats(params, kColour3, s.colour3, 4);
    s.fadeIn = FrCellFloat(params, kFadeIn);
    s.fadeOut = FrCellFloat(params, kFadeOut);
    // The size comes from the setup, so the fields above must be filled first. A size of 0 counts
    // as a failure.
    const uint32_t bytes = FrParticleSystemSize(&s);
    system = bytes ? static_cast<FrParticleSystem*>(FrAlloc(bytes)) : nullptr;
    // Both allocations are tested together, and `release` frees whichever one succeeded.
    if (!system || !instanceMatrices) {
        release();
        flags |= kFailed;
        return 0;
    }
    // Initialisation comes before the setters below, which work on the system it builds.
    FrParticleSystemInit(system, &s, FrCellInt(params, kEvenSpacing) != 0);
    if (FrCellInt(params, kHoldOn)) {
        float hold[4];
        readFloats(params, kHold, hold, 4);
        FrParticleSystemSetHoldColour(system, hold);
    }
    FrParticleSystemSetRotationStep(system, FrCellInt(params, kStepIndex),
                                    FrCellFloat(params, kStepPeriod));
    const float aspect = FrCellFloat(params, kAspect);
    if (aspect != 1.0f)
        FrParticleSystemSetAspect(system, aspect);
    for (int32_t i = 0; i < instanceCount; ++i)
        FrPlacementMatrix(&instanceMatrices[i], instances.Record(uint32_t(i)));
    return 1;
}

int32_t FrParticleEmitterNode::OnUpdate(SvMatrix* m, float dt) {
    if ((flags & kFailed) || !system)
        return 0;
    // Feed and colour scale are read again each update and set before the system advances, so
    // changes to the cells or the element's colour reach this step.
    FrParticleSystemSetVelocityFeed(system, FrCellFloat(params, kVelocityFeed));
    if (FrCellInt(params, kColourScale) && elementBlock)
        FrParticleSystemSetColourScale(system, elementBlock->colour);
    const float t = GetLocalTime() + FrCellFloat(params, kTimeOffset);
    // Mode 0 updates without a shift, mode 1 steps the path first, and mode 2 passes `pathValue`
    // without stepping. Another mode leaves the particles where they are.
    switch (FrCellInt(params, kPathMode)) {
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

// After this `system` is null, which OnUpdate and OnDraw test, so late calls do nothing.
int32_t FrParticleEmitterNode::OnFinish(SvMatrix*, float) {
    release();
    return 1;
}

int32_t FrParticleEmitterNode::OnDraw(const SvMatrix*, float) {
    if ((flags & kFailed) || !system)
        return 0;
    const SvTexture* texture = FrElementCurrentTexture(this);
    SvEnv* env = SvGetCurrentEnv();
    // The entry indexes both the image and the clut array, so it is checked against the texture's
    // count first. Every early return comes before PushMatrix, which keeps the matrix stack
    // balanced.
    if (!texture || !env || textureEntry < 0 || textureEntry >= FrTextureEntryCount(texture))
        return 0;
    SvEnv::SetTexture(env, texture->images[textureEntry], texture->cluts[textureEntry]);
    SvRenderAttr* a = SvEnv::GetWritableAttr(env);
    if (!a)
        return 0;
    // The attributes belong to the shared environment, so the blend mode is saved here and put
    // back after the last instance.
    const uint8_t saved = a->blendMode;
    a->blendMode = uint8_t(blendMode);
    SvEnv::PushMatrix(env);
    for (int32_t i = 0; i < instanceCount; ++i) {
        // When the context follows the view, each instance matrix is combined with the view
        // matrix; otherwise it replaces the environment's matrix as it stands.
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
