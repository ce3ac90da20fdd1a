/*
 * Tracks which units of two opposing sides see each other and which enemies each side knows of. A
 * scout per unit tests sight and holds the list of units it sees; the side's record counts those
 * sightings and decides when a unit is found or lost. Sight tests do not add sightings themselves:
 * they send see packets, and HandleSeePacket makes the change, while an unsee is applied at once
 * and then sent. UpdateInfluences runs the tests and drives the direction display; UpdateLate
 * afterwards scans the scout points and moves fresh finds and losses into the report lists. The
 * game is reached through hook tables, and a hook that is not set gives a neutral answer.
 */
#include "tarn/slg/ai/SlgScoutServer.h"

#include <cmath>
#include <cstring>

#include "tarn/framework/BmGameOptions.h"
#include "tarn/framework/ResourceServer.h"
#include "tarn/gameinfo/BmSlgGameInfo.h"
#include "tarn/slg/core/network/NetworkPacket.h"
#include "tarn/slg/core/network/NetworkProcess.h"
#include "tarn/sv/SvChunk.h"
#include "tarn/sv/texture/SvTexture.h"
#include "tarn/yq/YqLog.h"
#include "tarn/yq/YqTag.h"

namespace {

// The one live server: the constructor sets it and the destructor clears it. While it is null the
// free functions at the end of the file do nothing or answer 0.
SlgScoutServer* g_scout = nullptr;
SlgScoutUnitHooks g_units;
// Tells installed hooks from the empty default table, so that SlgScoutIsUnitDiscovered knows
// whether to look up the unit's side or take the caller's hint.
bool g_hasUnitHooks = false;
SlgScoutSightHooks g_sight;

// See packet after the header: seen unit at 8, seer at 12 (-1 for none), point id at 16, distance
// at 20, one-way flag at 24, hold flag at 28, seer's side at 32, seen unit's side at 33, sending
// member at 36. Writers and HandleSeePacket must agree on these offsets.
constexpr uint32_t kSeeSize = 48;
// Unsee packet after the header: unseen unit at 8, the viewer that stops at 12, mutual flag at 16,
// point id at 20, the viewer's side at 24, the unseen unit's side at 25, sending member at 28.
constexpr uint32_t kUnseeSize = 32;
constexpr int32_t kLostMessage = 75;
// The option record's word that switches the scout direction display (default 1).
constexpr int32_t kDirectionOption = 5;

// A negative id fails before the hook is asked, so -1 can be passed as "no unit". Without the hook
// no unit exists, which turns off the helpers that build on this one.
int unitExists(int32_t id) {
    return id >= 0 && g_units.exists && g_units.exists(id);
}

// The -1 for a missing unit fails validSide, so a packet about a unit that is gone is dropped by
// the handlers instead of indexing a side record.
int32_t unitSide(int32_t id) {
    return unitExists(id) && g_units.getSide ? g_units.getSide(id) : -1;
}

SlgScoutEntry* newEntry() {
    // The plain form: the game's heap serves it (aligned forms bypass it).
    return new SlgScoutEntry();
}

void freeEntry(SlgScoutEntry* e) {
    delete e;
}

// Takes the head by reference and nulls it, so the owner is left with an empty list rather than a
// dangling pointer.
void freeList(SlgScoutEntry*& head) {
    for (SlgScoutEntry* e = head; e;) {
        SlgScoutEntry* next = e->next;
        freeEntry(e);
        e = next;
    }
    head = nullptr;
}

// Entries whose kind is not 0 are passed over even when their unit id matches.
SlgScoutEntry* findIn(SlgScoutEntry* head, int32_t unitId) {
    for (SlgScoutEntry* e = head; e; e = e->next)
        if (e->kind == 0 && e->unitId == unitId)
            return e;
    return nullptr;
}

// Unlinks and frees the first entry of the unit; true when there was one.
bool removeFirst(SlgScoutEntry*& head, int32_t unitId) {
    // The pointer walks the links rather than the entries, so the head and an inner entry are
    // unlinked in the same way.
    for (SlgScoutEntry** p = &head; *p; p = &(*p)->next)
        if ((*p)->kind == 0 && (*p)->unitId == unitId) {
            SlgScoutEntry* e = *p;
            *p = e->next;
            freeEntry(e);
            return true;
        }
    return false;
}

// Moves the entries themselves to the tail and empties the source, so ownership passes without a
// copy. With 3 entries in the target and 2 in the source, the counts end as 5 and 0.
void appendList(SlgScoutEntry*& head, int32_t& count, SlgScoutEntry*& list, int32_t& listCount) {
    SlgScoutEntry** tail = &head;
    while (*tail)
        tail = &(*tail)->next;
    *tail = list;
    count += listCount;
    list = nullptr;
    listCount = 0;
}

// Counts the index down along the list: index 1 of two entries gives the second, index 2 runs off
// the end and gives null.
const SlgScoutEntry* nthEntry(const SlgScoutEntry* head, int32_t index) {
    if (index < 0)
        return nullptr;
    for (const SlgScoutEntry* e = head; e; e = e->next, --index)
        if (index == 0)
            return e;
    return nullptr;
}

// Without `all`, entries that still have flag bit 0 set, the unread ones, stay in the list and the
// read ones are freed.
void clearReports(SlgScoutEntry*& head, int32_t& count, int all) {
    if (all) {
        freeList(head);
        count = 0;
        return;
    }
    for (SlgScoutEntry** p = &head; *p;) {
        SlgScoutEntry* e = *p;
        // The link pointer advances past a kept entry only; after a removal it already leads to
        // the next one.
        if (e->flags & 1) {
            p = &e->next;
            continue;
        }
        *p = e->next;
        freeEntry(e);
        if (count > 0)
            --count;
    }
}

// Writes {unit id, discoverer} of the index-th entry; 0 past the end or without `out`.
int reportAt(const SlgScoutEntry* head, int32_t index, int32_t out[2]) {
    const SlgScoutEntry* e = out ? nthEntry(head, index) : nullptr;
    if (!e)
        return 0;
    out[0] = e->unitId;
    out[1] = e->discoverer;
    return 1;
}

// Clears the unread bit and leaves the entry in place, so report indexes do not shift until
// clearReports removes it.
int markRead(SlgScoutEntry* head, int32_t unitId) {
    SlgScoutEntry* e = findIn(head, unitId);
    if (e)
        e->flags &= ~1;
    return e != nullptr;
}

// The member pointers pick which list and counter to clear, so found and lost reports share this
// code. Side -1 clears both sides.
void clearSides(SlgScoutInfluence* const (&records)[2], int32_t side, int all,
                SlgScoutEntry* SlgScoutInfluence::*list, int32_t SlgScoutInfluence::*count) {
    for (int32_t s = 0; s < 2; ++s)
        if (side == -1 || side == s)
            clearReports(records[s]->*list, records[s]->*count, all);
}

// Copied byte by byte, as the packet is raw memory and a cast to int32_t would break the alignment
// and aliasing rules.
int32_t readInt(const SlgNetCmdHeader* p, size_t offset) {
    int32_t v;
    std::memcpy(&v, reinterpret_cast<const uint8_t*>(p) + offset, sizeof v);
    return v;
}

// Sides are signed bytes: 0xFF reads as -1 and then fails validSide.
int8_t readSide(const SlgNetCmdHeader* p, size_t offset) {
    return static_cast<int8_t>(reinterpret_cast<const uint8_t*>(p)[offset]);
}

void writeInt(uint8_t* p, size_t offset, int32_t v) {
    std::memcpy(p + offset, &v, sizeof v);
}

int32_t myMemberId() {
    NetworkProcess* n = NetworkProcess::GetInstance();
    return n ? n->GetMyMemberId() : 0;
}

bool validSide(int32_t side) {
    return side == 0 || side == 1;
}

// A category-4 packet of `id` in the zeroed buffer.
SlgNetCmdHeader* startPacket(uint8_t* buffer, uint8_t id, uint32_t size, uint8_t route) {
    // Zeroed before the header is written, so a field that a sender leaves out goes out as 0 and
    // not as stack contents.
    std::memset(buffer, 0, size);
    auto* header = reinterpret_cast<SlgNetCmdHeader*>(buffer);
    NetworkPacket::Init(header, 4, id, size);
    header->route = route;
    return header;
}

// With no network process the local game leads, so the scout points are still scanned there.
bool isLeader() {
    NetworkProcess* n = NetworkProcess::GetInstance();
    return !n || n->IsLeader();
}

}  // namespace

// Null puts the default table back, whose unset members turn the unit queries off.
void SlgScoutSetUnitHooks(const SlgScoutUnitHooks* hooks) {
    g_units = hooks ? *hooks : SlgScoutUnitHooks{};
    g_hasUnitHooks = hooks != nullptr;
}

void SlgScoutSetSightHooks(const SlgScoutSightHooks* hooks) {
    g_sight = hooks ? *hooks : SlgScoutSightHooks{};
}

namespace {

constexpr float kMoveEpsilon = 0.1f;
// Updates between two sight tests of a scout. checkSight sets the count to 5 and ProcessResults
// lowers it once per call, so a scout tested in update 0 may test again in update 5, unless
// MarkRecheck clears the count sooner.
constexpr int32_t kThrottle = 5;
constexpr int32_t kStillFrames = 10;

int32_t unitArea(int32_t id) {
    return unitExists(id) && g_units.getArea ? g_units.getArea(id) : 0;
}

// A unit that is gone reads as 0 hit points, so the code below treats it like a dead one.
int32_t unitHp(int32_t id) {
    return unitExists(id) && g_units.getHp ? g_units.getHp(id) : 0;
}

int concealed(int32_t id) {
    return unitExists(id) && g_units.isConcealed ? g_units.isConcealed(id) : 0;
}

// With no range hook the range is 0 and no distance is below it, so a concealed unit then counts
// as out of range at any distance.
float viewRange(int32_t id, int bonus) {
    return g_sight.range ? g_sight.range(id, bonus) : 0.0f;
}

// Falls back to the unit's plain position when no sight point hook is set, and to the origin when
// neither is.
void sightPointOf(int32_t id, float out[3]) {
    out[0] = out[1] = out[2] = 0.0f;
    if (g_sight.sightPoint)
        g_sight.sightPoint(id, out);
    else if (g_units.getPosition)
        g_units.getPosition(id, out);
}

// Measured from the given point, often a sight point, to the unit's plain position, so a height
// difference between the two counts in the distance.
float distanceTo(const float from[3], int32_t id) {
    float p[3] = {};
    if (g_units.getPosition)
        g_units.getPosition(id, p);
    const float dx = p[0] - from[0], dy = p[1] - from[1], dz = p[2] - from[2];
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

int32_t debugValue(int32_t which) {
    return g_sight.debugValue ? g_sight.debugValue(which) : 0;
}

// Without the hook no unit stands still, so checkTarget does not skip pairs on this ground.
bool standsStill(int32_t id) {
    return g_sight.standingFrames && g_sight.standingFrames(id) >= kStillFrames;
}

int32_t hostileSide(int32_t side) {
    return side == 0 ? 1 : side == 1 ? 0 : -1;
}

}  // namespace

// ---- SlgScoutUnit ----

SlgScoutUnit::~SlgScoutUnit() {
    // Frees memory only; the side's sighting counts are not lowered. RemoveScout therefore calls
    // Release before it deletes a scout whose side lives on.
    freeList(seen_);
    releasePending();
}

// Request ids belong to the sight hook, so each is handed back before its record is deleted.
void SlgScoutUnit::releasePending() {
    for (Request* r = requests_; r;) {
        Request* next = r->next;
        if (g_sight.releaseRequest)
            g_sight.releaseRequest(r->id);
        delete r;
        r = next;
    }
    requests_ = nullptr;
}

// Clears the throttle so that the next test is not held back. With the count at 1 the recheck
// flags last for two tests: the first finds 1 and leaves 0, the second finds 0 and clears the
// flags.
void SlgScoutUnit::MarkRecheck(int32_t discover) {
    flags_ |= discover ? kDiscoverRecheck : kLostRecheck;
    throttle_ = 0;
    recheckCount_ = 1;
}

int32_t SlgScoutUnit::GetArea() const {
    return unitArea(unitId_);
}

// The outputs are set to -1 and 0 before the first return, so they are defined on failure too.
// Dead units are passed over, and on equal distances the entry nearer the head wins.
int SlgScoutUnit::FindNearestSeen(int32_t* unitId, float* distance) const {
    *unitId = -1;
    *distance = 0.0f;
    if (!seen_ || !unitExists(unitId_))
        return 0;
    float from[3] = {};
    if (g_units.getPosition)
        g_units.getPosition(unitId_, from);
    for (const SlgScoutEntry* e = seen_; e; e = e->next) {
        if (unitHp(e->unitId) == 0)
            continue;
        const float d = distanceTo(from, e->unitId);
        if (*unitId < 0 || d < *distance) {
            *unitId = e->unitId;
            *distance = d;
        }
    }
    return *unitId >= 0;
}

int32_t SlgScoutUnit::CountPending() const {
    int32_t n = 0;
    for (const Request* r = requests_; r; r = r->next)
        ++n;
    return n;
}

// A scout does not test until its unit is reported as staying. The flag then records this, so a
// unit that moves off again goes on testing.
void SlgScoutUnit::TryCheckSight(int32_t area) {
    if (!(flags_ & kStarted)) {
        if (!unitExists(unitId_) || !g_sight.isStaying || !g_sight.isStaying(unitId_))
            return;
        flags_ |= kStarted;
    }
    checkSight(area);
}

// Ends a sighting from this scout to the unit or, with `reverse`, from the unit to this one. Both
// branches look first whether the sighting exists, so calling it for a pair without one costs no
// packet. `mutual` makes the handler drop the opposite direction as well, and has no effect with
// `reverse`.
void SlgScoutUnit::SendUnsee(int32_t unitId, int32_t side, int32_t mutual, int reverse) {
    SlgScoutServer* server = SlgScoutServer::GetInstance();
    if (!server)
        return;
    alignas(8) uint8_t packet[kUnseeSize];
    SlgNetCmdHeader* header = startPacket(packet, 3, kUnseeSize, 2);
    if (!reverse) {
        if (!Unsee(unitId, 1))
            return;
        writeInt(packet, 8, unitId);
        writeInt(packet, 12, unitId_);
        writeInt(packet, 16, mutual);
        packet[24] = static_cast<uint8_t>(side_);
        packet[25] = static_cast<uint8_t>(side);
    } else {
        if (!server->IsSeeing(unitId, unitId_))
            return;
        writeInt(packet, 8, unitId_);
        writeInt(packet, 12, unitId);
        writeInt(packet, 16, 0);
        packet[24] = static_cast<uint8_t>(side);
        packet[25] = static_cast<uint8_t>(side_);
    }
    writeInt(packet, 20, 0);
    writeInt(packet, 28, myMemberId());
    // Applied here before sending, so the entry is already freed when this returns and a caller
    // walking the seen list must have read its next link. The member id at 28 lets a handler
    // called with skipOwn ignore the sender's own packet.
    server->HandleUnseePacket(header, 0);
    NetworkSendPacket(header);
}

// When the target is hidden the roles swap. Viewer 3 testing a hidden target 8 sends "8 sees 3,
// one way". If only the viewer is hidden it sends "3 sees 8, one way", and if neither is, "3 sees
// 8" with flag 0, which the handler applies in both directions.
void SlgScoutUnit::sendSee(int32_t target, float distance, int32_t targetHidden,
                           int32_t reverseHidden) {
    alignas(8) uint8_t packet[kSeeSize];
    SlgNetCmdHeader* header = startPacket(packet, 2, kSeeSize, 2);
    const int8_t targetSide = static_cast<int8_t>(unitSide(target));
    writeInt(packet, 8, targetHidden ? unitId_ : target);
    writeInt(packet, 12, targetHidden ? target : unitId_);
    writeInt(packet, 16, 0);
    std::memcpy(packet + 20, &distance, sizeof distance);
    writeInt(packet, 24, targetHidden ? 1 : reverseHidden);
    writeInt(packet, 28, 0);
    packet[32] = static_cast<uint8_t>(targetHidden ? targetSide : side_);
    packet[33] = static_cast<uint8_t>(targetHidden ? side_ : targetSide);
    writeInt(packet, 36, myMemberId());
    NetworkSendPacket(header);
}

// One sight test of this unit against the others. It first drops sightings that death has ended,
// then decides whether a move or a change of concealment forces a full test, and then hands each
// unit to checkTarget. A call during the throttle does nothing.
void SlgScoutUnit::checkSight(int32_t area) {
    if (throttle_ > 0)
        return;
    const int32_t mode = g_sight.cameraMode ? g_sight.cameraMode() : 0;
    // Remembers that camera mode 1 was on, so that the first test after leaving it is a forced
    // one.
    if (mode == 1)
        cameraLatch_ = 1;
    // Read before the flags are raised below, so it tells whether a recheck had been asked for
    // from outside.
    const bool plain = !HasRecheck();
    if (!unitExists(unitId_))
        return;
    float limit = 0.0f;
    const bool limited = g_sight.limitedSight && g_sight.limitedSight(unitId_, &limit);
    const bool dead = unitHp(unitId_) == 0;
    // Read `next` first: the unsee applied inside the send frees the entry.
    for (SlgScoutEntry* e = seen_; e;) {
        SlgScoutEntry* next = e->next;
        // A dead viewer loses its whole list; a living one loses just the dead units in it. The
        // mutual flag ends the opposite sightings too.
        if (dead || unitHp(e->unitId) == 0)
            SendUnsee(e->unitId, e->unitSide, 1, 0);
        e = next;
    }
    if (dead)
        return;
    bool forced = false;
    const int32_t nowConcealed = concealed(unitId_);
    const bool concealChanged = nowConcealed != lastConcealed_;
    lastConcealed_ = nowConcealed;
    std::memcpy(prevSight_, sight_, sizeof sight_);
    sightPointOf(unitId_, sight_);
    const float dx = sight_[0] - prevSight_[0], dy = sight_[1] - prevSight_[1],
                dz = sight_[2] - prevSight_[2];
    // The sight point is compared with that of the last test, not of the last frame. A unit moving
    // 0.05 a frame has gone 0.25 after five frames, which is over 0.1 and forces a test.
    if (std::sqrt(dx * dx + dy * dy + dz * dz) > kMoveEpsilon || concealChanged ||
        (mode != 1 && cameraLatch_)) {
        flags_ |= kLostRecheck | kDiscoverRecheck;
        recheckCount_ = 1;
        cameraLatch_ = 0;
        forced = true;
    }
    const float range = viewRange(unitId_, 1);
    const int32_t viewerArea = unitArea(unitId_);
    // The hook takes a plain function pointer with a user pointer, so the lambda cannot capture
    // and its values travel in this struct. It lives on the stack and is valid just for the call.
    struct Ctx {
        SlgScoutUnit* self;
        bool forced, plain, limited;
        float limit, range;
        int32_t area, viewerArea;
    } ctx{this, forced, plain, limited, limit, range, area, viewerArea};
    if (g_units.forEachUnit)
        g_units.forEachUnit(
            [](int32_t id, void* user) {
                auto* c = static_cast<Ctx*>(user);
                c->self->checkTarget(id, c->forced, c->plain, c->limited, c->limit, c->range,
                                     c->area, c->viewerArea);
            },
            &ctx);
    throttle_ = kThrottle;
    // The count is compared before it is lowered: a value of 1 keeps the flags for one more test,
    // a value of 0 clears them now.
    if (HasRecheck() && recheckCount_-- == 0)
        flags_ &= ~(kLostRecheck | kDiscoverRecheck);
}

// Decides one pair: first the grounds that settle it without a line of sight, then the skips that
// save work, and last the visibility test itself, which is either queued or answered at once.
void SlgScoutUnit::checkTarget(int32_t t, bool forced, bool plain, bool limited, float limit,
                               float range, int32_t area, int32_t viewerArea) {
    const int32_t tSide = unitSide(t);
    // Own units, units with no valid side and units in another area are left alone; a sighting of
    // a unit that changed area is not ended here.
    if (!validSide(tSide) || tSide == side_ || unitArea(t) != viewerArea)
        return;
    SlgScoutServer* server = SlgScoutServer::GetInstance();
    if (unitHp(t) == 0) {
        SendUnsee(t, tSide, 1, 0);
        return;
    }
    // A target without a scout is skipped, since a mutual sighting needs a list on its side too.
    if (!server || !server->HasScout(t))
        return;
    const float d = distanceTo(sight_, t);
    // Past the limit the pair is dropped in both directions, concealed or not.
    if (limited && d > limit) {
        SendUnsee(t, tSide, 1, 0);
        return;
    }
    // Range matters for concealed targets only. With a range of 30, a concealed target at 35 is
    // hidden and one at 25 is not; an unconcealed target at 35 is not hidden either and goes on to
    // the line of sight test.
    const int32_t targetHidden = !(d < range) && concealed(t) ? 1 : 0;
    int32_t reverseHidden = 0;
    // The same question the other way round, with the target's range and without the bonus. If
    // neither can make out the other, no direction is left to test and the pair is dropped.
    if (concealed(unitId_) && !(d < viewRange(t, 0))) {
        reverseHidden = 1;
        if (targetHidden) {
            SendUnsee(t, tSide, 1, 0);
            return;
        }
    }
    // Drops the one direction that concealment forbids. With the viewer hidden, the target stops
    // seeing the viewer; with the target hidden, this scout stops seeing the target. The opposite
    // sighting stays.
    auto hiddenUnsee = [&] {
        if (targetHidden || reverseHidden)
            SendUnsee(t, tSide, reverseHidden, reverseHidden);
    };
    const int32_t operated = g_units.operatedUnit ? g_units.operatedUnit() : -1;
    const bool debugPair = debugValue(0) != 0 && (unitId_ == operated || t == operated);
    // Two units that have both stood for ten frames cannot have changed their line of sight by
    // moving, so the pair is skipped unless a recheck, a forced test or the debug pair asks for
    // it.
    if (!forced && !debugPair && plain && standsStill(unitId_) && standsStill(t))
        return;
    const bool lostOnly = (flags_ & kLostRecheck) && !(flags_ & kDiscoverRecheck);
    const bool discoverOnly = (flags_ & kDiscoverRecheck) && !(flags_ & kLostRecheck);
    const bool discovered = owner_->FindDiscovered(t) != nullptr;
    // A check for losses alone has nothing to do for a unit the side does not know.
    if (lostOnly && !discovered) {
        hiddenUnsee();
        return;
    }
    // A check for finds alone skips units already known. It still tests them when the side loses
    // units at once or a loss check is also requested, as an ended sighting then matters.
    if (discoverOnly && !owner_->immediateLoss && !owner_->lostCheckRequest && discovered) {
        hiddenUnsee();
        return;
    }
    // In the area being played, the visibility test is queued and ProcessResults takes the answer
    // later. In other areas, or with the debug value set, the answer comes at once.
    if (viewerArea == area && debugValue(1) == 0) {
        // The request keeps the distance, the hidden flags and the area as they are now, because
        // the packet sent on the answer must match the question. A negative id means no request
        // was made, and nothing is queued.
        const int32_t id = g_sight.requestVisibility ? g_sight.requestVisibility(sight_, t) : -1;
        if (id >= 0)
            requests_ = new Request{
                id, t, d, reverseHidden, targetHidden, static_cast<int8_t>(unitArea(t)), requests_};
    } else {
        // With a hidden target the one sighting still possible is the target's own, so the ray
        // runs from its sight point towards this unit.
        float from[3];
        if (targetHidden)
            sightPointOf(t, from);
        else
            std::memcpy(from, sight_, sizeof from);
        const int32_t towards = targetHidden ? unitId_ : t;
        const bool visible = g_sight.isVisible && g_sight.isVisible(viewerArea, from, towards);
        if (visible) {
            // The check-only call reports whether the sighting would change anything, so a pair
            // that already stands sends no packet.
            if (See(t, d, 1))
                sendSee(t, d, targetHidden, reverseHidden);
        } else {
            SendUnsee(t, tSide, 1, 0);
            reverseHidden = 0;
            return;
        }
    }
    // Reached after a request was queued too, so a direction that concealment forbids ends now and
    // does not wait for the answer.
    hiddenUnsee();
}

// Lowers the throttle once per call, with or without requests, then works through the answers that
// have come in.
void SlgScoutUnit::ProcessResults() {
    if (throttle_ > 0)
        --throttle_;
    if (!requests_ || !g_sight.getResult)
        return;
    SlgScoutServer* server = SlgScoutServer::GetInstance();
    for (Request** p = &requests_; *p;) {
        Request* r = *p;
        int visible = 0;
        // An unanswered request keeps its place and is asked again on the next call.
        if (!g_sight.getResult(r->id, &visible)) {
            p = &r->next;
            continue;
        }
        *p = r->next;
        // The record is freed before the answer is used, so its values are copied first.
        const Request req = *r;
        if (g_sight.releaseRequest)
            g_sight.releaseRequest(r->id);
        delete r;
        // Either unit may have gone between question and answer; the answer is then dropped
        // without a packet.
        if (!unitExists(unitId_) || !unitExists(req.target))
            continue;
        // A visible target that is seen both ways already keeps its sighting.
        if (unitArea(req.target) != req.area || !visible)
            SendUnsee(req.target, unitSide(req.target), 1, 0);
        else if (See(req.target, req.distance, 1) ||
                 (server && !server->IsSeeing(req.target, unitId_)))
            sendSee(req.target, req.distance, req.targetHidden, req.reverseHidden);
    }
}

// The sightings go as well as the requests, with the side's counts lowered by Release.
void SlgScoutUnit::ReleaseRequests() {
    Release();
    releasePending();
}

void SlgScoutUnit::Bind(int32_t unitId, int8_t side, int32_t serial) {
    unitId_ = unitId;
    side_ = side;
    serial_ = serial;
    flags_ = (flags_ | kBound) & ~kOneShot;
}

// Returns 1 when the sighting is new or uncovers a concealed unit. With `checkOnly` no entry is
// added and no concealment is cleared, so sight tests can ask before they send.
int SlgScoutUnit::See(int32_t unitId, float distance, int checkOnly) {
    // Seeing a concealed unit uncovers it: a change even when it is seen already.
    const int uncovers = concealed(unitId);
    if (uncovers && !checkOnly && g_units.clearConcealed)
        g_units.clearConcealed(unitId);
    if (SlgScoutEntry* e = findIn(seen_, unitId)) {
        // The distance is refreshed even on a check-only call, so a standing sighting keeps a
        // current value without a packet.
        e->distance = distance;
        return uncovers;
    }
    if (checkOnly)
        return 1;
    // The operated unit calls out a unit its side had not found yet.
    if (g_units.operatedUnit && unitId_ == g_units.operatedUnit() && g_sight.cameraNumber &&
        g_sight.cameraNumber() == 8 && !owner_->FindDiscovered(unitId) && g_sight.discoveryVoice)
        g_sight.discoveryVoice(unitId_);
    // The entry in this list and the sighting counted by Discover belong together. Unsee and
    // Release call Lose once for each entry they remove; otherwise the side's count would not come
    // back to 0.
    SlgScoutEntry* e = newEntry();
    e->unitId = unitId;
    e->discoverer = unitId_;
    e->distance = distance;
    e->unitSide = static_cast<int8_t>(unitSide(unitId));
    e->next = seen_;
    seen_ = e;
    owner_->Discover(unitId, unitId_, 0, 0, 0);
    return 1;
}

// Returns 1 when the entry existed; with `checkOnly` nothing else happens.
int SlgScoutUnit::Unsee(int32_t unitId, int checkOnly) {
    SlgScoutServer* server = SlgScoutServer::GetInstance();
    // Done before the entry is looked up, so a viewer that stops seeing the operated unit is
    // dropped as the nearest one even if its list held no such entry.
    if (server && !checkOnly && g_units.operatedUnit && unitId == g_units.operatedUnit())
        server->ClearNearestSeenIf(unitId_);
    if (!findIn(seen_, unitId))
        return 0;
    if (checkOnly)
        return 1;
    // Takes the line away only on a display that this scout's unit owns.
    if (server)
        server->RemoveLines(unitId, unitId_);
    removeFirst(seen_, unitId);
    owner_->Lose(unitId, 0);
    return 1;
}

int SlgScoutUnit::IsSeeing(int32_t unitId) const {
    return findIn(seen_, unitId) != nullptr;
}

int32_t SlgScoutUnit::CountSeen() const {
    int32_t n = 0;
    for (const SlgScoutEntry* e = seen_; e; e = e->next)
        ++n;
    return n;
}

// Ends the unit's sightings one by one so that the side's counts stay right, without touching what
// others see of this unit.
void SlgScoutUnit::Release() {
    SlgScoutServer* server = SlgScoutServer::GetInstance();
    const int32_t operated = g_units.operatedUnit ? g_units.operatedUnit() : -1;
    SlgScoutEntry* list = seen_;
    // The list is detached first, so whatever the calls to Lose set off finds this scout seeing
    // nothing and cannot free an entry the loop still needs.
    seen_ = nullptr;
    for (SlgScoutEntry* e = list; e;) {
        SlgScoutEntry* next = e->next;
        const int32_t unitId = e->unitId;
        freeEntry(e);
        if (server && unitId == operated)
            server->ClearNearestSeenIf(unitId_);
        owner_->Lose(unitId, 0);
        e = next;
    }
    // Owner -1 addresses both displays: one that this unit owns is cleared whole, and on the
    // others just its line as a target goes.
    if (server)
        server->RemoveLines(unitId_, -1);
}

namespace {
// False only when an eye hook is set and refuses the unit. Without that hook the sight point
// stands in and the answer is true.
bool eyeOf(int32_t unitId, SvVector* out) {
    float p[3] = {};
    if (g_sight.eyePoint) {
        if (!g_sight.eyePoint(unitId, p))
            return false;
    } else {
        sightPointOf(unitId, p);
    }
    *out = {p[0], p[1], p[2], 1.0f};
    return true;
}
// The unit's position in map view coordinates; with no mapping hook it stays in world coordinates.
void mapped(int32_t unitId, float out[3]) {
    out[0] = out[1] = out[2] = 0.0f;
    if (g_units.getPosition)
        g_units.getPosition(unitId, out);
    if (const auto map = SlgScoutGetDisplayHooks().mapPosition) {
        SvVector p = {out[0], out[1], out[2], 1.0f};
        map(&p);
        out[0] = p.x;
        out[1] = p.y;
        out[2] = p.z;
    }
}
}  // namespace

// Feeds the displays from this unit's seen list. Camera mode 1 uses the map lines and other modes
// the scene ribbons, so the two are not drawn together.
void SlgScoutUnit::UpdateDirection(int32_t mode) {
    SlgScoutServer* server = SlgScoutServer::GetInstance();
    if (!server)
        return;
    // The option record's sixth word switches the direction display; camera mode 1 shows it
    // whatever the option.
    if (mode != 1 && BmGameOptionsGetWord(kDirectionOption) == 0)
        return;
    if (!g_sight.isOwnPhase || !g_sight.isOwnPhase()) {
        server->SetDirectionOwner(-1, mode, nullptr);
        return;
    }
    // A null start changes the owner but leaves the start as it is. The real start follows below,
    // once there is something to draw.
    server->SetDirectionOwner(unitId_, mode, nullptr);
    if (!seen_)
        return;
    // A shown unit that died or went away gives up the display, and both drawings are switched off
    // so that no line stays on screen.
    if (!unitExists(unitId_) || unitHp(unitId_) == 0) {
        server->SetDirectionOwner(-1, mode, nullptr);
        server->DisableLines(1, 1);
        if (!unitExists(unitId_))
            ReleaseRequests();
        return;
    }
    if (mode == 1) {
        server->DisableLines(1, 0);
        server->EnableLines(0, 1);
    } else {
        server->EnableLines(1, 0);
        server->DisableLines(0, 1);
    }
    float start[3];
    SvVector eye;
    if (mode == 1) {
        mapped(unitId_, start);
    } else {
        if (!eyeOf(unitId_, &eye))
            return;
        start[0] = eye.x;
        start[1] = eye.y;
        start[2] = eye.z;
    }
    // The owner and start go in before the targets, because a change of owner clears the used
    // slots.
    server->SetDirectionOwner(unitId_, mode, start);
    for (const SlgScoutEntry* e = seen_; e; e = e->next) {
        const int32_t o = e->unitId;
        if (!unitExists(o))
            continue;
        // 1 when the other unit sees this one back, which the displays show by colour.
        const int32_t kind = server->IsSeeing(o, unitId_) ? 1 : 0;
        const bool alive = unitHp(o) != 0;
        if (mode == 1) {
            float at[3];
            mapped(o, at);
            // On the map a line needs a living target whose side has discovered this unit;
            // otherwise the slot is freed. The kind still says whether that very target sees it.
            if (alive && SlgScoutIsUnitDiscovered(unitId_, unitSide(o)))
                server->SetLineTarget(o, kind, at);
            else
                server->RemoveLines(o, -1);
        } else if (alive && eyeOf(o, &eye)) {
            const float at[3] = {eye.x, eye.y, eye.z};
            server->SetDirectionTarget(o, kind, at);
        }
    }
}

// ---- SlgScoutInfluence ----

SlgScoutInfluence::SlgScoutInfluence(SlgScoutServer* server, int8_t s) : side(s), server_(server) {}

SlgScoutInfluence::~SlgScoutInfluence() {
    for (Link* l = links; l;) {
        Link* next = l->next;
        delete l->scout;
        delete l;
        l = next;
    }
    links = nullptr;
    freeList(discovered);
    freeList(newlyDiscovered);
    freeList(discoveredReports);
    freeList(newlyLost);
    freeList(lostReports);
}

// Two things keep a unit known: `sightings`, the number of scouts and points that have it, and
// `hold`, a number of phase ends it outlasts without them. Returns 1 when the unit is new, its
// hold was raised or the call was forced.
int SlgScoutInfluence::Discover(int32_t unitId, int32_t discoverer, int32_t hold, int holdFlag,
                                int force) {
    const int exists = unitExists(unitId);
    const int discovererExists = unitExists(discoverer);
    if (exists && ((hold > 0 && holdFlag) || force) && g_units.clearConcealed)
        g_units.clearConcealed(unitId);
    if (SlgScoutEntry* e = findIn(discovered, unitId)) {
        // A scout's sighting comes with hold 0 and a scout point's with `force`; both add one.
        // Three scouts on a known unit make 3, and it takes three calls to Lose to bring that back
        // to 0.
        if ((hold == 0 && discovererExists) || force)
            ++e->sightings;
        // A hold can be raised here but not shortened.
        const bool raised = e->hold < hold;
        if (raised)
            e->hold = hold;
        return force || raised ? 1 : 0;
    }
    YqPrintWarning("[SLG][SCOUT][Influence = %d] discover unit = %d.\n", side, unitId);
    if (exists && g_units.setDiscovered)
        g_units.setDiscovered(unitId);
    SlgScoutEntry* e = newEntry();
    e->unitId = unitId;
    e->discoverer = discoverer;
    e->flags = 1;
    // For a unit that cannot be asked, the other side is assumed: 1 for record 0, 0 for record 1.
    e->unitSide = static_cast<int8_t>(exists ? unitSide(unitId) : 1 - side);
    e->area = static_cast<int8_t>(exists && g_units.getArea ? g_units.getArea(unitId) : 0);
    // A timed reveal starts with 0 sightings and lives on its hold alone; a scout's or point's
    // find starts with 1.
    e->sightings = hold == 0 || force ? 1 : 0;
    e->hold = hold;
    e->next = discovered;
    discovered = e;
    // The new-finds list owns its own copy, as the two lists are freed separately. The struct copy
    // also takes the link over, so `next` has to be set again.
    SlgScoutEntry* copy = newEntry();
    *copy = *e;
    copy->next = newlyDiscovered;
    newlyDiscovered = copy;
    ++newlyDiscoveredCount;
    if (exists && g_units.refreshVisibility)
        g_units.refreshVisibility(unitId);
    return 1;
}

// Takes one sighting back and removes the unit from the side once neither sightings nor hold keep
// it.
void SlgScoutInfluence::Lose(int32_t unitId, int force) {
    SlgScoutEntry* e = findIn(discovered, unitId);
    if (!e)
        return;
    bool lost = false;
    if (e->sightings > 0) {
        // From 2 sightings to 1 nothing is lost. From 1 to 0 without a hold, the unit is lost at
        // once under immediateLoss; otherwise it gets hold 1 and stays known until the next
        // AdvanceHolds.
        if (--e->sightings == 0 && e->hold == 0) {
            if (immediateLoss)
                lost = true;
            else
                e->hold = 1;
        }
    } else {
        // `force` counts here alone, when no sightings are left; it then overrides a remaining
        // hold. SetDiscovered zeroes the sightings first to get here.
        lost = e->hold == 0 || force;
    }
    if (!lost)
        return;
    YqPrintWarning("[SLG][SCOUT][Influence = %d] unit = %d was lost.\n", side, unitId);
    const int exists = unitExists(unitId);
    if (exists && g_units.getHp && g_units.getHp(unitId) != 0 && g_units.setLost)
        g_units.setLost(unitId);
    // Copied out because the next call frees the entry, and the loss report still needs the side.
    const int8_t lostSide = e->unitSide;
    removeFirst(discovered, unitId);
    // A find that was not yet read or passed on is withdrawn, so a lost unit is not still listed
    // as found.
    if (removeFirst(newlyDiscovered, unitId))
        --newlyDiscoveredCount;
    if (removeFirst(discoveredReports, unitId) && discoveredReportCount > 0)
        --discoveredReportCount;
    SlgScoutEntry* l = newEntry();
    l->unitId = unitId;
    l->sightings = 1;
    l->flags = 1;
    l->unitSide = lostSide;
    l->next = newlyLost;
    newlyLost = l;
    ++newlyLostCount;
    if (g_units.postMessage)
        g_units.postMessage(kLostMessage, unitId);
}

// Wears each hold down by one. A unit with hold 1 and no sightings is lost now; one that a scout
// still sees stays, with its hold at 0.
void SlgScoutInfluence::AdvanceHolds() {
    for (SlgScoutEntry* e = discovered; e;) {
        SlgScoutEntry* next = e->next;
        if (e->hold > 0 && --e->hold == 0 && e->sightings == 0)
            Lose(e->unitId, 0);
        e = next;
    }
}

// RemoveUnit calls this on both sides. The side that owns the serial deletes the scout and
// returns; the other finds no match and makes its scouts stop seeing the unit. Serial 0 matches
// none and goes straight to the second part.
void SlgScoutInfluence::RemoveScout(int32_t serial, int32_t unitId) {
    if (serial != 0)
        for (Link** p = &links; *p; p = &(*p)->next)
            if ((*p)->serial == serial) {
                Link* l = *p;
                *p = l->next;
                // Release must come before the delete, as the destructor does not lower the side's
                // counts.
                l->scout->Release();
                delete l->scout;
                delete l;
                return;
            }
    UnseeByAll(unitId);
}

void SlgScoutInfluence::UnseeByAll(int32_t unitId) {
    for (Link* l = links; l;) {
        Link* next = l->next;
        l->scout->Unsee(unitId, 0);
        l = next;
    }
}

SlgScoutUnit* SlgScoutInfluence::FindScout(int32_t unitId) const {
    for (Link* l = links; l; l = l->next)
        if (l->unitId == unitId)
            return l->scout;
    return nullptr;
}

// Entering a unit twice gives back the first serial, so a unit has one scout per side.
int32_t SlgScoutInfluence::EntryScout(int32_t unitId) {
    for (Link* l = links; l; l = l->next)
        if (l->unitId == unitId)
            return l->serial;
    auto* scout = new SlgScoutUnit(this);
    const int32_t serial = server_->NextSerial();
    scout->Bind(unitId, side, serial);
    // Added at the head, which FindOrCreateScout relies on when it takes the new scout from there.
    links = new Link{scout, serial, unitId, links};
    return serial;
}

SlgScoutUnit* SlgScoutInfluence::FindOrCreateScout(int32_t unitId) {
    if (SlgScoutUnit* s = FindScout(unitId))
        return s;
    EntryScout(unitId);
    return links->scout;
}

const SlgScoutEntry* SlgScoutInfluence::FindDiscovered(int32_t unitId) const {
    return findIn(discovered, unitId);
}

// One pass over the side's scouts: pass on requested rechecks, test, update the display for the
// shown unit, take in answers. An inactive side is skipped whole, its answers included.
void SlgScoutInfluence::Update(int myTurn, int32_t operated, int32_t area, int32_t cameraMode,
                               int32_t shown) {
    if (!active)
        return;
    const bool requested = lostCheckRequest || discoverCheckRequest;
    for (Link* l = links; l;) {
        Link* next = l->next;
        SlgScoutUnit* s = l->scout;
        const int32_t at = s->GetArea();
        // Only scouts in areas 0 to 4 whose area word is set take part in a requested check.
        if (at >= 0 && at < 5 && areaWords[at]) {
            if (lostCheckRequest)
                s->MarkRecheck(0);
            if (discoverCheckRequest)
                s->MarkRecheck(1);
        }
        // The operated unit tests during its own turn without being asked, limited by the
        // throttle. The others, and the operated unit too while a check is requested, test only
        // with a recheck pending.
        const bool check =
            (requested || l->unitId != operated) ? s->HasRecheck() != 0 : myTurn != 0;
        if (check)
            s->TryCheckSight(area);
        if (l->unitId == shown)
            s->UpdateDirection(cameraMode);
        s->ProcessResults();
        l = next;
    }
    if (shown < 0)
        server_->SetDirectionOwner(-1, cameraMode, nullptr);
    // Cleared after the loop, because checkTarget reads lostCheckRequest while the scouts run. The
    // scouts carry the request on in their own flags.
    lostCheckRequest = 0;
    discoverCheckRequest = 0;
    // Units gone are lost; a revealed unit that turned concealed again keeps no hold.
    for (SlgScoutEntry* e = discovered; e;) {
        SlgScoutEntry* next = e->next;
        if (!unitExists(e->unitId)) {
            Lose(e->unitId, 1);
        } else if (e->hold > 0 && concealed(e->unitId)) {
            e->hold = 0;
            if (e->sightings == 0)
                Lose(e->unitId, 0);
        }
        e = next;
    }
}

// Busy while a request has not reached the scouts or an answer is still awaited; WaitCheck holds
// on until this is 0 for the active sides.
int SlgScoutInfluence::IsBusy() const {
    if (lostCheckRequest || discoverCheckRequest)
        return 1;
    for (const Link* l = links; l; l = l->next)
        if (l->scout->CountPending() > 0)
            return 1;
    return 0;
}

// Fresh entries go behind the old ones, so the indexes of reports already listed stay the same.
void SlgScoutInfluence::FlushReports() {
    appendList(discoveredReports, discoveredReportCount, newlyDiscovered, newlyDiscoveredCount);
    appendList(lostReports, lostReportCount, newlyLost, newlyLostCount);
}

// ---- SlgScoutServer ----

SlgScoutServer::SlgScoutServer(Task* parent) : KdUnit(parent) {
    SetTag(YqMakeTag("SSCO"));
    ClearFlags(kSkipPhase1 | kSkipPhase4);
    // An earlier server is destroyed before this one registers itself, so there are not two at a
    // time.
    delete g_scout;
    influences_[0] = new SlgScoutInfluence(this, 0);
    influences_[1] = new SlgScoutInfluence(this, 1);
    ClearFlags(kSkipDraw);
    // Index 0 is the texture of the scene ribbons and index 1 that of the map lines.
    textureIds_[0] =
        RcsvCreateResource(kRcsvTypeTexture, "/data/resource/if/slg", "canvas_s00.htx");
    textureIds_[1] =
        RcsvCreateResource(kRcsvTypeTexture, "/data/resource/if/slg", "tnif_ba_commandline.htx");
    g_scout = this;
}

SlgScoutServer::~SlgScoutServer() {
    for (SlgScoutPoint* p = points_; p;) {
        SlgScoutPoint* next = p->next;
        delete p;
        p = next;
    }
    delete influences_[0];
    delete influences_[1];
    if (ResourceServer* rs = ResourceServer::GetInstance())
        for (uint64_t id : textureIds_)
            if (id) {
                // Disabled only if updateTextures had enabled them, which a step above 0 tells.
                if (resourceStep > 0)
                    rs->DisableResource(id);
                rs->DestroyResource(id);
            }
    for (SvTexture* t : textures_)
        if (t)
            t->Release();
    if (g_scout == this)
        g_scout = nullptr;
}

SlgScoutServer* SlgScoutServer::GetInstance() {
    return g_scout;
}

SlgScoutServer* SlgScoutServer::Create(Task* parent) {
    return new SlgScoutServer(parent);
}

void SlgScoutServer::Destroy() {
    delete g_scout;
}

void SlgScoutServer::ActivateInfluence(int32_t side) {
    if (SlgScoutInfluence* r = GetInfluence(side))
        r->active = 1;
}

void SlgScoutServer::DeactivateInfluence(int32_t side) {
    if (SlgScoutInfluence* r = GetInfluence(side))
        r->active = 0;
}

int SlgScoutServer::IsSideActive(int32_t side) const {
    const SlgScoutInfluence* r = GetInfluence(side);
    return r && r->active;
}

void SlgScoutServer::SetImmediateLoss(int32_t side, int32_t value) {
    for (int32_t s = 0; s < 2; ++s)
        if (side == -1 || side == s)
            influences_[s]->immediateLoss = value;
}

int32_t SlgScoutServer::NextSerial() {
    // Skips 0, which stands for "no serial". When the counter reaches -2 the next serials are -1
    // and then 1.
    if (serialCounter == -2) {
        serialCounter = 0;
        return -1;
    }
    return ++serialCounter;
}

// Returns the scout's serial, or 0 when the unit or its side is not valid.
int32_t SlgScoutServer::EntryUnit(int32_t unitId) {
    if (!unitExists(unitId)) {
        YqPrintf("[SlgScoutServer] warning: Invalid unit id = %d\n", unitId);
        return 0;
    }
    const int32_t side = unitSide(unitId);
    if (!validSide(side)) {
        YqPrintf("[SlgScoutServer] warning: Unknown influence. unit id = %d\n", unitId);
        return 0;
    }
    return influences_[side]->EntryScout(unitId);
}

void SlgScoutServer::RemoveUnit(int32_t serial, int32_t unitId) {
    for (SlgScoutInfluence* r : influences_)
        r->RemoveScout(serial, unitId);
}

// Makes the hostile sides' scouts stop seeing the unit. Without the relation hook the other side
// counts as hostile; with it, a relation of 1 does.
void SlgScoutServer::ForgetUnitForHostiles(int32_t side, int32_t unitId) {
    for (int32_t s = 0; s < 2; ++s)
        if (s != side && (!g_units.sideRelation || g_units.sideRelation(side, s) == 1))
            influences_[s]->UnseeByAll(unitId);
}

// The end of a phase is what wears the holds down, so a unit lost from sight during it stays known
// up to here.
void SlgScoutServer::EndPhase(int32_t side) {
    SetDirectionOwner(-1, 0, nullptr);
    if (SlgScoutInfluence* r = GetInfluence(side))
        r->AdvanceHolds();
}

// Sends a find that belongs to a side and not to a scout: the seer is -1, and the handler then
// goes to the side's record directly.
void SlgScoutServer::RevealUnit(int32_t side, int32_t unitId, int32_t seenSide, int32_t holdFlag,
                                int32_t pointId) {
    SlgScoutInfluence* r = GetInfluence(side);
    if (!r)
        return;
    // A timed reveal of a unit that is already held would change nothing, so no packet goes out. A
    // point's reveal does go out, as it adds a sighting.
    if (pointId == 0)
        if (const SlgScoutEntry* e = r->FindDiscovered(unitId); e && e->hold > 0)
            return;
    alignas(8) uint8_t packet[kSeeSize];
    SlgNetCmdHeader* header = startPacket(packet, 2, kSeeSize, 2);
    writeInt(packet, 8, unitId);
    writeInt(packet, 12, -1);
    writeInt(packet, 16, pointId);
    const float reveal = -1.0f;
    std::memcpy(packet + 20, &reveal, sizeof reveal);
    writeInt(packet, 24, 0);
    writeInt(packet, 28, holdFlag);
    packet[32] = static_cast<uint8_t>(side);
    packet[33] = static_cast<uint8_t>(seenSide);
    writeInt(packet, 36, myMemberId());
    NetworkSendPacket(header);
}

// Applies a sighting. Returns 1 when something changed, 0 when nothing did or the packet was
// dropped.
int SlgScoutServer::HandleSeePacket(const SlgNetCmdHeader* p) {
    if (!p || p->size < kSeeSize) {
        YqPrintf("[SlgScoutServer] warning: see packet dropped: short\n");
        return 0;
    }
    const int32_t seen = readInt(p, 8);
    const int32_t seer = readInt(p, 12);
    const int32_t pointId = readInt(p, 16);
    float distance;
    std::memcpy(&distance, reinterpret_cast<const uint8_t*>(p) + 20, sizeof distance);
    const int32_t oneWay = readInt(p, 24);
    const int32_t holdFlag = readInt(p, 28);
    const int8_t seerSide = readSide(p, 32);
    const int8_t seenSide = readSide(p, 33);
    // The sides named in the packet must match the units as they are here, and a point must be
    // known. The sides index the two records below, so nothing may be applied before this holds.
    const bool ok = validSide(seerSide) && validSide(seenSide) && unitSide(seen) == seenSide &&
                    (seer < 0 || unitSide(seer) == seerSide) &&
                    (pointId == 0 || IsKnownPoint(pointId));
    if (!ok) {
        YqPrintf(
            "[SlgScoutServer] warning: see packet dropped: seen = %d (%d), seer = %d (%d), "
            "point = %d\n",
            seen, seenSide, seer, seerSide, pointId);
        return 0;
    }
    SlgScoutInfluence* record = influences_[seerSide];
    if (seer >= 0) {
        const int first = record->FindOrCreateScout(seer)->See(seen, distance, 0);
        // Both directions are applied before returning, even when the first already changed
        // something.
        if (oneWay == 0)
            if (influences_[seenSide]->FindOrCreateScout(seen)->See(seer, distance, 0))
                return 1;
        return first;
    }
    // Without a point the unit gets hold 1 and no sighting. With a point it gets hold 0 and
    // `force`, which counts as one sighting until the point lets it go.
    const int r = record->Discover(seen, -1, pointId == 0 ? 1 : 0, holdFlag, pointId != 0);
    // Quiet, since a loud add would send another reveal for the unit just revealed.
    if (pointId != 0)
        ScoutPointAddUnit(pointId, seen, seenSide, 1);
    return r;
}

// Takes a sighting back from a scout or, when a point id is given, from the point's side.
int SlgScoutServer::HandleUnseePacket(const SlgNetCmdHeader* p, int skipOwn) {
    if (!p || p->size < kUnseeSize) {
        YqPrintf("[SlgScoutServer] warning: unsee packet dropped: short\n");
        return 0;
    }
    const int32_t unseen = readInt(p, 8);
    const int32_t stopper = readInt(p, 12);
    const int32_t mutual = readInt(p, 16);
    const int32_t pointId = readInt(p, 20);
    const int8_t stopperSide = readSide(p, 24);
    const int8_t unseenSide = readSide(p, 25);
    // The sender has applied its own unsee already; applying it again could take away a second
    // sighting.
    if (skipOwn && readInt(p, 28) == myMemberId())
        return 1;
    // For a point the viewer field is -1 and is not checked; the point id is checked in its place.
    const bool ok = validSide(stopperSide) && validSide(unseenSide) &&
                    unitSide(unseen) == unseenSide &&
                    (pointId != 0 ? IsKnownPoint(pointId) != 0 : unitSide(stopper) == stopperSide);
    if (!ok) {
        YqPrintf(
            "[SlgScoutServer] warning: unsee packet dropped: unit = %d (%d), viewer = %d "
            "(%d), point = %d\n",
            unseen, unseenSide, stopper, stopperSide, pointId);
        return 0;
    }
    if (pointId != 0) {
        // Gives back the one sighting that the point's forced find had counted, then clears the
        // unit's slot without sending.
        influences_[stopperSide]->Lose(unseen, 0);
        ScoutPointForget(pointId, unseen);
        return 1;
    }
    const int first = influences_[stopperSide]->FindOrCreateScout(stopper)->Unsee(unseen, 0);
    if (mutual)
        if (influences_[unseenSide]->FindOrCreateScout(unseen)->Unsee(stopper, 0))
            return 1;
    return first;
}

int SlgScoutServer::HasScout(int32_t unitId) const {
    const int32_t side = unitSide(unitId);
    if (validSide(side))
        return influences_[side]->FindScout(unitId) != nullptr;
    return 0;
}

// Runs both sides without regard to their active flag or to pending rechecks. Answers come first,
// so a throttle at 1 drops to 0 in time for the test that follows.
void SlgScoutServer::UpdateSight(int32_t area) {
    for (SlgScoutInfluence* r : influences_)
        for (SlgScoutInfluence::Link* l = r->links; l;) {
            SlgScoutInfluence::Link* next = l->next;
            if (l->scout) {
                l->scout->ProcessResults();
                l->scout->TryCheckSight(area);
            }
            l = next;
        }
}

// Asks for distance alone: neither a line of sight nor concealment plays a part.
int SlgScoutServer::IsInEnemyRange(int32_t unitId) const {
    if (!unitExists(unitId) || !g_units.forEachUnit)
        return 0;
    struct Ctx {
        int32_t unit, area, hostile;
        float pos[3];
        int found;
    } c{unitId, unitArea(unitId), hostileSide(unitSide(unitId)), {}, 0};
    if (g_units.getPosition)
        g_units.getPosition(unitId, c.pos);
    g_units.forEachUnit(
        [](int32_t id, void* user) {
            auto* x = static_cast<Ctx*>(user);
            if (x->found || unitSide(id) != x->hostile || unitHp(id) == 0 ||
                unitArea(id) != x->area)
                return;
            float eye[3];
            sightPointOf(id, eye);
            // A strict comparison: at exactly the range the unit is not yet inside.
            if (distanceTo(eye, x->unit) < viewRange(id, 1))
                x->found = 1;
        },
        &c);
    return c.found;
}

int SlgScoutServer::IsSeeing(int32_t a, int32_t b) const {
    for (const SlgScoutInfluence* r : influences_)
        if (const SlgScoutUnit* s = r->FindScout(a))
            return s->IsSeeing(b);
    return 0;
}

// With mode 0 this is the number of units seen; otherwise those that see the unit back are left
// out. Seeing three, one of which sees back, gives 3 or 2.
int32_t SlgScoutServer::CountUnansweredSightings(int32_t unitId, int32_t mode) const {
    const SlgScoutUnit* scout = nullptr;
    for (const SlgScoutInfluence* r : influences_)
        if (!scout)
            scout = r->FindScout(unitId);
    if (!scout)
        return 0;
    int32_t n = 0;
    for (const SlgScoutEntry* e = scout->GetSeen(); e; e = e->next)
        if (mode == 0 || !IsSeeing(e->unitId, unitId))
            ++n;
    return n;
}

int32_t SlgScoutServer::GetDiscoveredReportCount(int32_t side) const {
    const SlgScoutInfluence* r = GetInfluence(side);
    return r ? r->discoveredReportCount : 0;
}

int32_t SlgScoutServer::GetLostReportCount(int32_t side) const {
    const SlgScoutInfluence* r = GetInfluence(side);
    return r ? r->lostReportCount : 0;
}

int SlgScoutServer::GetDiscoveredReport(int32_t side, int32_t index, int32_t out[2]) const {
    const SlgScoutInfluence* r = GetInfluence(side);
    return r && reportAt(r->discoveredReports, index, out);
}

int SlgScoutServer::GetLostReport(int32_t side, int32_t index, int32_t out[2]) const {
    const SlgScoutInfluence* r = GetInfluence(side);
    return r && reportAt(r->lostReports, index, out);
}

int SlgScoutServer::MarkDiscoveredReportRead(int32_t side, int32_t unitId) {
    SlgScoutInfluence* r = GetInfluence(side);
    return r && markRead(r->discoveredReports, unitId);
}

int SlgScoutServer::MarkLostReportRead(int32_t side, int32_t unitId) {
    SlgScoutInfluence* r = GetInfluence(side);
    return r && markRead(r->lostReports, unitId);
}

void SlgScoutServer::ClearDiscoveredReports(int32_t side, int all) {
    clearSides(influences_, side, all, &SlgScoutInfluence::discoveredReports,
               &SlgScoutInfluence::discoveredReportCount);
}

void SlgScoutServer::ClearLostReports(int32_t side, int all) {
    clearSides(influences_, side, all, &SlgScoutInfluence::lostReports,
               &SlgScoutInfluence::lostReportCount);
}

void SlgScoutServer::UpdateInfluences() {
    if (!IsEnabled())
        return;
    const int32_t area = BmGetCurrentBattleArea();
    const int32_t mode = g_sight.cameraMode ? g_sight.cameraMode() : 0;
    const int32_t operated = g_units.operatedUnit ? g_units.operatedUnit() : -1;
    // Camera mode 1 shows the lines of the interface's focus unit.
    const int32_t shown = mode == 1 ? focusUnit : operated;
    const int myTurn = g_sight.isMyTurn ? g_sight.isMyTurn() : 0;
    for (SlgScoutInfluence* r : influences_)
        r->Update(myTurn, operated, area, mode, shown);
}

void SlgScoutServer::fillCheckLeader() {
    // Without the network process the local member leads.
    if (checkLeader == -1) {
        NetworkProcess* n = NetworkProcess::GetInstance();
        checkLeader = n ? n->GetLeaderId() : myMemberId();
    }
}

// Every member notes the leader and the kind of check, so that WaitCheck can start it again if the
// lead changes. Only the leader raises the request.
void SlgScoutServer::RequestDiscoverCheck(int32_t slot) {
    fillCheckLeader();
    checkMode = 1;
    if (checkLeader != myMemberId())
        return;
    if (slot == 0 || slot == 1)
        pendingChecks |= 1u << slot;
    influences_[0]->discoverCheckRequest = 1;
}

void SlgScoutServer::RequestLostCheck() {
    fillCheckLeader();
    checkMode = 2;
    if (checkLeader == myMemberId())
        influences_[0]->lostCheckRequest = 1;
}

int SlgScoutServer::WaitCheck(int32_t slot) {
    // For a pending slot, or one out of range, the answer is whether the active sides have
    // finished. The rest handles a slot that is not pending.
    if (slot < 0 || slot > 1 || (pendingChecks >> slot & 1)) {
        for (const SlgScoutInfluence* r : influences_)
            if (r->active && r->IsBusy())
                return 0;
        return 1;
    }
    NetworkProcess* n = NetworkProcess::GetInstance();
    // Unless the leader's member state is 9, waiting simply goes on.
    if (checkLeader == -1 || !n || n->GetMemberState(checkLeader) != 9)
        return 0;
    YqPrintWarning("[SCOUT] Leader LOST\n");
    checkLeader = n->GetLeaderId();
    // If the lead has passed to this member, it repeats the check that was running, as told by
    // checkMode.
    if (checkLeader == myMemberId()) {
        YqPrintWarning("[SCOUT] LeaderMyself\n");
        if (checkMode == 1) {
            YqPrintWarning("[SCOUT] check discover\n");
            RequestDiscoverCheck(slot);
        } else if (checkMode == 2) {
            YqPrintWarning("[SCOUT] check lost\n");
            RequestLostCheck();
        }
    }
    return 0;
}

// The leader tells the others which slot is finished; each member that calls this clears its own
// bit.
void SlgScoutServer::FinishCheck(int32_t slot) {
    fillCheckLeader();
    if (checkLeader == myMemberId()) {
        alignas(8) uint8_t packet[16];
        SlgNetCmdHeader* header = startPacket(packet, 0, 16, 0);
        writeInt(packet, 8, slot);
        NetworkSendPacketToOthers(header);
    }
    if (slot == 0 || slot == 1)
        pendingChecks &= ~(1u << slot);
}

void SlgScoutServer::SetCheckPending(int32_t slot) {
    if (slot == 0 || slot == 1)
        pendingChecks |= 1u << slot;
}

// The texture of loaded file i, checked before it is read.
void SlgScoutServer::takeTexture(int i) {
    ResourceServer* rs = ResourceServer::GetInstance();
    auto* chunk = static_cast<const SvChunkHeader*>(rs->GetData(textureIds_[i]));
    // The size and the whole chunk tree are checked before a texture is made from the data, so a
    // cut-off file is refused.
    const uint32_t size = chunk ? rs->GetDataSize(textureIds_[i]) : 0;
    SvTexture* t = chunk && size >= 32 && SvChunkCheckTree(chunk, size)
                       ? SvTextureCreateFromChunk(chunk)
                       : nullptr;
    if (!t || t->count <= 0) {
        if (t)
            t->Release();
        // Marks the file as refused so that the next updates do not try it again; the loading step
        // then stays at 1.
        textureFailed_[i] = true;
        YqPrintError("[SLG][SCOUT] line texture %d is not a texture.\n", i);
        return;
    }
    textures_[i] = t;
    // Borrowed from the texture, whose reference is kept until the destructor releases it.
    images_[i] = t->images[0];
    cluts_[i] = t->cluts[0];
}

// Step 0 enables the files, step 1 asks in each update whether they have arrived, step 2 means
// both images are there. The nearest seen unit is refreshed here as well, even while the server is
// not enabled.
void SlgScoutServer::updateTextures() {
    ResourceServer* rs = ResourceServer::GetInstance();
    if (resourceStep == 0) {
        for (uint64_t id : textureIds_)
            if (id)
                RcsvEnableResource(id);
        resourceStep = 1;
    }
    if (resourceStep == 1 && rs) {
        bool all = true;
        for (int i = 0; i < 2; ++i) {
            if (!images_[i] && !textureFailed_[i] && textureIds_[i] &&
                rs->GetResourceStatus(textureIds_[i]) == 3)
                takeTexture(i);
            all = all && images_[i];
        }
        if (all)
            resourceStep = 2;
    }
    UpdateNearestSeen();
}

void SlgScoutServer::UpdateLate() {
    updateTextures();
    if (!IsEnabled())
        return;
    // Runs before the reports are flushed, so the losses it applies are listed in the same update.
    UpdateScoutPoints();
    for (SlgScoutInfluence* r : influences_)
        if (r->active)
            r->FlushReports();
    direction_.Update();
}

// Both displays get the same owner and start. The owner goes first because a new owner clears the
// start; a null start leaves the old one standing.
void SlgScoutServer::SetDirectionOwner(int32_t owner, int32_t cameraMode, const float start[3]) {
    const SvVector at = start ? SvVector{start[0], start[1], start[2], 1.0f} : SvVector{};
    lines_.SetOwner(owner);
    lines_.SetStart(start ? &at : nullptr);
    direction_.SetOwner(owner);
    direction_.SetStart(start ? &at : nullptr, cameraMode);
}

void SlgScoutServer::SetDirectionTarget(int32_t target, int32_t kind, const float position[3]) {
    if (!position)
        return;
    const SvVector at = {position[0], position[1], position[2], 1.0f};
    direction_.SetLineInfo(kind, target, &at);
}

void SlgScoutServer::SetLineTarget(int32_t target, int32_t kind, const float position[3]) {
    if (!position)
        return;
    const SvVector at = {position[0], position[1], position[2], 1.0f};
    lines_.SetLine(kind, target, &at);
}

// Owner -1 means whichever unit owns the display. Otherwise each display is compared with its own
// owner, and one that shows another unit keeps its line.
void SlgScoutServer::RemoveLines(int32_t target, int32_t owner) {
    if (owner == -1 || owner == lines_.GetOwner())
        lines_.RemoveLine(target);
    if (owner == -1 || owner == direction_.GetOwner())
        direction_.RemoveLine(target);
}

void SlgScoutServer::EnableLines(int direction, int lineSet) {
    if (direction)
        direction_.SetDrawing(1);
    if (lineSet)
        lines_.SetDrawing(1);
}

void SlgScoutServer::DisableLines(int direction, int lineSet) {
    if (direction)
        direction_.SetDrawing(0);
    if (lineSet)
        lines_.SetDrawing(0);
}

void SlgScoutServer::Draw() {
    direction_.Draw(images_[0], cluts_[0]);
}

void SlgScoutServer::DrawLines() {
    lines_.Draw(images_[1], cluts_[1]);
}

void SlgScoutServer::ClearNearestSeen() {
    nearestSeen = -1;
    nearestDistance = 0.0f;
}

void SlgScoutServer::ClearNearestSeenIf(int32_t unitId) {
    if (nearestSeen == unitId)
        ClearNearestSeen();
}

// Picks the closest living enemy that the operated unit sees outside its own phase.
void SlgScoutServer::UpdateNearestSeen() {
    if (g_sight.isOwnPhase && g_sight.isOwnPhase()) {
        ClearNearestSeen();
        directionTarget = -1;
        return;
    }
    if (nearestSeen >= 0 && unitHp(nearestSeen) == 0)
        ClearNearestSeen();
    // Once chosen, a unit stays until it dies or is cleared, even if another comes closer.
    if (nearestSeen >= 0)
        return;
    const int32_t operated = g_units.operatedUnit ? g_units.operatedUnit() : -1;
    const SlgScoutInfluence* r = GetInfluence(g_sight.activeSide ? g_sight.activeSide() : -1);
    const SlgScoutUnit* scout = r && operated >= 0 ? r->FindScout(operated) : nullptr;
    int32_t found = -1;
    float d = 0.0f;
    if (scout && scout->FindNearestSeen(&found, &d)) {
        nearestSeen = found;
        nearestDistance = d;
        directionTarget = found;
        return;
    }
    ClearNearestSeen();
    // The direction target outlives the nearest unit in the other camera modes; mode 1 drops it.
    if (g_sight.cameraMode && g_sight.cameraMode() == 1)
        directionTarget = -1;
}

// ---- Discovery as the battle's tests set it ----

void SlgScoutServer::SetDiscovered(int32_t unitId, int32_t side, int on) {
    SlgScoutInfluence* r = GetInfluence(side);
    if (!r)
        return;
    if (on) {
        // Hold 1 with no sighting: unless a scout finds the unit too, it is lost again at the
        // side's next phase end.
        r->Discover(unitId, -1, 1, 0, 0);
        return;
    }
    if (const SlgScoutEntry* e = r->FindDiscovered(unitId)) {
        auto* entry = const_cast<SlgScoutEntry*>(e);
        // With a sighting left, Lose would take off just one, so both counts are zeroed and the
        // unit goes in a single call. The scouts' own seen lists are not touched.
        entry->sightings = 0;
        entry->hold = 0;
        r->Lose(unitId, 1);
    }
}

int SlgScoutServer::IsDiscovered(int32_t unitId, int32_t side) const {
    const SlgScoutInfluence* r = GetInfluence(side);
    return r && r->FindDiscovered(unitId) != nullptr;
}

void SlgScoutForgetUnit(int32_t side, int32_t unitId) {
    if (g_scout)
        g_scout->ForgetUnitForHostiles(side, unitId);
}

// With a side given, asks that side alone. With -1, asks whether a side hostile to the unit has
// found it, using the hint for the unit's side only while no unit hooks are installed.
int SlgScoutIsUnitDiscovered(int32_t unitId, int32_t side, int32_t unitSideHint) {
    if (!g_scout)
        return 0;
    if (side != -1)
        return g_scout->IsDiscovered(unitId, side);
    int32_t own = unitSideHint;
    if (g_hasUnitHooks) {
        if (!unitExists(unitId))
            return 0;
        own = unitSide(unitId);
    }
    for (int32_t s = 0; s <= 1; ++s) {
        const bool hostile = g_units.sideRelation ? g_units.sideRelation(own, s) == 1 : s != own;
        if (hostile && g_scout->IsDiscovered(unitId, s))
            return 1;
    }
    return 0;
}

static SlgScoutPoint* findPoint(SlgScoutPoint* head, int32_t id) {
    for (SlgScoutPoint* p = head; p; p = p->next)
        if (p->id == id)
            return p;
    return nullptr;
}

// Adds a point or updates the one with this id. A null position leaves the stored one as it is.
void SlgScoutServer::SetScoutPoint(int32_t id, int32_t side, int32_t area,
                                   const float position[4]) {
    SlgScoutPoint* p = findPoint(points_, id);
    if (p) {
        // Released while the point still carries its old side, as the unsee packets name that
        // side. The new side is written further down.
        if (p->side != side)
            ScoutPointRelease(p, -1, 0);
    } else {
        p = new SlgScoutPoint();
        ++pointCount_;
        for (int32_t& u : p->units)
            u = -1;
        p->id = id;
        // Staggers the scans: three points added in one update get 5, 10 and 15, so they do not
        // all scan at the same time.
        p->countdown = points_ ? points_->countdown + 5 : 5;
        p->next = points_;
        points_ = p;
    }
    p->side = static_cast<int8_t>(side);
    p->area = area;
    if (position)
        std::memcpy(p->position, position, sizeof p->position);
}

// Id 0 removes every point.
void SlgScoutServer::RemoveScoutPoint(int32_t id) {
    for (SlgScoutPoint** at = &points_; *at;) {
        SlgScoutPoint* p = *at;
        if (id != 0 && p->id != id) {
            at = &p->next;
            continue;
        }
        // The units are released while the point is still listed, because the unsee handler drops
        // a packet whose point is not known.
        ScoutPointRelease(p, -1, 0);
        *at = p->next;
        delete p;
        --pointCount_;
        if (id != 0)
            return;
    }
}

const SlgScoutPoint* SlgScoutServer::FindScoutPoint(int32_t id) const {
    return findPoint(points_, id);
}

// A negative unit id releases all units of the point. With `quiet`, only the slots are cleared and
// no packet is sent.
void SlgScoutServer::ScoutPointRelease(SlgScoutPoint* point, int32_t unitId, int quiet) {
    if (!point || !validSide(point->side))
        return;
    for (int32_t& slot : point->units) {
        if (slot < 0 || (unitId >= 0 && slot != unitId))
            continue;
        const int32_t released = slot;
        // Cleared before the packet is handled, since the handler comes back through
        // ScoutPointForget and must find the slot already empty.
        slot = -1;
        // Members that do not lead clear their slot but leave the packet to the leader, so the
        // sighting is given back once.
        if (quiet || !unitExists(released) || !isLeader())
            continue;
        alignas(8) uint8_t packet[kUnseeSize];
        SlgNetCmdHeader* header = startPacket(packet, 3, kUnseeSize, 2);
        writeInt(packet, 8, released);
        writeInt(packet, 12, -1);
        writeInt(packet, 16, 1);
        writeInt(packet, 20, point->id);
        packet[24] = static_cast<uint8_t>(point->side);
        packet[25] = static_cast<uint8_t>(unitSide(released));
        writeInt(packet, 28, myMemberId());
        HandleUnseePacket(header, 0);
        NetworkSendPacket(header);
    }
}

void SlgScoutServer::ScoutPointAddUnit(int32_t pointId, int32_t unitId, int32_t side, int quiet) {
    SlgScoutPoint* p = findPoint(points_, pointId);
    if (!p)
        return;
    // Looks at all slots before taking a free one, so a unit is not entered twice. When the slots
    // are full, the unit is neither entered nor revealed.
    int32_t* free = nullptr;
    for (int32_t& slot : p->units) {
        if (slot == unitId)
            return;
        if (slot < 0 && !free)
            free = &slot;
    }
    if (!free)
        return;
    *free = unitId;
    if (!quiet)
        RevealUnit(p->side, unitId, side, 0, p->id);
}

void SlgScoutServer::ScoutPointForget(int32_t pointId, int32_t unitId) {
    ScoutPointRelease(findPoint(points_, pointId), unitId, 1);
}

// The leader alone scans the points. Those whose countdown has run out take in hostile units
// within 50 and let go of those that left, and the point around the operated unit is then
// announced.
void SlgScoutServer::UpdateScoutPoints() {
    if (!isLeader())
        return;
    const int32_t operated = g_units.operatedUnit ? g_units.operatedUnit() : -1;
    bool watchingScanned = false;
    int32_t candidate = 0;
    for (SlgScoutPoint* p = points_; p; p = p->next) {
        if (p->countdown < 0 || --p->countdown > 0)
            continue;
        // Notes whether the watched point was itself scanned in this update. If the operated unit
        // stands at point 4 and only point 9 is scanned, the candidate is 0, yet the unit has not
        // left point 4, so nothing may change.
        watchingScanned = watchingScanned || watchingPoint == 0 || watchingPoint == p->id;
        struct Scan {
            SlgScoutServer* server;
            SlgScoutPoint* point;
            int32_t operated;
            int32_t* candidate;
            int32_t inside[SlgScoutPoint::kSlots + 64];
            int32_t insideCount;
        } scan{this, p, operated, &candidate, {}, 0};
        if (g_units.forEachUnit && g_units.getPosition)
            g_units.forEachUnit(
                [](int32_t id, void* user) {
                    auto* s = static_cast<Scan*>(user);
                    SlgScoutPoint* pt = s->point;
                    const int32_t side = unitSide(id);
                    const bool hostile = g_units.sideRelation
                                             ? g_units.sideRelation(pt->side, side) == 1
                                             : side != pt->side;
                    if (!validSide(side) || side == pt->side || !hostile)
                        return;
                    const int32_t area = g_units.getArea ? g_units.getArea(id) : 0;
                    const int32_t hp = g_units.getHp ? g_units.getHp(id) : 0;
                    float at[3];
                    g_units.getPosition(id, at);
                    const float dx = at[0] - pt->position[0];
                    const float dy = at[1] - pt->position[1];
                    const float dz = at[2] - pt->position[2];
                    // Squared on both sides to save the root: the limit is 2500, and a unit at
                    // exactly 50 is inside.
                    if (area != pt->area || hp <= 0 || dx * dx + dy * dy + dz * dz > 50.0f * 50.0f)
                        return;
                    // Called again on each scan for units already held; those return early without
                    // another reveal.
                    s->server->ScoutPointAddUnit(pt->id, id, side, 0);
                    if (s->insideCount < static_cast<int32_t>(sizeof s->inside / sizeof(int32_t)))
                        s->inside[s->insideCount++] = id;
                    if (id == s->operated)
                        *s->candidate = pt->id;
                },
                &scan);
        for (int32_t slot : p->units) {
            bool inside = false;
            for (int32_t i = 0; i < scan.insideCount && !inside; ++i)
                inside = scan.inside[i] == slot;
            // A held unit that this scan did not find inside has left, died or changed area, and
            // gives its sighting back.
            if (slot >= 0 && !inside)
                ScoutPointRelease(p, slot, 0);
        }
        // Keeps the points spread out: with three points each one scans every 15 updates, one of
        // them every 5.
        p->countdown = 5 * pointCount_;
    }
    if (operated < 0) {
        watchingPoint = 0;
        return;
    }
    if (!watchingScanned || candidate == watchingPoint)
        return;
    // Stored before sending, so the packet goes out on a change only; point id 0 says that no
    // point is watched.
    watchingPoint = candidate;
    alignas(8) uint8_t packet[16];
    SlgNetCmdHeader* header = startPacket(packet, 1, 16, 1);
    writeInt(packet, 8, candidate);
    NetworkSendPacket(header);
}

void SlgScoutSetStronghold(int32_t instanceId, int32_t side, int32_t area, float x, float y,
                           float z, float w) {
    const float position[4] = {x, y, z, w};
    if (g_scout)
        g_scout->SetScoutPoint(instanceId, side, area, position);
}

// As in RemoveScoutPoint, an id of 0 clears all points.
void SlgScoutRemoveStronghold(int32_t instanceId) {
    if (g_scout)
        g_scout->RemoveScoutPoint(instanceId);
}
