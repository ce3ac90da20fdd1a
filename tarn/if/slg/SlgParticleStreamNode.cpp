/*
 * Runs one emitter of short-lived sprites. Init sizes the arrays from the definition cells; Update
 * emits the steps that have come due and then advances the live particles; Draw packs the live
 * ones into one batch. A step's single ray result is copied into its particles as a travel limit,
 * so no particle casts a ray itself. A particle that ends goes through hitEnds, which uses its
 * step index to report a hit at most once a step. Update and Draw do nothing while the disabled
 * flag is set, which is how a failed Init shows.
 */
#include "tarn/if/slg/SlgParticleStreamNode.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

#include "tarn/ferrolin/FrModelHolder.h"
#include "tarn/ferrolin/FrNodeRegistry.h"
#include "tarn/ferrolin/nodes/FrNodeParams.h"
#include "tarn/framework/BmCoordinateEntity.h"
#include "tarn/framework/KdCollisionActor.h"
#include "tarn/framework/KdCollisionServer.h"
#include "tarn/slg/battle/SlgAttackServer.h"
#include "tarn/slg/battle/SlgFlameAttack.h"
#include "tarn/slg/map/SlgMapDataServer.h"
#include "tarn/slg/unit/SlgUnit.h"
#include "tarn/slg/unit/SlgUnitHelpers.h"
#include "tarn/slg/unit/SlgUnitSystem.h"
#include "tarn/sv/texture/SvTexture.h"

namespace {

// Indices of the definition's cells. A vector takes three cells, read by cellVector, so the
// velocity minimum at 13 is followed by the maximum at 16; a key list takes one cell.
enum : int32_t {
    kEmitTime = 0,
    kStepInterval = 1,
    kPerStep = 2,
    kDepthRange = 3,
    kSpread = 4,
    kTextureIndex = 5,
    kFrameInterval = 6,
    kLoop = 7,
    kColumns = 8,
    kRows = 9,
    kLoopStart = 10,
    kLastFrame = 11,
    kFilter = 12,
    kVelocityMin = 13,
    kVelocityMax = 16,
    kAccelerationMin = 19,
    kAccelerationMax = 22,
    kRotationOn = 25,
    kAngleMin = 26,
    kAngleMax = 27,
    kSizeKeys = 28,
    kColourKeys = 29,
    kHitsUnits = 30,
    kScale = 31,
    kBlendMode = 32,
    kParticleLife = 33,
    kReach = 34,
    kDrawRotated = 35,
};

constexpr int32_t kRayValue = 48;
constexpr uint32_t kRayMask = 0x1000000u;
constexpr int32_t kHitRequest = 93;
// The two values of an actor's user value 0 that can stop a ray in findObstacle; with either, user
// value 1 is the id to look up.
constexpr int32_t kOwnerUnit = 1;
constexpr int32_t kOwnerMapObject = 2;
constexpr int32_t kSkippedMapKind = 2;

SvVector cellVector(uint32_t params, int32_t k) {
    return {FrCellFloat(params, k), FrCellFloat(params, k + 1), FrCellFloat(params, k + 2), 0.0f};
}

float randomIn(float lo, float hi) {
    return lo + SvRandFloat(hi - lo);
}

void scaleAdd(SvVector& v, const SvVector& d, float s) {
    v.x += d.x * s;
    v.y += d.y * s;
    v.z += d.z * s;
}

// The rotation that takes the z axis to the unit direction `d` (about z, then y, then x), with
// `at` as translation.
void stepMatrix(SvMatrix* m, const SvVector& d, const SvVector& at) {
    // The clamp and the max keep the root real: a unit vector whose x has rounded to just above 1
    // would otherwise give a NaN that spreads to the particles of the step.
    const float sy = std::clamp(d.x, -1.0f, 1.0f);
    const float cy = std::sqrt(std::max(0.0f, 1.0f - sy * sy));
    // cy is the length of d in the y-z plane, so sp is -d.y / cy and cp is d.z / cy, and the third
    // row comes out as d itself. For d = (0.6, 0, 0.8), cy is 0.8, the pitch 0 and the row (0.6,
    // 0, 0.8). Along x both arguments are zero, for which atan2 still returns a finite angle.
    const float pitch = std::atan2(-d.y, d.z);
    const float sp = std::sin(pitch), cp = std::cos(pitch);
    m->m[0][0] = cy;
    m->m[0][1] = sy * sp;
    m->m[0][2] = -sy * cp;
    m->m[0][3] = 0.0f;
    m->m[1][0] = 0.0f;
    m->m[1][1] = cp;
    m->m[1][2] = sp;
    m->m[1][3] = 0.0f;
    m->m[2][0] = sy;
    m->m[2][1] = -cy * sp;
    m->m[2][2] = cy * cp;
    m->m[2][3] = 0.0f;
    m->m[3][0] = at.x;
    m->m[3][1] = at.y;
    m->m[3][2] = at.z;
    m->m[3][3] = 1.0f;
}

// emit passes one vector as both input and output, so this has to keep working in place.
void normalised(SvVector* out, const SvVector& v) {
    SvVec3Normalize(out, &v);
    out->w = 0.0f;
}

// Null without a context, without a holder, or when the holder is no coordinate entity, as
// dynamic_cast passes null through. Init then leaves the owner fields alone, -1 and 0 on a new
// node.
const BmCoordinateEntity* ownerEntity(const FrEffectContext* context) {
    FrModelHolder* h = context ? FrStartObjectHolder(context->startValue) : nullptr;
    return dynamic_cast<const BmCoordinateEntity*>(h);
}

// The weight of key i towards key i + 1 at `age` (1 for keys closer than 0.001).
float keyWeight(const FrRecordList& keys, uint32_t i, float age) {
    if (i + 1 >= keys.count)
        return 0.0f;
    const float t0 = FrCellFloat(keys.Record(i), 0);
    const float t1 = FrCellFloat(keys.Record(i + 1), 0);
    if (std::fabs(t1 - t0) < 0.001f)
        return 1.0f;
    // Keys at 0.5 and 1.5 with age 0.75 give 0.25. The clamp matters before the first key's time
    // and when the age has already run past key i + 1.
    return std::clamp((age - t0) / (t1 - t0), 0.0f, 1.0f);
}

// Moves on by one key a call at most. With keys at 0, 0.1 and 0.2 and an age that jumps to 0.25,
// the first call gives key 1 and the next key 2; in between, keyWeight is clamped to 1, so the
// value shown is already that of key 2.
uint8_t nextKey(const FrRecordList& keys, uint8_t key, float age) {
    if (uint32_t(key) + 1 < keys.count && age >= FrCellFloat(keys.Record(key + 1u), 0))
        return uint8_t(key + 1);
    return key;
}

}  // namespace

SlgParticleStreamNode::SlgParticleStreamNode(FrEffectContext* context, FrEntityBlock* entityBlock,
                                             FrElementBlock* elementBlock, const FrNodeDef* def)
    : FrNode(context, entityBlock, elementBlock, def) {
    // The result is dropped: a node that cannot run still exists, and its flags tell the caller.
    Init();
}

SlgParticleStreamNode::~SlgParticleStreamNode() {
    Release();
}

int SlgParticleStreamNode::Init() {
    Release();
    const float emitTime = FrCellFloat(params, kEmitTime);
    const float interval = FrCellFloat(params, kStepInterval);
    const int32_t perStep = FrCellInt(params, kPerStep);
    // Emit time 1 with interval 0.25 gives 4 steps. An interval of 0 or less gives none, which
    // disables the node, so emit never divides by such an interval.
    stepCount = interval > 0.0f ? std::max(0, FrTruncInt(emitTime / interval)) : 0;
    // Counts whose arrays could not be sized in 32 bits make no arrays.
    const int64_t total = int64_t(stepCount) * int64_t(perStep);
    // The product is taken in 64 bits so that 70000 steps of 70000 particles show as 4900000000
    // and do not wrap to a small count that would pass.
    const int64_t most = int64_t(INT32_MAX) / int64_t(sizeof(Particle));
    particleCount = perStep > 0 && total <= most ? int32_t(total) : 0;
    // The definition must be able to run: a sheet of at least one cell, keys to read and a
    // texture index that can name an entry.
    const bool runnable = particleCount > 0 && FrCellInt(params, kColumns) > 0 &&
                          FrCellInt(params, kRows) > 0 && FrCellList(params, kSizeKeys).count > 0 &&
                          FrCellList(params, kColourKeys).count > 0 &&
                          FrCellInt(params, kTextureIndex) >= 0;
    if (runnable) {
        vertices = static_cast<SvSpriteRecord*>(
            FrAlloc(uint32_t(particleCount) * uint32_t(sizeof(SvSpriteRecord))));
        steps = static_cast<Step*>(FrAlloc(uint32_t(stepCount) * uint32_t(sizeof(Step))));
        particles =
            static_cast<Particle*>(FrAlloc(uint32_t(particleCount) * uint32_t(sizeof(Particle))));
    }
    // Each array is tested by itself, since one allocation can fail while another succeeds. The
    // hit distance of 0 set here does not mean a miss; findObstacle writes -1 before a particle
    // reads it.
    if (steps)
        for (int32_t i = 0; i < stepCount; ++i)
            steps[i] = Step{{0.0f, 0.0f, 0.0f, 0.0f}, 0.0f, nullptr, 0};
    if (particles)
        for (int32_t i = 0; i < particleCount; ++i) {
            particles[i] = Particle{};
            particles[i].hitDistance = -1.0f;
            particles[i].hitNormal = {0.0f, 0.0f, 1.0f, 0.0f};
        }
    if (runnable) {
        velocityMin = cellVector(params, kVelocityMin);
        velocityMax = cellVector(params, kVelocityMax);
        accelerationMin = cellVector(params, kAccelerationMin);
        accelerationMax = cellVector(params, kAccelerationMax);
        // With rotation off both angles keep their initial 0, and emit then gives angle 0 without
        // a random draw.
        if (FrCellInt(params, kRotationOn)) {
            angleMin = FrDegToUnits(FrCellFloat(params, kAngleMin));
            angleMax = FrDegToUnits(FrCellFloat(params, kAngleMax));
        }
        const float length = FrCellFloat(params, kReach);
        reach = length > 0.0f ? length : 1.0f;
        // The unit id is what findObstacle passes over and hitEnds finds the attack by; the group
        // goes into the ray query.
        if (const BmCoordinateEntity* owner = ownerEntity(context)) {
            ownerUnit = owner->GetOwnerId(0);
            ownerGroup = owner->GetOwnerId(1);
        }
    }
    if (vertices && steps && particles) {
        flags = (flags & ~kDisabled) | kReady;
        return 1;
    }
    flags = (flags & ~kReady) | kDisabled;
    return 0;
}

// Nulling the pointers makes a second call possible, as Init and the destructor both come here.
// The counts stay as they were, so loops over the particles depend on the null tests.
void SlgParticleStreamNode::Release() {
    FrFree(vertices);
    FrFree(steps);
    FrFree(particles);
    vertices = nullptr;
    steps = nullptr;
    particles = nullptr;
}

int32_t SlgParticleStreamNode::OnUpdate(SvMatrix* m, float dt) {
    Update(m, dt);
    return 0;
}

int32_t SlgParticleStreamNode::OnDraw(const SvMatrix*, float) {
    Draw();
    return 0;
}

int32_t SlgParticleStreamNode::AliveCount() const {
    int32_t n = 0;
    for (int32_t i = 0; particles && i < particleCount; ++i)
        n += (particles[i].flags & kAlive) ? 1 : 0;
    return n;
}

void SlgParticleStreamNode::Update(const SvMatrix* world, float dt) {
    if (IsDisabled() || !particles)
        return;
    // Runs before the loop, so a new particle already moves in the call that made it. Without a
    // matrix emission waits while live particles go on; emit catches up on the missed steps later.
    if (!emitDone && world)
        emit(world);
    const float life = FrCellFloat(params, kParticleLife);
    const FrRecordList sizes = FrCellList(params, kSizeKeys);
    const FrRecordList colours = FrCellList(params, kColourKeys);
    for (int32_t i = 0; i < particleCount; ++i) {
        Particle& p = particles[i];
        if (!(p.flags & kAlive))
            continue;
        p.age += dt;
        // Uses the velocity from before this call's acceleration, the same one that moves the
        // position below, so the distance matches the path flown.
        p.travelled += SvVec3GetLength(&p.velocity) * dt;
        // With a limit of 5 and a speed of 8, updates of 0.125 cover 1 each: the fourth leaves the
        // particle at 4 and flying, the fifth reaches 5 and ends it.
        const bool clear = !(p.flags & kHasHit) || p.travelled < p.hitDistance;
        if (clear && p.age < life) {
            scaleAdd(p.position, p.velocity, dt);
            scaleAdd(p.velocity, p.acceleration, dt);
            animate(p, dt);
            p.sizeKey = nextKey(sizes, p.sizeKey, p.age);
            p.colourKey = nextKey(colours, p.colourKey, p.age);
            continue;
        }
        hitEnds(p);
        p.flags &= ~kAlive;
    }
}

void SlgParticleStreamNode::animate(Particle& p, float dt) const {
    if (p.flags & kAnimationDone)
        return;
    // Adding the interval instead of setting it keeps the overshoot. With interval 0.1 and dt 0.04
    // the timer runs 0.06, 0.02, -0.02; the fourth call changes the frame and leaves 0.04, not
    // 0.06. One call advances one frame at most.
    if (p.frameTimer <= 0.0f) {
        ++p.frame;
        p.frameTimer += FrCellFloat(params, kFrameInterval);
        const uint8_t last = uint8_t(FrCellInt(params, kLastFrame));
        if (p.frame > last) {
            if (FrCellInt(params, kLoop)) {
                // emit starts particles on the same cell, so a loop start of 2 and a last frame of
                // 5 play 2, 3, 4, 5, 2.
                p.frame = uint8_t(FrCellInt(params, kLoopStart));
            } else {
                p.frame = last;
                p.flags |= kAnimationDone;
            }
        }
    }
    p.frameTimer -= dt;
}

void SlgParticleStreamNode::emit(const SvMatrix* world) {
    const float emitTime = FrCellFloat(params, kEmitTime);
    const float interval = FrCellFloat(params, kStepInterval);
    float t = GetLocalTime();
    SvVector p{world->m[3][0], world->m[3][1], world->m[3][2], 1.0f};
    SvVector d;
    const SvVector axis{0.0f, 0.0f, 1.0f, 0.0f};
    SvMtxTransformVector(&d, world, &axis);
    normalised(&d, d);
    if (t >= emitTime) {
        emitDone = 1;
        t = emitTime;
    }
    if (lastTime >= emitTime)
        return;
    // Step i is due at i * interval. With 4 steps of 0.25, t = 0.6 gives 2, so steps up to 2 are
    // due; the end time 1.0 gives 4, one past the last index, and is cut back to 3.
    int32_t s = FrTruncInt(t / interval);
    if (s >= stepCount) {
        s = stepCount - 1;
        emitDone = 1;
    }
    // Returns before the last time and position are stored, so later steps are blended from the
    // last call that emitted and not from the last frame.
    if (lastStep >= s)
        return;
    const int32_t perStep = FrCellInt(params, kPerStep);
    const float spread = FrCellFloat(params, kSpread);
    const float depth = FrCellFloat(params, kDepthRange);
    const int hitsUnits = FrCellInt(params, kHitsUnits) != 0;
    const uint8_t loopStart = uint8_t(FrCellInt(params, kLoopStart));
    const float frameInterval = FrCellFloat(params, kFrameInterval);
    for (int32_t i = lastStep + 1; i <= s; ++i) {
        SvVector at = p, dir = d;
        if (lastStep >= 0) {
            // Places a late step where the node was when it fell due. With interval 0.25, a last
            // time of 0.3 and t = 0.8, step 2 gets (0.5 - 0.3) / 0.5 = 0.4 of the way and step 3
            // gets 0.9. The first emission has no earlier position and uses the current one.
            const float f =
                t != lastTime ? (float(i) * interval - lastTime) / (t - lastTime) : 0.0f;
            at = {lastPosition.x + (p.x - lastPosition.x) * f,
                  lastPosition.y + (p.y - lastPosition.y) * f,
                  lastPosition.z + (p.z - lastPosition.z) * f, 1.0f};
            const SvVector blend{lastDirection.x + (d.x - lastDirection.x) * f,
                                 lastDirection.y + (d.y - lastDirection.y) * f,
                                 lastDirection.z + (d.z - lastDirection.z) * f, 0.0f};
            // A blend of two unit vectors is shorter than 1 unless they agree, and stepMatrix
            // needs unit length.
            normalised(&dir, blend);
        }
        Step& step = steps[i];
        step.position = at;
        SvMatrix m;
        stepMatrix(&m, dir, at);
        SvVector hitPoint{0.0f, 0.0f, 0.0f, 1.0f}, hitNormal{0.0f, 0.0f, 1.0f, 0.0f};
        findObstacle(step, dir, &hitPoint, &hitNormal);
        for (int32_t k = 0; k < perStep && nextParticle < particleCount; ++k) {
            // Slots are not reused: nextParticle only grows, and there is one slot for each
            // particle of each step.
            Particle& q = particles[nextParticle++];
            q = Particle{};
            q.flags = kAlive;
            q.step = i;
            const float x = SvRandFloat(2.0f * spread) - spread;
            const float y = SvRandFloat(2.0f * spread) - spread;
            const float z = SvRandFloat(depth);
            const SvVector start{x, y, z, 1.0f};
            const SvVector v{randomIn(velocityMin.x, velocityMax.x),
                             randomIn(velocityMin.y, velocityMax.y),
                             randomIn(velocityMin.z, velocityMax.z), 0.0f};
            const SvVector a{randomIn(accelerationMin.x, accelerationMax.x),
                             randomIn(accelerationMin.y, accelerationMax.y),
                             randomIn(accelerationMin.z, accelerationMax.z), 0.0f};
            // Two 32-bit angles can lie further apart than 32 signed bits hold, hence the 64-bit
            // difference. Equal or reversed bounds give a range below 1 and take angleMin, so
            // SvRandInt is not asked for a range of 0.
            const int64_t range = std::min<int64_t>(int64_t(angleMax) - angleMin, UINT32_MAX);
            q.angle =
                range >= 1 ? int32_t(int64_t(angleMin) + SvRandInt(uint32_t(range))) : angleMin;
            q.frame = loopStart;
            q.frameTimer = frameInterval;
            q.hitDistance = -1.0f;
            q.hitNormal = {0.0f, 0.0f, 1.0f, 0.0f};
            if (step.hitDistance >= 0.0f) {
                q.flags |= kHasHit;
                // The ray starts at the step but the particle starts z further along: a hit at 5
                // with z = 1.5 leaves 3.5 to fly. A z beyond the obstacle makes this negative and
                // the particle ends at its first update, so kHasHit, not the sign, tells that
                // there is a hit.
                q.hitDistance = step.hitDistance - z;
                q.hitPoint = hitPoint;
                q.hitNormal = hitNormal;
                if (hitsUnits)
                    q.flags |= kDamagePending;
            }
            // From here on the particle is in world space and no longer follows the node. The
            // cells' z runs along the step's direction.
            SvMtxTransformPoint(&q.position, &m, &start);
            SvMtxTransformVector(&q.velocity, &m, &v);
            SvMtxTransformVector(&q.acceleration, &m, &a);
        }
    }
    lastStep = s;
    lastPosition = p;
    lastDirection = d;
    lastTime = t;
}

void SlgParticleStreamNode::findObstacle(Step& step, const SvVector& direction, SvVector* point,
                                         SvVector* normal) {
    // Set before the early return, so a miss reads as -1 and leaves the caller's point and normal
    // at their defaults.
    step.hitDistance = -1.0f;
    step.hitUnit = nullptr;
    KdCollisionServer* server = KdCollisionServer::GetInstance();
    const int32_t n = server ? server->QueryRay(ownerGroup, &step.position, &direction, kRayValue,
                                                kRayMask, reach)
                             : 0;
    const KdCollisionRayHit* best = nullptr;
    int32_t bestUnit = -1;
    for (int32_t i = 0; i < n; ++i) {
        const KdCollisionRayHit* r = server->GetRayResult(i);
        // Tested before the actor look-ups, so farther hits cost nothing more; of two equal
        // distances the earlier result stays.
        if (!r || (best && r->distance >= best->distance))
            continue;
        int32_t unit = -1;
        // A hit without an actor counts as an obstacle with no unit. The owner's own unit, unknown
        // objects and other kinds are passed over, so something behind them can still be the
        // nearest.
        if (const KdCollisionActor* actor = r->actor) {
            const int32_t kind = actor->GetUserValue(0);
            if (kind == kOwnerUnit) {
                unit = actor->GetUserValue(1);
                if (unit == ownerUnit)
                    continue;
            } else if (kind == kOwnerMapObject) {
                SlgMapDataServer* maps = SlgMapDataServer::GetInstance();
                SlgMapDataObject* o =
                    maps ? maps->FindObject(actor->GetUserValue(1), false) : nullptr;
                if (!o || o->GetKind() == kSkippedMapKind)
                    continue;
            } else {
                continue;
            }
        }
        best = r;
        bestUnit = unit;
    }
    if (!best)
        return;
    step.hitDistance = best->distance;
    *point = best->point;
    point->w = 1.0f;
    *normal = best->normal;
    normal->w = 0.0f;
    if (bestUnit != -1)
        step.hitUnit = SlgFindUnit(bestUnit);
}

void SlgParticleStreamNode::hitEnds(Particle& p) {
    // The first pending particle to end settles the step for its siblings, so 4 steps of 10
    // particles report at most 4 hits.
    if (!(p.flags & kDamagePending) || p.step < 0 || p.step >= stepCount || steps[p.step].applied)
        return;
    Step& step = steps[p.step];
    if (step.hitUnit && ownerUnit != -1) {
        SlgDamageUnit* target = step.hitUnit->GetDamageReceiver();
        SlgAttack* attack = FindAttackOfUnit(SlgAttackServer::GetInstance(), ownerUnit);
        if (target && attack)
            ApplyStreamHit(attack, target, step.position, p.hitPoint, step.hitDistance, 0);
    }
    p.flags &= ~kDamagePending;
    // Set even when there was no unit or attack to damage, and the request below is posted in that
    // case too.
    step.applied = 1;
    SvMatrix m;
    SvMtxIdentity(&m);
    SvMtxSetTranslation(&m, &p.hitPoint);
    SlgPostRequest(kHitRequest, &m);
}

float SlgParticleStreamNode::sizeOf(const Particle& p) const {
    const FrRecordList keys = FrCellList(params, kSizeKeys);
    // Init refuses an empty key list; without that, count - 1 would wrap and the index would not
    // be held in range.
    const uint32_t i = std::min<uint32_t>(p.sizeKey, keys.count - 1);
    float size = FrCellFloat(keys.Record(i), 1);
    if (i + 1 < keys.count) {
        const float w = keyWeight(keys, i, p.age);
        size += (FrCellFloat(keys.Record(i + 1), 1) - size) * w;
    }
    return size * FrCellFloat(params, kScale);
}

uint32_t SlgParticleStreamNode::colourOf(const Particle& p) const {
    const FrRecordList keys = FrCellList(params, kColourKeys);
    const uint32_t i = std::min<uint32_t>(p.colourKey, keys.count - 1);
    float rgba[4];
    // Cell 0 of a key is its time, so the four channels are cells 1 to 4. One weight serves all
    // four.
    for (int c = 0; c < 4; ++c)
        rgba[c] = FrCellFloat(keys.Record(i), 1 + c);
    if (i + 1 < keys.count) {
        const float w = keyWeight(keys, i, p.age);
        for (int c = 0; c < 4; ++c)
            rgba[c] += (FrCellFloat(keys.Record(i + 1), 1 + c) - rgba[c]) * w;
    }
    return FrPackColour(rgba);
}

void SlgParticleStreamNode::Draw() {
    if (IsDisabled() || !vertices || !elementBlock)
        return;
    const SvTexture* texture = elementBlock->texture;
    const int32_t entry = FrCellInt(params, kTextureIndex);
    if (!texture || entry >= texture->count)
        return;
    const int32_t columns = FrCellInt(params, kColumns);
    const int32_t rows = FrCellInt(params, kRows);
    int32_t written = 0;
    for (int32_t i = 0; i < particleCount; ++i) {
        const Particle& p = particles[i];
        if (!(p.flags & kAlive))
            continue;
        // Live particles are packed to the front, so the batch has no gaps; vertices has room for
        // every particle.
        SvSpriteRecord& v = vertices[written++];
        const float size = sizeOf(p);
        // On a sheet of 4 columns and 2 rows, frame 5 is column 1, row 1: u runs from 0.25 to 0.5
        // and v from 0.5 to 1. Init has made sure that neither divisor is 0.
        const int32_t column = p.frame % columns, row = p.frame / columns;
        v.x = p.position.x;
        v.y = p.position.y;
        v.z = p.position.z;
        v.colour = colourOf(p);
        v.width = v.height = size;
        v.u0 = float(column) / float(columns);
        v.v0 = float(row) / float(rows);
        v.u1 = v.u0 + 1.0f / float(columns);
        v.v1 = v.v0 + 1.0f / float(rows);
        v.angle = p.angle;
        v.texture = entry;
    }
    FrDrawWorldSprites(vertices, written, texture->images[entry], texture->cluts[entry],
                       FrCellInt(params, kFilter), FrCellInt(params, kBlendMode),
                       FrCellInt(params, kDrawRotated) != 0);
}

namespace {

// The descriptor holds a function for the type, so the constant needs this wrapper.
int32_t streamNodeType() {
    return SlgParticleStreamNode::kType;
}

const FrNodeClassDesc kStreamClass = {&FrNodeCreate<SlgParticleStreamNode>,
                                      &FrNodeDestroy<SlgParticleStreamNode>, &streamNodeType,
                                      uint32_t(sizeof(SlgParticleStreamNode))};

}  // namespace

const FrNodeClassDesc* SlgParticleStreamNodeClass() {
    return &kStreamClass;
}
