/*
 * Keeps collision actors in numbered groups and answers which shapes overlap, what a ray hits and
 * how high the ground is. A group is a linked list of actors plus a height field, whose 8 by 8
 * grid gives the actors' nodes 64-bit cell masks. A query builds a mask for its own area, normally
 * drops nodes by cell and bounding sphere, and then tests shapes. Overlap and ground queries find
 * nothing until the group has a field, and masks are refreshed through UpdateCells. Hits land in
 * arrays owned by the server, which later queries overwrite.
 */
#include "tarn/framework/KdCollisionServer.h"

#include <cmath>
#include <cstring>
#include <new>

#include "tarn/framework/ErrorDialog.h"
#include "tarn/framework/KdCollisionActor.h"
#include "tarn/framework/KdCollisionEntity.h"
#include "tarn/framework/KdCollisionGeometry.h"
#include "tarn/framework/KdCollisionSphere.h"
#include "tarn/framework/KdHeightField.h"
#include "tarn/yq/YqHeap.h"
#include "tarn/yq/YqLog.h"
#include "tarn/yq/YqTag.h"

namespace {

constexpr char kHeapText[] = "[KdCollisionServer] KdCollisionHeapAlloc Failed.";
constexpr int32_t kStartCapacity = 32;
constexpr int32_t kGrowStep = 16;
constexpr float kCellSize = KdHeightField::kGridCellSize;
constexpr float kEpsilon = 0.0001f;

// Set by the constructor, so the server constructed last is the one GetInstance returns.
KdCollisionServer* g_server = nullptr;

// Returns null when the heap has no room, which each caller has to check. No constructor runs on
// the elements, so T must be valid with all bytes zero.
template <class T>
T* zeroed(int32_t count) {
    const uint32_t size = static_cast<uint32_t>(count) * sizeof(T);
    auto* p = static_cast<T*>(KdCollisionHeapAlloc(size));
    if (p)
        std::memset(static_cast<void*>(p), 0, size);
    return p;
}

bool badGroup(int32_t g, int32_t count) {
    // The 0x80 test refuses a negative byte that was widened without its sign, such as 255 for -1.
    return (g & 0x80) || g >= count || g < 0;
}

// Push accumulation along one axis.
struct AxisPush {
    // Tells "no push yet" apart from pushes that have cancelled out to 0.
    bool set = false;
    float value = 0.0f;
};

// True when node j of the actor lies in the query's cells and its bounding sphere meets the
// query's (centre c, radius r).
bool nodeMeets(KdCollisionActor* a, int32_t j, const uint32_t* cells, const SvVector& c, float r) {
    if (!a->NodeTouchesCells(cells[0], cells[1], j))
        return false;
    SvVector nc;
    a->GetNodeWorldCentre(&nc, j);
    const float reach = r + a->GetNodeRadius(j);
    // Both sides are squared to avoid a root. The comparison is strict, so spheres that just touch
    // do not meet.
    return KdDistanceSq(&c, &nc) < reach * reach;
}

}  // namespace

// Being noexcept, a null return makes the new expression yield null without running the
// constructor, so Create can return null.
void* KdCollisionServer::operator new(size_t size) noexcept {
    return YqAllocAlign(static_cast<uint32_t>(size), 16, YQ_CALLER());
}

void KdCollisionServer::operator delete(void* p) noexcept {
    if (p)
        YqFree(p, YQ_CALLER());
}

Task* KdCollisionServer::Create(Task* parent, const char*, int32_t, int32_t) {
    return new KdCollisionServer(parent, 6);
}

KdCollisionServer* KdCollisionServer::GetInstance() {
    return g_server;
}

KdCollisionServer::KdCollisionServer(Task* parent, int32_t groupCount) : KdUnit(parent) {
    SetTag(YqMakeTag("SCLI"));
    g_server = this;
    // The ground probe is a fixed vertical ray from y 5000 down to -5000. QueryGround changes only
    // its x and z, so offset, direction and length stay right for each call.
    SvVec4Set(&probe_.origin, 0.0f, 5000.0f, 0.0f, 1.0f);
    SvVec4Set(&probe_.end, 0.0f, -5000.0f, 0.0f, 1.0f);
    SvVec4Set(&probe_.offset, 0.0f, -10000.0f, 0.0f, 0.0f);
    SvVec4Set(&probe_.direction, 0.0f, -1.0f, 0.0f, 0.0f);
    probe_.length = 10000.0f;
    // Held in a signed byte, so the number of groups must not exceed 127.
    groupCount_ = static_cast<int8_t>(groupCount);
    groups_ = groupCount_ > 0 ? zeroed<KdCollisionGroup>(groupCount_) : nullptr;
    PushResultBuffer();
    rays_ = zeroed<KdCollisionRayHit>(kStartCapacity);
    if (rays_)
        rayCapacity_ = kStartCapacity;
    if (groups_ && rays_) {
        ClearFlags(kSkipDraw);
        SetStatus(GetStatus() | kStatusReady);
        return;
    }
    ErrorDialogPrintf(kKdErrCollisionHeap, kHeapText);
    SetStatus(GetStatus() | kStatusError);
    YqPrintError("[KdCollisionServer]初期化に失敗しました。");
}

KdCollisionServer::~KdCollisionServer() {
    KdCollisionHeapFree(groups_);
    groups_ = nullptr;
    groupCount_ = 0;
    KdCollisionHeapFree(rays_);
    rays_ = nullptr;
    // Result buffers form a stack, and the ones that were never popped are released here too.
    while (buffer_) {
        KdCollisionResultBuffer* previous = buffer_->previous;
        KdCollisionHeapFree(buffer_->results);
        delete buffer_;
        buffer_ = previous;
    }
    // If another server has been constructed since, it stays registered.
    if (g_server == this)
        g_server = nullptr;
}

// Appends the actor at the tail, so queries visit actors in the order they joined. Both links are
// overwritten, so the actor must not be in a list already. The group number is not stored in the
// actor here, yet LeaveGroup goes by the actor's own number, so the two must agree.
int KdCollisionServer::JoinGroup(KdCollisionActor* actor, int32_t g) {
    if (!groups_ || !actor || badGroup(g, groupCount_))
        return 0;
    KdCollisionGroup& group = groups_[g];
    actor->next = nullptr;
    actor->prev = group.last;
    if (group.last)
        group.last->next = actor;
    else
        group.first = actor;
    group.last = actor;
    return 1;
}

// Returns the actor's group number whether or not it was linked. Call it before that number
// changes, because the number selects the list whose ends are repaired.
int32_t KdCollisionServer::LeaveGroup(KdCollisionActor* actor) {
    const int32_t g = actor->GetGroup();
    if (!groups_ || badGroup(g, groupCount_))
        return g;
    KdCollisionGroup& group = groups_[g];
    // Only an actor that is linked in this group is taken out.
    if (!actor->prev && group.first != actor)
        return g;
    if (actor->prev)
        actor->prev->next = actor->next;
    else
        group.first = actor->next;
    if (actor->next)
        actor->next->prev = actor->prev;
    else
        group.last = actor->prev;
    // With both links cleared, a second call finds no prev and a different first, and changes
    // nothing.
    actor->prev = actor->next = nullptr;
    return g;
}

int KdCollisionServer::SetGroupField(int32_t g, KdHeightField* field) {
    if (!groups_ || badGroup(g, groupCount_))
        return 0;
    groups_[g].field = field;
    // Cell masks are relative to the field's origin, so those computed for another field mean
    // nothing for the new one.
    for (KdCollisionActor* a = groups_[g].first; a; a = a->next)
        UpdateCells(a);
    return 1;
}

// Groups hold plain pointers and one field may serve several of them, so the whole array is
// searched. A field has to be cleared here before it is destroyed.
void KdCollisionServer::ClearField(KdHeightField* field) {
    for (int32_t g = 0; groups_ && g < groupCount_; ++g)
        if (groups_[g].field == field)
            groups_[g].field = nullptr;
}

KdHeightField* KdCollisionServer::GetGroupField(int32_t g) const {
    return (groups_ && !badGroup(g, groupCount_)) ? groups_[g].field : nullptr;
}

const KdCollisionGroup* KdCollisionServer::GetGroup(int32_t g) const {
    return (groups_ && !badGroup(g, groupCount_)) ? &groups_[g] : nullptr;
}

// Marks the cell under the centre and the neighbours the radius reaches. Cell k is column + 8 *
// row and takes bit k % 32 of word k / 32: column 3, row 5 is cell 43, bit 11 of mask[1]. Only the
// eight direct neighbours are considered, so the result covers radii up to one cell size. With a
// null argument the mask is left as it was.
void KdCollisionServer::ComputeCells(const KdHeightField* field, uint32_t mask[2],
                                     const SvVector* centre, float radius) {
    if (!field || !mask || !centre)
        return;
    mask[0] = mask[1] = 0;
    const SvVector* origin = field->GetOrigin();
    const SvVector* extent = field->GetExtent();
    float a = centre->x - origin->x, c = centre->z - origin->z;
    // Positions off the field are pulled to its border, so they share the border cells. The 0.1
    // keeps a centre on the far edge inside the last cell instead of one past it.
    a = std::fmin(std::fmax(a, 0.0f), extent->x - 0.1f);
    c = std::fmin(std::fmax(c, 0.0f), extent->z - 0.1f);
    // An extent below 0.1 makes the upper limit above negative; this brings the value back to 0.
    // The negated form also catches NaN.
    if (!(a >= 0.0f))
        a = 0.0f;
    if (!(c >= 0.0f))
        c = 0.0f;
    const int32_t col = KdHeightField::GridIndex(a), row = KdHeightField::GridIndex(c);
    const int32_t cell = col + 8 * row;
    // Distance from the centre to the low edges of its cell, which shows below which neighbours
    // the radius spills into.
    const float ex = std::fmod(a, kCellSize), ez = std::fmod(c, kCellSize);
    auto set = [mask](int32_t k) { mask[k / 32] |= 1u << (k % 32); };
    set(cell);
    const float r = radius;
    const int32_t column = cell % 8;
    // The limits on cell keep the first and last rows from marking bits outside the 64. The column
    // checks below do the same for the sides, where cell - 1 would otherwise wrap to the end of
    // the previous row.
    const bool up = ez - r < 0.0f && cell > 7;
    const bool down = ez + r >= kCellSize && cell < 56;
    // A diagonal neighbour is marked when both of its edges are crossed, even if the circle misses
    // the corner, so the mask may hold a cell too many but not one too few. From cell 27 the left
    // side is 26, with 18 above it and 34 below.
    if (ex - r < 0.0f && column > 0) {
        set(cell - 1);
        if (up)
            set(cell - 9);
        if (down)
            set(cell + 7);
    }
    if (ex + r >= kCellSize && column < 7) {
        set(cell + 1);
        if (up)
            set(cell - 7);
        if (down)
            set(cell + 9);
    }
    if (up)
        set(cell - 8);
    if (down)
        set(cell + 8);
}

// Stores a snapshot of where the nodes are now. Once an actor has moved, its masks are out of date
// until this runs again.
void KdCollisionServer::UpdateCells(KdCollisionActor* actor) {
    if (!groups_ || !actor)
        return;
    const int32_t g = actor->GetGroup();
    if (badGroup(g, groupCount_) || !groups_[g].field)
        return;
    for (int32_t i = 0; i < actor->GetNodeCount(); ++i) {
        KdCollisionNode* node = actor->GetNode(i);
        const float r = actor->GetNodeRadius(i);
        if (r < kCellSize) {
            SvVector c;
            actor->GetNodeWorldCentre(&c, i);
            ComputeCells(groups_[g].field, node->cells, &c, r);
        } else {
            // A node as large as a cell could reach past the direct neighbours, so it is marked as
            // lying in all 64 cells.
            node->cells[0] = node->cells[1] = 0xFFFFFFFFu;
        }
    }
}

void KdCollisionServer::UpdateCells(KdEntity* entity) {
    // The cast gives null for a null entity or one without collision, and an entity may have no
    // actor yet; the other overload accepts null.
    if (auto* e = dynamic_cast<KdCollisionEntity*>(entity))
        UpdateCells(e->GetActor());
}

// Returns the number of hits of one shape, moved by offset, against a group. A candidate needs a
// bit of mask in its actor's group word and again in its own flags. Without kKdQueryStore hits are
// only counted. Unlike QueryActor, this loop has no check that skips the shape's own actor.
int32_t KdCollisionServer::QueryShape(int32_t g, KdCollisionShape* shape, const SvVector* offset,
                                      uint32_t mask, uint32_t flags) {
    if (!buffer_ || !groups_ || badGroup(g, groupCount_) || !shape)
        return 0;
    const KdCollisionGroup& group = groups_[g];
    if (!group.first || !group.field)
        return 0;
    SvVector c;
    shape->GetWorldCentre(&c);
    SvVector off{0.0f, 0.0f, 0.0f, 0.0f};
    // The centre moves with the offset so that cells and spheres are checked where the shape would
    // be, not where it is.
    if (offset) {
        SvVec3Add(&c, offset, nullptr);
        off = *offset;
        off.w = 1.0f;
    }
    const float r = shape->GetBoundingRadius();
    uint32_t cells[2] = {0, 0};
    ComputeCells(group.field, cells, &c, r);
    int32_t i = 0;
    int32_t status = 0;
    for (KdCollisionActor* a = group.first; a; a = a->next) {
        if ((!a->IsEnabled() && !(flags & kKdQueryDisabled)) || !(a->GetGroupWord() & mask))
            continue;
        bool nextActor = false;
        for (int32_t j = 0; j < a->GetNodeCount() && !nextActor; ++j) {
            if (!nodeMeets(a, j, cells, c, r))
                continue;
            for (KdCollisionShape* s = a->GetFirstShape(j); s; s = s->GetNext()) {
                if (!s->IsEnabled() || !(s->GetFlags() & mask))
                    continue;
                SvVector push;
                if (!shape->TestShape(s, &off, &push, kKdTestVertical | kKdTestHorizontal))
                    continue;
                if (flags & kKdQueryStore)
                    buffer_->results[i] = {push, a->GetEntity(), a, s, 0};
                ++i;
                if (flags & kKdQueryFirst)
                    return i;
                // Growing right after the count goes up keeps slot i free for the next hit. With
                // 32 slots, hit 32 makes i equal 32 and the array grows to 48.
                if (i >= buffer_->capacity && !GrowResults()) {
                    status = kKdErrCollisionHeap;
                    break;
                }
                if (flags & kKdQueryOncePerActor) {
                    // The break leaves only the shape loop; the flag also ends the node loop.
                    nextActor = true;
                    break;
                }
            }
            if (status)
                break;
        }
        if (status)
            break;
    }
    // A full result array keeps the hits found so far; the report above says why it stopped.
    return i;
}

// Tests the actor, moved by offset, against the others in its own group and returns the number of
// hits. Only node 0 of the moving actor takes part, against all nodes of the others. Besides the
// stored hits, kKdQueryAccumulate leaves a combined push in push_, with y kept at 0.
int32_t KdCollisionServer::QueryActor(KdCollisionActor* actor, const SvVector* offset,
                                      uint32_t mask, uint32_t flags) {
    if (!actor || !offset || !buffer_ || !groups_)
        return 0;
    const int32_t g = actor->GetGroup();
    if (badGroup(g, groupCount_))
        return 0;
    const KdCollisionGroup& group = groups_[g];
    if (!group.first || !group.field)
        return 0;
    SvVec4Set(&push_, 0.0f, 0.0f, 0.0f, 0.0f);
    SvVector c;
    actor->GetNodeWorldCentre(&c, 0);
    SvVec3Add(&c, offset, nullptr);
    const float rA = actor->GetNodeRadius(0);
    uint32_t cells[2] = {0, 0};
    ComputeCells(group.field, cells, &c, rA);
    int32_t i = 0;
    AxisPush ax, az;
    bool conflict = false;
    KdCollisionActor* remembered = nullptr;
    // Merges one push into an axis. Pushes the same way keep the larger one: 0.2 then 0.5 gives
    // 0.5. An opposite push is added if it comes from the remembered actor, so -0.3 then leaves
    // 0.2; from another actor it is a conflict. The remembered actor is the first to give a push
    // worth counting, and x and z share it.
    auto accumulate = [&](AxisPush& axis, float p, KdCollisionActor* b) {
        if (std::fabs(p) <= kEpsilon)
            return;
        if (!remembered)
            remembered = b;
        if (!axis.set) {
            axis.set = true;
            axis.value = p;
        } else if ((axis.value < 0.0f && p > 0.0f) || (axis.value > 0.0f && p < 0.0f)) {
            if (b == remembered)
                axis.value += p;
            else
                conflict = true;
        } else if (std::fabs(axis.value) < std::fabs(p)) {
            axis.value = p;
        }
    };
    const uint32_t testFlags = kKdTestVertical | kKdTestHorizontal;
    bool stop = false;
    for (KdCollisionActor* b = group.first; b && !stop; b = b->next) {
        if (b == actor || !(b->GetGroupWord() & mask) || !b->IsEnabled())
            continue;
        bool nextActor = false;
        for (int32_t j = 0; j < b->GetNodeCount() && !nextActor && !stop; ++j) {
            // An actor with kNoPreTest goes straight to the shape tests, without the cell and
            // sphere checks.
            if (!(b->GetFlags() & KdCollisionActor::kNoPreTest) && !nodeMeets(b, j, cells, c, rA))
                continue;
            for (KdCollisionShape* s = b->GetFirstShape(j); s && !nextActor && !stop;
                 s = s->GetNext()) {
                if (!s->IsEnabled() || !(s->GetFlags() & mask))
                    continue;
                // Shapes with this bit only report a touch to both actors. They are tested against
                // the moving actor's 0x8 shape and neither raise the hit count nor add to the
                // push.
                if (s->GetFlags() & 0x40) {
                    KdCollisionShape* probe = actor->FindShape(0x8, nullptr, 0);
                    SvVector push;
                    if (probe && probe->TestShape(s, offset, &push, testFlags)) {
                        buffer_->results[i].push = push;
                        KdCollisionHit toA{push, b->GetEntity(), b, s, 0};
                        KdCollisionHit toB{push, actor->GetEntity(), actor, probe, 0};
                        actor->NotifyTouch(s->GetAttribute(1), &toA);
                        b->NotifyTouch(s->GetAttribute(1), &toB);
                    }
                    continue;
                }
                for (KdCollisionShape* f = actor->GetFirstShape(0); f; f = f->GetNext()) {
                    if (!f->IsEnabled() || !(f->GetFlags() & mask))
                        continue;
                    SvVector push;
                    if (!f->TestShape(s, offset, &push, testFlags))
                        continue;
                    if (flags & kKdQueryStore) {
                        KdCollisionHit* r = &buffer_->results[i];
                        *r = {push, b->GetEntity(), b, s, 0};
                        // The callbacks run in the middle of the walk. One that starts an overlap
                        // query of its own needs PushResultBuffer before and PopResultBuffer
                        // after, or it writes over the hits stored here. The walk reads b->next
                        // afterwards and LeaveGroup clears that link, so removing b in a callback
                        // ends the walk.
                        actor->NotifyContact(0, 0, r);
                        KdCollisionHit back{
                            {-push.x, -push.y, -push.z, 0.0f}, actor->GetEntity(), actor, f, 0};
                        b->NotifyContact(0, 0, &back);
                    }
                    if (flags & kKdQueryAccumulate) {
                        accumulate(ax, push.x, b);
                        accumulate(az, push.z, b);
                        push_.x = ax.value;
                        push_.z = az.value;
                    }
                    ++i;
                    // Returning before the conflict step loses nothing, since a conflict takes two
                    // pushes.
                    if (flags & kKdQueryFirst)
                        return i;
                    if (i >= buffer_->capacity && !GrowResults()) {
                        stop = true;
                        break;
                    }
                    if (flags & kKdQueryOncePerActor) {
                        nextActor = true;
                        break;
                    }
                }
            }
        }
    }
    // Caught between two actors that push in opposite directions, no push would free the actor, so
    // the whole move is undone: an offset of 0.5 in x gives a push of -0.5.
    if (conflict)
        SvVec4Set(&push_, -offset->x, -offset->y, -offset->z, 0.0f);
    return i;
}

// Returns the number of hits in rays_, with the index of the closest in nearest_. The direction is
// normalised here, so length is a world distance whatever the size of the vector passed in. Hits
// are stored in the order found, not sorted by distance.
int32_t KdCollisionServer::QueryRay(int32_t g, const SvVector* origin, const SvVector* direction,
                                    uint32_t mask, uint32_t flags, float length) {
    if (!rays_ || !groups_ || badGroup(g, groupCount_) || !origin || !direction)
        return 0;
    nearest_ = -1;
    KdCollisionRay ray;
    ray.origin = *origin;
    ray.origin.w = 1.0f;
    SvVec3Normalize(&ray.direction, direction);
    ray.direction.w = 0.0f;
    SvVec4Set(&ray.end, origin->x + ray.direction.x * length, origin->y + ray.direction.y * length,
              origin->z + ray.direction.z * length, 1.0f);
    SvVec4Set(&ray.offset, ray.end.x - origin->x, ray.end.y - origin->y, ray.end.z - origin->z,
              0.0f);
    ray.length = length;
    const KdCollisionGroup& group = groups_[g];
    uint32_t cells[2] = {0, 0};
    int32_t i = 0;
    if (group.field) {
        KdCollisionRayHit* r = &rays_[0];
        // The field goes first and its hit takes slot 0. The ray is then cut at that point, so
        // actors behind the terrain are not hit. A null entity, actor and shape mark the entry as
        // terrain.
        if (group.field->TestRay(&ray.origin, &ray.end, r, cells)) {
            ray.end = r->point;
            ray.length = KdDistance(&ray.origin, &r->point);
            r->distance = ray.length;
            r->entity = nullptr;
            r->actor = nullptr;
            r->shape = nullptr;
            nearest_ = 0;
            i = 1;
        }
    }
    for (KdCollisionActor* a = group.first; a; a = a->next) {
        if (!(a->GetGroupWord() & mask) || !a->IsEnabled())
            continue;
        for (int32_t j = 0; j < a->GetNodeCount(); ++j) {
            if (!a->NodeTouchesCells(cells[0], cells[1], j))
                continue;
            SvVector nc;
            a->GetNodeWorldCentre(&nc, j);
            const float rn = a->GetNodeRadius(j);
            // The node's sphere is compared with the ray as already shortened, so nodes beyond a
            // known hit drop out here. The function returns a squared distance, hence rn * rn.
            if (KdClosestPointOnSegment(&nc, &ray.origin, &ray.end, nullptr, nullptr, 0) > rn * rn)
                continue;
            bool nextNode = false;
            for (KdCollisionShape* s = a->GetFirstShape(j); s && !nextNode; s = s->GetNext()) {
                if (!s->IsEnabled() || !(s->GetFlags() & mask))
                    continue;
                KdCollisionRayHit* r = &rays_[i];
                const int hit =
                    (flags & kKdQuerySegment) ? s->TestSegment(r, &ray) : s->TestRay(r, &ray);
                if (!hit)
                    continue;
                r->entity = a->GetEntity();
                r->actor = a;
                r->shape = s;
                r->attribute = s->GetAttribute(0);
                // The strict comparison keeps the earlier hit when two are equally far.
                if (nearest_ < 0 || r->distance < rays_[nearest_].distance)
                    nearest_ = i;
                // Cutting the ray at each hit means later shapes are tested only up to it. With
                // kKdQueryKeepLength the ray keeps its length, so shapes behind one another are
                // all reported. End, length and offset describe the same ray and have to change
                // together.
                if (!(flags & kKdQueryKeepLength)) {
                    ray.end = r->point;
                    ray.end.w = 1.0f;
                    ray.length = KdDistance(&ray.origin, &r->point);
                    SvVec4Set(&ray.offset, ray.end.x - ray.origin.x, ray.end.y - ray.origin.y,
                              ray.end.z - ray.origin.z, 0.0f);
                }
                ++i;
                // This is the first hit found in list order, which need not be the nearest.
                if (flags & kKdQueryFirst)
                    return i;
                // The nearest hit stays valid in the array that grows.
                if (i >= rayCapacity_ && !GrowRayResults())
                    return i;
                if (flags & kKdQueryOncePerNode)
                    nextNode = true;
            }
        }
    }
    return i;
}

// Takes the higher of two surfaces at the point's x and z: the height field and the highest ground
// shape of an actor. The point's y is not used, so a surface above the point can win. A group
// without a field gives 0 and an empty hit.
float KdCollisionServer::QueryGround(int32_t g, const SvVector* point, KdCollisionGroundHit* out) {
    if (!groups_ || badGroup(g, groupCount_) || !out || !point)
        return 0.0f;
    *out = {{0.0f, 0.0f, 0.0f, 0.0f}, 0.0f, nullptr, 0};
    // Starts far below the probe's lower end, so whatever surface the probe hits replaces it.
    KdCollisionGroundHit best{{0.0f, 0.0f, 0.0f, 0.0f}, -100000.0f, nullptr, 0};
    const KdCollisionGroup& group = groups_[g];
    if (!group.field)
        return 0.0f;
    uint32_t cells[2] = {0, 0};
    ComputeCells(group.field, cells, point, 0.0f);
    probe_.origin.x = probe_.end.x = point->x;
    probe_.origin.z = probe_.end.z = point->z;
    for (KdCollisionActor* a = group.first; a; a = a->next) {
        if (!a->IsEnabled() || !(a->GetGroupWord() & KdCollisionActor::kGroundFlag))
            continue;
        for (int32_t j = 0; j < a->GetNodeCount(); ++j) {
            if (!a->NodeTouchesCells(cells[0], cells[1], j))
                continue;
            SvVector nc;
            a->GetNodeWorldCentre(&nc, j);
            const float rn = a->GetNodeRadius(j);
            // The probe spans the full height, so only the distance in plan matters for the node's
            // sphere.
            if (!(KdDistanceSqXZ(&nc, point) < rn * rn))
                continue;
            for (KdCollisionShape* s = a->GetFirstShape(j); s; s = s->GetNext()) {
                if (!s->IsEnabled() || !(s->GetFlags() & KdCollisionActor::kGroundFlag))
                    continue;
                KdCollisionRayHit hit;
                // The probe is not shortened between shapes; the greatest height wins whatever the
                // order of the actors.
                if (s->TestRay(&hit, &probe_) && hit.point.y > best.height)
                    best = {hit.normal, hit.point.y, a,
                            static_cast<int32_t>(CategoryFlag(s->GetAttribute(0)) | 0x3)};
            }
        }
    }
    int32_t flags = 0;
    const float h = group.field->GetHeight(point->x, point->z, &out->normal, &flags);
    out->flags = flags;
    out->height = h;
    // At equal height the field wins, and out keeps the null actor that marks the ground as
    // terrain.
    if (best.height <= h)
        return h;
    *out = best;
    return best.height;
}

float KdCollisionServer::GetGroundHeight(int32_t g, const SvVector* point, SvVector* normal,
                                         int32_t* flags) {
    KdCollisionGroundHit hit;
    const float h = QueryGround(g, point, &hit);
    if (normal)
        *normal = hit.normal;
    if (flags)
        *flags = hit.flags;
    return h;
}

// Checks against the capacity, not the number of hits, so the caller must stay below the count its
// query returned; later slots may hold older hits. The pointer is dead once the array grows or its
// buffer is popped.
KdCollisionHit* KdCollisionServer::GetQueryResult(int32_t i) const {
    return (buffer_ && i >= 0 && i < buffer_->capacity) ? &buffer_->results[i] : nullptr;
}

KdCollisionRayHit* KdCollisionServer::GetRayResult(int32_t i) const {
    return (rays_ && i >= 0 && i < rayCapacity_) ? &rays_[i] : nullptr;
}

KdCollisionRayHit* KdCollisionServer::GetNearestRayResult() const {
    // An index rather than a pointer is kept, so it survives the move to a larger array. It
    // belongs to the latest QueryRay.
    return nearest_ >= 0 ? GetRayResult(nearest_) : nullptr;
}

// Puts a fresh array on top of the stack so that a nested query leaves the outer hits alone. On
// failure the old buffer stays current, so call PopResultBuffer only after a 1; otherwise it would
// take away the outer query's buffer.
int KdCollisionServer::PushResultBuffer() {
    auto* b = new (std::nothrow) KdCollisionResultBuffer{nullptr, buffer_, kStartCapacity};
    if (!b)
        return 0;
    b->results = zeroed<KdCollisionHit>(kStartCapacity);
    if (!b->results) {
        ErrorDialogPrintf(kKdErrCollisionHeap, kHeapText);
        delete b;
        return 0;
    }
    buffer_ = b;
    return 1;
}

void KdCollisionServer::PopResultBuffer() {
    // The bottom buffer is never popped, since queries need one to write to.
    if (!buffer_ || !buffer_->previous)
        return;
    KdCollisionResultBuffer* top = buffer_;
    buffer_ = top->previous;
    KdCollisionHeapFree(top->results);
    delete top;
}

// Adds 16 slots by copying to a new array. On failure the old array and its hits stay in place. On
// success it is freed, so pointers into it must be fetched again.
int KdCollisionServer::GrowResults() {
    if (!buffer_)
        return 0;
    auto* grown = zeroed<KdCollisionHit>(buffer_->capacity + kGrowStep);
    if (!grown) {
        ErrorDialogPrintf(kKdErrCollisionHeap, kHeapText);
        return 0;
    }
    std::memcpy(static_cast<void*>(grown), buffer_->results,
                static_cast<size_t>(buffer_->capacity) * sizeof(KdCollisionHit));
    KdCollisionHeapFree(buffer_->results);
    buffer_->results = grown;
    buffer_->capacity += kGrowStep;
    return 1;
}

// Works like GrowResults, but rays have a single array and no stack, so a nested QueryRay replaces
// the outer one's hits.
int KdCollisionServer::GrowRayResults() {
    auto* grown = zeroed<KdCollisionRayHit>(rayCapacity_ + kGrowStep);
    if (!grown) {
        ErrorDialogPrintf(kKdErrCollisionHeap, kHeapText);
        return 0;
    }
    if (rays_)
        std::memcpy(static_cast<void*>(grown), rays_,
                    static_cast<size_t>(rayCapacity_) * sizeof(KdCollisionRayHit));
    KdCollisionHeapFree(rays_);
    rays_ = grown;
    rayCapacity_ += kGrowStep;
    return 1;
}

// The table's order decides when several bits are set: 0xC holds both 0x4 and 0x8 and gives 3,
// because 0x4 comes first. Flags with none of the bits give -1.
int32_t KdCollisionServer::ShapeCategory(uint32_t flags) {
    static constexpr struct {
        uint32_t bit;
        int32_t category;
    } kOrder[] = {{0x4, 3},    {0x100, 4}, {0x8, 1},    {0x10, 2},   {0x20, 7},  {0x40, 5},
                  {0x1000, 6}, {0x80, 9},  {0x200, 10}, {0x400, 11}, {0x800, 12}};
    for (const auto& row : kOrder)
        if (flags & row.bit)
            return row.category;
    return -1;
}

// Reverse of ShapeCategory, except that 3 and 8 share 0x4, so 8 comes back as 3. Numbers outside 1
// to 12 give 0.
uint32_t KdCollisionServer::CategoryFlag(int32_t n) {
    static constexpr uint32_t kFlags[13] = {0,    0x8, 0x10, 0x4,   0x100, 0x40, 0x1000,
                                            0x20, 0x4, 0x80, 0x200, 0x400, 0x800};
    return (n >= 1 && n <= 12) ? kFlags[n] : 0;
}

void KdCollisionServer::SetDrawCount(int32_t n) {
    drawCount_ = n;
    // A count of 0 sets the skip flag only while drawWord_ is 0 as well.
    if (n > 0 || drawWord_)
        ClearFlags(kSkipDerivedB);
    else
        SetFlags(kSkipDerivedB);
}

// Drops the node pointer without deleting anything, so use it on a new list or after Clear.
void KdCollisionList::Init(int32_t typeWord) {
    first = nullptr;
    count = 0;
    type = typeWord;
}

void KdCollisionList::Clear() {
    while (first) {
        // Read before the delete, because the node's memory is gone afterwards. The type is kept,
        // so the emptied list can be filled again.
        Node* next = first->next;
        delete first;
        first = next;
    }
    count = 0;
}
