/*
 * Keeps and draws the lines from one owner unit to the units it is scouting or is scouted by, in
 * two forms: curved ribbons in the field and flat quads on the map view. Both hold a fixed set of
 * slots keyed by target id, with -1 for a free slot, and share the slot helpers, the relation
 * colours and the display hooks. For the ribbons the order is owner, start, line ends, then
 * repeated updates: the curve work is queued on per-slot timers, and a line is drawn only once its
 * widths are ready. The map lines have no timers and are recomputed as soon as an end moves.
 */
#include "tarn/slg/ai/SlgScoutDirection.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "tarn/sv/model/SvFacing.h"
#include "tarn/sv/object/SvEnv.h"
#include "tarn/sv/object/SvPrimBatch.h"
#include "tarn/yq/YqCurve.h"
#include "tarn/yq/YqLog.h"
#include "tarn/yq/YqTag.h"

namespace {

SlgScoutDisplayHooks g_display;

// Ends that move by this distance or less count as still, which saves rebuilding for tiny
// movements.
constexpr float kMoved = 0.2f;
constexpr float kMaxWidth = 0.35f;
// One alpha per curve point, so a ribbon fades in at its start and out at its end.
constexpr uint8_t kAlpha[SlgScoutDirection::kPoints] = {0,   30,  255, 255, 255, 255,
                                                        255, 255, 255, 255, 30,  0};

float distance(const SvVector& a, const SvVector& b) {
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

SvVector point(float x, float y, float z) {
    return {x, y, z, 1.0f};
}

// v turned by the rotation (x about the side axis, then y about the vertical).
SvVector turned(const SvVector& v, const SvRot& r) {
    SvMatrix m;
    SvMtxIdentity(&m);
    SvMtxRotateY(&m, &m, r.y);
    SvMtxRotateX(&m, &m, r.x);
    SvVector out;
    SvMtxTransformVector(&out, &m, &v);
    out.w = 0.0f;
    return out;
}

// Pulls `p` to within `limit` of `from`, along their direction.
void pull(SvVector& p, const SvVector& from, float limit) {
    const float d = distance(p, from);
    // The second test guards the division when both points coincide and the limit is negative.
    if (d <= limit || d <= 0.0f)
        return;
    // With p 20 units away and a limit of 15 the factor is 0.75, which keeps the direction and
    // shortens the distance to 15.
    const float k = limit / d;
    p = point(from.x + (p.x - from.x) * k, from.y + (p.y - from.y) * k,
              from.z + (p.z - from.z) * k);
}

uint32_t colour(uint32_t rgb, uint8_t alpha) {
    // The colour must have its top byte clear, as rgb() leaves it: 0x73be65 with alpha 255 becomes
    // 0xff73be65.
    return static_cast<uint32_t>(alpha) << 24 | rgb;
}

// Colour words 0xAABBGGRR from red, green and blue.
constexpr uint32_t rgb(uint32_t r, uint32_t g, uint32_t b) {
    // Red sits in the lowest byte: rgb(0x65, 0xbe, 0x73) gives 0x73be65.
    return b << 16 | g << 8 | r;
}

// The colour of a target's line: by its state towards the owner (1, 3), else by whether it
// sees the owner (kind 1) or not.
uint32_t relationColour(int32_t target, int32_t owner, int32_t kind, const uint32_t (&c)[4]) {
    // Without the hook the state counts as 0 and the line's kind alone decides.
    switch (g_display.unitState ? g_display.unitState(target, owner) : 0) {
        case 1:
            return c[0];
        case 3:
            return c[1];
        default:
            return kind == 1 ? c[2] : c[3];
    }
}

bool shown(uint32_t bit) {
    // Nothing is shown without the flag hook. A nonzero debug value 0 hides the lines even when
    // the flag is set.
    return g_display.testDisplayFlag && g_display.testDisplayFlag(bit) &&
           !(g_display.debugValue && g_display.debugValue(0));
}

// The first slot of the target, or the first free one (counted as used).
template <class Slot>
Slot* chooseSlot(Slot* slots, int32_t count, int32_t target, int32_t& used) {
    // The whole set is searched for the target before a free slot is taken, otherwise a target
    // could end up in two slots.
    for (int32_t i = 0; i < count; ++i)
        if (slots[i].target == target)
            return &slots[i];
    for (int32_t i = 0; i < count; ++i)
        if (slots[i].target == -1) {
            // Counted here, but the slot still has target -1. The caller must store the target at
            // once, or the next call would hand out and count the same slot again.
            ++used;
            return &slots[i];
        }
    // All slots are taken by other targets; the callers then drop the new line.
    return nullptr;
}

// Frees the slot of a unit that is a target. If the unit is the owner, all lines go through the
// callback, because each class has its own state to reset.
template <class Slot>
void removeSlot(Slot* slots, int32_t count, int32_t unitId, int32_t owner, int32_t& used,
                void (*clearAll)(void*), void* self) {
    if (unitId == owner) {
        clearAll(self);
        return;
    }
    for (int32_t i = 0; i < count; ++i)
        if (slots[i].target == unitId) {
            slots[i].target = -1;
            if (used > 0)
                --used;
        }
}

}  // namespace

void SlgScoutSetDisplayHooks(const SlgScoutDisplayHooks* hooks) {
    g_display = hooks ? *hooks : SlgScoutDisplayHooks{};
}

const SlgScoutDisplayHooks& SlgScoutGetDisplayHooks() {
    return g_display;
}

// ---- SlgScoutDirection ----

SlgScoutDirection::SlgScoutDirection() : tag_(YqMakeTag("SSDR")), creator_(YQ_CALLER()) {
    for (Slot& s : slots_) {
        s = Slot{};
        // Free slots are recognised by -1 alone, so this has to be set before any lookup.
        s.target = -1;
        std::copy(std::begin(kAlpha), std::end(kAlpha), s.alpha);
    }
}

void SlgScoutDirection::clearSlots() {
    for (Slot& s : slots_) {
        s.target = -1;
        s.swingTimer = s.widthTimer = 0;
        // Draw skips a slot until widths() has run for its next line.
        s.widthReady = 0;
    }
    used_ = 0;
}

void SlgScoutDirection::SetOwner(int32_t unitId) {
    if (unitId == owner_)
        return;
    clearSlots();
    // The old start belongs to the former owner. SetLineInfo refuses lines until SetStart has
    // supplied a new one.
    flags_ &= ~kStartSet;
    owner_ = unitId;
}

void SlgScoutDirection::SetStart(const SvVector* position, int32_t cameraMode) {
    if (!position || cameraMode == 1)
        return;
    // The first position after a change of owner is taken whatever the distance, since the stored
    // start is out of date then.
    if ((flags_ & kStartSet) && distance(*position, start_) <= kMoved)
        return;
    start_ = *position;
    start_.w = 1.0f;
    flags_ |= kStartSet;
    // Moving the start affects every line. The curves are only marked and queued here; Update
    // rebuilds them.
    renumber();
}

SlgScoutDirection::Slot* SlgScoutDirection::choose(int32_t target) {
    return chooseSlot(slots_, kSlots, target, used_);
}

void SlgScoutDirection::SetLineInfo(int32_t kind, int32_t target, const SvVector* end) {
    if (!(flags_ & kStartSet)) {
        YqPrintError("[SlgScoutDirection::SetLineInfo] warning: not setting start pos.\n");
        return;
    }
    Slot* s = end ? choose(target) : nullptr;
    if (!s)
        return;
    // Stored before the distance test, so a changed kind recolours the line even when its end
    // stays put.
    s->kind = kind;
    // The target differs for a slot just taken from the free ones, which must be built even if its
    // old end happens to lie close by.
    if (s->target == target && distance(*end, s->end) <= kMoved)
        return;
    s->end = *end;
    s->end.w = 1.0f;
    s->target = target;
    s->dirty = 1;
    rebuild(*s);
    startTimers(*s);
}

void SlgScoutDirection::RemoveLine(int32_t unitId) {
    removeSlot(
        slots_, kSlots, unitId, owner_, used_,
        [](void* self) {
            auto* d = static_cast<SlgScoutDirection*>(self);
            d->clearSlots();
            // With the owner forgotten, a later SetOwner for the same unit is not taken as
            // unchanged.
            d->owner_ = -1;
        },
        this);
}

// Queues the line behind the others so that the work is spread over several updates. Three new
// lines in a row get swing timers 1, 2, 3 and width timers 2, 4, 6.
void SlgScoutDirection::startTimers(Slot& s) {
    // Both steps are still pending, so the line keeps its place in the queue.
    if (s.swingTimer > 0 && s.widthTimer > 0)
        return;
    s.dirty = 1;
    int32_t swingMax = 0, widthMax = 0;
    for (const Slot& o : slots_)
        if (o.target != -1) {
            swingMax = std::max(swingMax, o.swingTimer);
            widthMax = std::max(widthMax, o.widthTimer);
        }
    // A timer that is already running is kept; only a finished one is queued again.
    if (s.swingTimer == 0)
        s.swingTimer = swingMax + 1;
    if (s.widthTimer == 0)
        s.widthTimer = widthMax + 2;
}

void SlgScoutDirection::renumber() {
    // Closes the gap before the first pending timer, then appends finished lines at the end. Swing
    // timers 3, 5, 0 become 1, 3, 4: the lowest is 3, so the pending ones drop by 2, and the idle
    // line follows the highest.
    auto shift = [this](int32_t Slot::*timer, int32_t step) {
        int32_t low = 0, high = 0;
        for (const Slot& s : slots_)
            if (s.target != -1 && s.*timer > 0)
                low = low == 0 ? s.*timer : std::min(low, s.*timer);
        for (Slot& s : slots_)
            if (s.target != -1 && s.*timer > 0) {
                s.*timer = s.*timer - low + 1;
                high = std::max(high, s.*timer);
            }
        for (Slot& s : slots_)
            if (s.target != -1 && s.*timer == 0) {
                high += step;
                s.*timer = high;
            }
    };
    for (Slot& s : slots_)
        if (s.target != -1)
            s.dirty = 1;
    // The steps match those of startTimers, 1 for the swing and 2 for the widths. Afterwards every
    // line in use has both timers running.
    shift(&Slot::swingTimer, 1);
    shift(&Slot::widthTimer, 2);
}

void SlgScoutDirection::rebuild(Slot& s) {
    if (!s.dirty)
        return;
    const SvVector& S = start_;
    const SvVector& E = s.end;
    float dx = E.x - S.x, dz = E.z - S.z;
    const float length = std::sqrt(dx * dx + dz * dz);
    float lead = 0.0f;
    // The curve begins up to 3 units ahead of the start, measured on the ground. Below 13 units
    // the lead shrinks in proportion, so a length of 6.5 gives 1.5, and at 0.01 or less it is 0 to
    // avoid dividing by nearly nothing.
    if (length >= 13.0f)
        lead = 3.0f;
    else if (length > 0.01f)
        lead = length / 13.0f * 3.0f;
    dx = length > 0.01f ? dx / length * lead : 0.0f;
    dz = length > 0.01f ? dz / length * lead : 0.0f;
    const SvVector p1 = point(S.x + dx, S.y, S.z + dz);
    const float far = distance(p1, E);
    // The arch rises 6 units for distances up to 100 and 10 beyond 300, with a linear change
    // between: at 200 it is 6 + 100 * 4 / 200 = 8.
    float lift = 6.0f;
    if (far > 300.0f)
        lift = 10.0f;
    else if (far >= 100.0f)
        lift = 6.0f + (far - 100.0f) * 4.0f / 200.0f;
    // The middle key lies 60 percent of the way to the end and is lifted from the higher of the
    // two ends, so the arch clears both.
    const SvVector c =
        point(p1.x + 0.6f * (E.x - p1.x), std::max(p1.y, E.y) + lift, p1.z + 0.6f * (E.z - p1.z));
    YqCurveKey keys[3];
    YqCurveKeySet(&keys[0], 0.0f, p1.x, p1.y, p1.z, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    YqCurveKeySet(&keys[1], 7.0f, c.x, c.y, c.z, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    YqCurveKeySet(&keys[2], 12.0f, E.x, E.y, E.z, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    YqCurve curve(keys, 3);
    for (int32_t k = 0; k < kPoints; ++k) {
        // Points are samples at whole curve times; the middle key at time 7 falls on point 7,
        // where Draw changes from the start side to the end side.
        curve.EvaluateVector(&s.points[k], static_cast<float>(k));
        s.points[k].w = 1.0f;
    }
    // Limits the first two segments in this order, because point 2 is measured from point 1 after
    // that one has been moved.
    pull(s.points[1], s.points[0], 5.0f);
    pull(s.points[2], s.points[1], 15.0f);
    s.dirty = 0;
    flags_ |= kChanged;
}

void SlgScoutDirection::swing(Slot& s) {
    // Turns radians into angle units of 65536 per full turn: a quarter turn, 1.5708, comes to
    // about 16384. The line's heading is measured from the z axis.
    const float angle = std::atan2(s.end.x - s.points[0].x, s.end.z - s.points[0].z) * 10430.378f;
    SvMatrix m;
    SvMtxIdentity(&m);
    SvMtxRotateY(&m, &m, static_cast<int32_t>(angle));
    // A sideways offset that turns with the heading, so it stays level and lies across the line;
    // the horizontal strip is twice this wide.
    const SvVector half = {-kMaxWidth, 0.0f, 0.0f, 0.0f};
    SvMtxTransformVector(&s.half, &m, &half);
    s.half.w = 0.0f;
}

void SlgScoutDirection::widths(Slot& s) {
    // A short line has close points, and its vertical strip is narrowed to their spacing so that
    // it does not look thicker than its segments.
    s.width = std::min(distance(s.points[6], s.points[7]), kMaxWidth);
    const SvVector up = {0.0f, s.width, 0.0f, 0.0f};
    SvVector along;
    // The climbing part and the falling part get separate upright offsets, each tilted to its own
    // slope.
    SvVec3Diff(&along, &s.points[6], &s.points[0]);
    SvRot r;
    SvRotFromDir(&r, &along);
    s.startSide = turned(up, r);
    SvVec3Diff(&along, &s.end, &s.points[8]);
    SvRotFromDir(&r, &along);
    s.endSide = turned(up, r);
    s.widthReady = 1;
}

void SlgScoutDirection::Update() {
    for (Slot& s : slots_) {
        if (s.target == -1)
            continue;
        if (s.swingTimer > 0) {
            // Must come before the step below, which reads the points. The dirty mark makes the
            // second call in the same update return at once.
            rebuild(s);
            if (--s.swingTimer == 0)
                swing(s);
        }
        if (s.widthTimer > 0) {
            rebuild(s);
            if (--s.widthTimer == 0)
                widths(s);
        }
    }
}

int32_t SlgScoutDirection::Draw(const SvTexImage* image, const SvClutImage* clut) {
    if (!drawing_ || !image || used_ == 0 || !shown(0x200000))
        return 0;
    int32_t n = 0;
    // Each ready line fills 4 * kPoints vertices: two strips with two vertices per point.
    for (const Slot& s : slots_) {
        if (s.target == -1 || !s.widthReady)
            continue;
        static constexpr uint32_t kColours[4] = {rgb(0x65, 0xbe, 0x73), rgb(0xda, 0x6d, 0x41),
                                                 rgb(0xc5, 0xb8, 0x3d), rgb(0x46, 0x80, 0xd6)};
        const uint32_t base = relationColour(s.target, owner_, s.kind, kColours);
        // A horizontal strip, then a vertical one, of two vertices per curve point.
        for (int32_t pass = 0; pass < 2; ++pass)
            for (int32_t k = 0; k < kPoints; ++k) {
                SvVector side = s.half;
                // The vertical strip uses the start's tilt up to point 6, a plain upright offset
                // at point 7 and the end's tilt after it, which joins the two slopes at the bend.
                if (pass == 1)
                    side = k <= 6   ? s.startSide
                           : k == 7 ? SvVector{0.0f, s.width, 0.0f, 0.0f}
                                    : s.endSide;
                const SvVector& p = s.points[k];
                const uint32_t c = colour(base, s.alpha[k]);
                vertices_[n++] = {0.0f, 0.0f, c, p.x - side.x, p.y - side.y, p.z - side.z};
                vertices_[n++] = {0.0f, 1.0f, c, p.x + side.x, p.y + side.y, p.z + side.z};
            }
    }
    flags_ &= ~kChanged;
    // The result counts the vertices filled in, also when the batch cannot be opened.
    if (n == 0 || !SvPrimBatchBegin(2))
        return n;
    SvPrimBatchSetKind(1);
    SvPrimBatchSetBlendMode(4);
    SvPrimBatchSetTexture(image, clut);
    SvMatrix identity;
    SvMtxIdentity(&identity);
    // The length of 2 * kPoints separates the strips; without it neighbouring lines would be
    // joined.
    SvPrimBatchAddTexturedVertices(vertices_, n, 2 * kPoints, &identity);
    SvPrimBatchEnd();
    return n;
}

// ---- SlgScoutLineSet ----

SlgScoutLineSet::SlgScoutLineSet() {
    // The zero offset makes the first SetLine build the slot even if its end lies near the origin.
    for (Slot& s : slots_)
        s = Slot{{0.0f, 0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 0.0f, 0.0f}, -1, 0};
}

void SlgScoutLineSet::SetOwner(int32_t unitId) {
    if (unitId == owner_)
        return;
    for (Slot& s : slots_)
        s.target = -1;
    used_ = 0;
    owner_ = unitId;
}

void SlgScoutLineSet::SetStart(const SvVector* position) {
    if (!position || distance(*position, start_) <= kMoved)
        return;
    start_ = *position;
    start_.w = 1.0f;
    // Free slots are rebuilt too, so their offsets keep matching the current start and their
    // stored ends. SetLine relies on this when it reuses one.
    for (Slot& s : slots_)
        rebuild(s);
}

SlgScoutLineSet::Slot* SlgScoutLineSet::choose(int32_t target) {
    return chooseSlot(slots_, kSlots, target, used_);
}

void SlgScoutLineSet::rebuild(Slot& s) {
    SvVector d;
    SvVec3Diff(&d, &start_, &s.end);
    d.w = 0.0f;
    const float length = SvVec3GetLength(&d);
    // Scales the direction to 3.4, half the width of the quad. A line of no length keeps a zero
    // offset instead of dividing by zero.
    if (length > 0.0f)
        SvVec3ScaleInPlace(&d, 3.4f / length);
    SvMatrix m;
    SvMtxIdentity(&m);
    // 0x4000 is a quarter turn about z, which sets the offset across the line in the x-y plane: a
    // line along x yields an offset of 3.4 along y.
    SvMtxRotateZ(&m, &m, 0x4000);
    SvMtxTransformVector(&s.half, &m, &d);
    s.half.w = 0.0f;
}

void SlgScoutLineSet::SetLine(int32_t kind, int32_t target, const SvVector* end) {
    Slot* s = end ? choose(target) : nullptr;
    if (!s)
        return;
    s->kind = kind;
    s->target = target;
    const float h = SvVec3GetLengthSq(&s->half);
    // An end that stayed put needs no work, provided the offset has been built; a near-zero
    // squared length means it has not.
    if (distance(*end, s->end) <= kMoved && (h > 0.001f || h < -0.001f))
        return;
    s->end = *end;
    s->end.w = 1.0f;
    rebuild(*s);
}

void SlgScoutLineSet::RemoveLine(int32_t unitId) {
    removeSlot(
        slots_, kSlots, unitId, owner_, used_,
        [](void* self) {
            auto* l = static_cast<SlgScoutLineSet*>(self);
            for (Slot& s : l->slots_)
                s.target = -1;
            l->used_ = 0;
            l->owner_ = -1;
        },
        this);
}

int32_t SlgScoutLineSet::Draw(const SvTexImage* image, const SvClutImage* clut) {
    SvVector origin;
    // Besides the display flag this needs the map's origin, so without that hook no map line is
    // drawn.
    if (!drawing_ || !image || used_ == 0 || !shown(0x40) || !g_display.mapOrigin ||
        !g_display.mapOrigin(&origin))
        return 0;
    int32_t n = 0;
    for (const Slot& s : slots_) {
        if (s.target == -1)
            continue;
        static constexpr uint32_t kColours[4] = {rgb(0x3f, 0xc8, 0x00), rgb(0xeb, 0x61, 0x00),
                                                 rgb(0xf3, 0xc8, 0x00), rgb(0x41, 0x6e, 0xff)};
        const uint32_t c = colour(relationColour(s.target, owner_, s.kind, kColours), 255);
        // Start and end are stored relative to the map and shifted only here, so a moving map view
        // needs no rebuild.
        const SvVector a = point(start_.x + origin.x, start_.y + origin.y, start_.z + origin.z);
        const SvVector b = point(s.end.x + origin.x, s.end.y + origin.y, s.end.z + origin.z);
        const SvVector& h = s.half;
        // Four vertices per line in strip order, two across the start and then two across the end.
        vertices_[n++] = {0.0f, 0.0f, c, a.x - h.x, a.y - h.y, a.z - h.z};
        vertices_[n++] = {1.0f, 0.0f, c, a.x + h.x, a.y + h.y, a.z + h.z};
        vertices_[n++] = {0.0f, 1.0f, c, b.x - h.x, b.y - h.y, b.z - h.z};
        vertices_[n++] = {1.0f, 1.0f, c, b.x + h.x, b.y + h.y, b.z + h.z};
    }
    if (n == 0)
        return n;
    // The interface draws the map view into its open batch; alone, the quads get a batch of
    // their own, in screen pixels like the interface's.
    const bool own = !SvPrimBatchIsOpen();
    if (own && !SvPrimBatchBegin(2))
        return n;
    if (own)
        SvPrimBatchAddEntryFlags(kSvEntryNoCamera);
    SvPrimBatchSetKind(3);
    SvPrimBatchSetTexture(image, clut);
    SvPrimBatchAddTexturedVertices(vertices_, n, 4, nullptr);
    // Only a batch opened here is closed here; the interface still has to add to its own.
    if (own)
        SvPrimBatchEnd();
    return n;
}
