/*
 * Simulates streaks whose past positions are drawn as line strips or ribbons. OnStart() sizes one
 * vertex buffer for the expected population, writes its texture coordinates once and may run
 * unseen updates in advance. OnUpdate() then spawns, removes the streaks that died in the update
 * before, and moves the rest, rewriting colours and positions in the buffer from the front.
 * OnDraw() submits just the part that the last update filled. The node owns the linked streaks,
 * their point arrays and its reference to the buffer; a failure gives them up and sets kFailed,
 * which stops later updates and draws.
 */
#include "tarn/ferrolin/nodes/FrStreakEmitterNode.h"

#include <cmath>
#include <cstring>

#include "tarn/ferrolin/nodes/FrElementTextures.h"
#include "tarn/ferrolin/nodes/FrNodeParams.h"
#include "tarn/sv/SvPrim.h"
#include "tarn/sv/SvSynchBuffer.h"
#include "tarn/sv/object/SvCamera.h"
#include "tarn/sv/object/SvImmediate.h"
#include "tarn/sv/object/SvPrimBatch.h"
#include "tarn/sv/texture/SvTexture.h"

namespace {

// Indices of the node's parameter cells. Ranges occupy a low and a high cell per component:
// velocity uses 20 to 25, the radial speed 26 and 27, acceleration 28 to 33. Position and box take
// three single cells each.
enum : int32_t {
    kDrawMode = 0,
    kPoints = 1,
    kShape = 2,
    kPosition = 3,
    kCameraPlaced = 6,
    kRadius = 7,
    kBox = 8,
    kWidth = 11,
    kTextureEntry = 12,
    kBlend = 13,
    kEmissionEnd = 14,
    kInterval = 15,
    kLife = 16,
    kPreRoll = 17,
    kPerSpawn = 18,
    kVelocityMode = 19,
    kVelocity = 20,  // x, y, z ranges
    kRadial = 26,
    kAcceleration = 28,
    kGrowth = 34,
    kClamp = 35,
    kColourKeys = 36,
    kColourLoop = 37,
};

float range(float lo, float hi) {
    return lo + SvRandFloat(hi - lo);
}

SvVector randomDirection() {
    const float x = SvRandFloat(2.0f) - 1.0f;
    const float y = SvRandFloat(2.0f) - 1.0f;
    const float z = SvRandFloat(2.0f) - 1.0f;
    SvVector d{x, y, z, 0.0f};
    SvVec3Normalize(&d, &d);
    return d;
}

// Channel 0 lands in the lowest byte: {1, 0.5, 0, 1} becomes 255, 127, 0, 255, that is 0xFF007FFF.
// The byte cast keeps the low 8 bits, so a channel above 1 wraps instead of saturating.
uint32_t pack(const float* c) {
    uint32_t out = 0;
    for (int ch = 0; ch < 4; ++ch)
        out |= uint32_t(uint8_t(FrTruncInt(c[ch] * 255.0f))) << (8 * ch);
    return out;
}

}  // namespace

FrStreakEmitterNode::FrStreakEmitterNode(FrEffectContext* c, FrEntityBlock* e, FrElementBlock* el,
                                         const FrNodeDef* d)
    : FrNode(c, e, el, d) {
    state |= kDrawable;
}

FrStreakEmitterNode::~FrStreakEmitterNode() {
    release();
}

// A ribbon has two edge vertices per history point, a line strip one. Buffer size, slot stride and
// draw range all scale with this, so the mode must not change while a buffer exists.
int32_t FrStreakEmitterNode::verticesPerPoint() const {
    return FrCellInt(params, kDrawMode) != 0 ? 2 : 1;
}

// Repeated calls find nothing left, because the list ends empty and the buffer pointer is cleared;
// OnFinish() followed by the destructor relies on that.
void FrStreakEmitterNode::release() {
    while (head) {
        FrStreak* n = head->next;
        FrFree(head->points);
        FrFree(head);
        head = n;
    }
    if (buffer)
        buffer->Release();
    buffer = nullptr;
    counter = 0;
}

int32_t FrStreakEmitterNode::LiveCount() const {
    int32_t n = 0;
    for (const FrStreak* p = head; p; p = p->next)
        ++n;
    return n;
}

int32_t FrStreakEmitterNode::OnStart(SvMatrix*, float) {
    if (flags & kFailed)
        return 0;
    // Every failure after this point gives back what was already built before marking the node.
    auto fail = [&] {
        release();
        flags |= kFailed;
        return 0;
    };
    texture = FrElementCurrentTexture(this);
    if (!texture)
        return fail();
    textureEntry = FrCellInt(params, kTextureEntry);
    blendMode = FrCellInt(params, kBlend);
    const int32_t points = FrCellInt(params, kPoints);
    const int32_t perSpawn = FrCellInt(params, kPerSpawn);
    const float interval = FrCellFloat(params, kInterval);
    // An interval of 0 counts one generation of particles.
    const int32_t generations =
        (interval > 0.0f ? FrTruncInt(FrCellFloat(params, kLife) / interval) : 0) + 1;
    // Worked in 64 bits so that the limit is tested before narrowing. With life 60, interval 10, 8
    // points and 2 per spawn there are 60 / 10 + 1 = 7 generations, hence 112 history points, or
    // 224 vertices for ribbons.
    const int64_t cap = int64_t(points) * perSpawn * generations;
    if (points <= 0 || perSpawn <= 0 || generations <= 0 || cap * verticesPerPoint() > 0xFFFF)
        return fail();
    capacity = int32_t(cap);
    buffer = new SvVertexBuffer(uint32_t(capacity * verticesPerPoint()), 24, 2);
    if (!buffer || buffer->IsFailed() || !buffer->record)
        return fail();
    auto* v = static_cast<SvTexturedVertex*>(SvSynchBufferLock(buffer->record, 2));
    if (!v)
        return fail();
    std::memset(static_cast<void*>(v), 0, size_t(capacity * verticesPerPoint()) * 24);
    // Each slot gets the same coordinates, so any streak can use any slot, and advance() carries
    // them over unchanged. Five points give v = 0, 0.25, 0.5, 0.75, 1 on a ribbon but 0, 0.2, 0.4,
    // 0.6, 0.8 on a strip.
    for (int32_t slot = 0; slot < capacity / points; ++slot)
        for (int32_t j = 0; j < points; ++j) {
            if (verticesPerPoint() == 2) {
                const float vv = points > 1 ? float(j) / float(points - 1) : 0.0f;
                SvTexturedVertex* q = v + 2 * (slot * points + j);
                q[0].u = 0.0f;
                q[1].u = 1.0f;
                q[0].v = q[1].v = vv;
            } else {
                SvTexturedVertex* q = v + slot * points + j;
                q->u = 0.5f;
                q->v = float(j) / float(points);
            }
        }
    SvSynchBufferUnlock(buffer->record);
    const FrRecordList keys = FrCellList(params, kColourKeys);
    colourTime = 0.0f;
    // A key's time is the span since the key before it, so the total is the length of a colour
    // cycle. Negative spans are refused because colourAt() walks the keys by subtracting them.
    for (uint32_t i = 0; i < keys.count; ++i) {
        const float t = FrCellFloat(keys.Record(i), 0);
        if (t < 0.0f)
            return fail();
        colourTime += t;
    }
    // With writing off, the updates run in advance move the streaks without locking the buffer,
    // and leave the count of written streaks at 0.
    writeVertices = 0;
    // A full timer lets the very first update spawn at once.
    spawnTimer = interval;
    const float preRoll = FrCellFloat(params, kPreRoll);
    // Whole steps of 1: a value of 2.5 runs three updates. They pass no matrix, which OnUpdate()
    // must therefore tolerate.
    if (preRoll > 1e-4f)
        for (float k = 0.0f; k < preRoll && !(flags & kFailed); k += 1.0f)
            OnUpdate(nullptr, 1.0f);
    writeVertices = 1;
    return (flags & kFailed) ? 0 : 1;
}

// Builds one streak and pushes it at the head of the list. False means an allocation failed and
// nothing was linked.
bool FrStreakEmitterNode::spawn() {
    SvVector centre;
    if (FrCellInt(params, kCameraPlaced) && context && context->camera) {
        SvVector eye, target, forward, side;
        context->camera->GetPosition(&eye);
        context->camera->GetTarget(&target);
        SvVec3Sub(&forward, &target, &eye);
        SvVec3Normalize(&forward, &forward);
        const SvVector up{0, 1, 0, 0};
        SvVec3Cross(&side, &forward, &up);
        SvVec3Normalize(&side, &side);
        const float s = FrCellFloat(params, kPosition), h = FrCellFloat(params, kPosition + 1),
                    d = FrCellFloat(params, kPosition + 2);
        // The offsets are sideways, along world up, and backwards from the view: a third value of
        // -10 puts the centre 10 units in front of the eye.
        centre = {eye.x + side.x * s - forward.x * d, eye.y + side.y * s + h - forward.y * d,
                  eye.z + side.z * s - forward.z * d, 1.0f};
    } else {
        centre = {FrCellFloat(params, kPosition), FrCellFloat(params, kPosition + 1),
                  FrCellFloat(params, kPosition + 2), 1.0f};
    }
    const float radius = FrCellFloat(params, kRadius);
    const float box[3] = {FrCellFloat(params, kBox), FrCellFloat(params, kBox + 1),
                          FrCellFloat(params, kBox + 2)};
    SvVector start = centre;
    // 0 fills a ball, 1 covers its surface, 2 fills a box, 3 covers the box's faces; other values
    // start at the centre itself.
    switch (FrCellInt(params, kShape)) {
        case 0: {
            const float r = SvRandFloat(radius);
            const SvVector d = randomDirection();
            start = {centre.x + d.x * r, centre.y + d.y * r, centre.z + d.z * r, 1.0f};
            break;
        }
        case 1: {
            const SvVector d = randomDirection();
            start = {centre.x + d.x * radius, centre.y + d.y * radius, centre.z + d.z * radius,
                     1.0f};
            break;
        }
        case 2: {
            float o[3];
            for (int i = 0; i < 3; ++i)
                o[i] = SvRandFloat(box[i]) - box[i] / 2.0f;
            start = {centre.x + o[0], centre.y + o[1], centre.z + o[2], 1.0f};
            break;
        }
        case 3: {
            const int face = int(SvRandInt(6));
            float o[3];
            for (int i = 0; i < 3; ++i)
                o[i] = SvRandFloat(box[i]) - box[i] / 2.0f;
            // Half the face number picks the axis and its low bit the side: face 5 pins z to
            // -box[2] / 2, while the other two coordinates stay random.
            const int axis = face / 2;
            o[axis] = (face & 1) ? -box[axis] / 2.0f : box[axis] / 2.0f;
            start = {centre.x + o[0], centre.y + o[1], centre.z + o[2], 1.0f};
            break;
        }
        default:
            break;
    }
    SvVector velocity{0, 0, 0, 0};
    // 1 shoots away from the centre, 0 draws each axis from its own range, and other modes begin
    // with no velocity, leaving the motion to the acceleration.
    const int32_t mode = FrCellInt(params, kVelocityMode);
    if (mode == 1) {
        SvVector d;
        SvVec3Sub(&d, &start, &centre);
        // A start on the centre itself, as with radius 0, has no outward direction, so a random
        // one replaces it.
        if (SvVec3Length(&d) < 1e-4f)
            d = randomDirection();
        else
            SvVec3Normalize(&d, &d);
        const float speed = range(FrCellFloat(params, kRadial), FrCellFloat(params, kRadial + 1));
        velocity = {d.x * speed, d.y * speed, d.z * speed, 0.0f};
    } else if (mode == 0) {
        float v[3];
        for (int i = 0; i < 3; ++i)
            v[i] = range(FrCellFloat(params, kVelocity + 2 * i),
                         FrCellFloat(params, kVelocity + 2 * i + 1));
        velocity = {v[0], v[1], v[2], 0.0f};
    }
    float a[3];
    for (int i = 0; i < 3; ++i)
        a[i] = range(FrCellFloat(params, kAcceleration + 2 * i),
                     FrCellFloat(params, kAcceleration + 2 * i + 1));
    const int32_t points = FrCellInt(params, kPoints);
    // At least two, even for a single drawn point, because advance() takes a ribbon's direction
    // from the difference of two neighbours.
    const int32_t history = points > 2 ? points : 2;
    auto* pts = static_cast<SvVector*>(FrAlloc(uint32_t(history) * uint32_t(sizeof(SvVector))));
    auto* p = static_cast<FrStreak*>(FrAlloc(uint32_t(sizeof(FrStreak))));
    if (!pts || !p) {
        FrFree(pts);
        FrFree(p);
        return false;
    }
    // Zeroing also sets age, the dead mark and prev; the last must be null for a new head.
    std::memset(static_cast<void*>(p), 0, sizeof *p);
    // The whole history starts on one spot, so a streak grows out of it as it moves instead of
    // trailing from the origin.
    for (int32_t i = 0; i < history; ++i)
        pts[i] = start;
    p->points = pts;
    p->pointCount = history;
    p->drawMode = verticesPerPoint() == 2 ? 1 : 0;
    p->acceleration = {a[0], a[1], a[2], 0.0f};
    p->velocity = velocity;
    p->life = FrCellFloat(params, kLife);
    p->growth = FrCellFloat(params, kGrowth);
    p->clamp = FrCellInt(params, kClamp);
    p->halfWidth = FrCellFloat(params, kWidth) / 2.0f;
    p->next = head;
    if (head)
        head->prev = p;
    head = p;
    return true;
}

// Finds the colour for an age by using up key spans. With times 0, 10, 20 and t = 15, the first
// span leaves 5, which is a quarter of the way from key 1 to key 2. No keys give white, and past
// the end the last key holds.
uint32_t FrStreakEmitterNode::colourAt(float t) const {
    const FrRecordList keys = FrCellList(params, kColourKeys);
    float c[4] = {1, 1, 1, 1};
    auto colourOf = [](uint32_t k, float* out) {
        for (int i = 0; i < 4; ++i)
            out[i] = FrCellFloat(k, 1 + i);
    };
    if (keys.count == 0)
        return pack(c);
    if (keys.count == 1) {
        colourOf(keys.Record(0), c);
        return pack(c);
    }
    if (FrCellInt(params, kColourLoop) && colourTime > 0.0f && t >= colourTime)
        t = std::fmod(t, colourTime);
    for (uint32_t i = 0; i + 1 < keys.count; ++i) {
        const uint32_t next = keys.Record(i + 1);
        const float time = FrCellFloat(next, 0);
        // For t of 0 or more this skips spans of length 0, so the division below has a positive
        // time.
        if (t < time) {
            float a[4], b[4];
            colourOf(keys.Record(i), a);
            colourOf(next, b);
            for (int ch = 0; ch < 4; ++ch)
                c[ch] = a[ch] + (b[ch] - a[ch]) * t / time;
            return pack(c);
        }
        t -= time;
    }
    colourOf(keys.Record(keys.count - 1), c);
    return pack(c);
}

// Moves a streak by one step and, when `out` is given, writes its vertices there. The stored
// velocity stays as spawned: acceleration and growth are both evaluated from the age.
void FrStreakEmitterNode::advance(FrStreak& p, float s, const SvVector& view,
                                  SvTexturedVertex* out) {
    p.age += s;
    const uint32_t colour = colourAt(p.age);
    float f = p.growth * p.age + 1.0f;
    // Without the clamp a shrinking factor turns the motion round: growth -0.1 at age 15 gives
    // -0.5, which the clamp holds at 0.
    if (p.clamp == 1 && f < 0.0f)
        f = 0.0f;
    const SvVector disp{(p.acceleration.x * p.age + p.velocity.x * f) * s,
                        (p.acceleration.y * p.age + p.velocity.y * f) * s,
                        (p.acceleration.z * p.age + p.velocity.z * f) * s, 0.0f};
    // Runs from the tail so that each point takes its neighbour's old value. points[0] keeps its
    // place and is then moved on.
    for (int32_t k = p.pointCount - 1; k > 0; --k)
        p.points[k] = p.points[k - 1];
    p.points[0].x += disp.x;
    p.points[0].y += disp.y;
    p.points[0].z += disp.z;
    p.life -= s;
    // Only marked here: the streak is still written this time, and the next OnUpdate() unlinks and
    // frees it.
    if (p.life <= 0.0f)
        p.dead = 1;
    if (!out)
        return;
    const int32_t points = FrCellInt(params, kPoints);
    for (int32_t i = 0; i < points; ++i) {
        const SvVector& q = p.points[i];
        if (p.drawMode == 0) {
            out[i] = {out[i].u, out[i].v, colour, q.x, q.y, q.z};
            continue;
        }
        SvVector d;
        // The direction runs from the older neighbour to this point; the oldest point, having
        // none, reuses the segment before it.
        if (i + 1 < p.pointCount)
            SvVec3Sub(&d, &q, &p.points[i + 1]);
        else
            SvVec3Sub(&d, &p.points[i - 1], &q);
        SvVector side;
        SvVec3Cross(&side, &view, &d);
        // Where points coincide, or the streak runs along the view, the side stays zero and both
        // edges meet in a line without width.
        if (SvVec3Length(&side) > 0.0f)
            SvVec3Normalize(&side, &side);
        const float w = p.halfWidth;
        SvTexturedVertex* v = out + 2 * i;
        v[0] = {v[0].u, v[0].v, colour, q.x + side.x * w, q.y + side.y * w, q.z + side.z * w};
        v[1] = {v[1].u, v[1].v, colour, q.x - side.x * w, q.y - side.y * w, q.z - side.z * w};
    }
}

int32_t FrStreakEmitterNode::OnUpdate(SvMatrix* m, float step) {
    if ((flags & kFailed) || step == 0.0f || !buffer)
        return 0;
    spawnTimer += step;
    const float end = FrCellFloat(params, kEmissionEnd);
    // An end of -1 emits for ever.
    if ((end == -1.0f || GetLocalTime() <= end) && spawnTimer >= FrCellFloat(params, kInterval)) {
        for (int32_t i = 0; i < FrCellInt(params, kPerSpawn); ++i)
            if (!spawn()) {
                release();
                flags |= kFailed;
                return 0;
            }
        // The excess is dropped, not carried over, and one update spawns at most one batch. With
        // interval 10 and steps of 4, batches come every 12.
        spawnTimer = 0.0f;
    }
    for (FrStreak* p = head; p;) {
        // Read first, because the streak may be freed below.
        FrStreak* next = p->next;
        if (p->dead) {
            if (p->prev)
                p->prev->next = p->next;
            else
                head = p->next;
            if (p->next)
                p->next->prev = p->prev;
            FrFree(p->points);
            FrFree(p);
        }
        p = next;
    }
    SvVector view{0, 0, -1, 0};
    if (context && context->camera) {
        SvVector eye, target;
        context->camera->GetPosition(&eye);
        context->camera->GetTarget(&target);
        SvVec3Sub(&view, &target, &eye);
    }
    // Ribbon sides need the view direction in the same frame as the points, hence the inverse.
    // Line strips have no sides, so they skip it.
    if (m && verticesPerPoint() == 2) {
        SvMatrix inverse;
        if (SvMtxInverse(&inverse, m)) {
            SvVector local;
            SvMtxTransformVector(&local, &inverse, &view);
            view = local;
        }
    }
    if (SvVec3Length(&view) > 0.0f)
        SvVec3Normalize(&view, &view);
    auto* v = writeVertices ? static_cast<SvTexturedVertex*>(SvSynchBufferLock(buffer->record, 2))
                            : nullptr;
    const int32_t points = FrCellInt(params, kPoints);
    const int32_t per = points * verticesPerPoint();
    int32_t k = 0;
    // New streaks stand at the head, so when the buffer runs out of room it is the oldest that go
    // unwritten. Written slots stay contiguous from 0, as the draw expects.
    for (FrStreak* p = head; p; p = p->next) {
        // The buffer holds `capacity` points: particles past it move but are not written.
        const bool room = v && (k + 1) * points <= capacity;
        advance(*p, step, view, room ? v + k * per : nullptr);
        if (room)
            ++k;
    }
    if (v)
        SvSynchBufferUnlock(buffer->record);
    counter = k;
    return 1;
}

int32_t FrStreakEmitterNode::OnFinish(SvMatrix*, float) {
    release();
    return 1;
}

int32_t FrStreakEmitterNode::OnDraw(const SvMatrix*, float) {
    if ((flags & kFailed) || !head || counter == 0 || !buffer)
        return 0;
    const int32_t per = FrCellInt(params, kPoints) * verticesPerPoint();
    if (!SvPrimBatchBegin(2))
        return 0;
    SvPrimBatchSetKind(verticesPerPoint() == 2 ? 1 : 5);
    // An entry outside the texture sets none, but the draw still goes ahead.
    if (texture && textureEntry >= 0 && textureEntry < texture->count)
        SvPrimBatchSetTexture(texture->images[textureEntry], texture->cluts[textureEntry]);
    SvPrimBatchSetTextureFilter(1);
    SvPrimBatchSetTextureWrap(3);
    SvPrimBatchSetBlendMode(blendMode);
    // Three ribbons of 8 points submit 48 vertices, 16 to a streak.
    SvPrimBatchAddVertexBuffer(buffer, 0, counter * per, per, nullptr);
    SvPrimBatchEnd();
    return 1;
}
