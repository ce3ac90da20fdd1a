/*
 * Keeps a linked list of trails, newest first, and turns the latest move of each into textured
 * ribbons. Create links a trail and returns its handle, SetPosition feeds it points, and Draw
 * takes it once a second point has fixed its cross-section. Stop frees a trail at once or starts a
 * countdown that Update runs down and Draw reads to shrink and fade the ribbons. Draw writes the
 * trails into one shared vertex buffer, then submits the used ranges as a single batch. The list
 * owns its trails and the buffer, while the texture is merely bound.
 */
#include "tarn/slg/effect/SlgShotTrailList.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "tarn/ferrolin/FrAlloc.h"
#include "tarn/slg/effect/SlgEffectHooks.h"
#include "tarn/slg/effect/SlgSoftEffect.h"
#include "tarn/slg/effect/SlgSoftEffectSystem.h"
#include "tarn/sv/model/SvFacing.h"
#include "tarn/sv/object/SvImmediate.h"

namespace {

// Red, green and blue of the inner ribbons of types 0..2 and (entry 3) type 2's outer ribbons.
constexpr uint8_t kRed[4] = {255, 38, 0, 0};
constexpr uint8_t kGreen[4] = {186, 64, 179, 0};
constexpr uint8_t kBlue[4] = {65, 255, 255, 255};
uint32_t g_colours[4] = {};

// Half extents, not full widths: SetPosition uses them for both x and y of a diagonal, so type 0
// reaches about 1.13 units (0.8 times the root of 2) to either side of the path.
constexpr float kInnerWidth[3] = {0.8f, 3.5f, 2.0f};
constexpr float kOuterWidth = 4.5f;
constexpr float kSpacing = 8.0f;
constexpr int32_t kMaxInner = 24;

// Red goes in the lowest byte and alpha in the highest: entry 0 with alpha 204 gives 0xCC41BAFF.
// Draw relies on this when it replaces the top byte to fade.
uint32_t pack(int i, uint32_t alpha) {
    return uint32_t(kRed[i]) | uint32_t(kGreen[i]) << 8 | uint32_t(kBlue[i]) << 16 | alpha << 24;
}

// Fills g_colours during static initialization. The words are zero until then, so a static
// constructor in another file may still read 0 from GetColour.
struct ColourInit {
    ColourInit() { SlgShotTrailList::InitColors(); }
} g_colourInit;

}  // namespace

void SlgShotTrailList::InitColors() {
    for (int i = 0; i < 4; ++i)
        g_colours[i] = pack(i, i < 3 ? 204u : 50u);
}

uint32_t SlgShotTrailList::GetColour(int i) {
    return i >= 0 && i < 4 ? g_colours[i] : 0u;
}

SlgShotTrailList::SlgShotTrailList() : buffer_(SlgMakeVertexBuffer(uint32_t(kVertices))) {}

SlgShotTrailList::~SlgShotTrailList() {
    Clear();
    SlgReleaseObject(buffer_);
    buffer_ = nullptr;
}

void SlgShotTrailList::BindResource(KdContainer* data) {
    BindTexture(data ? SlgSoftEffectTexture(data) : nullptr);
}

// Returns -1 for an unknown type, a failed allocation or when the designed effects do not exist.
// Without a position the trail starts with no points and the first SetPosition supplies its
// origin.
int32_t SlgShotTrailList::Create(int32_t type, const SvVector* position) {
    SlgDesignedEffects& designed = SlgGetDesignedEffects();
    if (!designed.Exists() || type < 0 || type > 2)
        return -1;
    void* p = FrAlloc(sizeof(SlgShotTrail));
    if (!p)
        return -1;
    auto* t = new (p) SlgShotTrail{};
    t->handle = designed.NewHandle();
    t->type = type;
    // A negative value keeps Update from counting the trail down, as it handles values above 0
    // only.
    t->remaining = -1.0f;
    const SvVector at = position ? SvVector{position->x, position->y, position->z, 1.0f}
                                 : SvVector{0.0f, 0.0f, 0.0f, 1.0f};
    t->head = t->previous = at;
    t->positions = position ? 1 : 0;
    t->next = head_;
    head_ = t;
    return t->handle;
}

SlgShotTrail* SlgShotTrailList::Find(int32_t handle) const {
    for (SlgShotTrail* t = head_; t; t = t->next)
        if (t->handle == handle)
            return t;
    return nullptr;
}

int SlgShotTrailList::SetPosition(int32_t handle, const SvVector* position) {
    SlgShotTrail* t = position ? Find(handle) : nullptr;
    if (!t)
        return 0;
    const SvVector at = {position->x, position->y, position->z, 1.0f};
    // The first point becomes both ends, so there is no segment yet and no direction to build a
    // cross-section from.
    if (t->positions == 0) {
        t->head = t->previous = at;
        t->positions = 1;
        return 1;
    }
    t->previous = t->head;
    t->head = at;
    if (t->positions == 1) {
        // The cross-section of the first move, kept for the trail's life.
        SvVector d;
        SvVec3Diff(&d, &t->head, &t->previous);
        d.w = 0.0f;
        SvRot r;
        SvRotFromDir(&r, &d);
        SvMatrix m;
        SvMtxIdentity(&m);
        SvMtxRotateZ(&m, &m, 0);
        SvMtxRotateY(&m, &m, r.y);
        SvMtxRotateX(&m, &m, r.x);
        const float w = kInnerWidth[t->type];
        // Each entry is half a ribbon: Draw adds it to a path point for one edge and subtracts it
        // for the other. The two diagonals are perpendicular, which makes the ribbons cross. A w
        // of 0 marks them as directions.
        const SvVector local[4] = {{-w, w, 0.0f, 0.0f},
                                   {w, w, 0.0f, 0.0f},
                                   {-kOuterWidth, kOuterWidth, 0.0f, 0.0f},
                                   {kOuterWidth, kOuterWidth, 0.0f, 0.0f}};
        for (int i = 0; i < (t->type == 2 ? 4 : 2); ++i) {
            SvMtxTransformVector(&t->cross[i], &m, &local[i]);
            t->cross[i].w = 0.0f;
        }
        t->positions = 2;
    }
    return 1;
}

// Returns 1 if the handle was found. A time of 0 or less frees the trail immediately; otherwise it
// stays listed until Update has used up the time, and a further call restarts the countdown.
int SlgShotTrailList::Stop(int32_t handle, int fade, float time) {
    SlgShotTrail* prev = nullptr;
    for (SlgShotTrail* t = head_; t; prev = t, t = t->next) {
        if (t->handle != handle)
            continue;
        if (time <= 0.0f) {
            (prev ? prev->next : head_) = t->next;
            FrFree(t);
            return 1;
        }
        if (fade) {
            t->flags |= kFade;
            t->fadeRate = 1.0f / time;
        } else {
            t->flags &= ~int32_t(kFade);
            // With a rate of 0 Draw scales the segment to nothing and skips the trail, though its
            // handle stays valid until the time is up.
            t->fadeRate = 0.0f;
        }
        t->flags |= kStopping;
        t->remaining = time;
        return 1;
    }
    return 0;
}

void SlgShotTrailList::Update(float dt) {
    SlgShotTrail* prev = nullptr;
    for (SlgShotTrail* t = head_; t;) {
        SlgShotTrail* next = t->next;
        if (t->remaining > 0.0f) {
            t->remaining -= dt;
            if (t->remaining <= 0.0f) {
                (prev ? prev->next : head_) = next;
                FrFree(t);
                t = next;
                continue;
            }
        }
        prev = t;
        t = next;
    }
}

int SlgShotTrailList::Contains(int32_t handle) const {
    return handle != -1 && Find(handle) ? 1 : 0;
}

int SlgShotTrailList::Count() const {
    return SlgCountLinked(head_);
}

void SlgShotTrailList::Clear() {
    while (head_) {
        SlgShotTrail* next = head_->next;
        FrFree(head_);
        head_ = next;
    }
}

void SlgShotTrailList::Draw() {
    if (!texture_ || !head_)
        return;
    SlgQuadVertex* vertices = SlgLockVertices(buffer_);
    struct Drawn {
        int32_t first, count, per;
    } drawn[kMaxDrawn];
    int32_t drawnCount = 0;
    int32_t used = 0;
    // A null lock ends the loop before it starts. New trails come first, so the oldest ones go
    // undrawn when a limit is reached.
    for (SlgShotTrail* t = head_; vertices && t && drawnCount < kMaxDrawn && used < kVertices;
         t = t->next) {
        if (t->positions < 2)
            continue;
        uint32_t inner = g_colours[t->type];
        uint32_t outer = g_colours[3];
        if (t->flags & kFade) {
            // The share of the stop time left: 1.5 of 2 seconds gives 0.75, so inner alpha 153 and
            // outer alpha 37.
            const float f = t->fadeRate * t->remaining;
            inner = (inner & 0xFFFFFFu) | uint32_t(std::min(204, int32_t(f * 204.0f))) << 24;
            outer = (outer & 0xFFFFFFu) | uint32_t(std::min(50, int32_t(f * 50.0f))) << 24;
        }
        SvVector d;
        SvVec3Diff(&d, &t->head, &t->previous);
        d.w = 0.0f;
        const float full = SvVec3GetLength(&d);
        if (t->flags & kStopping)
            SvVec3ScaleInPlace(&d, t->fadeRate * t->remaining);
        // Written as a negated comparison so that a NaN length is rejected too; isfinite catches
        // infinity, which would pass the first test. The minimum length of 1 also keeps the
        // divisions by h below valid.
        if (!(SvVec3GetLengthSq(&d) >= 1.0f) || !std::isfinite(full))
            continue;
        const float h = SvVec3GetLength(&d);
        SvVector dir = d;
        SvVec3Normalize(&dir, nullptr);
        // A stopping trail shortens from its tail: the start moves forward by the length lost, and
        // the end stays at the head.
        const SvVector start = {t->previous.x + dir.x * (full - h),
                                t->previous.y + dir.y * (full - h),
                                t->previous.z + dir.z * (full - h), 1.0f};
        // Beyond 26 points only the last segment grows: the whole part stays well in range.
        const int32_t g = int32_t(std::min(h, 1.0e6f));
        // The remainder becomes a short first segment, so the 8-unit steps end at the head. For h
        // = 20, r is 4 and n is 4: distances 0, 4, 12, 20 and v 0, 0.2, 0.6, 1.
        const int32_t r = g % 8;
        const int32_t n = std::min(g / 8, kMaxInner) + 2;
        // Below 8 units there are just the two end points, and the test avoids dividing by zero.
        const float q = n > 2 ? (1.0f - float(r) / h) / float(n - 2) : 0.0f;
        const int32_t ribbons = t->type == 2 ? 4 : 2;
        const int32_t count = 2 * n * ribbons;
        // A trail of type 2 can need 208 vertices. One that does not fit is passed over, and a
        // smaller one later in the list may still be drawn.
        if (used + count > kVertices)
            continue;
        // The points: distance from the start and v.
        float dist[kMaxInner + 2];
        float v[kMaxInner + 2];
        dist[0] = 0.0f;
        v[0] = 0.0f;
        for (int32_t k = 1; k <= n - 2; ++k) {
            // With no remainder one segment has zero length: h = 16 gives 0, 8, 16, 16, and h = 8
            // gives 0, 0, 8.
            if (float(r) >= 0.1f) {
                dist[k] = float(r) + kSpacing * float(k - 1);
                v[k] = float(r) / h + q * float(k - 1);
            } else if (n == 3) {
                dist[k] = 0.0f;
                v[k] = 0.0f;
            } else {
                dist[k] = kSpacing * float(k);
                v[k] = float(k) * q;
            }
        }
        dist[n - 1] = h;
        v[n - 1] = 1.0f;
        SlgQuadVertex* out = vertices + used;
        for (int32_t ribbon = 0; ribbon < ribbons; ++ribbon) {
            const SvVector& o = t->cross[ribbon];
            const uint32_t colour = ribbon < 2 ? inner : outer;
            for (int32_t k = 0; k < n; ++k) {
                const float px = start.x + dir.x * dist[k];
                const float py = start.y + dir.y * dist[k];
                const float pz = start.z + dir.z * dist[k];
                *out++ = {1.0f, v[k], colour, px + o.x, py + o.y, pz + o.z};
                *out++ = {0.0f, v[k], colour, px - o.x, py - o.y, pz - o.z};
            }
        }
        // The last value is the vertex count of one ribbon, which lets the batch split the range
        // into separate ribbons.
        drawn[drawnCount++] = {used, count, 2 * n};
        used += count;
    }
    // The buffer is unlocked before the early return, so a frame with nothing to draw does not
    // leave it locked.
    SlgUnlockVertices(buffer_);
    if (drawnCount == 0)
        return;
    SlgQuadBatch& batch = SlgGetQuadBatch();
    if (!batch.Begin(1))
        return;
    batch.SetTexture(texture_, 3);
    batch.SetBlend(4);
    for (int32_t i = 0; i < drawnCount; ++i)
        batch.AddVertexBuffer(buffer_, drawn[i].first, drawn[i].count, drawn[i].per);
    batch.End();
}
