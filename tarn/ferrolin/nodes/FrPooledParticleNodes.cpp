/*
 * Runs two kinds of particle effect from fixed pools, so that nothing is allocated per particle.
 * The textured node keeps a live list and a free list through one pool: the update emits from the
 * free list and takes back the dead, while the draw pass moves, ages and draws the live ones with
 * the step the last update stored. A table of cell numbers lets one body serve both the quad and
 * the sprite variant. The model node instead scans an array of slots, moves its particles in the
 * update, and hands its model a linked list of records when drawn.
 */
#include "tarn/ferrolin/nodes/FrPooledParticleNodes.h"

#include <cmath>
#include <cstring>

#include "tarn/ferrolin/FrModelHolder.h"
#include "tarn/ferrolin/nodes/FrElementTextures.h"
#include "tarn/ferrolin/nodes/FrNodeParams.h"
#include "tarn/sv/object/SvCamera.h"
#include "tarn/sv/object/SvEnv.h"
#include "tarn/sv/object/SvPrimBatch.h"
#include "tarn/sv/object/SvSpriteRun.h"
#include "tarn/sv/system/SvGraphicsState.h"
#include "tarn/sv/texture/SvTexture.h"
#include "tarn/yq/YqCurve.h"

namespace {

// Cells of the quad node (value offset (k x 8) + 4). The colour-mode word sits in the free
// cell 27.
constexpr FrPooledCells kQuadCells = {
    0,  1,  7,  8,  9,  10, 11, 14, 15, 16, 19, 21, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, -1,
    34, 36, 37, 38, 44, 46, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63, 64, 65, 66, 67, -1};
// The billboard node: the quad's order without orientation; a rotated-sprite flag at cell 27
// and the batch's draw setting at cell 62.
constexpr FrPooledCells kBillboardCells = {
    -1, -1, 0,  1,  2,  3,  4,  7,  8,  9,  12, 14, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27,
    28, 30, 31, 32, 38, 40, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62};

// Normalises a point drawn from the cube -1..1; w is 0, so the result can be scaled and added as
// an offset or velocity.
SvVector randomDirection() {
    const float x = SvRandFloat(2.0f) - 1.0f;
    const float y = SvRandFloat(2.0f) - 1.0f;
    const float z = SvRandFloat(2.0f) - 1.0f;
    SvVector d{x, y, z, 0.0f};
    SvVec3Normalize(&d, &d);
    return d;
}

// Writes through a local result because v is both input and output, and sets w back to 0 so that
// the vector stays a direction.
void turn(SvVector* v, const SvMatrix* m) {
    SvVector out;
    SvMtxTransformVector(&out, m, v);
    *v = {out.x, out.y, out.z, 0.0f};
}

}  // namespace

// Orders 0 and 3 run straight to the end cell, forwards and backwards. Orders 1 and 2 first cross
// the sheet's edge. Order 1 with start 6, end 2 and 8 cells gives 6, 7, 0, 1, 2; order 2 with
// start 2 and end 6 gives 2, 1, 0, 7, 6. After the end cell, a loop goes back to the start, and
// without one the end cell stays.
int32_t FrAtlasAdvance(int32_t order, int32_t c, int32_t start, int32_t end, int32_t count,
                       bool loop) {
    switch (order) {
        case 0:
            return c + 1 > end || c + 1 >= count ? (loop ? start : end) : c + 1;
        case 1:
            // The end test comes before the wrap test, so an end on the sheet's last cell stops or
            // loops there instead of running on to cell 0.
            if (c + 1 == end + 1)
                return loop ? start : end;
            return c + 1 >= count ? 0 : c + 1;
        case 2:
            if (c - 1 == end - 1)
                return loop ? start : end;
            return c - 1 < 0 ? count - 1 : c - 1;
        default:
            return c - 1 < end ? (loop ? start : end) : c - 1;
    }
}

FrPooledParticleNode::FrPooledParticleNode(FrEffectContext* ctx, FrEntityBlock* e,
                                           FrElementBlock* el, const FrNodeDef* d,
                                           const FrPooledCells& cells, bool sprites)
    : FrNode(ctx, e, el, d), c_(cells), sprites_(sprites) {
    state |= kDrawable;
    SvMtxIdentity(&billboard);
    // Without a loaded curve, scaleAt reads keys 0 and 1 with no count test, so a scale curve with
    // fewer than two keys has to fail the node here.
    if (cell(c_.curveOn) && FrCellList(params, c_.curveKeys).count < 2)
        flags |= kFailed;
}

FrPooledParticleNode::~FrPooledParticleNode() {
    release();
}

// A negative cell number marks a setting this variant does not have; it reads as 0, so shared code
// takes the default branch for it.
int32_t FrPooledParticleNode::cell(int32_t k) const {
    return k < 0 ? 0 : FrCellInt(params, k);
}

float FrPooledParticleNode::cellF(int32_t k) const {
    return k < 0 ? 0.0f : FrCellFloat(params, k);
}

// A range fills two neighbouring cells, k for one bound and k + 1 for the other. Three-axis ranges
// therefore step by 2 per axis.
float FrPooledParticleNode::rangeOf(int32_t k) const {
    const float a = cellF(k), b = cellF(k + 1);
    return a + FrNextRandomUnit() * (b - a);
}

// Runs on a failed start, on finish and on destruction. Clearing the pointers makes a second call
// harmless, and live and freeList must go with the pool because they point into it.
void FrPooledParticleNode::release() {
    delete curve;
    curve = nullptr;
    if (pool)
        FrFree(pool);
    if (orientations)
        FrFree(orientations);
    pool = live = freeList = nullptr;
    orientations = nullptr;
}

int32_t FrPooledParticleNode::LiveCount() const {
    int32_t n = 0;
    for (const FrPooledParticle* p = live; p; p = p->next)
        ++n;
    return n;
}

// Sets the node up in an order that lets a failure at any step release what was already allocated
// and mark the node failed, after which updates and draws do nothing.
int32_t FrPooledParticleNode::OnStart(SvMatrix*, float) {
    if (flags & kFailed)
        return 0;
    auto fail = [&] {
        release();
        flags |= kFailed;
        return 0;
    };
    if (cell(c_.sheet) == 1) {
        columns = cell(c_.columns);
        // A row count of 0 or less means a square sheet: 4 columns and 0 rows give 16 cells.
        rows = cell(c_.rows) <= 0 ? columns : cell(c_.rows);
        cells = columns > 0 ? columns * rows : 0;
        const int32_t first = cell(c_.first), last = cell(c_.last);
        // With no columns cells is 0, so the range test on the first cell rejects that sheet too.
        if (cell(c_.listEntry) < 0 || cell(c_.listEntry) >= FrElementTextureCount(this) ||
            first < 0 || first >= cells || last < 0 || last >= cells)
            return fail();
        // Bit 0 says that the first cell is not below the last, bit 1 that play runs backwards;
        // together they are the order FrAtlasAdvance switches on. First 6, last 2, forwards gives
        // 1.
        frameOrder = (first >= last ? 1 : 0) + 2 * (cell(c_.direction2) == 1 ? 1 : 0);
    }
    for (int i = 0; i < 3; ++i)
        box[i] = cellF(c_.box + i);
    const int32_t size = cell(c_.poolSize);
    pool = size > 0 ? static_cast<FrPooledParticle*>(
                          FrAlloc(uint32_t(size) * uint32_t(sizeof(FrPooledParticle))))
                    : nullptr;
    if (!pool)
        return fail();
    std::memset(static_cast<void*>(pool), 0, size_t(size) * sizeof(FrPooledParticle));
    for (int32_t i = 0; i < size; ++i) {
        // The index ties each slot to one matrix in orientations for the pool's lifetime. spawn
        // rewrites that matrix but leaves the index alone.
        pool[i].orientation = i;
        pool[i].next = i + 1 < size ? &pool[i + 1] : nullptr;
    }
    freeList = pool;
    live = nullptr;
    texture = FrElementTextureAt(this, cell(c_.listEntry));
    textureEntry = cell(c_.textureEntry);
    if (elementBlock && texture) {
        // OnDraw tests the element block's texture, not this node's own pointer, so the block has
        // to be filled in here.
        elementBlock->texture = texture;
        elementBlock->textureEntry = textureEntry;
    }
    blendMode = cell(c_.blend);
    if (cell(c_.orientation) == 2) {
        orientations = static_cast<SvMatrix*>(FrAlloc(uint32_t(size) * uint32_t(sizeof(SvMatrix))));
        if (!orientations)
            return fail();
    }
    if (cell(c_.curveOn)) {
        const FrRecordList keys = FrCellList(params, c_.curveKeys);
        float at = 0.0f;
        // Each key holds the time since the key before it, so the sum of the times is the curve's
        // end.
        for (uint32_t i = 0; i < keys.count; ++i)
            at += FrCellFloat(keys.Record(i), 0);
        curveEnd = at;
        // Two keys need no curve object, as scaleAt blends them directly; a null curve is what
        // tells it to do so.
        if (keys.count != 2) {
            curve = new YqCurve();
            if (!curve || !FrLoadCurve(curve, keys, kFrCellCurveKeys, nullptr))
                return fail();
        }
    }
    const FrRecordList keys = FrCellList(params, c_.colourKeys);
    colourTotal = 0.0f;
    bool valid = true;
    for (uint32_t i = 0; i < keys.count && valid; ++i) {
        const float t = FrCellFloat(keys.Record(i), 0);
        // A negative time stops the sum and leaves lastColour unset.
        valid = t >= 0.0f;
        colourTotal += valid ? t : 0.0f;
    }
    if (valid && keys.count > 0) {
        float last[4];
        for (int ch = 0; ch < 4; ++ch)
            last[ch] = FrCellFloat(keys.Record(keys.count - 1), 1 + ch) * 255.0f;
        lastColour = 0;
        for (int ch = 0; ch < 4; ++ch)
            lastColour |= uint32_t(uint8_t(FrTruncInt(last[ch]))) << (8 * ch);
    }
    const float interval = cellF(c_.interval);
    // Starting with a full clock makes the first update after the start emit at once, not one
    // interval later.
    emissionClock = interval;
    const float preRoll = cellF(c_.preRoll);
    // The lower bound on the interval keeps the loop finite, since the interval is also its step.
    // An interval of 0.5 with a pre-roll of 2 runs four steps, at 0, 0.5, 1 and 1.5.
    if (interval > 1e-4f && preRoll > 1e-4f)
        for (float t = 0.0f; t < preRoll; t += interval) {
            for (int32_t i = 0; i < cell(c_.burst); ++i) {
                if (cell(c_.limitMode) == 1 && float(emitted) >= cellF(c_.limit))
                    break;
                // There is no element matrix yet, so pre-rolled particles get neither its
                // translation nor its turn, whatever the space setting.
                if (freeList)
                    spawn(nullptr);
            }
            for (FrPooledParticle* p = live; p; p = p->next) {
                // life has two meanings: for death kind 0 it is the time left, for kinds 1 and 2
                // it is the speed at or above which, or at or below which, the particle dies.
                const int32_t death = cell(c_.deathKind);
                const float speed = SvVec3Length(&p->velocity);
                if (death == 0) {
                    p->life -= interval;
                    p->dead = p->life <= 0.0f;
                } else if ((death == 1 && speed >= p->life) || (death == 2 && speed <= p->life)) {
                    p->dead = 1;
                }
                p->colourAge += interval;
                p->curveAge += interval;
                p->velocity.x += p->acceleration.x * interval;
                p->velocity.y += p->acceleration.y * interval;
                p->velocity.z += p->acceleration.z * interval;
                p->position.x += p->velocity.x * interval;
                p->position.y += p->velocity.y * interval;
                p->position.z += p->velocity.z * interval;
            }
            // Reaping after each step gives the next burst the slots just freed, so a small pool
            // can last through a long pre-roll.
            reap();
        }
    return 1;
}

int32_t FrPooledParticleNode::OnFinish(SvMatrix*, float) {
    release();
    return 1;
}

// Moves the dead from the doubly linked live list to the head of the free list, which is linked
// through next alone. The slot freed last is reused first.
void FrPooledParticleNode::reap() {
    for (FrPooledParticle* p = live; p;) {
        // next has to be read first, because freeing the particle points its next into the free
        // list.
        FrPooledParticle* next = p->next;
        if (p->dead) {
            if (p->prev)
                p->prev->next = p->next;
            else
                live = p->next;
            if (p->next)
                p->next->prev = p->prev;
            p->prev = nullptr;
            p->next = freeList;
            freeList = p;
        }
        p = next;
    }
}

// Fills the head of the free list and puts it at the head of the live list, or does nothing when
// the pool is used up. A reused slot is not cleared, so every field that the draw pass reads must
// be set here.
void FrPooledParticleNode::spawn(const SvMatrix* m) {
    FrPooledParticle* p = freeList;
    if (!p)
        return;
    freeList = p->next;
    if (cell(c_.orientation) == 2 && orientations) {
        SvVector d{rangeOf(c_.direction), rangeOf(c_.direction + 2), rangeOf(c_.direction + 4),
                   0.0f};
        SvVec3Normalize(&d, &d);
        // The quad is built in the xy plane, facing along z, so the rotation that takes z to the
        // drawn direction turns it to face that way.
        const SvVector z{0, 0, 1, 0};
        SvQuat q;
        SvQuatFromVectors(&q, &z, &d);
        SvQuatToMatrix(&orientations[p->orientation], &q);
    }
    SvVector centre{cellF(c_.centre), cellF(c_.centre + 1), cellF(c_.centre + 2), 1.0f};
    // The centre is read in the camera's frame: x along its side, y along the world's up whatever
    // the pitch, z against the view. A z of -5 puts the centre 5 units ahead of the eye.
    if (cell(c_.cameraRelative) && context && context->camera) {
        SvVector eye, target, forward, side;
        context->camera->GetPosition(&eye);
        context->camera->GetTarget(&target);
        SvVec3Sub(&forward, &target, &eye);
        SvVec3Normalize(&forward, &forward);
        const SvVector up{0, 1, 0, 0};
        SvVec3Cross(&side, &forward, &up);
        SvVec3Normalize(&side, &side);
        const SvVector c = centre;
        centre = {eye.x + side.x * c.x - forward.x * c.z,
                  eye.y + side.y * c.x + c.y - forward.y * c.z,
                  eye.z + side.z * c.x - forward.z * c.z, 1.0f};
    }
    SvVector offset{0, 0, 0, 0};
    const float radius = cellF(c_.radius);
    switch (cell(c_.shape)) {
        // Shape 1 lies on the sphere's surface, as the direction is scaled by the full radius.
        case 1: {
            const SvVector d = randomDirection();
            offset = {d.x * radius, d.y * radius, d.z * radius, 0.0f};
            break;
        }
        case 2:
            offset = {SvRandFloat(box[0]) - box[0] / 2.0f, SvRandFloat(box[1]) - box[1] / 2.0f,
                      SvRandFloat(box[2]) - box[2] / 2.0f, 0.0f};
            break;
        // The point is drawn inside the box, then one coordinate is pushed out to a face. face / 2
        // picks the axis and an odd face the negative side: face 3 sets y to minus half the box's
        // height.
        case 3: {
            const int face = int(SvRandInt(6));
            float o[3];
            for (int i = 0; i < 3; ++i)
                o[i] = SvRandFloat(box[i]) - box[i] / 2.0f;
            o[face / 2] = (face & 1) ? -box[face / 2] / 2.0f : box[face / 2] / 2.0f;
            offset = {o[0], o[1], o[2], 0.0f};
            break;
        }
        default: {
            const SvVector d = randomDirection();
            // The distance itself is drawn evenly, so points gather more densely near the centre
            // than in an even fill of the volume.
            const float r = SvRandFloat(radius);
            offset = {d.x * r, d.y * r, d.z * r, 0.0f};
            break;
        }
    }
    SvVector pos{centre.x + offset.x, centre.y + offset.y, centre.z + offset.z, 1.0f};
    // Space 1 takes only the matrix's translation and space 2 the whole matrix, both fixed at
    // birth, so such particles do not follow the element later. Space 0 keeps local coordinates
    // and leaves the matrix to the drawing.
    const int32_t space = cell(c_.space);
    if (m && space == 1) {
        pos.x += m->m[3][0];
        pos.y += m->m[3][1];
        pos.z += m->m[3][2];
    } else if (m && space == 2) {
        SvVector out;
        SvMtxTransformPoint(&out, m, &pos);
        pos = {out.x, out.y, out.z, 1.0f};
    }
    p->position = pos;
    if (cell(c_.velocityKind) == 1) {
        SvVector d;
        SvVec3Sub(&d, &pos, &centre);
        // An offset this short gives no usable direction, and normalising it could divide by zero,
        // so a random one takes its place.
        if (std::fabs(d.x) < 1e-4f && std::fabs(d.y) < 1e-4f && std::fabs(d.z) < 1e-4f)
            d = randomDirection();
        else
            SvVec3Normalize(&d, &d);
        const float speed = cellF(c_.speed) + SvRandFloat(cellF(c_.speed + 1) - cellF(c_.speed));
        p->velocity = {d.x * speed, d.y * speed, d.z * speed, 0.0f};
    } else {
        p->velocity = {rangeOf(c_.velocity), rangeOf(c_.velocity + 2), rangeOf(c_.velocity + 4),
                       0.0f};
    }
    p->acceleration = {rangeOf(c_.acceleration), rangeOf(c_.acceleration + 2),
                       rangeOf(c_.acceleration + 4), 0.0f};
    if (m && space && cell(c_.turnVelocity))
        turn(&p->velocity, m);
    if (m && space && cell(c_.turnAcceleration))
        turn(&p->acceleration, m);
    const float w = rangeOf(c_.width);
    const float wMin = cellF(c_.width);
    // With the aspect kept, the height follows the width drawn: a least width of 2, a height of 1
    // and a drawn width of 3 give 1.5. A least width of 0 would divide by zero, so the height is
    // then 0.
    const float h = cell(c_.keepAspect) ? (wMin != 0.0f ? cellF(c_.height) * w / wMin : 0.0f)
                                        : rangeOf(c_.height);
    // The corners are x, y pairs in the order top left, bottom left, top right, bottom right. The
    // draw pass takes the size from these positions and lists its texture corners in the same
    // order.
    const float corners[8] = {-w / 2, h / 2, -w / 2, -h / 2, w / 2, h / 2, w / 2, -h / 2};
    std::memcpy(p->corners, corners, sizeof corners);
    p->rotation = FrDegToUnits(rangeOf(c_.rotation));
    // Mode 1 turns the corners once, here, and the quad path then adds no rotation matrix for it.
    // A quarter turn takes the corner (-2, 1) to (-1, -2).
    if (cell(c_.rotationMode) == 1) {
        float s, co;
        SvSinCos(&s, &co, -p->rotation);
        for (int k = 0; k < 4; ++k) {
            const float x = p->corners[2 * k], y = p->corners[2 * k + 1];
            p->corners[2 * k] = co * x + s * y;
            p->corners[2 * k + 1] = co * y - s * x;
        }
    }
    p->life = cellF(c_.threshold);
    const float perFrame = cellF(c_.frameTime);
    const bool randomFirst = cell(c_.randomFirst) != 0;
    // A random first frame also gets a random part of the frame time, so particles born together
    // do not change frames together.
    p->frameTimer = randomFirst ? SvRandFloat(perFrame) : perFrame;
    p->frame = cell(c_.first);
    if (randomFirst && cells > 0) {
        const int32_t first = cell(c_.first), last = cell(c_.last);
        // The first cell may be the higher one in the orders that run down or wrap, so the bounds
        // are sorted first. The + 1 lets the draw reach hi: cells 2 and 5 draw from four values.
        const int32_t lo = first < last ? first : last, hi = first < last ? last : first;
        p->frame = lo + int32_t(SvRandInt(uint32_t(hi - lo + 1)));
    }
    p->curveAge = p->colourAge = 0.0f;
    p->dead = 0;
    p->prev = nullptr;
    p->next = live;
    if (live)
        live->prev = p;
    live = p;
    // Counted only when a slot was really filled, so a full pool uses up none of the emission
    // limit.
    ++emitted;
}

// Emits, refreshes the camera axes and reaps; it does not move the particles. It only stores the
// step for OnDraw, and a step that is not drawn before the next update is replaced, not added.
int32_t FrPooledParticleNode::OnUpdate(SvMatrix* m, float dt) {
    if ((flags & kFailed) || !pool)
        return 0;
    lastStep = dt;
    const float before = emissionClock;
    emissionClock += dt;
    sinceStart += dt;
    // One update emits at most one burst however long the step is, and the time beyond the
    // interval is not carried over.
    if (emitting && before + dt >= cellF(c_.interval)) {
        for (int32_t i = 0; i < cell(c_.burst); ++i) {
            const int32_t mode = cell(c_.limitMode);
            if ((mode == 2 && sinceStart >= cellF(c_.limit)) ||
                (mode == 1 && float(emitted) >= cellF(c_.limit)))
                break;
            if (!freeList)
                continue;
            spawn(m);
            // The clock restarts only when a particle was born. With the pool full it stays past
            // the interval, so the next update tries again instead of waiting a whole interval.
            emissionClock = 0.0f;
        }
    }
    // Modes above 1 turn each particle by its motion on screen, for which OnDraw needs the
    // camera's side and up axes. They are the same for all particles, so they are worked out once
    // per update.
    if (cell(c_.rotationMode) > 1 && context && context->camera) {
        SvVector eye, target, d;
        context->camera->GetPosition(&eye);
        context->camera->GetTarget(&target);
        SvVec3Sub(&d, &target, &eye);
        const SvVector up{0, 1, 0, 0};
        SvVec3Cross(&cameraSide, &d, &up);
        SvVec3Normalize(&cameraSide, &cameraSide);
        SvVec3Cross(&cameraUp, &cameraSide, &d);
        SvVec3Normalize(&cameraUp, &cameraUp);
    }
    // This collects the particles that the last draw marked dead, after this update's burst, so
    // their slots serve the next burst at the earliest.
    reap();
    return 1;
}

// Gives left, top, right and bottom as shares of the texture. On a sheet of 4 columns and 2 rows,
// frame 5 is column 1 of row 1: 0.25, 0.5, 0.5, 1. Without a sheet the whole texture is used,
// which also avoids dividing by 0.
void FrPooledParticleNode::frameRect(const FrPooledParticle& p, float r[4]) const {
    if (cell(c_.sheet) != 1 || columns <= 0 || rows <= 0) {
        r[0] = r[1] = 0.0f;
        r[2] = r[3] = 1.0f;
        return;
    }
    const int32_t c = p.frame % columns, row = p.frame / columns;
    r[0] = float(c) / float(columns);
    r[1] = float(row) / float(rows);
    r[2] = float(c + 1) / float(columns);
    r[3] = float(row + 1) / float(rows);
}

void FrPooledParticleNode::scaleAt(float age, float* sx, float* sy) const {
    *sx = *sy = 1.0f;
    if (!cell(c_.curveOn))
        return;
    if (curve) {
        float z;
        curve->Evaluate(sx, sy, &z, age);
        return;
    }
    // Two keys make a straight line whose slope is the change over the second key's time. From 1
    // to 3 over 2 units, age 0.5 gives 1.5. A time of 0 keeps the first key's value.
    const FrRecordList keys = FrCellList(params, c_.curveKeys);
    const uint32_t k0 = keys.Record(0), k1 = keys.Record(1);
    const float t1 = FrCellFloat(k1, 0);
    *sx = FrCellFloat(k0, 1);
    *sy = FrCellFloat(k0, 2);
    if (t1 != 0.0f) {
        *sx += (FrCellFloat(k1, 1) - FrCellFloat(k0, 1)) / t1 * age;
        *sy += (FrCellFloat(k1, 2) - FrCellFloat(k0, 2)) / t1 * age;
    }
}

// Ages the particle's colour as well as reading it, so it must run exactly once per particle and
// step.
uint32_t FrPooledParticleNode::colourOf(FrPooledParticle& p, float dt) {
    p.colourAge += dt;
    // A total near 0 cannot be wrapped, as fmod by 0 gives NaN, so the age is then held at the
    // total.
    if (cell(c_.colourWrap) && colourTotal > 1e-4f)
        p.colourAge = std::fmod(p.colourAge, colourTotal);
    else if (p.colourAge > colourTotal)
        p.colourAge = colourTotal;
    // A particle that died in this pass stays in the list until the next update and is still
    // submitted; colour 0 makes all four channels zero.
    if (p.dead)
        return 0;
    float keyed[4] = {1, 1, 1, 1};
    const FrRecordList keys = FrCellList(params, c_.colourKeys);
    float t = p.colourAge;
    for (uint32_t i = 0; i < keys.count; ++i) {
        const uint32_t k = keys.Record(i);
        const float seg = FrCellFloat(k, 0);
        // A key's time is the length of the segment leading to it, and t is what remains of the
        // age after the earlier segments. With times 0, 2 and 4, age 3 leaves t at 1 in the third
        // segment and blends a quarter of the way from the second key to the third.
        if (t < seg && i > 0) {
            const uint32_t prev = keys.Record(i - 1);
            for (int ch = 0; ch < 4; ++ch) {
                const float a = FrCellFloat(prev, 1 + ch), b = FrCellFloat(k, 1 + ch);
                keyed[ch] = a + (b - a) * t / seg;
            }
            break;
        }
        for (int ch = 0; ch < 4; ++ch)
            keyed[ch] = FrCellFloat(k, 1 + ch);
        if (t < seg)
            break;
        t -= seg;
    }
    const float* element = elementBlock ? elementBlock->colour : keyed;
    const int32_t mode = cell(c_.colourMode);
    float out[4];
    for (int ch = 0; ch < 4; ++ch) {
        float v = mode == 1   ? element[ch]
                  : mode == 2 ? keyed[ch] + element[ch]
                  : mode == 3 ? keyed[ch] * element[ch]
                              : keyed[ch];
        // A sum can pass 1, and the byte cast below would wrap it: 1.25 would become 318 and then
        // 62. Mode 0 takes the keyed colour as it is, so the keys themselves must lie in 0..1.
        if (mode != 0)
            v = v < 0.0f ? 0.0f : v > 1.0f ? 1.0f : v;
        out[ch] = v;
    }
    uint32_t packed = 0;
    // Channel 0 goes into the lowest byte and channel 3 into the highest.
    for (int ch = 0; ch < 4; ++ch)
        packed |= uint32_t(uint8_t(FrTruncInt(out[ch] * 255.0f))) << (8 * ch);
    return packed;
}

// Steps each live particle by the stored time, then draws it in the same pass. The moving and
// ageing still happen when no batch can be opened; only the output is skipped.
int32_t FrPooledParticleNode::OnDraw(const SvMatrix* m, float) {
    if ((flags & kFailed) || !live)
        return 0;
    if (!elementBlock || !elementBlock->texture) {
        flags |= kFailed;
        return 0;
    }
    const float dt = lastStep;
    SvEnv* env = SvGetCurrentEnv();
    SvMatrix identity;
    SvMtxIdentity(&identity);
    const bool world = cell(c_.space) != 0;
    SvMatrix inverse = identity;
    // Local particles are drawn under the element's matrix, so its inverse is needed to cancel the
    // element's turn where a quad must face the camera. Only that part matters, hence the cleared
    // translation.
    if (m && !world)
        SvMtxInverse(&inverse, m);
    inverse.m[3][0] = inverse.m[3][1] = inverse.m[3][2] = 0.0f;
    inverse.m[3][3] = 1.0f;
    billboard = inverse;
    // The sprite variant has no orientation cell and is handled as camera-facing.
    const int32_t kind = sprites_ ? 0 : cell(c_.orientation);
    if (kind == 0 && env && env->camera) {
        SvMatrix view, vt;
        env->camera->GetViewMatrixCopy(&view);
        // The transpose of a pure rotation is its inverse, so the transposed view turns a quad
        // back towards the camera. The view's translation lands in the last column and is cleared
        // along with the last row.
        SvMtxTranspose(&vt, &view);
        vt.m[0][3] = vt.m[1][3] = vt.m[2][3] = 0.0f;
        vt.m[3][0] = vt.m[3][1] = vt.m[3][2] = 0.0f;
        vt.m[3][3] = 1.0f;
        if (world)
            billboard = vt;
        else
            SvMtxMultiply(&billboard, &vt, &inverse);
    }
    // Space 1 and 2 positions already contain the element's matrix, so the current matrix becomes
    // the identity to keep it from being applied twice. The pop at the end tests the same
    // condition, and the two must stay paired.
    if (env && world) {
        SvEnv::PushMatrix(env);
        SvEnv::SetMatrix(env, &identity);
    }
    const bool open = env && SvPrimBatchBegin(2);
    if (open) {
        SvPrimBatchSetKind(sprites_ ? 23 : 1);
        if (textureEntry >= 0 && textureEntry < texture->count)
            SvPrimBatchSetTexture(texture->images[textureEntry], texture->cluts[textureEntry]);
        SvPrimBatchSetBlendMode(blendMode);
        // The billboard node's draw setting: the batch's texture filter.
        if (c_.drawSetting >= 0)
            SvPrimBatchSetTextureFilter(cell(c_.drawSetting));
        if (sprites_)
            SvSpriteRunBegin();
        else
            SvVertexRunBegin(4);
    }
    const int32_t count = LiveCount();
    // One record per live particle is enough, as the loop writes at most one for each. The memory
    // comes from the frame allocator and is not freed here.
    auto* records = sprites_ && open ? static_cast<SvSpriteRecord*>(SvFrameAlloc(
                                           uint32_t(count) * uint32_t(sizeof(SvSpriteRecord))))
                                     : nullptr;
    int32_t written = 0;
    const bool loop = cell(c_.frameLoop) != 0;
    for (FrPooledParticle* p = live; p; p = p->next) {
        if (cell(c_.sheet) == 1) {
            // A long step moves on by one frame only, and the timer restarts at the full frame
            // time without the rest.
            if (dt >= p->frameTimer) {
                p->frameTimer = cellF(c_.frameTime);
                p->frame = FrAtlasAdvance(frameOrder, p->frame, cell(c_.first), cell(c_.last),
                                          cells, loop);
            } else {
                p->frameTimer -= dt;
            }
        }
        float rect[4];
        frameRect(*p, rect);
        p->curveAge += dt;
        if (p->curveAge > curveEnd)
            p->curveAge = cell(c_.curveWrap) == 1 ? 0.0f : curveEnd;
        float sx, sy;
        scaleAt(p->curveAge, &sx, &sy);
        // The velocity is stepped first and the position uses the new value: from rest, an
        // acceleration of 10 over 0.5 gives a speed of 5 and a move of 2.5. The pre-roll keeps the
        // same order.
        p->velocity.x += p->acceleration.x * dt;
        p->velocity.y += p->acceleration.y * dt;
        p->velocity.z += p->acceleration.z * dt;
        p->position.x += p->velocity.x * dt;
        p->position.y += p->velocity.y * dt;
        p->position.z += p->velocity.z * dt;
        const int32_t rotationMode = cell(c_.rotationMode);
        if (rotationMode >= 2) {
            const float a = SvVec3Dot(&p->velocity, &cameraSide);
            const float b = SvVec3Dot(&p->velocity, &cameraUp);
            const float len = std::sqrt(a * a + b * b);
            // A particle that does not move across the screen has no direction there and keeps its
            // last angle.
            if (len > 0.0f) {
                float c = b / len;
                if (a > 0.0f)
                    c = -c;
                // The cosine is taken against the camera's up axis, and the factor scales radians
                // so that a half turn comes to about 32768. Equal parts up and left give 45
                // degrees; equal parts up and right have the cosine negated and give 135.
                p->rotation = FrTruncInt(std::acos(c) * 10430.378f);
            }
        }
        const int32_t death = cell(c_.deathKind);
        const float speed = SvVec3Length(&p->velocity);
        // The test follows the move, so the speed kinds judge the velocity this step produced.
        if (death == 0) {
            p->life -= dt;
            if (p->life <= 0.0f)
                p->dead = 1;
        } else if ((death == 1 && speed >= p->life) || (death == 2 && speed <= p->life)) {
            p->dead = 1;
        }
        const uint32_t colour = colourOf(*p, dt);
        if (!open)
            continue;
        if (sprites_) {
            if (records)
                records[written++] = {p->position.x,
                                      p->position.y,
                                      p->position.z,
                                      colour,
                                      (p->corners[4] - p->corners[0]) * sx,
                                      (p->corners[1] - p->corners[3]) * sy,
                                      rect[0],
                                      rect[1],
                                      rect[2],
                                      rect[3],
                                      cell(c_.rotated) || rotationMode > 0 ? p->rotation : 0,
                                      textureEntry};
            continue;
        }
        float corners[4][3];
        // Kind 1 stays upright and turns only about the y axis. The camera's direction is brought
        // into the particle's space, and its cross product with up gives a level side vector to
        // spread the corners along.
        if (kind == 1) {
            SvVector dir{billboard.m[2][0], 0.0f, billboard.m[2][2], 0.0f};
            if (env && env->camera) {
                SvVector eye, target, d;
                env->camera->GetPosition(&eye);
                env->camera->GetTarget(&target);
                SvVec3Sub(&d, &target, &eye);
                SvMtxTransformVector(&dir, &inverse, &d);
            }
            const SvVector up{0, 1, 0, 0};
            SvVector side;
            SvVec3Cross(&side, &dir, &up);
            // Seen from straight above or below, the side vector has no length; it is left at
            // zero, since normalising it would divide by zero.
            if (SvVec3Length(&side) > 0.0f)
                SvVec3Normalize(&side, &side);
            // corners[0] is minus half the width, so the factor +1 gives the two left corners and
            // -1 the two right ones.
            const float k = p->corners[0] * sx;
            for (int i = 0; i < 4; ++i) {
                const float sgn = i < 2 ? 1.0f : -1.0f;
                corners[i][0] = sgn * side.x * k;
                corners[i][1] = p->corners[2 * i + 1] * sy;
                corners[i][2] = sgn * side.z * k;
            }
        } else {
            for (int i = 0; i < 4; ++i) {
                corners[i][0] = p->corners[2 * i] * sx;
                corners[i][1] = p->corners[2 * i + 1] * sy;
                corners[i][2] = 0.0f;
            }
        }
        SvMatrix pm;
        SvMtxIdentity(&pm);
        // Mode 1 is left out because spawn already turned its corners; turning here as well would
        // double the angle.
        if (rotationMode == 0 || rotationMode >= 2)
            SvMtxRotateZ(&pm, &pm, p->rotation);
        SvMatrix turned;
        // The particle's own rotation comes first, in the plane of the quad, and the facing matrix
        // second. The other way round, the quad would turn about a world or element axis.
        if (kind == 0)
            SvMtxMultiply(&turned, &pm, &billboard);
        else if (kind == 2 && orientations)
            SvMtxMultiply(&turned, &pm, &orientations[p->orientation]);
        else
            turned = pm;
        // Row 3 holds the translation. Writing it last puts the particle at its position whatever
        // the product left there.
        turned.m[3][0] = p->position.x;
        turned.m[3][1] = p->position.y;
        turned.m[3][2] = p->position.z;
        const float uv[4][2] = {
            {rect[0], rect[1]}, {rect[0], rect[3]}, {rect[2], rect[1]}, {rect[2], rect[3]}};
        for (int i = 0; i < 4; ++i)
            written += SvVertexRunAdd(colour, &turned, corners[i][0], corners[i][1], corners[i][2],
                                      uv[i][0], uv[i][1]);
    }
    if (open) {
        if (sprites_) {
            if (cell(c_.rotated) || cell(c_.rotationMode) > 0)
                SvSpriteRunAddRotated(records, written, nullptr);
            else
                SvSpriteRunAdd(records, written, nullptr);
            SvSpriteRunFinish();
        } else {
            SvVertexRunFinish();
        }
        SvPrimBatchEnd();
    }
    drawnCount = written;
    if (env && world)
        SvEnv::PopMatrix(env);
    // Clearing the step means that a second draw without an update in between shows the same state
    // again instead of moving the particles twice.
    lastStep = 0.0f;
    return 1;
}

FrQuadParticleNode::FrQuadParticleNode(FrEffectContext* c, FrEntityBlock* e, FrElementBlock* el,
                                       const FrNodeDef* d)
    : FrPooledParticleNode(c, e, el, d, kQuadCells, false) {}

FrBillboardParticleNode::FrBillboardParticleNode(FrEffectContext* c, FrEntityBlock* e,
                                                 FrElementBlock* el, const FrNodeDef* d)
    : FrPooledParticleNode(c, e, el, d, kBillboardCells, true) {}

// ---- 104 ----

namespace {

// Cell numbers of the model node's parameters. A ranged value takes two cells, low then high, for
// each axis: the velocity fills 25 to 30 and its speed range starts at 31.
enum : int32_t {
    kMPool = 0,
    kMCountdown = 1,
    kMBurst = 3,
    kMLimitKind = 4,
    kMLimit = 5,
    kMDeath = 6,
    kMLife = 7,
    kMDrawValue = 8,
    kMShape = 9,
    kMCentre = 10,
    kMCamera = 13,
    kMRadius = 14,
    kMBox = 15,
    kMScale = 18,
    kMVelocityKind = 24,
    kMVelocity = 25,
    kMSpeed = 31,
    kMAcceleration = 33,
    kMRotation = 39,
    kMRotationSpeed = 45,
    kMMarked = 51,
    kMAlphaBirth = 52,
    kMAlphaHold = 53,
    kMAlphaDeath = 54,
    kMFadeIn = 55,
    kMFadeOut = 56,
};

}  // namespace

// Draws the first wait from the countdown range, so the first burst comes after that wait and not
// at once.
FrModelParticleNode::FrModelParticleNode(FrEffectContext* c, FrEntityBlock* e, FrElementBlock* el,
                                         const FrNodeDef* d)
    : FrNode(c, e, el, d) {
    state |= kDrawable;
    const float lo = FrCellFloat(params, kMCountdown), hi = FrCellFloat(params, kMCountdown + 1);
    countdown = lo + SvRandFloat(hi - lo);
}

FrModelParticleNode::~FrModelParticleNode() {
    release();
}

// Setting poolSize to 0 along with the pointer keeps the loops over the pool from touching freed
// memory.
void FrModelParticleNode::release() {
    if (pool)
        FrFree(pool);
    pool = nullptr;
    poolSize = 0;
}

int32_t FrModelParticleNode::LiveCount() const {
    int32_t n = 0;
    for (int32_t i = 0; i < poolSize; ++i)
        n += pool[i].alive != 0;
    return n;
}

int32_t FrModelParticleNode::OnStart(SvMatrix*, float) {
    if (flags & kFailed)
        return 0;
    poolSize = FrCellInt(params, kMPool);
    pool = poolSize > 0 ? static_cast<FrModelParticle*>(
                              FrAlloc(uint32_t(poolSize) * uint32_t(sizeof(FrModelParticle))))
                        : nullptr;
    if (!pool) {
        poolSize = 0;
        flags |= kFailed;
        return 0;
    }
    std::memset(static_cast<void*>(pool), 0, size_t(poolSize) * sizeof(FrModelParticle));
    // kindObject is untyped, and only kind 0 makes the cast to a model holder valid. Without a
    // holder the particles still run, but nothing is submitted.
    holder = elementBlock && elementBlock->kind == 0
                 ? static_cast<FrModelHolder*>(elementBlock->kindObject)
                 : nullptr;
    if (holder && elementBlock->texture)
        holder->SetTexture(const_cast<SvTexture*>(elementBlock->texture));
    flags |= kRunning;
    return 1;
}

int32_t FrModelParticleNode::OnFinish(SvMatrix*, float) {
    release();
    return 1;
}

// Once the node has ended and is no longer visible, clearing kRunning makes OnDraw return early.
// The pool itself stays until the finish.
int32_t FrModelParticleNode::OnUpdateAfterEnd(SvMatrix*, float) {
    if (!IsVisible())
        flags &= ~kRunning;
    return 1;
}

// Takes the first slot that is not alive and returns without counting when there is none. The
// matrix is not used, so positions stay relative to the element, or to the camera when the centre
// is.
void FrModelParticleNode::spawn(const SvMatrix*) {
    FrModelParticle* p = nullptr;
    for (int32_t i = 0; i < poolSize && !p; ++i)
        if (!pool[i].alive)
            p = &pool[i];
    if (!p)
        return;
    auto range = [&](int32_t k) {
        const float lo = FrCellFloat(params, k), hi = FrCellFloat(params, k + 1);
        return lo + SvRandFloat(hi - lo);
    };
    // Clearing the whole slot also resets age and the old draw record, so nothing from its last
    // user remains.
    std::memset(static_cast<void*>(p), 0, sizeof *p);
    SvVector centre{FrCellFloat(params, kMCentre), FrCellFloat(params, kMCentre + 1),
                    FrCellFloat(params, kMCentre + 2), 1.0f};
    if (FrCellInt(params, kMCamera) && context && context->camera) {
        SvVector eye, target, forward, side;
        context->camera->GetPosition(&eye);
        context->camera->GetTarget(&target);
        SvVec3Sub(&forward, &target, &eye);
        SvVec3Normalize(&forward, &forward);
        const SvVector up{0, 1, 0, 0};
        SvVec3Cross(&side, &forward, &up);
        SvVec3Normalize(&side, &side);
        const SvVector c = centre;
        centre = {eye.x + side.x * c.x - forward.x * c.z,
                  eye.y + side.y * c.x + c.y - forward.y * c.z,
                  eye.z + side.z * c.x - forward.z * c.z, 1.0f};
    }
    const float radius = FrCellFloat(params, kMRadius);
    const float box[3] = {FrCellFloat(params, kMBox), FrCellFloat(params, kMBox + 1),
                          FrCellFloat(params, kMBox + 2)};
    SvVector o{0, 0, 0, 0};
    switch (FrCellInt(params, kMShape)) {
        case 1: {
            const SvVector d = randomDirection();
            o = {d.x * radius, d.y * radius, d.z * radius, 0.0f};
            break;
        }
        case 2:
            o = {SvRandFloat(box[0]) - box[0] / 2.0f, SvRandFloat(box[1]) - box[1] / 2.0f,
                 SvRandFloat(box[2]) - box[2] / 2.0f, 0.0f};
            break;
        case 3: {
            const int face = int(SvRandInt(6));
            float v[3];
            for (int i = 0; i < 3; ++i)
                v[i] = SvRandFloat(box[i]) - box[i] / 2.0f;
            v[face / 2] = (face & 1) ? -box[face / 2] / 2.0f : box[face / 2] / 2.0f;
            o = {v[0], v[1], v[2], 0.0f};
            break;
        }
        default: {
            const SvVector d = randomDirection();
            const float r = SvRandFloat(radius);
            o = {d.x * r, d.y * r, d.z * r, 0.0f};
            break;
        }
    }
    p->position = {centre.x + o.x, centre.y + o.y, centre.z + o.z, 1.0f};
    p->scale = {range(kMScale), range(kMScale + 2), range(kMScale + 4), 0.0f};
    if (FrCellInt(params, kMVelocityKind) == 1) {
        // The direction runs from the origin through the new position, not from the emission
        // centre. Close to the origin a random direction replaces it.
        SvVector d = p->position;
        if (SvVec3Length(&d) < 0.00001f)
            d = randomDirection();
        else
            SvVec3Normalize(&d, &d);
        const float speed = range(kMSpeed);
        p->velocity = {d.x * speed, d.y * speed, d.z * speed, 0.0f};
    } else {
        p->velocity = {range(kMVelocity), range(kMVelocity + 2), range(kMVelocity + 4), 0.0f};
    }
    p->acceleration = {range(kMAcceleration), range(kMAcceleration + 2), range(kMAcceleration + 4),
                       0.0f};
    for (int i = 0; i < 3; ++i) {
        p->rotation[i] = FrDegToUnits(range(kMRotation + 2 * i));
        p->rotationSpeed[i] = FrDegToUnits(range(kMRotationSpeed + 2 * i));
    }
    // life counts down only for death kind 1; the speed kinds compare with the same cell read as a
    // threshold in OnUpdate.
    p->life = FrCellFloat(params, kMLife);
    p->alpha = FrCellFloat(params, kMAlphaBirth);
    p->alive = 1;
    ++emitted;
}

// Emits, then moves, fades and ends every living particle, so one born here already takes this
// step. The draw pass only reads the result.
int32_t FrModelParticleNode::OnUpdate(SvMatrix* m, float dt) {
    if ((flags & kFailed) || !pool)
        return 0;
    sinceStart += dt;
    countdown -= dt;
    const int32_t kind = FrCellInt(params, kMLimitKind);
    const float limit = FrCellFloat(params, kMLimit);
    const bool allowed = kind == 2 ? sinceStart < limit : kind == 1 ? float(emitted) < limit : true;
    // Asking for dt above 0 keeps a zero step from emitting while the countdown is already spent.
    if (countdown <= 0.0f && dt > 0.0f && allowed) {
        // The count limit is tested again for each particle so that a burst cannot overshoot it:
        // with 8 emitted, a limit of 10 and a burst of 5, two are born.
        for (int32_t i = 0; i < FrCellInt(params, kMBurst); ++i)
            if (!(kind == 1 && float(emitted) >= limit))
                spawn(m);
        const float lo = FrCellFloat(params, kMCountdown),
                    hi = FrCellFloat(params, kMCountdown + 1);
        // The wait is drawn anew even if the pool was full, so a burst that found no room is
        // dropped and not retried.
        countdown = lo + SvRandFloat(hi - lo);
    }
    const int32_t death = FrCellInt(params, kMDeath);
    const float threshold = FrCellFloat(params, kMLife);
    const float fadeIn = FrCellFloat(params, kMFadeIn), fadeOut = FrCellFloat(params, kMFadeOut);
    const float birth = FrCellFloat(params, kMAlphaBirth), hold = FrCellFloat(params, kMAlphaHold),
                end = FrCellFloat(params, kMAlphaDeath);
    for (int32_t i = 0; i < poolSize; ++i) {
        FrModelParticle& p = pool[i];
        if (!p.alive)
            continue;
        p.velocity.x += p.acceleration.x * dt;
        p.velocity.y += p.acceleration.y * dt;
        p.velocity.z += p.acceleration.z * dt;
        p.position.x += p.velocity.x * dt;
        p.position.y += p.velocity.y * dt;
        p.position.z += p.velocity.z * dt;
        // Only whole units are added: a speed of 3 over a step of 0.5 adds 1.
        for (int k = 0; k < 3; ++k)
            p.rotation[k] += FrTruncInt(dt * float(p.rotationSpeed[k]));
        // A fade of 0 is a step.
        if (p.age < fadeIn)
            p.alpha = birth + (hold - birth) * p.age / fadeIn;
        else if (death == 1 && p.life < fadeOut)
            p.alpha = end + (hold - end) * (fadeOut > 0.0f ? p.life / fadeOut : 0.0f);
        else
            p.alpha = hold;
        // The fade in has priority over the fade out. Rising from 0 to 1 over 4, age 1 gives 0.25;
        // falling from 1 to 0 over 2, a remaining life of 0.5 also gives 0.25. The fade out needs
        // a known end, so only death kind 1 has it.
        const float speed = SvVec3Length(&p.velocity);
        // The kinds are numbered differently from the textured node: 1 is time, 2 a speed at or
        // above the threshold, 3 at or below it. The life is lowered inside the test, so that
        // clause must stay first to run on each step. A negative alpha ends the particle under any
        // kind.
        if ((death == 1 && (p.life -= dt) <= 0.0f) || (death == 2 && speed >= threshold) ||
            (death == 3 && speed <= threshold) || p.alpha < 0.0f)
            p.alive = 0;
        p.age += dt;
    }
    return 1;
}

// Builds a list from the records kept inside the particles, so drawing allocates nothing. The list
// is valid only while the pool exists and is rebuilt on each call.
int32_t FrModelParticleNode::OnDraw(const SvMatrix*, float) {
    drawnCount = 0;
    drawList = nullptr;
    // Needs kRunning set and kFailed clear, both in one comparison.
    if ((flags & (kFailed | kRunning)) != kRunning || !pool)
        return 0;
    const uint32_t mark = FrCellInt(params, kMMarked) ? 0x80000000u : 0u;
    const int32_t value = FrCellInt(params, kMDrawValue);
    // tail points at the link to fill next, first the list head and then the last record's next.
    // This keeps pool order and needs no special case for the first record.
    FrModelDrawRecord** tail = &drawList;
    for (int32_t i = 0; i < poolSize; ++i) {
        FrModelParticle& p = pool[i];
        if (!p.alive)
            continue;
        SvMatrix& m = p.matrix;
        SvMtxIdentity(&m);
        const SvVector t{p.position.x, p.position.y, p.position.z, 1.0f};
        SvMtxTranslate(&m, &m, &t);
        SvMtxRotateZ(&m, &m, p.rotation[2]);
        SvMtxRotateY(&m, &m, p.rotation[1]);
        SvMtxRotateX(&m, &m, p.rotation[0]);
        const float s[3] = {p.scale.x, p.scale.y, p.scale.z};
        // Scaling whole rows 0 to 2 stretches the model along its own axes and leaves row 3, the
        // position, unchanged.
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 4; ++c)
                m.m[r][c] *= s[r];
        // The record points at the particle's own matrix, which must therefore stay in place until
        // the list has been used.
        p.record = {mark, nullptr, &p.matrix, p.alpha, value, 0};
        *tail = &p.record;
        tail = &p.record.next;
        ++drawnCount;
    }
    // The element's colour (our environment keeps no colour of its own to combine it with).
    if (holder && drawList)
        holder->DrawAtRecords(drawList, elementBlock->colour);
    return 1;
}
