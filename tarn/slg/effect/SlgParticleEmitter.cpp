/*
 * Runs one emitter on a fixed block of particles that move between a free list and a live list,
 * linked through their own pointers. Keys are set first, then Setup works out the frame grid, the
 * size curve and the lengths, and turns ready on. After that each frame takes an Update followed
 * by a Draw. Update emits new particles and returns dead ones to the free list; Draw moves, ages
 * and colours the live ones by the step that Update stored, and submits them as billboards.
 */
#include "tarn/slg/effect/SlgParticleEmitter.h"

#include <cmath>
#include <new>

#include "tarn/ferrolin/FrAlloc.h"
#include "tarn/slg/effect/SlgEffectHooks.h"
#include "tarn/yq/YqCurve.h"
#include "tarn/yq/YqLog.h"

namespace {

// This is 65536 / 360, so 90 degrees becomes 16384.
constexpr float kUnitsPerDegree = 182.04445f;

float random(float a, float b) {
    return a + SvRandFloat(b - a);
}

void fail() {
    YqPrintf("particle error!\n");
}

}  // namespace

SlgParticleEmitter::~SlgParticleEmitter() {
    Release();
}

// Each pointer is nulled, so a second call, such as the destructor's, finds nothing to free. live
// and freeList point into pool and have to go with it. The keys go too and must be set again
// before another Setup.
void SlgParticleEmitter::Release() {
    delete[] sizeKeys;
    sizeKeys = nullptr;
    sizeKeyCount = 0;
    delete[] colourKeys;
    colourKeys = nullptr;
    colourKeyCount = 0;
    delete[] sprites;
    sprites = nullptr;
    delete sizeCurve;
    sizeCurve = nullptr;
    if (pool)
        FrFree(pool);
    pool = live = freeList = nullptr;
    ready = 0;
}

// Copies the keys; a count of 0 or less clears them. The old array is deleted first, so keys must
// not point into it. Length, rates and curve are worked out by Setup, which has to run after a
// change.
void SlgParticleEmitter::SetSizeKeys(const SlgSizeKey* keys, int count) {
    delete[] sizeKeys;
    sizeKeys = count > 0 ? new (std::nothrow) SlgSizeKey[size_t(count)] : nullptr;
    sizeKeyCount = sizeKeys ? count : 0;
    for (int i = 0; i < sizeKeyCount; ++i)
        sizeKeys[i] = keys[i];
}

void SlgParticleEmitter::SetColourKeys(const SlgColourKey* keys, int count) {
    delete[] colourKeys;
    colourKeys = count > 0 ? new (std::nothrow) SlgColourKey[size_t(count)] : nullptr;
    // Kept in one byte, so 255 keys is the most.
    colourKeyCount = uint8_t(colourKeys ? count : 0);
    for (int i = 0; i < colourKeyCount; ++i)
        colourKeys[i] = keys[i];
}

bool SlgParticleEmitter::buildSizeCurve() {
    const int n = sizeKeyCount & 0xFF;
    if (!sizeKeys || n == 0)
        return false;
    // Two keys need only a rate: durations 0 and 2 with widths 1 and 3 give a rate of 1 and a
    // length of 2. A zero second duration gives a rate of 0, which holds the first size.
    if (n == 2) {
        sizeLength = sizeKeys[0].duration + sizeKeys[1].duration;
        const float d1 = sizeKeys[1].duration;
        sizeRate[0] = d1 != 0.0f ? (sizeKeys[1].width - sizeKeys[0].width) / d1 : 0.0f;
        sizeRate[1] = d1 != 0.0f ? (sizeKeys[1].height - sizeKeys[0].height) / d1 : 0.0f;
        return true;
    }
    auto* keys = new (std::nothrow) YqCurveKey[size_t(n)];
    if (!keys)
        return false;
    float at = 0.0f;
    for (int i = 0; i < n; ++i) {
        // Durations become times on the curve: 0, 2, 3 turn into 0, 2, 5.
        at += sizeKeys[i].duration;
        YqCurveKeySet(&keys[i], at, sizeKeys[i].width, sizeKeys[i].height, 0.0f, 0.0f, 0.0f, 0.0f,
                      0.0f, 0.0f);
    }
    sizeCurve = new (std::nothrow) YqCurve(keys, n);
    delete[] keys;
    sizeLength = at;
    return sizeCurve != nullptr;
}

void SlgParticleEmitter::Setup() {
    if (frameAnimation == 1) {
        columnsUsed = columns;
        rowsUsed = rows > 0 ? rows : columns;
        frameCount = columnsUsed * rowsUsed;
        // Order 0 runs up from first to last. Order 1 also runs up, but past the end of the grid
        // and on from frame 0, for a first frame that is not below the last.
        frameOrder = firstFrame >= lastFrame ? 1 : 0;
    }
    // A repeated Setup keeps the blocks it finds, so a larger capacity needs a Release first.
    if (!pool && capacity > 0)
        pool = static_cast<SlgParticle*>(FrAlloc(uint32_t(capacity) * sizeof(SlgParticle)));
    if (!sprites && capacity > 0)
        sprites = new (std::nothrow) SvBillboard[size_t(capacity)];
    if (!pool || !sprites) {
        fail();
        return;
    }
    freeList = nullptr;
    // Linked from the back, so that pool[0] is handed out first.
    for (int32_t i = capacity - 1; i >= 0; --i) {
        pool[i] = {};
        pool[i].next = freeList;
        freeList = &pool[i];
    }
    live = nullptr;
    delete sizeCurve;
    sizeCurve = nullptr;
    if (sizeCurveOn && !buildSizeCurve()) {
        fail();
        return;
    }
    colourLength = 0.0f;
    for (int i = 0; i < colourKeyCount; ++i) {
        if (colourKeys[i].duration < 0.0f) {
            fail();
            return;
        }
        colourLength += colourKeys[i].duration;
    }
    // Lets the first Update emit at once instead of waiting for an interval.
    sinceEmission = emissionInterval;
    cellWidth = 1.0f / float(columnsUsed > 0 ? columnsUsed : 1);
    cellHeight = 1.0f / float(rowsUsed > 0 ? rowsUsed : 1);
    ready = 1;
}

// Picks among the frames that the order passes through. With 16 frames, first 14 and last 1, order
// 1 draws 14 to 17 and takes 16 off the upper two, giving 14, 15, 0 or 1. Order 2 does the same
// with the ends swapped.
int32_t SlgParticleEmitter::randomFrame() const {
    const int32_t f = firstFrame, l = lastFrame, n = frameCount;
    int32_t r = 0;
    switch (frameOrder) {
        case 0:
            return f + int32_t(SvRandInt(uint32_t(l - f + 1)));
        case 1:
            r = f + int32_t(SvRandInt(uint32_t(l - f + n + 1)));
            return r >= n ? r - n : r;
        case 2:
            r = l + int32_t(SvRandInt(uint32_t(f - l + n + 1)));
            return r >= n ? r - n : r;
        case 3:
            return l + int32_t(SvRandInt(uint32_t(f - l + 1)));
        default:
            return 0;
    }
}

// Moves one particle from the free list to the head of the live list and gives it its start
// values. An empty free list means no new particle, so capacity bounds the number alive.
void SlgParticleEmitter::emit(const SvMatrix* parent) {
    SlgParticle* p = freeList;
    if (!p)
        return;
    freeList = p->next;
    p->dead = 0;
    const SvVector& c = centre;
    SvVector s = c;
    if (shape == 2 || shape == 3) {
        s = {c.x - box[0] * 0.5f + SvRandFloat(box[0]), c.y - box[1] * 0.5f + SvRandFloat(box[1]),
             c.z - box[2] * 0.5f + SvRandFloat(box[2]), 1.0f};
        if (shape == 3) {
            const uint32_t face = SvRandInt(6);
            // Two faces per axis, the odd one on the low side: face 3 pins y to c.y - box[1] / 2,
            // while x and z keep their random place.
            float* axis = face < 2 ? &s.x : face < 4 ? &s.y : &s.z;
            const float* mid = face < 2 ? &c.x : face < 4 ? &c.y : &c.z;
            const float half = box[face / 2] * 0.5f;
            *axis = (face & 1) ? *mid - half : *mid + half;
        }
    } else {
        SvVector d = {SvRandFloat(2.0f) - 1.0f, SvRandFloat(2.0f) - 1.0f, SvRandFloat(2.0f) - 1.0f,
                      0.0f};
        SvVec3Normalize(&d, nullptr);
        const float r = SvRandFloat(radius);
        s = {c.x + d.x * r, c.y + d.y * r, c.z + d.z * r, 1.0f};
    }
    p->position = s;
    // Mode 1 adds only the parent's translation row and mode 2 applies the whole matrix. s stays
    // untransformed, and velocity mode 1 below takes its direction from it.
    if (parent && spaceMode == 1) {
        p->position.x += parent->m[3][0];
        p->position.y += parent->m[3][1];
        p->position.z += parent->m[3][2];
    } else if (parent && spaceMode == 2) {
        SvMtxTransformPoint(&p->position, parent, &s);
    }
    p->position.w = 1.0f;
    if (velocityMode == 0) {
        p->velocity = {random(velocityMin.x, velocityMax.x), random(velocityMin.y, velocityMax.y),
                       random(velocityMin.z, velocityMax.z), 0.0f};
    } else if (velocityMode == 1) {
        SvVector d = {s.x - c.x, s.y - c.y, s.z - c.z, 0.0f};
        // At the centre there is no outward direction to normalise, so a random one is used.
        if (std::fabs(d.x) < 0.00001f && std::fabs(d.y) < 0.00001f && std::fabs(d.z) < 0.00001f)
            d = {SvRandFloat(2.0f) - 1.0f, SvRandFloat(2.0f) - 1.0f, SvRandFloat(2.0f) - 1.0f,
                 0.0f};
        SvVec3Normalize(&d, nullptr);
        const float speed = random(speedMin, speedMax);
        p->velocity = {d.x * speed, d.y * speed, d.z * speed, 0.0f};
    } else {
        p->velocity = {0.0f, 0.0f, 0.0f, 0.0f};
    }
    p->acceleration = {random(accelerationMin.x, accelerationMax.x),
                       random(accelerationMin.y, accelerationMax.y),
                       random(accelerationMin.z, accelerationMax.z), 0.0f};
    p->width = random(widthMin, widthMax);
    // Keep aspect scales the height by width / minimum width; a zero minimum width leaves the
    // height at its minimum.
    if (keepAspect)
        p->height = widthMin != 0.0f ? heightMin * p->width / widthMin : heightMin;
    else
        p->height = random(heightMin, heightMax);
    p->rotation = rotate ? int32_t(random(rotationMin, rotationMax) * kUnitsPerDegree) : 0;
    if (randomFirstFrame) {
        p->frame = randomFrame();
        // A random part of the frame time keeps particles emitted together from changing frame
        // together.
        p->frameTimer = SvRandFloat(frameTime);
    } else {
        p->frame = firstFrame;
        p->frameTimer = frameTime;
    }
    p->sizeTime = p->colourTime = 0.0f;
    p->life = life;
    p->prev = nullptr;
    p->next = live;
    if (live)
        live->prev = p;
    live = p;
    ++emitted;
}

void SlgParticleEmitter::Update(const SvMatrix* parent, float dt) {
    // Replaced, not added up, so Draw works with the latest dt.
    step = dt;
    sinceEmission += dt;
    emittingTime += dt;
    bool allowed = true;
    // Both limits are tested once per batch, not per particle: in mode 1 with limit 10 and 4 per
    // emission, batches start at 0, 4 and 8 and the total ends at 12.
    if (limitMode == 2)
        allowed = emittingTime < limit;
    else if (limitMode == 1)
        allowed = emitted < int32_t(limit);
    if (ready && emitting == 1 && sinceEmission >= emissionInterval && allowed) {
        for (int32_t i = 0; i < perEmission; ++i)
            emit(parent);
        sinceEmission = 0.0f;
    }
    // Runs after emission, so slots regained here are used from the next Update on. next is read
    // first because unlinking overwrites p->next.
    for (SlgParticle* p = live; p;) {
        SlgParticle* next = p->next;
        if (p->dead) {
            (p->prev ? p->prev->next : live) = p->next;
            if (p->next)
                p->next->prev = p->prev;
            p->prev = nullptr;
            p->next = freeList;
            freeList = p;
        }
        p = next;
    }
}

// Orders 0 and 3 go straight up or down between first and last; 1 and 2 wrap around the ends of
// the grid. At the last frame the result is the first one when looping, otherwise the frame stays.
int32_t SlgParticleEmitter::nextFrame(int32_t f) const {
    const int32_t first = firstFrame, last = lastFrame, n = frameCount;
    switch (frameOrder) {
        case 0:
            return f + 1 > last || f + 1 >= n ? (frameLoop ? first : f) : f + 1;
        case 1: {
            const int32_t raw = f + 1;
            // Tested before the wrap, because with last at n - 1 the value n means the end of the
            // run and not a step to frame 0.
            if (raw == last + 1)
                return frameLoop ? first : last;
            return raw >= n ? 0 : raw;
        }
        case 2: {
            const int32_t raw = f - 1;
            if (raw == last - 1)
                return frameLoop ? first : last;
            return raw < 0 ? n - 1 : raw;
        }
        case 3:
            return f - 1 < last ? (frameLoop ? first : f) : f - 1;
        default:
            return f;
    }
}

// A key's duration is the time it takes to reach it from the key before. With durations 0, 2, 2
// and t = 3, the first pair uses up 2 and the second is mixed at 1 / 2. Past the end the last key
// holds; no keys give opaque white.
uint32_t SlgParticleEmitter::colourAt(float t) const {
    if (!colourKeys || colourKeyCount == 0)
        return 0xFFFFFFFFu;
    const SlgColourKey* k = &colourKeys[colourKeyCount - 1];
    SlgColourKey mixed;
    if (colourKeyCount == 1 || colourLength < 0.00001f) {
        k = &colourKeys[0];
    } else {
        for (int i = 0; i + 1 < colourKeyCount; ++i) {
            const SlgColourKey& a = colourKeys[i];
            const SlgColourKey& b = colourKeys[i + 1];
            if (t < b.duration) {
                const float f = b.duration != 0.0f ? t / b.duration : 0.0f;
                mixed = {0.0f, a.r + (b.r - a.r) * f, a.g + (b.g - a.g) * f, a.b + (b.b - a.b) * f,
                         a.a + (b.a - a.a) * f};
                k = &mixed;
                break;
            }
            t -= b.duration;
        }
    }
    const auto byte = [](float v) { return uint32_t(int32_t(v * 255.0f)) & 0xFFu; };
    // Red lands in the lowest byte and alpha in the highest, where the shift itself drops the
    // surplus bits.
    return byte(k->r) | byte(k->g) << 8 | byte(k->b) << 16 | uint32_t(int32_t(k->a * 255.0f)) << 24;
}

void SlgParticleEmitter::stepParticle(SlgParticle* p, float t, SvBillboard* out) {
    float u0 = 0.0f, v0 = 0.0f, u1 = 1.0f, v1 = 1.0f;
    if (frameAnimation == 1) {
        // Moves on by one frame at most per step, and time beyond the frame's end is not carried
        // over.
        if (t >= p->frameTimer) {
            p->frameTimer = frameTime;
            p->frame = nextFrame(p->frame);
        } else {
            p->frameTimer -= t;
        }
        const int32_t cu = columnsUsed > 0 ? columnsUsed : 1;
        // In a 4 x 4 grid, frame 5 is column 1, row 1, so u0 and v0 are both 0.25.
        u0 = float(p->frame % cu) * cellWidth;
        v0 = float(p->frame / cu) * cellHeight;
        u1 = u0 + cellWidth;
        v1 = v0 + cellHeight;
    }
    float fx = 1.0f, fy = 1.0f;
    if (sizeCurveOn && (sizeCurve || sizeKeyCount == 2)) {
        p->sizeTime += t;
        if (p->sizeTime > sizeLength)
            p->sizeTime = sizeLoop ? 0.0f : sizeLength;
        if (sizeKeyCount == 2) {
            fx = sizeKeys[0].width + sizeRate[0] * p->sizeTime;
            fy = sizeKeys[0].height + sizeRate[1] * p->sizeTime;
        } else {
            SvVector v;
            sizeCurve->EvaluateVector(&v, p->sizeTime);
            fx = v.x;
            fy = v.y;
        }
    }
    // Velocity is updated first, so the position already moves with the new speed.
    p->velocity.x += p->acceleration.x * t;
    p->velocity.y += p->acceleration.y * t;
    p->velocity.z += p->acceleration.z * t;
    p->position.x += p->velocity.x * t;
    p->position.y += p->velocity.y * t;
    p->position.z += p->velocity.z * t;
    if (deathMode == 0) {
        p->life -= t;
        p->dead = p->life <= 0.0f ? 1 : 0;
    } else if (deathMode == 1 || deathMode == 2) {
        // In these modes life is a speed: mode 1 ends the particle on reaching it, mode 2 on
        // slowing down to it.
        const float speed = SvVec3GetLength(&p->velocity);
        p->dead = (deathMode == 1 ? speed >= p->life : speed <= p->life) ? 1 : 0;
    }
    // A particle that dies in this step is still written out, with colour 0, and leaves the live
    // list in the next Update.
    uint32_t colour = 0;
    if (!p->dead) {
        p->colourTime += t;
        // The length test also keeps the loop below from running forever on a zero length.
        if (colourLoop && colourLength > 0.00001f) {
            while (p->colourTime >= colourLength)
                p->colourTime -= colourLength;
        } else if (p->colourTime > colourLength) {
            p->colourTime = colourLength;
        }
        colour = colourAt(p->colourTime);
    }
    *out = {p->position.x,
            p->position.y,
            p->position.z,
            colour,
            p->width * fx,
            p->height * fy,
            u0,
            v0,
            u1,
            v1,
            p->rotation,
            0};
}

void SlgParticleEmitter::Draw() {
    if (!live)
        return;
    spriteIndex = 0;
    for (SlgParticle* p = live; p && spriteIndex < capacity; p = p->next)
        stepParticle(p, step, &sprites[spriteIndex++]);
    SlgQuadBatch& batch = SlgGetQuadBatch();
    if (batch.Begin(23)) {
        batch.SetTexture(texture, textureEntry);
        batch.SetFilter(textureFilter);
        batch.SetBlend(blendMode);
        batch.AddSprites(sprites, spriteIndex, rotate);
        batch.End();
    }
    // Another Draw without an Update in between then adds no time or movement.
    step = 0.0f;
}

// Only positions change; velocity, life and size carry on as before.
void SlgParticleEmitter::MoveAllTo(const SvVector& point) {
    for (SlgParticle* p = live; p; p = p->next)
        p->position = {point.x, point.y, point.z, 1.0f};
}

// Includes particles that died in the last Draw, until Update unlinks them.
int SlgParticleEmitter::LiveCount() const {
    int n = 0;
    for (const SlgParticle* p = live; p; p = p->next)
        ++n;
    return n;
}
