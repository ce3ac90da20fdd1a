/*
 * Simulates and draws sprite particles for effect nodes, one emitter bursting around its owner and
 * one laying particles along the path its owner travels. Start reads the parameter cells and
 * builds a fixed pool, in which each slot sits on either the live or the free index list. An
 * update only emits new particles, records the elapsed step and recycles dead slots. The draw then
 * moves, ages and colours the live particles by that step and writes one billboard for each. A
 * particle that dies during a draw therefore keeps its slot until a later update. Once the failed
 * flag is set, start, update and draw do nothing.
 */
#include "tarn/sv/node/EffectNodeParticles.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "platform/mem/GuestMemory.h"
#include "tarn/ferrolin/FrAlloc.h"
#include "tarn/ferrolin/FrEntity.h"
#include "tarn/ferrolin/nodes/FrElementTextures.h"
#include "tarn/sv/object/SvCamera.h"
#include "tarn/sv/object/SvPrimBatch.h"
#include "tarn/sv/texture/SvTexture.h"
#include "tarn/yq/YqCurve.h"

namespace {

EffectNodeReportFn g_report = nullptr;

// Both tables are filled by position, so their order must follow the fields of EffectParticleCells
// exactly. A ranged parameter names only its first cell: velocity at 29 occupies 29 to 34 as
// low/high pairs for x, y and z, which is why the next entry is 35.
const EffectParticleCells kBurstCells = {
    0,  1,  2,  5,  6,  9,  11, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 27,   28,
    29, 35, 37, 43, 44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 58, -1, 11102};
const EffectParticleCells kTrailCells = {
    -1, -1, 3,  -1, -1, 6,  8,  10, 11, 12, 13, 14, 15, 16, -1, 1,  17, 18, 19, 20, 22,   23,
    24, 30, 32, 38, 39, -1, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51, 52, 0,  11105};

constexpr float kTiny = 0.0001f;

SvVector randomDirection() {
    SvVector d{SvRandFloat(2.0f) - 1.0f, SvRandFloat(2.0f) - 1.0f, SvRandFloat(2.0f) - 1.0f, 0.0f};
    SvVec3Normalize(&d, &d);
    return d;
}

// Red lands in the lowest byte and alpha in the highest. Channels are truncated and masked, not
// clamped, so 300.0 becomes 44; callers that want saturation must clamp first.
uint32_t pack(float r, float g, float b, float a) {
    auto c = [](float v) { return uint32_t(int32_t(v)) & 0xFF; };
    return c(r) | c(g) << 8 | c(b) << 16 | c(a) << 24;
}

// Reads the word count and key address of a key list, bounded by guest memory.
uint32_t listCount(uint32_t list, uint32_t* keys) {
    if (list == 0 || !guest::isValid(list, 8))
        return 0;
    const uint32_t* w = static_cast<const uint32_t*>(guest::toHost(list));
    *keys = w[1];
    // The cap on the count is tested before the multiplication, so the size is at most 65536 * 8
    // bytes and cannot wrap around in 32 bits.
    if (*keys == 0 || w[0] == 0 || w[0] > 0x10000 || !guest::isValid(*keys, w[0] * 8))
        return 0;
    return w[0];
}

}  // namespace

void EffectNodeSetReport(EffectNodeReportFn fn) {
    g_report = fn;
}

void EffectNodeReport(int32_t code, int32_t max, int32_t set) {
    if (g_report)
        g_report(code, max, set);
}

EffectNodeParticles::EffectNodeParticles(FrEffectContext* ctx, FrEntityBlock* ent,
                                         FrElementBlock* elem, const FrNodeDef* nd)
    : EffectNodeParticles(ctx, ent, elem, nd, kBurstCells, false) {}

// Keeps a pointer to the cell table rather than a copy, so the table must outlive the node. The
// element's spawn number becomes the starting index for FrRandomByte, which sets where this node
// begins in the random bytes.
EffectNodeParticles::EffectNodeParticles(FrEffectContext* ctx, FrEntityBlock* ent,
                                         FrElementBlock* elem, const FrNodeDef* nd,
                                         const EffectParticleCells& cells, bool trail)
    : EffectNodeBase(ctx, ent, elem, nd), L_(&cells), trail_(trail) {
    state |= kDrawable;
    byte_ = elementBlock ? elementBlock->spawnNumber : 0;
    // Scaling needs two keys to interpolate between, so a shorter list fails the node before it is
    // ever started.
    if (cellInt(L_->kScaleOn)) {
        uint32_t keys = 0;
        if (listCount(cellWord(L_->kScaleKeys), &keys) < 2)
            flags |= kFailed;
    }
}

EffectNodeParticles::~EffectNodeParticles() {
    release();
}

// Serves restart, failed start, finish and destruction alike. Pointers are nulled and both list
// heads return to -1, so a repeated call frees nothing twice and a later draw sees no live
// particles.
void EffectNodeParticles::release() {
    delete scaleCurve_;
    scaleCurve_ = nullptr;
    FrFree(colourKeys_);
    FrFree(vertices_);
    FrFree(pool_);
    colourKeys_ = nullptr;
    vertices_ = nullptr;
    pool_ = nullptr;
    capacity_ = live_ = written_ = 0;
    liveHead_ = freeHead_ = -1;
}

// An empty or unreadable list counts as success, with a null array and a count of zero; false
// means a failed allocation or a negative time. On success the caller owns the array and frees it
// with FrFree.
bool EffectNodeParticles::readKeys(uint32_t list, int values, EffectParticleKey** out,
                                   int32_t* count) {
    uint32_t keys = 0;
    const uint32_t n = listCount(list, &keys);
    *out = nullptr;
    *count = 0;
    if (n == 0)
        return true;
    auto* k = static_cast<EffectParticleKey*>(FrAlloc(n * sizeof(EffectParticleKey)));
    if (!k)
        return false;
    float at = 0.0f;
    for (uint32_t i = 0; i < n; ++i) {
        // Two hops lead to a record: the table entry points to a word, and that word points to the
        // record, which holds the time first and the values after it.
        const uint32_t rec = FrCellWord(FrCellWord(keys, int32_t(i)), 0);
        const float t = FrCellFloat(rec, 0);
        if (t < 0.0f) {
            FrFree(k);
            return false;
        }
        // Stored times are gaps from the previous key, so 0, 0.5, 0.5 become 0, 0.5, 1.0.
        // Rejecting negative gaps keeps the times in ascending order, which the key search in
        // colourOf relies on.
        at += t;
        k[i].time = at;
        for (int v = 0; v < 4; ++v)
            k[i].v[v] = v < values ? FrCellFloat(rec, 1 + v) : 0.0f;
    }
    *out = k;
    *count = int32_t(n);
    return true;
}

int32_t EffectNodeParticles::OnStart(SvMatrix*, float) {
    if (flags & kFailed)
        return 0;
    // Frees what an earlier start allocated, so a restart neither leaks the old buffers nor keeps
    // old particles.
    release();
    auto fail = [this] {
        flags |= kFailed;
        return 0;
    };
    // Texture animation.
    const bool anim = cellInt(L_->kTexAnim) != 0;
    // At least one column is forced because the count is used as a divisor and a modulus. A row
    // count of zero or less copies the columns, so 4 columns and 0 rows give a 4 by 4 sheet.
    columns_ = std::max(1, cellInt(L_->kColumns));
    rows_ = cellInt(L_->kRows) > 0 ? cellInt(L_->kRows) : columns_;
    const int32_t slot = cellInt(L_->kTexSlot);
    // The owner's texture list: a sprite element's resource list, else the block's list.
    const SvTexture* texture = elementBlock ? FrElementTextureAt(this, slot) : nullptr;
    // A missing element block also ends here, because it leaves the texture null. The later writes
    // through elementBlock depend on this exit.
    if (!texture)
        return fail();
    if (anim) {
        frames_ = columns_ * rows_;
        const int32_t first = cellInt(L_->kFirst);
        const int32_t last = cellInt(L_->kLast);
        if (first < 0 || first >= frames_ || last < 0 || last >= frames_)
            return fail();
        // A first frame above the last selects the mode that runs through the end of the sheet:
        // with 8 frames, first 6 and last 1 play as 6, 7, 0, 1.
        playMode_ = first >= last ? 1 : 0;
    }
    // Pool and vertex buffer.
    const int32_t capacity = cellInt(L_->kCapacity);
    // The upper bound also keeps the 32-bit size calculations below from overflowing: 0x100000
    // particles of 96 bytes come to 0x6000000 bytes.
    if (capacity <= 0 || capacity > 0x100000)
        return fail();
    pool_ = static_cast<EffectParticle*>(FrAlloc(uint32_t(capacity) * sizeof(EffectParticle)));
    vertices_ = static_cast<SvBillboard*>(FrAlloc(uint32_t(capacity) * sizeof(SvBillboard)));
    // Both pointers are already in members, so release frees whichever of the two allocations
    // succeeded.
    if (!pool_ || !vertices_) {
        release();
        return fail();
    }
    capacity_ = capacity;
    // Chains every slot into the free list in index order; three slots get next links 1, 2 and -1.
    for (int32_t i = 0; i < capacity; ++i) {
        pool_[i] = {};
        pool_[i].prev = -1;
        pool_[i].next = i + 1 < capacity ? i + 1 : -1;
    }
    freeHead_ = 0;
    // Texture object and entry.
    texture_ = texture;
    entry_ = cellInt(L_->kTexEntry);
    // A bad texture entry is reported and replaced by 0 instead of failing the node. Entry 0 may
    // still be out of range for an empty texture, so OnDraw checks the range again.
    if (entry_ < 0 || entry_ >= texture_->count) {
        EffectNodeReport(L_->reportCode, texture_->count, entry_);
        entry_ = 0;
    }
    elementBlock->texture = texture_;
    elementBlock->textureEntry = entry_;
    blend_ = cellInt(L_->kBlend);
    // Scale keys.
    if (cellInt(L_->kScaleOn)) {
        EffectParticleKey* keys = nullptr;
        int32_t n = 0;
        // The local key array is not known to release, so each exit in this block has to free it
        // separately.
        if (!readKeys(cellWord(L_->kScaleKeys), 2, &keys, &n) || n < 2) {
            FrFree(keys);
            release();
            return fail();
        }
        scalePeriod_ = keys[n - 1].time;
        scale0_[0] = keys[0].v[0];
        scale0_[1] = keys[0].v[1];
        // Two keys need no curve object: a start value and a slope per axis are enough. Keys of
        // 1.0 at time 0 and 3.0 at time 2 give slope 1, hence 1.5 at time 0.5. Coinciding times
        // get slope 0 instead of a division by zero.
        if (n == 2) {
            const float t1 = keys[1].time - keys[0].time;
            for (int a = 0; a < 2; ++a)
                slope_[a] = t1 != 0.0f ? (keys[1].v[a] - keys[0].v[a]) / t1 : 0.0f;
        } else {
            auto* curveKeys = static_cast<YqCurveKey*>(FrAlloc(uint32_t(n) * sizeof(YqCurveKey)));
            if (curveKeys) {
                for (int32_t i = 0; i < n; ++i)
                    YqCurveKeySet(&curveKeys[i], keys[i].time, keys[i].v[0], keys[i].v[1], 0.0f,
                                  0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
                scaleCurve_ = new (std::nothrow) YqCurve(curveKeys, n);
                FrFree(curveKeys);
            }
            if (!scaleCurve_ || !scaleCurve_->IsValid()) {
                FrFree(keys);
                release();
                return fail();
            }
        }
        FrFree(keys);
    }
    // Colour keys.
    if (!readKeys(cellWord(L_->kColourKeys), 4, &colourKeys_, &colourCount_)) {
        release();
        return fail();
    }
    colourPeriod_ = colourCount_ ? colourKeys_[colourCount_ - 1].time : 0.0f;
    invColumns_ = 1.0f / float(columns_);
    invRows_ = 1.0f / float(rows_);
    const float interval = cellFloat(L_->kInterval);
    // Starting with a full interval on the timer makes the first update due for a burst straight
    // away.
    timer_ = interval;
    // Pre-warm, owner-local.
    const float prewarm = cellFloat(L_->kPrewarm);
    // Runs the emitter ahead in steps of one interval: interval 0.5 and pre-warm 2 make four
    // passes, leaving the oldest burst aged 2.0 and the newest 0.5. The test on the interval keeps
    // the loop from running without advancing. Particles emitted here count towards the emission
    // limit, which is checked for each one.
    if (interval > kTiny && prewarm > kTiny) {
        const bool loop = cellInt(L_->kScaleLoop) == 1;
        for (float at = 0.0f; at < prewarm; at += interval) {
            const int32_t n = cellInt(L_->kPerEmission);
            for (int32_t i = 0; i < n && limitAllows(); ++i)
                emitOne(nullptr);
            for (int32_t i = liveHead_; i >= 0; i = pool_[i].next) {
                EffectParticle& p = pool_[i];
                const int32_t rule = cellInt(L_->kEndRule);
                // Only the lifetime rule can end a particle during pre-warm; the speed rules are
                // first applied in stepParticle.
                if (rule == 0) {
                    p.life -= interval;
                    p.dead = p.life <= 0.0f;
                }
                p.colourTime += interval;
                for (int a = 0; a < 3; ++a) {
                    p.velocity[a] += p.accel[a] * interval;
                    p.position[a] += p.velocity[a] * interval;
                }
                p.scaleTime += interval;
                if (p.scaleTime >= scalePeriod_)
                    p.scaleTime =
                        loop && scalePeriod_ > 0.0f ? p.scaleTime - scalePeriod_ : scalePeriod_;
            }
            // Recycling in every pass returns expired slots to the pool, so the next pass can fill
            // them.
            recycle();
        }
    }
    return 1;
}

// Interpolates between a cell and the one after it: limits 2 and 4 with byte 128 give 3.0. Each
// call consumes one random byte, so reordering the calls in emitOne changes the values that
// particles receive.
float EffectNodeParticles::rangeValue(int32_t cell) {
    const float r = float(FrRandomByte(byte_++)) / 256.0f;
    const float lo = cellFloat(cell);
    return lo + r * (cellFloat(cell + 1) - lo);
}

// Kind 1 limits the number of particles and kind 2 the emission time; other kinds are unlimited.
// The limit cell is read as a float for both, and truncated for the count.
bool EffectNodeParticles::limitAllows() const {
    const int32_t kind = cellInt(L_->kLimitKind);
    if (kind == 2)
        return emittedTime_ < cellFloat(L_->kLimit);
    if (kind == 1)
        return emitted_ < int32_t(cellFloat(L_->kLimit));
    return true;
}

void EffectNodeParticles::emitBurst(const SvMatrix* world) {
    const int32_t n = cellInt(L_->kPerEmission);
    for (int32_t i = 0; i < n; ++i)
        emitOne(world);
}

void EffectNodeParticles::emitOne(const SvMatrix* world, const SvVector* path) {
    // With no free slot the request is dropped silently and emitted_ is not advanced, so a full
    // pool does not use up the count limit.
    if (freeHead_ < 0)
        return;
    const int32_t index = freeHead_;
    EffectParticle& p = pool_[index];
    freeHead_ = p.next;
    const SvVector centre{cellFloat(L_->kCentre), cellFloat(L_->kCentre + 1),
                          cellFloat(L_->kCentre + 2), 1};
    const float size[3] = {cellFloat(L_->kBox), cellFloat(L_->kBox + 1), cellFloat(L_->kBox + 2)};
    const float radius = cellFloat(L_->kRadius);
    SvVector pos = centre;
    const float* c = &centre.x;
    // Indexing from x treats the vector as an array, which depends on x, y and z being adjacent
    // floats.
    float* at = &pos.x;
    // Shape 1 places particles on the sphere's surface, 2 inside the box, 3 on the box's faces,
    // and any other value inside the sphere.
    switch (cellInt(L_->kShape)) {
        case 1: {
            const SvVector d = randomDirection();
            pos = {c[0] + d.x * radius, c[1] + d.y * radius, c[2] + d.z * radius, 1.0f};
            break;
        }
        case 2:
            for (int a = 0; a < 3; ++a)
                at[a] = c[a] - size[a] / 2.0f + SvRandFloat(size[a]);
            break;
        case 3: {
            const uint32_t face = SvRandInt(6);
            for (int a = 0; a < 3; ++a)
                at[a] = c[a] - size[a] / 2.0f + SvRandFloat(size[a]);
            // Half the face number is the axis and an odd number means the negative side: face 3
            // pins y to the centre minus half the height. The other two coordinates keep their
            // random values.
            const int axis = int(face / 2);
            at[axis] = c[axis] + ((face & 1) ? -size[axis] : size[axis]) / 2.0f;
            break;
        }
        default: {
            const SvVector d = randomDirection();
            const float r = SvRandFloat(radius);
            pos = {c[0] + d.x * r, c[1] + d.y * r, c[2] + d.z * r, 1.0f};
            break;
        }
    }
    if (path)
        pos = *path;
    // Saved before the owner's matrix is applied, because radial velocity below is measured from
    // the local centre. Path positions skip the matrix step, since the trail emitter has already
    // placed them.
    const SvVector local = pos;
    if (world && !path) {
        const int32_t space = cellInt(L_->kSpace);
        if (space == 1) {
            for (int a = 0; a < 3; ++a)
                at[a] += world->m[3][a];
        } else if (space == 2) {
            SvMtxTransformPoint(&pos, world, &local);
        }
    }
    for (int a = 0; a < 3; ++a)
        p.position[a] = at[a];
    p.position[3] = 1.0f;
    if (cellInt(L_->kVelocityMode) == 1) {
        SvVector d{local.x - c[0], local.y - c[1], local.z - c[2], 0.0f};
        // A path point, or a spawn exactly on the centre, offers no outward direction to
        // normalise, so a random one is used.
        if (path || (d.x == 0.0f && d.y == 0.0f && d.z == 0.0f))
            d = randomDirection();
        else
            SvVec3Normalize(&d, &d);
        const float lo = cellFloat(L_->kRadial);
        const float speed = lo + SvRandFloat(cellFloat(L_->kRadial + 1) - lo);
        p.velocity[0] = d.x * speed;
        p.velocity[1] = d.y * speed;
        p.velocity[2] = d.z * speed;
    } else {
        for (int a = 0; a < 3; ++a)
            p.velocity[a] = rangeValue(L_->kVelocity + 2 * a);
    }
    p.velocity[3] = 0.0f;
    for (int a = 0; a < 3; ++a)
        p.accel[a] = rangeValue(L_->kAccel + 2 * a);
    p.accel[3] = 0.0f;
    p.width = rangeValue(L_->kWidth);
    const float minWidth = cellFloat(L_->kWidth);
    // Keeping the aspect scales the height by the same ratio as the width: minimum width 2, drawn
    // width 3 and height 4 give 6. A zero minimum width would divide by zero, so the height is
    // then drawn independently.
    p.height = cellInt(L_->kKeepAspect) && minWidth != 0.0f
                   ? cellFloat(L_->kHeight) * p.width / minWidth
                   : rangeValue(L_->kHeight);
    // The factor stores a range value of 90 as 16384, the same scale on which followRotation puts
    // a half turn at about 32768.
    p.rotation = cellInt(L_->kRotationOn) ? int32_t(rangeValue(L_->kRotation) * 182.04445f) : 0;
    const float frameTime = cellFloat(L_->kFrameTime);
    const int32_t first = cellInt(L_->kFirst);
    const int32_t last = cellInt(L_->kLast);
    if (cellInt(L_->kTexAnim) && cellInt(L_->kRandomStart)) {
        if (playMode_ == 0) {
            p.frame = first + int32_t(SvRandInt(uint32_t(last - first + 1)));
        } else {
            // Counts the frames of a range that passes the end of the sheet: 8 frames, first 6,
            // last 1 give 4, and offsets 0 to 3 map to 6, 7, 0, 1.
            const int32_t span = frames_ - first + last + 1;
            const int32_t k = int32_t(SvRandInt(uint32_t(std::max(1, span))));
            p.frame = first + k < frames_ ? first + k : first + k - frames_;
        }
        p.frameTimer = SvRandFloat(frameTime);
    } else {
        p.frame = first;
        p.frameTimer = frameTime;
    }
    // For end rules 1 and 2 the same cell is a speed threshold, so life only has meaning under
    // rule 0.
    p.life = cellFloat(L_->kLifetime);
    p.scaleTime = 0.0f;
    p.colourTime = 0.0f;
    p.dead = 0;
    p.prev = -1;
    // New particles go to the head of the live list, so they are also stepped and drawn before
    // older ones.
    p.next = liveHead_;
    if (liveHead_ >= 0)
        pool_[liveHead_].prev = index;
    liveHead_ = index;
    ++live_;
    ++emitted_;
}

void EffectNodeParticles::recycle() {
    for (int32_t i = liveHead_; i >= 0;) {
        EffectParticle& p = pool_[i];
        // The link is read before the slot joins the free list; otherwise the walk would carry on
        // into free slots.
        const int32_t next = p.next;
        if (p.dead) {
            if (p.prev >= 0)
                pool_[p.prev].next = p.next;
            else
                liveHead_ = p.next;
            if (p.next >= 0)
                pool_[p.next].prev = p.prev;
            p.next = freeHead_;
            p.prev = -1;
            freeHead_ = i;
            --live_;
        }
        i = next;
    }
}

int32_t EffectNodeParticles::OnUpdate(SvMatrix* world, float dt) {
    if (flags & kFailed)
        return 0;
    step_ = dt;
    timer_ += dt;
    emittedTime_ += dt;
    // The limit is tested once per burst, so a count limit of 10 with 4 per burst ends at 12.
    if (emitting_ && timer_ >= cellFloat(L_->kInterval) && limitAllows()) {
        emitBurst(world);
        // The timer restarts from zero and discards any excess, so an update emits at most one
        // burst: interval 0.1 with a step of 0.25 still gives one.
        timer_ = 0.0f;
    }
    cameraAxes();
    recycle();
    return 1;
}

// Derives screen right and up from the view direction for followRotation. Without a camera or a
// follow mode the previous axes stay, initially plain x and y.
void EffectNodeParticles::cameraAxes() {
    if (cellInt(L_->kFollow) > 0 && context && context->camera) {
        const SvCamera* cam = context->camera;
        const SvVector view{cam->effectiveTarget.x - cam->effectiveEye.x,
                            cam->effectiveTarget.y - cam->effectiveEye.y,
                            cam->effectiveTarget.z - cam->effectiveEye.z, 0.0f};
        const SvVector yAxis{0, 1, 0, 0};
        SvVec3Cross(&right_, &view, &yAxis);
        SvVec3Cross(&up_, &right_, &view);
        SvVec3Normalize(&right_, &right_);
        SvVec3Normalize(&up_, &up_);
    }
}

int32_t EffectNodeParticles::OnFinish(SvMatrix*, float) {
    release();
    return 1;
}

// Only new emission stops. Live particles keep moving and expiring, and the emission clock in the
// base OnUpdate keeps running.
void EffectNodeParticles::StopEmission() {
    emitting_ = 0;
}

void EffectNodeParticles::StartEmission() {
    emitting_ = 1;
}

// Moves on by at most one frame per call, however long the step, and then waits a full frame time
// again.
void EffectNodeParticles::advanceFrame(EffectParticle& p, float step) const {
    if (step < p.frameTimer) {
        p.frameTimer -= step;
        return;
    }
    p.frameTimer = cellFloat(L_->kFrameTime);
    const int32_t first = cellInt(L_->kFirst);
    const int32_t last = cellInt(L_->kLast);
    const bool loop = cellInt(L_->kFrameLoop) != 0;
    if (playMode_ == 0) {
        const int32_t next = p.frame + 1;
        if (next > last || next >= frames_)
            p.frame = loop ? first : p.frame;
        else
            p.frame = next;
    } else {
        int32_t next = p.frame + 1;
        // The wrap at the end of the sheet comes before the test against the last frame. For 6, 7,
        // 0, 1 of 8, frame 7 wraps to 0, and after 1 the sequence returns to 6 or holds at 1.
        if (next >= frames_)
            next = 0;
        if (next == last + 1)
            next = loop ? first : p.frame;
        p.frame = next;
    }
}

// Advances the particle's own scale clock as well as reading the scale. Past the period the clock
// restarts at 0 when looping, otherwise it stays at the end value.
void EffectNodeParticles::scaleOf(EffectParticle& p, float step, float* sx, float* sy) const {
    if (!cellInt(L_->kScaleOn)) {
        *sx = *sy = 1.0f;
        return;
    }
    p.scaleTime += step;
    if (p.scaleTime > scalePeriod_)
        p.scaleTime = cellInt(L_->kScaleLoop) == 1 ? 0.0f : scalePeriod_;
    if (scaleCurve_) {
        float z = 0.0f;
        scaleCurve_->Evaluate(sx, sy, &z, p.scaleTime);
    } else {
        *sx = scale0_[0] + slope_[0] * p.scaleTime;
        *sy = scale0_[1] + slope_[1] * p.scaleTime;
    }
}

// Mode 1 uses the owner's colour alone, 2 adds it to the keyed colour, 3 multiplies by it, and
// other modes use the keys alone. A trail emitter treats every nonzero mode as 1. Mode 1 returns
// before the colour clock advances.
uint32_t EffectNodeParticles::colourOf(EffectParticle& p, float step) const {
    if (p.dead)
        return 0;
    const float* oc = elementBlock ? elementBlock->colour : nullptr;
    const float ownerColour[4] = {oc ? oc[0] : 1.0f, oc ? oc[1] : 1.0f, oc ? oc[2] : 1.0f,
                                  oc ? oc[3] : 1.0f};
    int32_t mode = cellInt(L_->kColourMode);
    if (trail_ && mode != 0)
        mode = 1;
    if (mode == 1)
        return pack(ownerColour[0] * 255.0f, ownerColour[1] * 255.0f, ownerColour[2] * 255.0f,
                    ownerColour[3] * 255.0f);
    p.colourTime += step;
    // Looping keeps the remainder, so time 4.5 in a period of 2 becomes 0.5. The lower bound on
    // the period avoids a remainder by zero.
    if (p.colourTime > colourPeriod_) {
        if (cellInt(L_->kColourLoop) && colourPeriod_ > kTiny)
            p.colourTime = std::fmod(p.colourTime, colourPeriod_);
        else
            p.colourTime = colourPeriod_;
    }
    float c[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    if (colourCount_ > 0) {
        const EffectParticleKey* k = colourKeys_;
        if (colourCount_ == 1 || colourPeriod_ < kTiny || p.colourTime <= k[0].time) {
            std::copy(k[0].v, k[0].v + 4, c);
        } else {
            int32_t i = 0;
            // Finds the last key at or before the current time; of keys sharing a time, the later
            // one wins. Between keys at 0 and 2, time 0.5 blends with weight 0.25.
            while (i + 1 < colourCount_ && k[i + 1].time <= p.colourTime)
                ++i;
            if (i + 1 >= colourCount_) {
                std::copy(k[i].v, k[i].v + 4, c);
            } else {
                const float span = k[i + 1].time - k[i].time;
                const float w = span > 0.0f ? (p.colourTime - k[i].time) / span : 1.0f;
                for (int a = 0; a < 4; ++a)
                    c[a] = k[i].v[a] + (k[i + 1].v[a] - k[i].v[a]) * w;
            }
        }
    }
    // Alpha is capped before the owner's colour is applied, while red, green and blue may stay
    // above 1 until the final clamp. Multiplied by an owner value of about 0.5, a key of 1.5 gives
    // about 0.75 in red but 0.5 in alpha.
    c[3] = std::min(c[3], 1.0f);
    if (mode == 2 || mode == 3) {
        for (int a = 0; a < 4; ++a) {
            const float o = float(uint32_t(int32_t(ownerColour[a] * 255.0f)) & 0xFF) / 255.0f;
            c[a] = mode == 2 ? c[a] + o : c[a] * o;
        }
    }
    for (float& v : c)
        v = std::clamp(v, 0.0f, 1.0f);
    return pack(c[0] * 255.0f, c[1] * 255.0f, c[2] * 255.0f, c[3] * 255.0f);
}

// Turns the sprite along its motion on screen by projecting the velocity onto the camera axes.
// Flipping the sign for rightward motion gives opposite directions the same tilt: up-right and
// down-left both come to 135 degrees.
void EffectNodeParticles::followRotation(EffectParticle& p) const {
    const SvVector v{p.velocity[0], p.velocity[1], p.velocity[2], 0.0f};
    const float a = v.x * right_.x + v.y * right_.y + v.z * right_.z;
    const float b = v.x * up_.x + v.y * up_.y + v.z * up_.z;
    SvVector n{a, b, 0.0f, 0.0f};
    SvVec3Normalize(&n, &n);
    const float c = a > 0.0f ? -n.y : n.y;
    if (cellInt(L_->kFollow) == 1) {
        p.rotation = int32_t(std::acos(std::clamp(c, -1.0f, 1.0f)) * 10430.378f);
        return;
    }
    // Other follow modes approximate the arc cosine with a factor chosen by band. For c = 0.5 the
    // factor is 23500, giving 11750 where mode 1 gives 10922; at c = 0 and c = -1 the two agree at
    // about 16384 and 32768.
    const float m = std::fabs(c);
    float k = 16384.0f;
    if (m > 0.2f && m <= 0.9f) {
        static const float same[4] = {20000.0f, 23500.0f, 27000.0f, 21500.0f};
        static const float other[4] = {15600.0f, 15000.0f, 14200.0f, 15000.0f};
        const int band = m <= 0.4f ? 0 : m <= 0.6f ? 1 : m <= 0.8f ? 2 : 3;
        k = a * b <= 0.0f ? same[band] : other[band];
    }
    p.rotation = int32_t((1.0f - c) * k);
}

void EffectNodeParticles::stepParticle(EffectParticle& p, float step) {
    const bool anim = cellInt(L_->kTexAnim) != 0;
    float u0 = 0.0f, v0 = 0.0f, u1 = 1.0f, v1 = 1.0f;
    if (anim) {
        advanceFrame(p, step);
        // Frames run along the rows: frame 5 on a sheet of 4 columns and 2 rows is column 1, row
        // 1, so u starts at 0.25 and v at 0.5.
        u0 = float(p.frame % columns_) * invColumns_;
        v0 = float(p.frame / columns_) * invRows_;
        u1 = u0 + invColumns_;
        v1 = v0 + invRows_;
    }
    float sx = 1.0f, sy = 1.0f;
    scaleOf(p, step, &sx, &sy);
    // Velocity is updated before position, as in the pre-warm loop. From rest, acceleration 2 over
    // a step of 0.5 gives velocity 1 and a move of 0.5.
    for (int a = 0; a < 3; ++a) {
        p.velocity[a] += p.accel[a] * step;
        p.position[a] += p.velocity[a] * step;
    }
    if (cellInt(L_->kRotationOn) && cellInt(L_->kFollow) > 0)
        followRotation(p);
    const float speed = std::sqrt(p.velocity[0] * p.velocity[0] + p.velocity[1] * p.velocity[1] +
                                  p.velocity[2] * p.velocity[2]);
    // Rule 0 ends a particle when its life runs out, 1 when its speed rises to the threshold, 2
    // when it falls to it. Any other rule leaves it alive.
    switch (cellInt(L_->kEndRule)) {
        case 0:
            p.life -= step;
            if (p.life <= 0.0f)
                p.dead = 1;
            break;
        case 1:
            if (speed >= cellFloat(L_->kLifetime))
                p.dead = 1;
            break;
        case 2:
            if (speed <= cellFloat(L_->kLifetime))
                p.dead = 1;
            break;
        default:
            break;
    }
    // Each live particle writes one record, even when it has just died, in which case its colour
    // is 0. The buffer has as many entries as the pool, so the index stays in range provided
    // OnDraw resets it first.
    SvBillboard& out = vertices_[written_++];
    out = {p.position[0],
           p.position[1],
           p.position[2],
           colourOf(p, step),
           p.width * sx,
           p.height * sy,
           u0,
           v0,
           u1,
           v1,
           p.rotation,
           0};
}

int32_t EffectNodeParticles::OnDraw(const SvMatrix* world, float) {
    if ((flags & kFailed) || liveHead_ < 0)
        return 0;
    // The burst emitter reads texture and entry back from the element block, so changes made there
    // after start take effect. The trail emitter draws with the values it saved itself.
    const SvTexture* texture = trail_ ? texture_ : elementBlock ? elementBlock->texture : nullptr;
    if (!texture) {
        flags |= kFailed;
        return 0;
    }
    const int32_t entry = trail_ ? entry_ : elementBlock->textureEntry;
    const bool open = SvPrimBatchBegin(2) != 0;
    if (open) {
        SvPrimBatchSetKind(23);
        if (entry >= 0 && entry < texture->count)
            SvPrimBatchSetTexture(texture->images[entry], texture->cluts[entry]);
        SvPrimBatchSetTextureFilter(cellInt(L_->kFilter));
        SvPrimBatchSetBlendMode(blend_);
        SvPrimBatchBeginQuads();
    }
    written_ = 0;
    // Particles are stepped even when the batch could not be opened, so their motion and ageing do
    // not depend on rendering.
    for (int32_t i = liveHead_; i >= 0; i = pool_[i].next)
        stepParticle(pool_[i], step_);
    if (open) {
        // Turned quads with rotation, two-corner sprites without. World-space particles draw as
        // they are, owner-local ones through the owner's matrix.
        const bool local = !trail_ && cellInt(L_->kSpace) == 0;
        const SvMatrix* m = local ? world : nullptr;
        if (written_ > 0 && cellInt(L_->kRotationOn))
            SvPrimBatchAddBillboards(vertices_, written_, m);
        else if (written_ > 0)
            SvPrimBatchAddSprites(vertices_, written_, m);
        SvPrimBatchEndQuads();
        SvPrimBatchEnd();
    }
    // The step is used up, so drawing again before the next update rebuilds the billboards without
    // moving or ageing particles.
    step_ = 0.0f;
    return 1;
}

// ---- Trail emitter ----

EffectNodeTrailParticles::EffectNodeTrailParticles(FrEffectContext* ctx, FrEntityBlock* ent,
                                                   FrElementBlock* elem, const FrNodeDef* nd)
    : EffectNodeParticles(ctx, ent, elem, nd, kTrailCells, true) {}

EffectNodeTrailParticles::~EffectNodeTrailParticles() {
    delete path_;
}

int32_t EffectNodeTrailParticles::OnStart(SvMatrix* world, float dt) {
    if (!EffectNodeParticles::OnStart(world, dt))
        return 0;
    const int32_t mode = cellInt(L_->kPath);
    // The path history needs 3 points for the quadratic, 5 for the curve and 2 for a straight
    // segment.
    pointCount_ = mode == 1 ? 3 : mode == 2 ? 5 : 2;
    fill_ = 0;
    delete path_;
    path_ = nullptr;
    if (mode == 2) {
        path_ = new (std::nothrow) YqCurve();
        if (!path_) {
            flags |= kFailed;
            return 0;
        }
    }
    return 1;
}

int32_t EffectNodeTrailParticles::OnFinish(SvMatrix* world, float dt) {
    delete path_;
    path_ = nullptr;
    return EffectNodeParticles::OnFinish(world, dt);
}

int32_t EffectNodeTrailParticles::OnUpdate(SvMatrix* world, float dt) {
    if (flags & kFailed)
        return 0;
    step_ = dt;
    const bool shortStep = dt < kTiny;
    // In a run of near-zero steps only the first is processed, so a paused effect does not pile up
    // particles at one spot.
    if (shortStep && latch_)
        return 1;
    latch_ = shortStep;
    running_ += dt;
    if (running_ < 0.0f)
        return 1;
    // Copies from the oldest end so that no point is overwritten before it moves on; index 0 is
    // always the newest. A near-zero step replaces the newest point without shifting the history.
    if (!shortStep)
        for (int32_t i = pointCount_ - 1; i > 0; --i)
            points_[i] = points_[i - 1];
    points_[0] = emitterPoint(world);
    if (fill_ < pointCount_)
        ++fill_;
    if (emitting_ && limitAllows()) {
        const int32_t lo = cellInt(L_->kPerEmission);
        const int32_t hi = cellInt(L_->kPerEmission + 1);
        // Both ends of the range are included: 2 and 5 ask for a draw among 4 values, giving 2 to
        // 5. Reversed limits fall back to a single choice.
        const int32_t count =
            shortStep ? 1 : lo + int32_t(SvRandInt(uint32_t(std::max(1, hi - lo + 1))));
        const int32_t mode = cellInt(L_->kPath);
        const SvVector* p = points_;
        auto mix = [](const SvVector& a, const SvVector& b, float s) {
            return SvVector{a.x * (1 - s) + b.x * s, a.y * (1 - s) + b.y * s,
                            a.z * (1 - s) + b.z * s, 1.0f};
        };
        if (fill_ == 1) {
            emitOne(world, &p[0]);
        } else if (fill_ == pointCount_ && mode == 1) {
            // The quadratic through the points at 0, 0.5 and 1.
            for (int32_t k = 0; k < count; ++k) {
                // Samples only the stretch from the newest point to the one before it, as the
                // older half was covered by earlier updates. A count of 4 gives 0, 0.125, 0.25 and
                // 0.375.
                const float s = float(k) * 0.5f / float(count);
                const float l0 = 2.0f * (s - 0.5f) * (s - 1.0f);
                const float l1 = -4.0f * s * (s - 1.0f);
                const float l2 = 2.0f * s * (s - 0.5f);
                const SvVector at{p[0].x * l0 + p[1].x * l1 + p[2].x * l2,
                                  p[0].y * l0 + p[1].y * l1 + p[2].y * l2,
                                  p[0].z * l0 + p[1].z * l1 + p[2].z * l2, 1.0f};
                emitOne(world, &at);
            }
        } else if (fill_ == pointCount_ && mode == 2 && path_) {
            YqCurveKey keys[5];
            for (int i = 0; i < 5; ++i)
                YqCurveKeySet(&keys[i], 0.2f * float(i), p[i].x, p[i].y, p[i].z, 0, 0, 0, 0, 0);
            if (path_->SetKeys(keys, 5)) {
                for (int32_t k = 0; k < count; ++k) {
                    SvVector at;
                    // Keys are 0.2 apart, so the samples stay within the newest segment: a count
                    // of 4 gives 0, 0.05, 0.1 and 0.15.
                    path_->EvaluateVector(&at, float(k) * 0.2f / float(count));
                    at.w = 1.0f;
                    emitOne(world, &at);
                }
            }
        } else {
            // Also covers the quadratic and curve modes while their history is still filling.
            // Stopping short of p[1] avoids emitting twice at the previous update's starting
            // point.
            for (int32_t k = 0; k < count; ++k) {
                const SvVector at = mix(p[0], p[1], float(k) / float(count));
                emitOne(world, &at);
            }
        }
    }
    cameraAxes();
    recycle();
    return 1;
}

SvVector EffectNodeTrailParticles::emitterPoint(const SvMatrix* world) const {
    const SvVector offset{cellFloat(L_->kCentre), cellFloat(L_->kCentre + 1),
                          cellFloat(L_->kCentre + 2), 1.0f};
    const int32_t node = attachedNode();
    if (FrEntity* e = node >= 0 ? modelEntity() : nullptr) {
        // The attachment mode picks the node's base: 1 the effect's world, 2 the given matrix.
        const int32_t mode = entityBlock->def ? entityBlock->def->attachMode : 0;
        SvMatrix base;
        SvMtxIdentity(&base);
        if (mode == 1 && context)
            base = context->world;
        else if (mode == 2 && world)
            base = *world;
        SvMatrix frame;
        if (e->GetNodeMatrix(&frame, node, &base)) {
            SvVector at;
            SvMtxTransformPoint(&at, &frame, &offset);
            return {at.x, at.y, at.z, 1.0f};
        }
    }
    // Without a usable node matrix, only the translation of the given matrix is added; the offset
    // is not rotated or scaled.
    return {offset.x + (world ? world->m[3][0] : 0.0f), offset.y + (world ? world->m[3][1] : 0.0f),
            offset.z + (world ? world->m[3][2] : 0.0f), 1.0f};
}

// Moves the path history together with the live particles. If the history stayed behind, the next
// update would lay particles across the gap between the old and new positions.
void EffectNodeTrailParticles::Shift(const SvVector& by) {
    for (SvVector& p : points_) {
        p.x += by.x;
        p.y += by.y;
        p.z += by.z;
    }
    for (int32_t i = FirstLive(); i >= 0; i = pool()[i].next) {
        EffectParticle& q = pool()[i];
        q.position[0] += by.x;
        q.position[1] += by.y;
        q.position[2] += by.z;
    }
}

int32_t EffectNodeTrailParticles::Command(int32_t code, int32_t argument) {
    const uint32_t at = uint32_t(argument);
    // The 12 bytes checked are exactly the three floats copied below, so the range must change if
    // more are read.
    if (code != 0 || at == 0 || !guest::isValid(at, 12))
        return 0;
    float v[3];
    std::memcpy(v, guest::toHost(at), 12);
    Shift({v[0], v[1], v[2], 0.0f});
    return 1;
}
