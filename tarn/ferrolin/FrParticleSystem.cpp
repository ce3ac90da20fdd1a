/*
 * Computes motion, colour and frame of each particle directly from its age instead of stepping
 * them from frame to frame. Init lays out slots and vertices behind the header in one block from
 * the caller and draws each slot's lasting random traits. Update works out from the time which
 * life a slot is in, respawns it when that number changes, and packs one vertex per live particle.
 * Draw puts those vertices into a sprite command that a draw entry plays through drawStep. The
 * setters write header fields that Init resets, so they belong after Init.
 */
#include "tarn/ferrolin/FrParticleSystem.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

#include "tarn/ferrolin/FrNode.h"
#include "tarn/sv/SvRenderState.h"
#include "tarn/sv/object/SvEnv.h"
#include "tarn/sv/system/SvGraphicsState.h"

namespace {

// Angles are kept in units of 65536 per turn: this is 65536 / 360 units per degree, the next
// constant 2 pi / 65536 radians per unit.
constexpr float kDegToUnits = 182.04445f;
constexpr float kUnitsToRad = 9.58738e-5f;

// Frame rectangles {left, top, right, bottom} of the six layouts, row-major.
struct FrameTables {
    float whole[1][4];
    float grid4[16][4];
    float grid8x4[32][4];
    float grid4x2[8][4];
    float leftHalf[8][4];
    float rightHalf[8][4];
};

// k counts only the used columns, so a half-width layout still has consecutive frames: with 4 x 4
// cells and columns 2 and 3, frame 3 is row 1, column 3, or {0.75, 0.25, 1, 0.5}.
void grid(float (*out)[4], int columns, int rows, int firstColumn, int usedColumns) {
    const float w = 1.0f / float(columns), h = 1.0f / float(rows);
    int k = 0;
    for (int r = 0; r < rows; ++r)
        for (int c = firstColumn; c < firstColumn + usedColumns; ++c, ++k) {
            out[k][0] = float(c) * w;
            out[k][1] = float(r) * h;
            out[k][2] = float(c + 1) * w;
            out[k][3] = float(r + 1) * h;
        }
}

// Built once on first use. Systems keep pointers into these tables, so they must stay at a fixed
// address and unchanged.
const FrameTables& frameTables() {
    static const FrameTables t = [] {
        FrameTables f{};
        grid(f.whole, 1, 1, 0, 1);
        grid(f.grid4, 4, 4, 0, 4);
        grid(f.grid8x4, 8, 4, 0, 8);
        grid(f.grid4x2, 4, 2, 0, 4);
        grid(f.leftHalf, 4, 4, 0, 2);
        grid(f.rightHalf, 4, 4, 2, 2);
        return f;
    }();
    return t;
}

struct Layout {
    const float (*frames)[4];
    uint32_t maxFrames;
};

Layout layoutOf(int32_t kind) {
    const FrameTables& t = frameTables();
    switch (kind) {
        case 1:
            return {t.grid4, 16};
        case 2:
            return {t.grid8x4, 32};
        case 3:
            return {t.grid4x2, 8};
        case 4:
            return {t.leftHalf, 8};
        case 5:
            return {t.rightHalf, 8};
        default:
            return {t.whole, 1};
    }
}

// In degrees: 0, 45, 90, 180, 270 and 315.
constexpr int32_t kRotationSteps[6] = {0, 0x2000, 0x4000, 0x8000, 0xC000, 0xE000};

// b - s + rand(2s): uniform in [b - s, b + s).
float around(float b, float s) {
    return b - s + SvRandFloat(2.0f * s);
}

// Fifth-order series of e^|x|, inverted for negative x; this keeps the result positive where the
// alternating series could fall below zero. At x = -1 it gives 1 / 2.71667 = 0.3681.
float expSeries(float x) {
    const float a = std::fabs(x);
    const float e = 1.0f + a + a * a / 2.0f + a * a * a / 6.0f + a * a * a * a / 24.0f +
                    a * a * a * a * a / 120.0f;
    return x < 0.0f ? 1.0f / e : e;
}

void turn(SvVector* v, const SvMatrix* m) {
    SvVector out;
    SvMtxTransformVector(&out, m, v);
    v->x = out.x;
    v->y = out.y;
    v->z = out.z;
}

void spawn(const FrParticleSystem* s, FrParticleSlot* slot, uint32_t g, const SvMatrix* m) {
    // The product wraps in 32 bits.
    const uint32_t units = uint32_t(slot->phase) * (g + 1u);
    // 65536 divides 2^32, so the wrap leaves the angle intact. Each life turns the start by one
    // more phase: phase 0x4000 gives 90 degrees for g = 0 and 180 for g = 1.
    const float azimuth = float(int32_t(units)) * kUnitsToRad;
    if (s->shape == 0) {
        slot->origin = {slot->radius * std::cos(azimuth), 0.0f, slot->radius * std::sin(azimuth),
                        1.0f};
    } else if (s->shape == 1) {
        const float x = SvRandFloat(s->boxSize[0]) - s->boxSize[0] / 2.0f;
        const float y = SvRandFloat(s->boxSize[1]) - s->boxSize[1] / 2.0f;
        const float z = SvRandFloat(s->boxSize[2]) - s->boxSize[2] / 2.0f;
        slot->origin = {x, y, z, 1.0f};
    } else {
        slot->origin = {0.0f, 0.0f, 0.0f, 1.0f};
    }
    // The radial velocity needs the azimuth of the ring (shape 0), so other shapes take the
    // per-axis velocity whatever the mode.
    if (s->velocityMode == 0 || s->shape != 0) {
        const float x = around(s->velocityBase[0], s->velocitySpread[0]);
        const float y = around(s->velocityBase[1], s->velocitySpread[1]);
        const float z = around(s->velocityBase[2], s->velocitySpread[2]);
        slot->velocity = {x, y, z, 1.0f};
    } else {
        const float speed = around(s->radialSpeed, s->radialSpeedSpread);
        const float elev =
            float(FrTruncInt(around(s->elevation, s->elevationSpread))) * kUnitsToRad;
        // Elevation lifts the velocity out of the ring's plane: speed 2 at 30 degrees gives 1
        // along y and 1.732 outward.
        slot->velocity = {speed * std::cos(elev) * std::cos(azimuth), speed * std::sin(elev),
                          speed * std::cos(elev) * std::sin(azimuth), 1.0f};
    }
    slot->acceleration = {s->acceleration[0], s->acceleration[1], s->acceleration[2],
                          s->acceleration[3]};
    slot->spinAxis = {0.0f, 1.0f, 0.0f, 1.0f};
    if (m) {
        SvVector o;
        SvMtxTransformPoint(&o, m, &slot->origin);
        slot->origin = {o.x, o.y, o.z, 1.0f};
        // The world flags leave a vector in world axes; otherwise it turns with the emitter. The
        // spin axis turns with it in either case.
        if (!s->velocityWorld)
            turn(&slot->velocity, m);
        if (!s->accelerationWorld)
            turn(&slot->acceleration, m);
        turn(&slot->spinAxis, m);
    }
    // Has to follow the turns above, so that both vectors are in the same space when the velocity
    // is fed into the acceleration.
    slot->acceleration.x += s->velocityFeed * slot->velocity.x;
    slot->acceleration.y += s->velocityFeed * slot->velocity.y;
    slot->acceleration.z += s->velocityFeed * slot->velocity.z;
}

// Position at age a: the displacement since the spawn, turned around the spin axis, plus the
// origin. Adding the origin last makes the particle circle its own spawn point.
void position(const FrParticleSystem* s, const FrParticleSlot* slot, float a, float out[3]) {
    const float v[3] = {slot->velocity.x, slot->velocity.y, slot->velocity.z};
    const float c[3] = {slot->acceleration.x, slot->acceleration.y, slot->acceleration.z};
    float p[3];
    const float k = s->drag;
    if (k == 0.0f) {
        for (int i = 0; i < 3; ++i)
            p[i] = v[i] * a + c[i] * a * a / 2.0f;
    } else {
        // Closed solution of dv/dt = c - k v, whose speed tends to c / k. The form divides by k,
        // hence the separate branch for no drag. With v = 10, c = 0, k = 1 and a = 1 it gives 10 *
        // (1 - 0.3681) = 6.319.
        const float e = expSeries(-a * k);
        for (int i = 0; i < 3; ++i)
            p[i] = c[i] * (a / k) + (k * v[i] - c[i]) * (1.0f - e) / (k * k);
    }
    if (slot->spinSpeed != 0 || s->spiral) {
        float sn, co;
        SvSinCos(&sn, &co, FrTruncInt(a * float(slot->spinSpeed)));
        // Scaling both sine and cosine shrinks the part of the displacement across the axis
        // linearly to 0 at the end of the life. The part along a unit axis keeps its length,
        // because co + (1 - co) stays 1.
        if (s->spiral && slot->life != 0.0f) {
            const float f = (slot->life - a) / slot->life;
            sn *= f;
            co *= f;
        }
        const float x = slot->spinAxis.x, y = slot->spinAxis.y, z = slot->spinAxis.z;
        const float t = 1.0f - co;
        const float r[3][3] = {{co + t * x * x, t * x * y - sn * z, t * x * z + sn * y},
                               {t * x * y + sn * z, co + t * y * y, t * y * z - sn * x},
                               {t * x * z - sn * y, t * y * z + sn * x, co + t * z * z}};
        const float q[3] = {p[0], p[1], p[2]};
        for (int j = 0; j < 3; ++j)
            p[j] = q[0] * r[0][j] + q[1] * r[1][j] + q[2] * r[2][j];
    }
    out[0] = p[0] + slot->origin.x;
    out[1] = p[1] + slot->origin.y;
    out[2] = p[2] + slot->origin.z;
}

uint32_t frameIndex(const FrParticleSystem* s, float age, float life) {
    const uint32_t n = s->frameCount;
    if (n == 0)
        return 0;
    uint32_t i;
    // Without a rate the frames spread once over the life: 8 frames at age 1 of 2 give frame 4.
    // With a rate they loop: rate 10 at age 1.25 is step 12, frame 4 of 8.
    if (s->frameRate <= 0.0f) {
        i = uint32_t(std::max(0, FrTruncInt(float(n) * age / life)));
    } else {
        const double steps = std::floor(double(age * s->frameRate));
        i = steps > 0.0 ? uint32_t(std::fmod(steps, double(n))) : 0u;
    }
    return i < n ? i : n - 1;
}

// f of a phase of `span` time units at `elapsed`; a span of 0 is a step.
float phase(float elapsed, float span) {
    return span > 0.0f ? elapsed / span : 1.0f;
}

// Blends colour0 to colour1 during the fade-in, colour1 to colour2 in between, and colour2 to
// colour3 during the fade-out. With life 2 and both fades 0.5, age 1 lies halfway through the
// middle phase.
uint32_t colourAt(const FrParticleSystem* s, float age, float life) {
    const float *a, *b;
    float f;
    if (age < s->fadeIn) {
        a = s->colour0;
        b = s->colour1;
        f = phase(age, s->fadeIn);
    } else if (age < life - s->fadeOut) {
        a = s->colour1;
        b = s->colour2;
        f = phase(age - s->fadeIn, life - s->fadeIn - s->fadeOut);
    } else {
        a = s->colour2;
        b = s->colour3;
        f = phase(age - (life - s->fadeOut), s->fadeOut);
    }
    uint32_t packed = 0;
    for (int ch = 0; ch < 4; ++ch) {
        // Channel 0 lands in the lowest byte. The scaled value has to lie in 0 to 1 to fit its
        // byte; 0.5 truncates to 127.
        const int32_t v = FrTruncInt(s->colourScale[ch] * 255.0f * (a[ch] + (b[ch] - a[ch]) * f));
        packed |= uint32_t(uint8_t(v)) << (8 * ch);
    }
    return packed;
}

struct ParticleDraw {
    SvSpriteCmd cmd;
    SvRenderAttr* attr;
    const SvTexImage* image;
    const SvClutImage* clut;
};

// Step callback of the entry made by FrParticleSystemDraw. It restores the captured attributes and
// texture before the batch is drawn, since the environment may have changed since the capture.
int drawStep(SvDrawEntry* entry, SvEnv* env, int) {
    auto* d = static_cast<ParticleDraw*>(entry->data);
    if (!d)
        return 1;
    SvEnv::Apply2DAttr(env, d->attr);
    if (d->image) {
        const SvTexturePair pair{d->image, d->clut};
        SvTextureListSet(&pair, 1);
    }
    SvPrimBatchDraw(&d->cmd, &entry->view);
    return 1;
}

}  // namespace

// Bytes the caller must provide for FrParticleSystemInit; 0 for a setup that Init would refuse.
// The 144 bytes per slot have to cover one slot record and one vertex.
uint32_t FrParticleSystemSize(const FrParticleSetup* setup) {
    if (!setup || setup->slotCount < 0)
        return 0;
    return uint32_t(setup->slotCount) * 144u + kFrParticleHeaderBytes;
}

void FrParticleSystemInit(FrParticleSystem* s, const FrParticleSetup* p, int evenSpacing) {
    if (!s || !p || p->slotCount < 0)
        return;
    std::memset(static_cast<void*>(s), 0, kFrParticleHeaderBytes);
    auto* base = reinterpret_cast<uint8_t*>(s);
    const int32_t n = p->slotCount;
    s->slots = reinterpret_cast<FrParticleSlot*>(base + kFrParticleHeaderBytes);
    s->slotCount = n;
    s->vertices = reinterpret_cast<FrParticleVertex*>(base + kFrParticleHeaderBytes +
                                                      size_t(n) * sizeof(FrParticleSlot));
    s->liveCount = 0;
    s->spawnWindow = p->spawnWindow;
    s->duration = p->duration;
    s->lifeMean = p->lifeMean;
    s->lifeSpread = p->lifeSpread;
    s->shape = p->shape;
    s->ringRadius = p->ringRadius;
    std::memcpy(s->boxSize, p->boxSize, sizeof s->boxSize);
    s->velocityMode = p->velocityMode;
    std::memcpy(s->velocityBase, p->velocityBase, sizeof s->velocityBase);
    std::memcpy(s->velocitySpread, p->velocitySpread, sizeof s->velocitySpread);
    s->radialSpeed = p->radialSpeed;
    s->radialSpeedSpread = p->radialSpeedSpread;
    s->elevation = float(FrTruncInt(p->elevation * kDegToUnits));
    s->elevationSpread = float(FrTruncInt(p->elevationSpread * kDegToUnits));
    std::memcpy(s->acceleration, p->acceleration, sizeof s->acceleration);
    s->velocityFeed = 0.0f;
    s->drag = p->drag;
    s->spiral = p->spiral;
    s->velocityWorld = p->velocityWorld;
    s->accelerationWorld = p->accelerationWorld;
    const Layout layout = layoutOf(p->frameLayout);
    // A negative count becomes a huge unsigned one and so ends up as the layout's full number of
    // frames.
    const uint32_t count = uint32_t(p->frameCount);
    s->frameCount = count < layout.maxFrames ? count : layout.maxFrames;
    // A duration of 0 spreads the frames over the life, as a negative one does.
    s->frameRate = p->frameDuration < 0.0f    ? -1.0f
                   : p->frameDuration == 0.0f ? 0.0f
                                              : 1.0f / p->frameDuration;
    s->frames = layout.frames;
    s->frameLayout = p->frameLayout;
    std::memcpy(s->colour0, p->colour0, sizeof s->colour0);
    std::memcpy(s->colour1, p->colour1, sizeof s->colour1);
    // The hold colour starts equal to colour1, so the middle phase is constant until
    // FrParticleSystemSetHoldColour changes it.
    std::memcpy(s->colour2, p->colour1, sizeof s->colour2);
    std::memcpy(s->colour3, p->colour3, sizeof s->colour3);
    s->fadeIn = p->fadeIn;
    s->fadeOut = p->fadeOut;
    s->sizeGrowth = p->sizeGrowth;
    s->aspect = 1.0f;
    s->rotationStep = 0;
    s->rotationStepRate = 0.0f;
    s->rotationSpeed = p->rotationSpeed * kDegToUnits;
    for (float& c : s->colourScale)
        c = 1.0f;
    // These traits are drawn once and reused by every life of the slot; box position and velocity
    // are drawn anew in spawn.
    for (int32_t i = 0; i < n; ++i) {
        FrParticleSlot& slot = s->slots[i];
        std::memset(static_cast<void*>(&slot), 0, sizeof slot);
        slot.generation = 0;
        slot.radius = SvRandFloat(p->ringRadius);
        slot.phase = FrTruncInt(SvRandFloat(65536.0f));
        slot.spinSpeed = FrTruncInt(around(p->spinSpeed, p->spinSpread) * kDegToUnits);
        // A spread larger than the mean can give a life of 0 or less; Update then passes over the
        // slot.
        slot.life = around(p->lifeMean, p->lifeSpread);
        // Even spacing with a window of 2 and 4 slots gives delays 0, 0.5, 1 and 1.5.
        slot.startDelay =
            evenSpacing ? p->spawnWindow * float(i) / float(n) : SvRandFloat(p->spawnWindow);
        slot.size = around(p->sizeMean, p->sizeSpread);
        slot.initialRotation =
            (SvRandFloat(2.0f * p->rotationSpread) - p->rotationSpread) * kDegToUnits;
        slot.spinAxis = {0.0f, 1.0f, 0.0f, 1.0f};
    }
}

void FrParticleSystemSetColourScale(FrParticleSystem* s, const float* rgba) {
    if (s && rgba)
        std::memcpy(s->colourScale, rgba, sizeof s->colourScale);
}

void FrParticleSystemSetHoldColour(FrParticleSystem* s, const float* rgba) {
    if (s && rgba)
        std::memcpy(s->colour2, rgba, sizeof s->colour2);
}

// Makes sprites turn in jumps, one per period. An index outside the table or a period of 0 or less
// turns the jumps off.
void FrParticleSystemSetRotationStep(FrParticleSystem* s, int32_t index, float period) {
    if (!s)
        return;
    s->rotationStep = index >= 0 && index < 6 ? kRotationSteps[index] : 0;
    s->rotationStepRate = period > 0.0f ? 1.0f / period : 0.0f;
}

void FrParticleSystemSetAspect(FrParticleSystem* s, float aspect) {
    if (s)
        s->aspect = aspect;
}

// Only spawn reads the factor, so a change reaches a particle at its next life.
void FrParticleSystemSetVelocityFeed(FrParticleSystem* s, float k) {
    if (s)
        s->velocityFeed = k;
}

void FrParticleSystemUpdate(FrParticleSystem* s, const SvVector* shift, const SvMatrix* m,
                            float time) {
    if (!s || !shift)
        return;
    s->liveCount = 0;
    for (int32_t i = 0; i < s->slotCount; ++i) {
        FrParticleSlot* slot = &s->slots[i];
        const float life = slot->life;
        // Written as a negation so that NaN is rejected too; the divisions by life below rely on
        // it.
        if (!(life > 0.0f))
            continue;
        const float t = time - slot->startDelay;
        if (t < 0.0f)
            continue;
        const float q = t / life;
        // g is the number of full lives already passed. It saturates because converting a float
        // beyond the uint32 range is undefined.
        const uint32_t g = q >= 4294967295.0f ? 0xFFFFFFFFu : uint32_t(q);
        // The duration limits births, not lives: with duration 3 and life 2, the life born at 2
        // still runs to 4, while the one due at 4 is left out. A duration of 0 or less never ends.
        if (s->duration > 0.0f && t >= s->duration && float(g) * life >= s->duration)
            continue;
        float age = float(std::fmod(double(t), double(life)));
        if (age < 0.0f)
            age += life;
        // Bit 31 marks a slot that has spawned, so the 0 from Init never matches and the first
        // update spawns. Within the same life the origin only moves by shift; a new life takes its
        // place from m and gets no shift.
        if ((slot->generation & 0x80000000u) &&
            (slot->generation & 0x7FFFFFFFu) == (g & 0x7FFFFFFFu)) {
            slot->origin.x += shift->x;
            slot->origin.y += shift->y;
            slot->origin.z += shift->z;
        } else {
            spawn(s, slot, g, m);
            slot->generation = g | 0x80000000u;
        }
        // Live particles are packed at the front, so a vertex index is not a slot index.
        FrParticleVertex& v = s->vertices[s->liveCount++];
        float pos[3];
        position(s, slot, age, pos);
        v.x = pos[0];
        v.y = pos[1];
        v.z = pos[2];
        const float* r = s->frames[frameIndex(s, age, life)];
        v.u0 = r[0];
        v.v0 = r[1];
        v.u1 = r[2];
        v.v1 = r[3];
        const float w = slot->size + age * s->sizeGrowth;
        const float h = w * s->aspect;
        v.width = w > 0.0f ? w : 0.0f;
        v.height = h > 0.0f ? h : 0.0f;
        // Whole jumps made so far: a step of 0x4000 with period 0.5 at age 1.25 makes 2 jumps, or
        // 0x8000. The unsigned product may wrap without changing the angle.
        const uint32_t steps = uint32_t(FrTruncInt(s->rotationStepRate * age));
        v.angle = int32_t(uint32_t(s->rotationStep) * steps +
                          uint32_t(FrTruncInt(slot->initialRotation + s->rotationSpeed * age)));
        v.colour = colourAt(s, age, life);
        v.texture = 0;
    }
}

// For an emitter whose living particles stay where they were born; m still places new ones.
void FrParticleSystemUpdateStill(FrParticleSystem* s, const SvMatrix* m, float time) {
    const SvVector zero{0.0f, 0.0f, 0.0f, 0.0f};
    FrParticleSystemUpdate(s, &zero, m, time);
}

// Needs an Update first: after Init alone liveCount is 0 and no vertices are passed on.
void FrParticleSystemDraw(const FrParticleSystem* s) {
    if (!s)
        return;
    SvEnv* env = SvGetCurrentEnv();
    if (!env)
        return;
    auto* d = static_cast<ParticleDraw*>(SvFrameAlloc(sizeof(ParticleDraw)));
    if (!d)
        return;
    // Attributes and texture are captured here because drawStep works from this record, not from
    // the environment's state at the time it runs.
    d->attr = SvEnv::CaptureAttr(env);
    d->image = env->texImage;
    d->clut = env->texClut;
    SvDrawEntry* e = SvEnv::AllocDrawEntry(env, 7, 2);
    if (!e)
        return;
    e->step = drawStep;
    e->data = d;
    SvDrawEntry::AddPass(e, 2);
    SvSpriteCmdInit(&d->cmd, 23, 2);
    SvSpriteCmdSetBlend(&d->cmd, d->attr->blendMode);
    SvSpriteCmdSetFilter(&d->cmd, d->attr->filterMode);
    SvSpriteCmdSetWrap(&d->cmd, d->attr->wrapMode);
    SvSpriteCmdSetDither(&d->cmd, (d->attr->flags >> 7) & 1);
    SvSpriteCmdAddRotated(&d->cmd, s->vertices, s->liveCount, nullptr);
    SvSpriteCmdFinish(&d->cmd);
}
