/*
 * Runs a fixed pool of sprite particles that are emitted along the path of a moving emitter.
 * OnStart allocates the pool and the path buffers, OnUpdate records the emitter position, emits a
 * batch and recycles dead particles, and OnDraw moves the particles and fills their sprite
 * records. The step therefore travels from OnUpdate to OnDraw through pendingStep, and a particle
 * marked dead while drawing returns to the free list in a later update. A failure at start
 * releases everything and sets a flag that stops the later calls.
 */
#include "tarn/ferrolin/nodes/FrSpriteParticleNode.h"

#include <cmath>
#include <cstring>
#include <initializer_list>

#include "platform/mem/GuestMemory.h"
#include "tarn/ferrolin/FrData.h"
#include "tarn/ferrolin/FrEntity.h"
#include "tarn/ferrolin/nodes/FrElementTextures.h"
#include "tarn/ferrolin/nodes/FrNodeParams.h"
#include "tarn/ferrolin/nodes/FrPooledParticleNodes.h"
#include "tarn/sv/object/SvCamera.h"
#include "tarn/sv/object/SvEnv.h"
#include "tarn/sv/object/SvPrimBatch.h"
#include "tarn/sv/system/SvGraphicsState.h"
#include "tarn/sv/texture/SvTexture.h"
#include "tarn/yq/YqCurve.h"

namespace {

// Cell numbers in the node's parameter record. A gap after a name means that its value spans
// several cells: kOffset takes 5 to 7, and kAcceleration takes 34 to 39 as min and max pairs like
// kVelocity.
enum : int32_t {
    kPathMode = 0,
    kDelay = 1,
    kCountMin = 2,
    kCountMax = 3,
    kEmitterNode = 4,
    kOffset = 5,
    kWidthMin = 8,
    kWidthMax = 9,
    kHeightMin = 10,
    kHeightMax = 11,
    kKeepAspect = 12,
    kScaleOn = 13,
    kScaleKeys = 14,
    kScaleLoop = 15,
    kFixedColour = 16,
    kBlend = 17,
    kPoolSize = 18,
    kLimitMode = 19,
    kLimit = 20,
    kRotationOn = 21,
    kRotationMin = 22,
    kRotationMax = 23,
    kRotationFromMotion = 24,
    kVelocityMode = 25,
    kVelocity = 26,  // x min, x max, y min, y max, z min, z max
    kSpeedMin = 32,
    kSpeedMax = 33,
    kAcceleration = 34,
    kDeathMode = 40,
    kLife = 41,
    kColourKeys = 42,
    kColourLoop = 43,
    kAtlasOn = 44,
    kTextureSlot = 45,
    kTextureEntry = 46,
    kTimePerCell = 47,
    kCellLoop = 48,
    kColumns = 49,
    kRows = 50,
    kStartCell = 51,
    kEndCell = 52,
    kDirection = 53,
    kRandomStart = 54,
    kFilter = 55,
};

// Steps below this count as paused, and a colour gradient shorter than this is treated as a single
// colour.
constexpr float kMinStep = 0.0001f;

// Equal bounds return lo but still call the random generator, so the number of draws does not
// depend on the values.
float range(float lo, float hi) {
    return lo + SvRandFloat(hi - lo);
}

// 0 when n is not positive (no draw is made).
int32_t randInt(int32_t n) {
    return n > 0 ? int32_t(SvRandInt(uint32_t(n))) : 0;
}

// Clamping before the shift keeps an out-of-range channel from spilling into its neighbour.
// Component 0 goes in the lowest byte, and 0.5 becomes 127.
uint32_t packClamped(const float* c) {
    uint32_t out = 0;
    for (int ch = 0; ch < 4; ++ch) {
        float v = c[ch] * 255.0f;
        v = v < 0.0f ? 0.0f : v > 255.0f ? 255.0f : v;
        out |= uint32_t(v) << (8 * ch);
    }
    return out;
}

}  // namespace

FrSpriteParticleNode::FrSpriteParticleNode(FrEffectContext* c, FrEntityBlock* e, FrElementBlock* el,
                                           const FrNodeDef* d)
    : FrNode(c, e, el, d) {
    state |= kDrawable;
    // Scaling interpolates between keys, so fewer than two cannot work and the node is marked
    // failed before it starts.
    if (FrCellInt(params, kScaleOn) && FrCellList(params, kScaleKeys).count < 2)
        flags |= kFailed;
}

FrSpriteParticleNode::~FrSpriteParticleNode() {
    release();
}

// Can be called repeatedly, as failure, finish and the destructor all do, because each pointer is
// nulled after freeing. Curves come from new and the other buffers from FrAlloc, so the two groups
// are freed differently. A null pool also makes OnUpdate and OnDraw return early.
void FrSpriteParticleNode::release() {
    delete pathCurve;
    delete scaleCurve;
    pathCurve = scaleCurve = nullptr;
    for (void* b :
         {static_cast<void*>(pathKeys), static_cast<void*>(pathTimes), static_cast<void*>(history),
          static_cast<void*>(stepper), static_cast<void*>(pool)})
        if (b)
            FrFree(b);
    pathKeys = nullptr;
    pathTimes = nullptr;
    history = nullptr;
    stepper = nullptr;
    pool = liveHead = freeHead = nullptr;
}

int32_t FrSpriteParticleNode::OnStart(SvMatrix*, float) {
    if (flags & kFailed)
        return 0;
    auto fail = [&] {
        release();
        flags |= kFailed;
        return 0;
    };
    if (FrCellInt(params, kAtlasOn) == 1) {
        columns = FrCellInt(params, kColumns);
        rows = FrCellInt(params, kRows);
        // A missing row count means a square atlas: 4 columns and 0 rows give 16 cells.
        if (rows <= 0)
            rows = columns;
        cellCount = columns > 0 ? columns * rows : 0;
        const int32_t slot = FrCellInt(params, kTextureSlot);
        const int32_t s = FrCellInt(params, kStartCell), en = FrCellInt(params, kEndCell);
        // With no columns the cell count is 0 and every start cell fails here, so the later
        // divisions by columns and rows never see zero.
        if (FrElementTextureCount(this) < 1 || slot < 0 || slot >= FrElementTextureCount(this) ||
            s < 0 || s >= cellCount || en < 0 || en >= cellCount)
            return fail();
        // Modes 0 and 1 play forward and 2 and 3 backward. Modes 1 and 2 wrap around the atlas
        // edge to reach the end cell, while 0 and 3 run straight to it.
        if (FrCellInt(params, kDirection) == 1)
            cellMode = s < en ? 2 : 3;
        else
            cellMode = s < en ? 0 : 1;
    }
    const int32_t size = FrCellInt(params, kPoolSize);
    pool = size > 0 ? static_cast<FrSpriteParticle*>(
                          FrAlloc(uint32_t(size) * uint32_t(sizeof(FrSpriteParticle))))
                    : nullptr;
    if (!pool)
        return fail();
    std::memset(static_cast<void*>(pool), 0, size_t(size) * sizeof(FrSpriteParticle));
    // Chains the whole block into the free list. Particles only move between this list and the
    // live one, and the memory is released as one block.
    for (int32_t i = 0; i < size; ++i)
        pool[i].next = i + 1 < size ? &pool[i + 1] : nullptr;
    freeHead = pool;
    liveHead = nullptr;
    texture = FrElementCurrentTexture(this);
    if (!texture)
        return fail();
    blendMode = FrCellInt(params, kBlend);
    // The path mode sets how many past positions are needed: 2 for a straight line, 3 for the
    // quadratic and 5 for the keyed curve.
    switch (FrCellInt(params, kPathMode)) {
        case 0:
            historyLength = 2;
            break;
        case 1:
            historyLength = 3;
            stepper = static_cast<YqQuadStepper*>(FrAlloc(sizeof(YqQuadStepper)));
            if (!stepper)
                return fail();
            break;
        case 2:
            historyLength = 5;
            pathTimes = static_cast<float*>(FrAlloc(5 * sizeof(float)));
            pathKeys = static_cast<YqCurveKey*>(FrAlloc(5 * sizeof(YqCurveKey)));
            pathCurve = new YqCurve();
            if (!pathTimes || !pathKeys || !pathCurve)
                return fail();
            // The five keys sit at 0, 0.2, 0.4, 0.6 and 0.8, so the newest segment, between keys 0
            // and 1, covers 0 to 0.2.
            for (int i = 0; i < 5; ++i)
                pathTimes[i] = 0.2f * float(i);
            break;
        default:
            return fail();
    }
    history = static_cast<SvVector*>(FrAlloc(uint32_t(historyLength) * sizeof(SvVector)));
    if (!history)
        return fail();
    historyFilled = 0;
    if (FrCellInt(params, kScaleOn)) {
        const FrRecordList keys = FrCellList(params, kScaleKeys);
        // Two keys need no curve object, since a start value and a slope are enough. Going from 1
        // to 3 over a time of 4 gives a slope of 0.5, so the scale is 2 at age 2. A zero time
        // gives a slope of 0 instead of a division by zero.
        if (keys.count == 2) {
            const uint32_t k0 = keys.Record(0), k1 = keys.Record(1);
            const float t1 = FrCellFloat(k1, 0);
            scaleDuration = FrCellFloat(k0, 0) + t1;
            scaleSlopeX = t1 != 0.0f ? (FrCellFloat(k1, 1) - FrCellFloat(k0, 1)) / t1 : 0.0f;
            scaleSlopeY = t1 != 0.0f ? (FrCellFloat(k1, 2) - FrCellFloat(k0, 2)) / t1 : 0.0f;
        } else {
            scaleCurve = new YqCurve();
            if (!scaleCurve || !FrLoadCurve(scaleCurve, keys, kFrCellCurveKeys, &scaleDuration))
                return fail();
        }
    }
    const FrRecordList colours = FrCellList(params, kColourKeys);
    colourDuration = 0.0f;
    for (uint32_t i = 0; i < colours.count; ++i) {
        const float t = FrCellFloat(colours.Record(i), 0);
        // Each time is a length, not a point on a timeline. Rejecting negative ones lets gradient
        // subtract them one by one. The first key's time counts towards the total although
        // gradient skips it, so it lengthens the hold on the last colour.
        if (t < 0.0f)
            return fail();
        colourDuration += t;
    }
    if (FrCellInt(params, kAtlasOn) == 1) {
        cellWidth = 1.0f / float(columns);
        cellHeight = 1.0f / float(rows);
    } else {
        cellWidth = cellHeight = 0.0f;
    }
    return 1;
}

int32_t FrSpriteParticleNode::OnFinish(SvMatrix*, float) {
    release();
    return 1;
}

// Takes a slot from the free list and sets it up at the given point. With the pool used up, the
// particle is dropped and does not count as emitted.
void FrSpriteParticleNode::emit(const SvVector& at) {
    FrSpriteParticle* p = freeHead;
    if (!p)
        return;
    freeHead = p->next;
    p->dead = 0;
    p->position = {at.x, at.y, at.z, 1.0f};
    const int32_t mode = FrCellInt(params, kVelocityMode);
    if (mode == 0) {
        // The components are drawn in separate statements to fix the order of the random calls.
        // Reordering them would hand each component a different draw.
        const float x = range(FrCellFloat(params, kVelocity), FrCellFloat(params, kVelocity + 1));
        const float y =
            range(FrCellFloat(params, kVelocity + 2), FrCellFloat(params, kVelocity + 3));
        const float z =
            range(FrCellFloat(params, kVelocity + 4), FrCellFloat(params, kVelocity + 5));
        p->velocity = {x, y, z, 0.0f};
    } else if (mode == 1) {
        const float x = SvRandFloat(1.0f) * 2.0f - 1.0f;
        const float y = SvRandFloat(1.0f) * 2.0f - 1.0f;
        const float z = SvRandFloat(1.0f) * 2.0f - 1.0f;
        SvVector d{x, y, z, 0.0f};
        // Normalising leaves the random vector with only a direction, so the speed range alone
        // decides how fast the particle moves.
        SvVec3Normalize(&d, &d);
        const float speed = range(FrCellFloat(params, kSpeedMin), FrCellFloat(params, kSpeedMax));
        p->velocity = {d.x * speed, d.y * speed, d.z * speed, 0.0f};
    }
    const float ax =
        range(FrCellFloat(params, kAcceleration), FrCellFloat(params, kAcceleration + 1));
    const float ay =
        range(FrCellFloat(params, kAcceleration + 2), FrCellFloat(params, kAcceleration + 3));
    const float az =
        range(FrCellFloat(params, kAcceleration + 4), FrCellFloat(params, kAcceleration + 5));
    p->acceleration = {ax, ay, az, 0.0f};
    const float wMin = FrCellFloat(params, kWidthMin);
    p->width = range(wMin, FrCellFloat(params, kWidthMax));
    const float hMin = FrCellFloat(params, kHeightMin);
    // Keeping the aspect scales the minimum height by the width drawn: minimums of 20 by 10 and a
    // width of 30 give a height of 15. The maximum height is then ignored, and a zero minimum
    // width falls back to the minimum height.
    if (FrCellInt(params, kKeepAspect))
        p->height = wMin != 0.0f ? hMin * p->width / wMin : hMin;
    else
        p->height = range(hMin, FrCellFloat(params, kHeightMax));
    p->rotation =
        FrCellInt(params, kRotationOn)
            ? int32_t(range(FrCellFloat(params, kRotationMin), FrCellFloat(params, kRotationMax)) *
                      kFrDegToUnits)
            : 0;
    const float perCell = FrCellFloat(params, kTimePerCell);
    const int32_t s = FrCellInt(params, kStartCell), e = FrCellInt(params, kEndCell);
    if (FrCellInt(params, kRandomStart)) {
        const int32_t n = cellCount;
        int32_t c = s;
        // Each case picks a cell on the run that its mode plays. In mode 1 with 16 cells, start 14
        // and end 2, the offset has 5 choices, and 14 to 18 folds to 14, 15, 0, 1 and 2.
        switch (cellMode) {
            case 0:
                c = s + randInt(e - s + 1);
                break;
            case 1:
                c = s + randInt(e - s + n + 1);
                c = c >= n ? c - n : c;
                break;
            case 2:
                c = e + randInt(s + n - e + 1);
                c = c >= n ? c - n : c;
                break;
            default:
                c = e + randInt(s - e + 1);
                break;
        }
        p->cell = c;
        // A random first wait keeps particles emitted together from changing cells at the same
        // moment.
        p->cellTimer = SvRandFloat(perCell);
    } else {
        p->cell = s;
        p->cellTimer = perCell;
    }
    p->scaleAge = p->colourAge = 0.0f;
    p->life = FrCellFloat(params, kLife);
    p->prev = nullptr;
    // New particles go to the head, so the live list runs from newest to oldest.
    p->next = liveHead;
    if (liveHead)
        liveHead->prev = p;
    liveHead = p;
    ++emitted;
}

// Returns the emission point in world space. On a model node the offset goes through the node's
// frame and turns with it; in the fallback it is added to the matrix translation unrotated.
SvVector FrSpriteParticleNode::emitterPosition(const SvMatrix* m) const {
    const SvVector offset{FrCellFloat(params, kOffset), FrCellFloat(params, kOffset + 1),
                          FrCellFloat(params, kOffset + 2), 1.0f};
    const int32_t node = FrCellInt(params, kEmitterNode);
    const FrEntity* en = entityBlock ? entityBlock->entity : nullptr;
    if (node >= 0 && en) {
        // A node of the entity's model, on the base of the definition's space setting.
        const int32_t space = entityBlock->def ? entityBlock->def->attachMode : 0;
        SvMatrix base;
        // A space setting other than 1 or 2, or a missing matrix or context, leaves the base as
        // the identity.
        SvMtxIdentity(&base);
        if (space == 1 && context)
            base = context->world;
        else if (space == 2 && m)
            base = *m;
        SvMatrix frame;
        if (en->GetNodeMatrix(&frame, node, &base)) {
            SvVector at;
            SvMtxTransformPoint(&at, &frame, &offset);
            return {at.x, at.y, at.z, 1.0f};
        }
    }
    // No model or no such node: the node's own position.
    SvVector at{0, 0, 0, 1};
    if (m)
        SvMtxGetTranslation(&at, m);
    return {at.x + offset.x, at.y + offset.y, at.z + offset.z, 1.0f};
}

int32_t FrSpriteParticleNode::OnUpdate(SvMatrix* m, float x) {
    if ((flags & kFailed) || !pool)
        return 0;
    // Stored before the early returns, because OnDraw advances the live particles even while
    // emission is delayed.
    pendingStep = x;
    if (x >= kMinStep) {
        pausedUpdate = 0;
    } else {
        // A paused node updates once, then waits for time to move.
        if (pausedUpdate)
            return 1;
        pausedUpdate = 1;
    }
    emissionClock += x;
    // Returns before the history is touched, so the recorded path begins only after the delay has
    // passed.
    if (emissionClock < FrCellFloat(params, kDelay))
        return 1;
    // Index 0 is the newest position. Without movement in time the history is not shifted, so a
    // paused update overwrites the newest point instead of storing it twice.
    if (x >= kMinStep)
        for (int32_t i = historyLength - 1; i > 0; --i)
            history[i] = history[i - 1];
    history[0] = emitterPosition(m);
    if (historyFilled < historyLength)
        ++historyFilled;
    const int32_t limitMode = FrCellInt(params, kLimitMode);
    const float limit = FrCellFloat(params, kLimit);
    // Mode 2 compares the clock, which includes the delay, so a delay of 2 and a limit of 5 leave
    // 3 units of emission. Mode 1 compares the count before the batch: with a limit of 10 and 9
    // emitted, a batch of 4 still goes out whole.
    const bool allowed = limitMode == 2   ? emissionClock < limit
                         : limitMode == 1 ? float(emitted) < std::trunc(limit)
                                          : true;
    if (emitting && allowed) {
        int32_t count = 1;
        if (x >= kMinStep) {
            const int32_t lo = FrCellInt(params, kCountMin), hi = FrCellInt(params, kCountMax);
            // Reversed bounds use the minimum. Minimum 2 and maximum 5 give randInt four choices.
            count = hi >= lo ? lo + randInt(hi - lo + 1) : lo;
        }
        const int32_t mode = FrCellInt(params, kPathMode);
        // A single recorded position gives no path to spread over, so one particle is emitted
        // whatever the batch size.
        if (historyFilled == 1) {
            emit(history[0]);
        } else if (count > 0 && historyFilled == historyLength && mode == 1) {
            // The step of 0.5 / count spreads the batch over the first half of the parameter
            // range. Until three positions are recorded, the straight-line branch is used instead.
            YqQuadStepperSetup(stepper, &history[0], &history[1], &history[2], 0.0f,
                               0.5f / float(count));
            for (int32_t k = 0; k < count; ++k)
                emit(*YqQuadStepperStep(stepper));
        } else if (count > 0 && historyFilled == historyLength && mode == 2) {
            for (int i = 0; i < 5; ++i)
                YqCurveKeySet(&pathKeys[i], pathTimes[i], history[i].x, history[i].y, history[i].z,
                              0, 0, 0, 0, 0);
            // The history moves along with each running update, so the keys are reloaded before
            // evaluating. Only the newest segment is sampled, as the older points just shape it: a
            // batch of 4 uses 0, 0.05, 0.1 and 0.15.
            pathCurve->SetKeys(pathKeys, 5);
            for (int32_t k = 0; k < count; ++k) {
                SvVector p;
                pathCurve->EvaluateVector(&p, float(k) * 0.2f / float(count));
                emit(p);
            }
        } else {
            for (int32_t k = 0; k < count; ++k) {
                SvVector p;
                // Spreads the batch from the newest position back towards the previous one without
                // reaching it. A batch of 4 lands at 0, 0.25, 0.5 and 0.75.
                SvVec3Lerp(&p, &history[0], &history[1], float(k) / float(count));
                emit(p);
            }
        }
    }
    // Builds the camera's right and up directions for step, which measures a particle's screen
    // motion against them. Up is the cross product of right and the view direction, so right must
    // be computed first.
    if (FrCellInt(params, kRotationFromMotion) && context && context->camera) {
        SvVector eye, target, d;
        context->camera->GetPosition(&eye);
        context->camera->GetTarget(&target);
        SvVec3Sub(&d, &target, &eye);
        const SvVector up{0, 1, 0, 0};
        SvVec3Cross(&cameraRight, &d, &up);
        SvVec3Cross(&cameraUp, &cameraRight, &d);
        SvVec3Normalize(&cameraRight, &cameraRight);
        SvVec3Normalize(&cameraUp, &cameraUp);
    }
    for (FrSpriteParticle* p = liveHead; p;) {
        // Saved first because recycling overwrites the link with the free list's head. The sweep
        // runs after emission, so slots returned here can be used from the next update on.
        FrSpriteParticle* next = p->next;
        if (p->dead) {
            if (p->prev)
                p->prev->next = p->next;
            else
                liveHead = p->next;
            if (p->next)
                p->next->prev = p->prev;
            p->prev = nullptr;
            p->next = freeHead;
            freeHead = p;
        }
        p = next;
    }
    return 1;
}

void FrSpriteParticleNode::advanceCell(FrSpriteParticle& p) const {
    p.cell =
        FrAtlasAdvance(cellMode, p.cell, FrCellInt(params, kStartCell), FrCellInt(params, kEndCell),
                       cellCount, FrCellInt(params, kCellLoop) == 1);
}

// Walks the segments, taking each key's time off t until the rest falls within one. With times 0,
// 4 and 6, t = 7 leaves 3 of 6 and gives the colour halfway between the second and third keys. No
// keys give opaque white, and a t past the end gives the last key.
uint32_t FrSpriteParticleNode::gradient(float t) const {
    const FrRecordList keys = FrCellList(params, kColourKeys);
    if (keys.count == 0)
        return 0xFFFFFFFFu;
    auto colourOf = [](uint32_t k, float* out) {
        for (int ch = 0; ch < 4; ++ch)
            out[ch] = FrCellFloat(k, 1 + ch);
    };
    float a[4], b[4];
    if (keys.count == 1 || colourDuration < kMinStep) {
        colourOf(keys.Record(0), a);
        return packClamped(a);
    }
    for (uint32_t i = 0; i + 1 < keys.count; ++i) {
        const uint32_t next = keys.Record(i + 1);
        const float time = FrCellFloat(next, 0);
        // Passing this test with t at zero or more means that time is positive, so the division
        // below is defined.
        if (t < time) {
            colourOf(keys.Record(i), a);
            colourOf(next, b);
            float c[4];
            for (int ch = 0; ch < 4; ++ch)
                c[ch] = a[ch] + (b[ch] - a[ch]) * t / time;
            return packClamped(c);
        }
        t -= time;
    }
    colourOf(keys.Record(keys.count - 1), a);
    return packClamped(a);
}

// Advances one particle by x and writes its sprite record. OnDraw calls it even when the result is
// thrown away, since this is where particles move, age and die.
void FrSpriteParticleNode::step(FrSpriteParticle& p, float x, SvSpriteRecord* out) {
    float left = 0.0f, top = 0.0f, right = 1.0f, bottom = 1.0f;
    if (FrCellInt(params, kAtlasOn) == 1) {
        // Changes at most one cell per step and restarts the timer in full, dropping any time left
        // over.
        if (x >= p.cellTimer) {
            p.cellTimer = FrCellFloat(params, kTimePerCell);
            advanceCell(p);
        } else {
            p.cellTimer -= x;
        }
        // The cell number counts along rows: in a 4 by 4 atlas, cell 6 is column 2 of row 1, with
        // left 0.5 and top 0.25.
        left = float(p.cell % columns) * cellWidth;
        top = float(p.cell / columns) * cellHeight;
        right = left + cellWidth;
        bottom = top + cellHeight;
    }
    float sx = 1.0f, sy = 1.0f;
    if (FrCellInt(params, kScaleOn)) {
        p.scaleAge += x;
        // A looping scale restarts at exactly 0, while the looping colour below keeps the
        // remainder.
        if (p.scaleAge > scaleDuration)
            p.scaleAge = FrCellInt(params, kScaleLoop) == 1 ? 0.0f : scaleDuration;
        if (scaleCurve) {
            float z;
            scaleCurve->Evaluate(&sx, &sy, &z, p.scaleAge);
        } else {
            const uint32_t k0 = FrCellList(params, kScaleKeys).Record(0);
            sx = FrCellFloat(k0, 1) + scaleSlopeX * p.scaleAge;
            sy = FrCellFloat(k0, 2) + scaleSlopeY * p.scaleAge;
        }
    }
    // Velocity is updated first and the new value moves the particle. From rest with an
    // acceleration of 2 and a step of 0.5, velocity becomes 1 and the position moves by 0.5.
    p.velocity.x += p.acceleration.x * x;
    p.velocity.y += p.acceleration.y * x;
    p.velocity.z += p.acceleration.z * x;
    p.position.x += p.velocity.x * x;
    p.position.y += p.velocity.y * x;
    p.position.z += p.velocity.z * x;
    // The life value depends on the mode: remaining time in mode 0, a speed that kills when
    // reached from below in mode 1, and one that kills when the particle slows to it in mode 2.
    // Other modes never end a particle here.
    const int32_t death = FrCellInt(params, kDeathMode);
    const float speed = SvVec3Length(&p.velocity);
    if (death == 0) {
        p.life -= x;
        if (p.life <= 0.0f)
            p.dead = 1;
    } else if (death == 1) {
        if (speed >= p.life)
            p.dead = 1;
    } else if (death == 2) {
        if (speed <= p.life)
            p.dead = 1;
    }
    uint32_t colour;
    if (p.dead) {
        // A particle that dies in this step still gets a record, with all colour channels zero,
        // because it stays in the list until an update removes it.
        colour = 0;
    } else if (FrCellInt(params, kFixedColour)) {
        static constexpr float kWhite[4] = {1, 1, 1, 1};
        colour = packClamped(elementBlock ? elementBlock->colour : kWhite);
    } else {
        p.colourAge += x;
        // The remainder keeps the loop even: an age of 10.5 in a gradient of length 4 becomes 2.5.
        // The length test avoids a remainder by nearly zero.
        if (FrCellInt(params, kColourLoop) && colourDuration > kMinStep)
            p.colourAge = std::fmod(p.colourAge, colourDuration);
        else if (p.colourAge > colourDuration)
            p.colourAge = colourDuration;
        colour = gradient(p.colourAge);
    }
    const int32_t fromMotion = FrCellInt(params, kRotationFromMotion);
    if (FrCellInt(params, kRotationOn) && (fromMotion == 1 || fromMotion == 2)) {
        const float a = SvVec3Dot(&p.velocity, &cameraRight);
        const float b = SvVec3Dot(&p.velocity, &cameraUp);
        const float len = std::sqrt(a * a + b * b);
        // A particle with no motion across the view has no direction to follow and keeps its last
        // rotation.
        if (len > 0.0f) {
            float c = b / len;
            if (a > 0.0f)
                c = -c;
            if (fromMotion == 1) {
                // The factor turns radians into units of 65536 per full turn. Motion straight up
                // gives 0, straight down gives 32768, and straight left or right gives about
                // 16384.
                p.rotation = int32_t(std::acos(c) * 10430.378f);
            } else {
                static constexpr float kBounds[5] = {0.2f, 0.4f, 0.6f, 0.8f, 0.9f};
                static constexpr float kOpposite[6] = {-16384, -20000, -23500,
                                                       -27000, -21500, -16384};
                static constexpr float kSame[6] = {-16384, -15600, -15000, -14200, -15000, -16384};
                // Approximates the same angle without acos, by scaling c - 1 with a factor chosen
                // by the size of c. With a = -0.866 and b = 0.5, c is 0.5, the band is 2 and the
                // result is 11750, where acos gives about 10923.
                const float d = std::fabs(c);
                int band = 0;
                while (band < 5 && d > kBounds[band])
                    ++band;
                p.rotation = int32_t((c - 1.0f) * (a * b <= 0.0f ? kOpposite : kSame)[band]);
            }
        }
    }
    *out = {p.position.x, p.position.y,  p.position.z, colour,
            p.width * sx, p.height * sy, left,         top,
            right,        bottom,        p.rotation,   FrCellInt(params, kTextureEntry)};
}

int32_t FrSpriteParticleNode::OnDraw(const SvMatrix*, float) {
    if ((flags & kFailed) || !pool)
        return 0;
    const int32_t live = LiveCount();
    SvSpriteRecord* records = live > 0 ? static_cast<SvSpriteRecord*>(SvFrameAlloc(
                                             uint32_t(live) * uint32_t(sizeof(SvSpriteRecord))))
                                       : nullptr;
    int32_t written = 0;
    SvSpriteRecord scratch;
    // If the frame allocation failed, the records go to a scratch value and the particles still
    // advance.
    for (FrSpriteParticle* p = liveHead; p; p = p->next)
        step(*p, pendingStep, records ? &records[written++] : &scratch);
    // Clearing the step keeps a second draw without an update from moving the particles again.
    pendingStep = 0.0f;
    drawn = records;
    drawnCount = records ? written : 0;
    if (!SvGetCurrentEnv() || written == 0)
        return 1;
    // The particles live in world space: the batch draws under the identity.
    const int32_t entry = FrCellInt(params, kTextureEntry);
    // An entry outside the texture draws the batch with no image instead of reading past the
    // arrays.
    const bool textured = texture && entry >= 0 && entry < texture->count;
    FrDrawWorldSprites(records, written, textured ? texture->images[entry] : nullptr,
                       textured ? texture->cluts[entry] : nullptr, FrCellInt(params, kFilter),
                       blendMode, FrCellInt(params, kRotationOn) != 0);
    return 1;
}

// Includes particles marked dead but not yet swept, which is what OnDraw needs to size one record
// per list entry.
int32_t FrSpriteParticleNode::LiveCount() const {
    int32_t n = 0;
    for (const FrSpriteParticle* p = liveHead; p; p = p->next)
        ++n;
    return n;
}

// Moves the recorded path along with the particles. Otherwise the next batch would be spread
// between the old and the new place. The history test covers a released node, whose length is
// still set.
void FrSpriteParticleNode::Shift(const SvVector& v) {
    for (int32_t i = 0; history && i < historyLength; ++i) {
        history[i].x += v.x;
        history[i].y += v.y;
        history[i].z += v.z;
    }
    for (FrSpriteParticle* p = liveHead; p; p = p->next) {
        p->position.x += v.x;
        p->position.y += v.y;
        p->position.z += v.z;
    }
}

int32_t FrSpriteParticleNode::Command(int32_t code, int32_t argument) {
    const uint32_t at = uint32_t(argument);
    // The argument is a guest address holding three floats, so all 12 bytes are checked before it
    // is turned into a host pointer. Any other code or an invalid address returns 0 and moves
    // nothing.
    if (code != 0 || !guest::isValid(at, 12))
        return 0;
    float v[3];
    std::memcpy(v, guest::toHost(at), sizeof v);
    Shift({v[0], v[1], v[2], 0.0f});
    return 1;
}
