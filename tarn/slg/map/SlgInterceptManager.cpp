/*
 * Makes hostile units fire at, or turn toward, the unit that is acting. Rebuild fills the entry
 * table, and Update then tests entries, keeps the nearest ones selected and starts their attacks.
 * A machine first asks the leader, which is itself when offline, for a claim on the unit; the
 * answer returns through Receive, and two claim lists record the holders. Units are read and
 * driven through the hook table, which must be set before the manager is made for its selection
 * size to count. Suspend and Resume halt and continue the process.
 */
#include "tarn/slg/map/SlgInterceptManager.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>

#include "tarn/gameinfo/BmMember.h"
#include "tarn/slg/core/network/NetworkPacket.h"
#include "tarn/slg/core/network/NetworkProcess.h"
#include "tarn/slg/core/packet/SlgPacket.h"
#include "tarn/sv/SvGraphicsSystem.h"
#include "tarn/yq/YqLog.h"
#include "tarn/yq/YqTag.h"

namespace {

SlgInterceptManager* g_manager = nullptr;
// The pointer is kept, not a copy, so the table must outlive its use here. Single hooks may be
// null, and callers test them before the call.
const SlgInterceptHooks* g_hooks = nullptr;

constexpr int32_t kStay = 10002;
constexpr int32_t kAttack = 10011;
constexpr int32_t kMsgRotateY = 1601;
constexpr int32_t kMsgRotateHead = 1603;
constexpr int32_t kMsgAbort = 1901;
constexpr int32_t kMsgSetPause = 1902;

// The category 3 packets: unit id and one word (16 bytes), or unit id and three words (32).
struct ShortPacket {
    SlgNetCmdHeader header;
    int32_t unitId;
    int32_t word;
};
// The sizes are part of the packet format: 8 header bytes, 4 for the unit and 4 for the word make
// 16; three words and 8 padding bytes make 32. receive compares incoming lengths with them.
static_assert(sizeof(ShortPacket) == 16);
struct WidePacket {
    SlgNetCmdHeader header;
    int32_t unitId;
    int32_t words[3];
    uint8_t pad[8];
};
static_assert(sizeof(WidePacket) == 32);

enum class To { Leader, Member, Others };

int32_t myMember() {
    const NetworkProcess* n = NetworkProcess::GetInstance();
    return n ? n->GetMyMemberId() : 0;
}

// Offline this machine is its own leader, which lets receive accept the requests it sends itself.
bool isLeader() {
    const NetworkProcess* n = NetworkProcess::GetInstance();
    return !n || n->IsLeader();
}

// Route 2 marks a request to the leader and route 1 an answer or notice; receive tells the two
// apart by it. `member` matters for To::Member alone.
void deliver(SlgNetCmdHeader* h, To to, int32_t member) {
    NetworkPacket::SetRoute(h, to == To::Leader ? 2 : 1);
    if (to == To::Leader)
        NetworkSendPacket(h);
    else if (to == To::Others)
        NetworkSendPacketToOthers(h);
    else
        NetworkSendPacketToMember(h, member);
}

void sendShort(uint8_t id, int32_t unitId, int32_t word, To to, int32_t member = -1) {
    ShortPacket p;
    std::memset(&p, 0, sizeof p);
    NetworkPacket::Init(&p.header, 3, id, sizeof p);
    p.unitId = unitId;
    p.word = word;
    deliver(&p.header, to, member);
}

void sendWide(uint8_t id, int32_t unitId, int32_t a, int32_t b, int32_t c, To to) {
    WidePacket p;
    std::memset(&p, 0, sizeof p);
    NetworkPacket::Init(&p.header, 3, id, sizeof p);
    p.unitId = unitId;
    p.words[0] = a;
    p.words[1] = b;
    p.words[2] = c;
    deliver(&p.header, to, -1);
}

// Turns down -1, the value used for no unit, before the hook sees it. A true result also proves
// that g_hooks is set, and code after a successful call reads g_hooks without testing it again.
bool findUnit(int32_t id, SlgInterceptUnitInfo* out) {
    return id >= 0 && g_hooks && g_hooks->findUnit && g_hooks->findUnit(id, out);
}

bool unitExists(int32_t id) {
    SlgInterceptUnitInfo u;
    return findUnit(id, &u);
}

int32_t actingUnit() {
    return g_hooks && g_hooks->actingUnit ? g_hooks->actingUnit() : -1;
}

void post(int32_t unitId, int32_t state, int32_t message, int32_t a, int32_t b) {
    if (g_hooks && g_hooks->postStateMessage)
        g_hooks->postStateMessage(unitId, state, message, a, b);
}

float frameTime() {
    return g_hooks && g_hooks->frameTime ? g_hooks->frameTime() : SvGetFrameInterval();
}

float horizontal(const SvVector& a, const SvVector& b) {
    const float x = a.x - b.x, z = a.z - b.z;
    return std::sqrt(x * x + z * z);
}

float distance3(const SvVector& a, const SvVector& b) {
    const float x = a.x - b.x, y = a.y - b.y, z = a.z - b.z;
    return std::sqrt(x * x + y * y + z * z);
}

// The 16-bit heading from one point toward another.
int32_t yawToward(const SvVector& from, const SvVector& to) {
    // With x as the first argument, heading 0 points along +z and positive headings turn toward
    // +x.
    return static_cast<int32_t>(std::atan2(to.x - from.x, to.z - from.z) * kSvUnitsPerRadian);
}

// -1 means that nobody holds the unit; callers test owners with >= 0 or < 0, so member ids must
// not be negative.
int32_t claimOwner(const SlgInterceptClaim* list, int32_t unitId) {
    for (const SlgInterceptClaim* c = list; c; c = c->next)
        if (c->unitId == unitId)
            return c->owner;
    return -1;
}

void append(SlgInterceptClaim** list, int32_t owner, int32_t unitId, int32_t fresh) {
    // A failed allocation leaves the list as it was. No duplicate test is made here: ClaimFire and
    // ClaimAim look for an existing claim first.
    auto* c = new (std::nothrow) SlgInterceptClaim{owner, unitId, fresh, nullptr};
    if (!c)
        return;
    SlgInterceptClaim** at = list;
    while (*at)
        at = &(*at)->next;
    *at = c;
}

// Unlinks the first claim of a unit (of `owner` when it is not negative).
SlgInterceptClaim* unlink(SlgInterceptClaim** list, int32_t unitId, int32_t owner) {
    // `at` is the link to the current claim, so removing the head works like removing any other.
    // The caller owns the claim returned and must delete it.
    for (SlgInterceptClaim** at = list; *at; at = &(*at)->next) {
        SlgInterceptClaim* c = *at;
        if (c->unitId == unitId && (owner < 0 || c->owner == owner)) {
            *at = c->next;
            return c;
        }
    }
    return nullptr;
}

void freeAll(SlgInterceptClaim** list) {
    while (SlgInterceptClaim* c = *list) {
        *list = c->next;
        delete c;
    }
}

void receiveHandler(SlgNetCmdHeader* packet) {
    SlgInterceptManager::Receive(packet);
}

void installHandlers(NetworkHandler h) {
    for (int32_t id = 0; id <= 11; ++id)
        SlgSetBattlePacketHandler(3, id, h);
}

}  // namespace

void SlgSetInterceptHooks(const SlgInterceptHooks* hooks) {
    g_hooks = hooks;
}

SlgInterceptManager* SlgInterceptManager::GetInstance() {
    return g_manager;
}

SlgInterceptManager::SlgInterceptManager() : tag(YqMakeTag("BASE")) {
    tag = YqMakeTag("SITM");
    const int32_t size = g_hooks && g_hooks->selectionSize ? g_hooks->selectionSize() : 1;
    // At least one unit can be selected. If the allocation fails the size becomes 0, which keeps
    // the loops over `selection` from touching the null pointer.
    selectionSize = size > 0 ? size : 1;
    selection = new (std::nothrow) int32_t[static_cast<size_t>(selectionSize)];
    if (!selection)
        selectionSize = 0;
    clearSelection();
    if (g_manager)
        YqPrintWarning("[WRR] multi create SlgInterceptManager");
    g_manager = this;
    installHandlers(&receiveHandler);
}

SlgInterceptManager::~SlgInterceptManager() {
    delete[] selection;
    selection = nullptr;
    freeAll(&fireClaims);
    freeAll(&aimClaims);
    if (g_manager == this) {
        g_manager = nullptr;
        installHandlers(nullptr);
    }
    tag = YqMakeTag("DEAD");
}

// ---- Table and selection ----

SlgInterceptEntry* SlgInterceptManager::findEntry(int32_t unitId) {
    for (int32_t i = 0; i < entryCount; ++i)
        if (entries[i].unitId == unitId)
            return &entries[i];
    return nullptr;
}

const SlgInterceptEntry* SlgInterceptManager::FindEntry(int32_t unitId) const {
    return const_cast<SlgInterceptManager*>(this)->findEntry(unitId);
}

bool SlgInterceptManager::isSelected(int32_t unitId) const {
    for (int32_t i = 0; i < selectionSize; ++i)
        if (selection[i] == unitId)
            return true;
    return false;
}

void SlgInterceptManager::unselect(int32_t unitId) {
    for (int32_t i = 0; i < selectionSize; ++i)
        if (selection[i] == unitId) {
            // Closes the gap so that free places stay at the end: [5, 7, 9] without 7 becomes [5,
            // 9, -1].
            for (int32_t k = i; k + 1 < selectionSize; ++k)
                selection[k] = selection[k + 1];
            selection[selectionSize - 1] = -1;
            return;
        }
}

void SlgInterceptManager::clearSelection() {
    for (int32_t i = 0; i < selectionSize; ++i)
        selection[i] = -1;
}

// Takes the unit out of the selection while its id is still at hand, then shifts the table down.
// The order of the rest is kept, and it decides ties in the selection.
void SlgInterceptManager::removeEntryAt(int32_t i) {
    unselect(entries[i].unitId);
    for (int32_t k = i; k + 1 < entryCount; ++k)
        entries[k] = entries[k + 1];
    --entryCount;
    entries[entryCount] = SlgInterceptEntry();
}

int32_t SlgInterceptManager::FireClaimOwner(int32_t unitId) const {
    return claimOwner(fireClaims, unitId);
}

int32_t SlgInterceptManager::AimClaimOwner(int32_t unitId) const {
    return claimOwner(aimClaims, unitId);
}

// ---- Engagement ----

void SlgInterceptManager::Rebuild() {
    flags |= kActive;
    // Clears suspend reason 1 alone; with another reason set, the manager stays suspended.
    if (flags & kSuspended)
        Resume(1);
    clearSelection();
    const int32_t acting = actingUnit();
    SlgInterceptUnitInfo a;
    if (!findUnit(acting, &a))
        return;
    // AddEntry overwrites `entries` from index 0, so the old ones are copied first for units that
    // remain to recover their state. If this allocation fails, each unit starts afresh.
    auto* previous = new (std::nothrow) SlgInterceptEntry[kMaxEntries];
    const int32_t previousCount = previous ? entryCount : 0;
    for (int32_t i = 0; i < previousCount; ++i)
        previous[i] = entries[i];
    entryCount = 0;
    int32_t ids[kMaxEntries];
    const int32_t n =
        g_hooks && g_hooks->hostileUnits ? g_hooks->hostileUnits(ids, kMaxEntries) : 0;
    for (int32_t i = 0; i < n && i < kMaxEntries; ++i)
        AddEntry(ids[i], previous, previousCount);
    delete[] previous;
    actingUnitId = acting;
}

int SlgInterceptManager::AddEntry(int32_t unitId, const SlgInterceptEntry* previous,
                                  int32_t previousCount) {
    SlgInterceptUnitInfo a, u;
    if (!(flags & kActive) || !findUnit(actingUnit(), &a) || !findUnit(unitId, &u))
        return 0;
    if (!g_hooks->hostile || !g_hooks->hostile(u.side, a.side) || u.excluded ||
        entryCount >= kMaxEntries)
        return 0;
    SlgInterceptEntry e;
    e.unitId = unitId;
    for (int32_t i = 0; previous && i < previousCount; ++i)
        if (previous[i].unitId == unitId) {
            e = previous[i];
            break;
        }
    // A unit found in the previous table keeps its state, target and delay, but its request flags
    // start over, so a pending claim can be asked for again.
    e.fireAnswer = 0;
    e.aimAsked = 0;
    e.distance = 0.0f;
    e.area = static_cast<int8_t>(u.area);
    entries[entryCount++] = e;
    return 1;
}

// With force 1 each entry with a state is reset, otherwise those whose fire claim this machine
// holds. The release calls after it give back claims that no reset reached, such as one granted
// but not yet fired on. The entries stay in the table.
void SlgInterceptManager::End(int force) {
    flags &= ~kActive;
    const int32_t me = myMember();
    for (int32_t i = 0; i < entryCount; ++i)
        if (entries[i].state != 0 && (force == 1 || FireClaimOwner(entries[i].unitId) == me))
            resetEntry(entries[i], 1);
    releaseAllFireClaims(-1);
    releaseAllAimClaims(-1);
    clearSelection();
    actingUnitId = -1;
}

// Returns 1 only when an entry was removed. Losing the acting unit ends the whole engagement and
// returns 0.
int SlgInterceptManager::OnUnitRemoved(int32_t unitId) {
    if (!(flags & kActive))
        return 0;
    if (unitId == actingUnit()) {
        End(0);
        return 0;
    }
    for (int32_t i = 0; i < entryCount; ++i)
        if (entries[i].unitId == unitId) {
            // With notify 0 the unit, which is going away, gets no message or state change.
            resetEntry(entries[i], 0);
            removeEntryAt(i);
            return 1;
        }
    return 0;
}

int32_t SlgInterceptManager::GetEntryState(int32_t unitId, int32_t targetId) const {
    const SlgInterceptEntry* e = FindEntry(unitId);
    if (!e)
        return 0;
    // A unit firing at 12 reads as 0 when asked about 15, and as 3 when asked about 12 or about
    // -1, which stands for any target.
    if (e->state == 3 && e->targetId != targetId && targetId >= 0)
        return 0;
    return e->state;
}

void SlgInterceptManager::OnInterceptorEvent(int32_t unitId, int32_t event) {
    for (int32_t i = 0; i < entryCount; ++i) {
        SlgInterceptEntry& e = entries[i];
        if (e.unitId != unitId)
            continue;
        // After event 1 the unit waits for its reengage time and keeps its target; Update counts
        // the delay down in state 1. Event 3 tries to fire at the same target again at once.
        if (event == 1 && e.state == 3) {
            SlgInterceptUnitInfo u;
            e.state = 1;
            e.delay = findUnit(unitId, &u) && u.member ? u.reengageTime : 0.0f;
            e.reserved = 0;
            publishEntry(e);
        } else if (event == 3 && unitExists(e.targetId)) {
            fire(e, e.targetId);
        }
    }
}

// Reasons are bits that add up, and entries are paused on the first one. Aim claims are given
// back, but fire claims stay, because resumeEntry acts only for the machine that holds one.
void SlgInterceptManager::Suspend(uint8_t reasons) {
    suspendMask |= reasons;
    if (flags & kSuspended)
        return;
    for (int32_t i = 0; i < entryCount; ++i)
        if (entries[i].state == 1 || entries[i].state == 3 || entries[i].state == 5)
            pauseEntry(entries[i]);
    releaseAllAimClaims(-1);
    flags |= kSuspended;
}

void SlgInterceptManager::Resume(uint8_t reasons) {
    if (!(flags & kSuspended))
        return;
    // With reasons 1 and 2 set, Resume(1) leaves 2 and returns; Resume(2) then clears the mask and
    // wakes the entries.
    suspendMask &= static_cast<uint8_t>(~reasons);
    if (suspendMask != 0)
        return;
    for (int32_t i = 0; i < entryCount; ++i)
        resumeEntry(entries[i]);
    flags &= ~kSuspended;
}

// ---- Entries ----

void SlgInterceptManager::resetEntry(SlgInterceptEntry& e, int notify) {
    e.state = 0;
    e.decision = 0;
    // Must come before the release: publishEntry sends nothing once the fire claim is gone.
    publishEntry(e);
    releaseFireClaim(e);
    if (g_hooks && g_hooks->setInterceptTarget)
        g_hooks->setInterceptTarget(e.unitId, -1);
    SlgInterceptUnitInfo u;
    if (notify != 1 || !findUnit(e.unitId, &u) || u.down)
        return;
    if (u.state == kStay || u.state == 10006 || u.state == 10007 || u.state == 10016)
        return;
    if (u.state == kAttack) {
        post(e.unitId, kAttack, kMsgSetPause, 0, 0);
        post(e.unitId, kAttack, kMsgAbort, 0, 0);
    } else if (g_hooks->changeState) {
        g_hooks->changeState(e.unitId, kStay);
    }
}

void SlgInterceptManager::pauseEntry(SlgInterceptEntry& e) {
    SlgInterceptUnitInfo u;
    // The claim holder alone pauses the unit, and only out of a running attack; an entry that
    // fails the test keeps its state.
    if (FireClaimOwner(e.unitId) != myMember() || !findUnit(e.unitId, &u) || u.down ||
        u.state != kAttack)
        return;
    post(e.unitId, kAttack, kMsgSetPause, 1, 0);
    e.state = e.decision = 2;
    publishEntry(e);
}

void SlgInterceptManager::resumeEntry(SlgInterceptEntry& e) {
    SlgInterceptUnitInfo u;
    if (FireClaimOwner(e.unitId) != myMember() || !findUnit(e.unitId, &u))
        return;
    // Resume passes each entry here, paused or not. A held unit that is no longer attacking has
    // nothing to continue and gives its claim back.
    if (u.state != kAttack) {
        resetEntry(e, 1);
        return;
    }
    post(e.unitId, kAttack, kMsgSetPause, 0, 0);
    e.state = e.decision = 3;
    publishEntry(e);
}

void SlgInterceptManager::publishEntry(const SlgInterceptEntry& e) {
    // The claim holder is the source for an entry's state, so other machines stay silent. The last
    // word is the remove flag of applyEntryNotice.
    if (FireClaimOwner(e.unitId) == myMember())
        sendWide(11, e.unitId, e.targetId, e.state, 0, To::Leader);
}

int SlgInterceptManager::fire(SlgInterceptEntry& e, int32_t targetId) {
    SlgInterceptUnitInfo u;
    if (!findUnit(e.unitId, &u) || targetId < 0 || u.state != kStay || u.down || !u.member)
        return 0;
    e.delay = 0.0f;
    e.state = 3;
    if (g_hooks->setInterceptTarget)
        g_hooks->setInterceptTarget(e.unitId, targetId);
    const int32_t slot = u.member->FindExplosiveSlot();
    if (slot < 0)
        return 0;
    const int32_t shots = u.member->GetShotsPerAttack(slot);
    const int32_t rounds = shots > 1 ? shots : 1;
    const int32_t attackId =
        g_hooks->startAttack ? g_hooks->startAttack(e.unitId, slot, rounds, targetId) : -1;
    if (attackId >= 0 && g_hooks->attackMessage)
        g_hooks->attackMessage(e.unitId, rounds, targetId, attackId);
    publishEntry(e);
    return 1;
}

// Needs an active, unsuspended engagement before the game's own test is asked; without that hook
// the answer is 0.
int SlgInterceptManager::canIntercept(int32_t unitId, int32_t actingId) const {
    if (g_hooks && g_hooks->interceptionDisabled && g_hooks->interceptionDisabled())
        return 0;
    if (!(flags & kActive) || (flags & kSuspended))
        return 0;
    return g_hooks && g_hooks->canIntercept && g_hooks->canIntercept(unitId, actingId);
}

void SlgInterceptManager::decideAim(SlgInterceptEntry& e, const SlgInterceptUnitInfo& acting,
                                    int32_t actingId) {
    const int32_t me = myMember();
    SlgInterceptUnitInfo u;
    if (!findUnit(e.unitId, &u) || FireClaimOwner(e.unitId) >= 0)
        return;
    const int32_t aimOwner = AimClaimOwner(e.unitId);
    if ((aimOwner >= 0 && aimOwner != me) || u.state != kStay || e.aimAsked == 1)
        return;
    // actingPosition is the place that sendAimTurns last stored, so an acting unit that has moved
    // less than 0.1 from it changes no aim.
    if (distance3(acting.position, actingPosition) < 0.1f)
        return;
    if (!g_hooks->sees || !g_hooks->sees(actingId, e.unitId))
        return;
    const float range = horizontal(u.position, acting.position) - u.bodyRadius + acting.bodyRadius;
    const float nearDistance = g_hooks->nearDistance ? g_hooks->nearDistance() : 0.0f;
    // Close range aims regardless of the view angle; farther away the explosive slot must reach
    // and the view must cover the target.
    bool aims = range <= nearDistance;
    if (!aims && u.member) {
        const int32_t slot = u.member->FindExplosiveSlot();
        if (slot >= 0 && range <= u.member->GetProperRange(slot)) {
            // The 16-bit cast takes the short way round: yaw 32000 less heading -32000 is 64000,
            // which becomes -1536. A view angle of 4096 covers that, since half of it is 2048.
            int32_t d = static_cast<int16_t>(yawToward(u.position, acting.position) - u.heading);
            if (d >= 32768)
                d -= 65535;
            else if (d < -32768)
                d += 65535;
            aims = u.viewAngle / 2 >= std::abs(d);
        }
    }
    if (aims && aimOwner != me) {
        // Set before the send, because an answer that arrives within it puts the flag back to 0;
        // the other order would leave the entry marked as asking.
        e.aimAsked = 1;
        sendShort(2, e.unitId, me, To::Leader);
    } else if (!aims && aimOwner == me) {
        DropAimClaim(e.unitId);
        sendShort(3, e.unitId, me, To::Leader);
    }
}

// ---- Claims ----

int SlgInterceptManager::ClaimFire(int32_t member, int32_t unitId, int handover) {
    // A second claim by the holder succeeds and changes nothing. Another member gets the unit only
    // by handover and only while its entry is paused in state 2: with holder 1 and asker 2, the
    // others are told that 1 lost it, then 2 is written in.
    for (SlgInterceptClaim* c = fireClaims; c; c = c->next) {
        if (c->unitId != unitId)
            continue;
        if (c->owner == member)
            return 1;
        bool paused = false;
        for (int32_t i = 0; i < entryCount; ++i)
            paused = paused || (entries[i].unitId == unitId && entries[i].state == 2);
        if (handover != 1 || !paused)
            return 0;
        sendShort(6, unitId, c->owner, To::Others);
        c->owner = member;
        return 1;
    }
    append(&fireClaims, member, unitId, 0);
    return 1;
}

// A fire claim by anyone rules out a new aim claim. The new claim is marked fresh, so sendAimTurns
// handles the unit once even if the target stands still.
int SlgInterceptManager::ClaimAim(int32_t member, int32_t unitId) {
    const int32_t owner = AimClaimOwner(unitId);
    if (owner >= 0)
        return owner == member;
    if (FireClaimOwner(unitId) >= 0)
        return 0;
    append(&aimClaims, member, unitId, 1);
    return 1;
}

int SlgInterceptManager::RemoveFireClaim(int32_t member, int32_t unitId) {
    unselect(unitId);
    if (SlgInterceptEntry* e = findEntry(unitId)) {
        // With no target the entry is eligible again for whichever unit acts next.
        e->targetId = -1;
        e->state = 0;
    }
    // Only the owner's claim goes: a release that names another owner leaves it.
    SlgInterceptClaim* c = unlink(&fireClaims, unitId, member);
    delete c;
    return c != nullptr;
}

int SlgInterceptManager::DropAimClaim(int32_t unitId) {
    SlgInterceptClaim* c = unlink(&aimClaims, unitId, -1);
    if (!c)
        return 0;
    // A vehicle's head turns back to 0 only if no fire claim exists, which is why packets 0 and 4
    // record the fire claim before they drop the aim.
    SlgInterceptUnitInfo u;
    if (FireClaimOwner(unitId) < 0 && findUnit(unitId, &u) && u.vehicle)
        post(unitId, kStay, kMsgRotateHead, 0, 0);
    delete c;
    return 1;
}

void SlgInterceptManager::releaseFireClaim(const SlgInterceptEntry& e) {
    const int32_t me = myMember();
    if (FireClaimOwner(e.unitId) != me)
        return;
    RemoveFireClaim(me, e.unitId);
    sendShort(1, e.unitId, me, To::Leader);
}

void SlgInterceptManager::releaseAllFireClaims(int32_t member) {
    if (member < 0)
        member = myMember();
    // The claim is deleted by the removal, so its fields are copied first and the walk restarts at
    // the head. It ends because each restart has one claim fewer.
    for (SlgInterceptClaim* c = fireClaims; c;) {
        const int32_t unitId = c->unitId, owner = c->owner;
        c = c->next;
        if (owner != member)
            continue;
        RemoveFireClaim(member, unitId);
        sendShort(1, unitId, member, To::Leader);
        c = fireClaims;  // the list changed: walk it again
    }
}

void SlgInterceptManager::releaseAllAimClaims(int32_t member) {
    if (member < 0)
        member = myMember();
    for (SlgInterceptClaim* c = aimClaims; c;) {
        const int32_t unitId = c->unitId, owner = c->owner;
        c = c->next;
        if (owner != member)
            continue;
        DropAimClaim(unitId);
        sendShort(3, unitId, member, To::Leader);
        c = aimClaims;
    }
}

// For fire, 0 is no request or a refusal, 1 is asked and 2 granted. For aim, either answer clears
// the asked flag.
void SlgInterceptManager::setClaimAnswer(int32_t unitId, int32_t value, bool fire) {
    for (int32_t i = 0; i < entryCount; ++i) {
        SlgInterceptEntry& e = entries[i];
        if (e.unitId != unitId || !unitExists(unitId))
            continue;
        (fire ? e.fireAnswer : e.aimAsked) = value;
        return;
    }
    // A claim granted for a unit without an entry is given back at once.
    const int32_t me = myMember();
    if (!fire && AimClaimOwner(unitId) == me)
        sendShort(3, unitId, me, To::Leader);
    if (fire && FireClaimOwner(unitId) == me)
        sendShort(1, unitId, me, To::Leader);
}

void SlgInterceptManager::dropLostClaims() {
    for (SlgInterceptClaim* c = fireClaims; c;) {
        const int32_t unitId = c->unitId, owner = c->owner;
        c = c->next;
        SlgInterceptUnitInfo u;
        // A unit that is gone or has 0 hp loses both claims, and no packet is sent for it.
        if (findUnit(unitId, &u) && u.hp != 0)
            continue;
        RemoveFireClaim(owner, unitId);
        DropAimClaim(unitId);
        c = fireClaims;
    }
    const bool leader = isLeader();
    const int32_t me = myMember();
    for (int32_t i = 0; i < entryCount; ++i) {
        SlgInterceptEntry& e = entries[i];
        if (leader && e.state != 0 && FireClaimOwner(e.unitId) < 0) {
            resetEntry(e, 1);
            continue;
        }
        SlgInterceptUnitInfo u;
        if (e.state == 2 && FireClaimOwner(e.unitId) == me && findUnit(e.unitId, &u) &&
            u.state != kAttack)
            resetEntry(e, 1);
    }
}

// ---- Frame step ----

void SlgInterceptManager::Update() {
    firingCount = engagedCount = 0;
    dropLostClaims();
    // The event script has its own reason bit, so its end does not lift a suspension made for
    // another reason.
    if (g_hooks && g_hooks->eventActive && g_hooks->eventActive())
        Suspend(kEventScript);
    else if (suspendMask & kEventScript)
        Resume(kEventScript);
    if (flags & kSuspended)
        return;
    if (testCountdown > 0) {
        // Fractions are cut and at least 1 is taken: a frame time of 0.5 counts as 1, and 2.7 as
        // 2.
        const int32_t step = static_cast<int32_t>(frameTime());
        testCountdown -= step > 1 ? step : 1;
        if (testCountdown < 0)
            testCountdown = 0;
    }
    if ((g_hooks && g_hooks->holdWord && g_hooks->holdWord() != 0) ||
        (!fireClaims && !(flags & kActive)))
        return;
    const int32_t actingId = actingUnit();
    SlgInterceptUnitInfo acting;
    const bool haveActing = findUnit(actingId, &acting);
    const int32_t actingArea = haveActing ? acting.area : -1;
    const int32_t actingIdOrNone = haveActing ? actingId : -1;
    bool tested = false;
    // One interception test at most is made per frame. An entry loses `ready` when tested, so the
    // next test goes to another; once a due frame tests nobody, the end of Update makes all ready
    // again.
    const auto testDue = [&](const SlgInterceptEntry& e) {
        return testCountdown == 0 && haveActing && !tested && e.ready;
    };
    const auto eligible = [&](const SlgInterceptEntry& e) {
        return unitExists(e.unitId) && e.area == actingArea &&
               (e.targetId == -1 || e.targetId == actingIdOrNone);
    };
    // Decisions.
    for (int32_t i = 0; i < entryCount; ++i) {
        SlgInterceptEntry& e = entries[i];
        SlgInterceptUnitInfo u;
        if (!eligible(e) || !findUnit(e.unitId, &u))
            continue;
        // The current state is the default decision, so an entry not tested this frame goes on as
        // before.
        e.decision = e.state;
        switch (e.state) {
            case 0:
                if (testDue(e)) {
                    e.ready = 0;
                    tested = true;
                    if (canIntercept(e.unitId, actingId)) {
                        e.distance = horizontal(u.position, acting.position);
                        e.decision = 3;
                    }
                }
                break;
            case 1:
                // The frame that uses up the delay still breaks, so the test comes on a later
                // frame.
                if (e.delay > 0.0f) {
                    e.delay -= frameTime();
                    break;
                }
                e.delay = 0.0f;
                if (!haveActing) {
                    resetEntry(e, 1);
                } else if (testDue(e)) {
                    e.ready = 0;
                    tested = true;
                    if (canIntercept(e.unitId, actingId)) {
                        e.decision = 3;
                        e.distance = horizontal(u.position, acting.position);
                    } else {
                        resetEntry(e, 1);
                    }
                }
                break;
            case 3:
                if (!haveActing || !(flags & kActive) || u.state == kStay) {
                    resetEntry(e, 1);
                    break;
                }
                e.distance = horizontal(u.position, acting.position);
                // Asked before canIntercept, which also answers 0 when interception is disabled:
                // the unit is to pause, not to lose its claim.
                if (g_hooks->interceptionDisabled && g_hooks->interceptionDisabled()) {
                    pauseEntry(e);
                } else if (testDue(e)) {
                    e.ready = 0;
                    tested = true;
                    if (!canIntercept(e.unitId, actingId))
                        resetEntry(e, 1);
                }
                break;
            default:
                break;
        }
    }
    // Selection: the nearest `selectionSize` candidates, earlier ones winning ties.
    for (int32_t i = 0; i < entryCount; ++i) {
        SlgInterceptEntry& e = entries[i];
        // Units already selected keep their places between frames, so only newcomers are compared
        // here.
        if (!eligible(e) || (e.decision != 3 && e.decision != 1) || isSelected(e.unitId))
            continue;
        int32_t slot = -1;
        // Takes the first place that is free or holds a farther unit; strict > leaves a tie to the
        // unit already there. With distances 10 and 20 held, 15 takes the second place.
        for (int32_t k = 0; k < selectionSize && slot < 0; ++k) {
            const SlgInterceptEntry* held = FindEntry(selection[k]);
            if (selection[k] < 0 || !held || held->distance > e.distance)
                slot = k;
        }
        if (slot < 0)
            continue;
        // A unit replaced in the last place is reset here. One pushed out by an insertion further
        // up loses its decision 3 in the firing loop instead.
        if (slot == selectionSize - 1 && selection[slot] >= 0)
            if (SlgInterceptEntry* out = findEntry(selection[slot]))
                resetEntry(*out, 1);
        for (int32_t k = selectionSize - 1; k > slot; --k)
            selection[k] = selection[k - 1];
        selection[slot] = e.unitId;
    }
    // Firing.
    const int32_t me = myMember();
    for (int32_t i = 0; i < entryCount; ++i) {
        SlgInterceptEntry& e = entries[i];
        if (!unitExists(e.unitId) || e.area != actingArea ||
            !(e.state == 2 || e.targetId == -1 || e.targetId == actingIdOrNone))
            continue;
        if (e.decision == 3 && !isSelected(e.unitId))
            e.decision = 0;
        switch (e.state) {
            case 0:
                if (!haveActing)
                    break;
                decideAim(e, acting, actingId);
                if (e.decision == 0)
                    break;
                // A request is sent in one pass and used in a later one, since the two branches
                // exclude each other. A refusal puts the answer back to 0, so the next decision to
                // fire asks again.
                if (e.fireAnswer == 0) {
                    // Asked before the send: offline the answer comes back within it.
                    e.fireAnswer = 1;
                    sendWide(0, e.unitId, actingId, me, 0, To::Leader);
                } else if (e.fireAnswer == 2 && fire(e, actingId)) {
                    e.targetId = actingId;
                    e.fireAnswer = 0;
                    if (firstFirer == -1)
                        firstFirer = e.unitId;
                    // A unit that starts to fire is engaged: its first firer outlives the frame.
                    ++engagedCount;
                    ++firingCount;
                }
                break;
            case 1:
                // The wait keeps its full length: the decisions count it down.
                ++engagedCount;
                if (e.decision == 0) {
                    resetEntry(e, 1);
                } else if (e.decision == 3 && fire(e, actingId)) {
                    if (firstFirer == -1)
                        firstFirer = e.unitId;
                    ++firingCount;
                }
                break;
            case 3:
                ++engagedCount;
                ++firingCount;
                if (e.decision == 0)
                    resetEntry(e, 1);
                break;
            default:
                break;
        }
    }
    // At 1 per frame the count goes 2, 1, 0, so tests run on every second frame.
    if (tested) {
        testCountdown = 2;
    } else if (testCountdown == 0) {
        for (int32_t i = 0; i < entryCount; ++i)
            entries[i].ready = 1;
    }
    if (engagedCount == 0)
        firstFirer = -1;
    // Must run last, since it moves actingPosition up, and decideAim above needs the old value to
    // notice movement.
    if (haveActing)
        sendAimTurns(actingId, acting);
}

void SlgInterceptManager::sendAimTurns(int32_t, const SlgInterceptUnitInfo& acting) {
    if (!aimClaims) {
        actingPosition = acting.position;
        return;
    }
    // Small moves add up because the old position is kept: three steps of 0.04 in one direction
    // make 0.12 and pass the limit.
    const bool moved = distance3(acting.position, actingPosition) > 0.1f;
    if (moved)
        actingPosition = acting.position;
    const int32_t me = myMember();
    for (SlgInterceptClaim* c = aimClaims; c; c = c->next) {
        if (c->owner != me || !(c->fresh || moved))
            continue;
        SlgInterceptUnitInfo u;
        if (findUnit(c->unitId, &u) && u.state == kStay) {
            const int32_t yaw = yawToward(u.position, acting.position);
            if (u.vehicle)
                post(c->unitId, kStay, kMsgRotateHead, 0, yaw);
            else
                post(c->unitId, kStay, kMsgRotateY, yaw, 0);
        }
        c->fresh = 0;
    }
}

// ---- Packets ----

void SlgInterceptManager::Receive(SlgNetCmdHeader* packet) {
    if (g_manager && packet && NetworkPacket::GetCategory(packet) == 3)
        g_manager->receive(packet);
}

void SlgInterceptManager::applyEntryNotice(int32_t unitId, int32_t targetId, int32_t state,
                                           int remove) {
    if (remove) {
        for (int32_t i = 0; i < entryCount; ++i)
            if (entries[i].unitId == unitId) {
                removeEntryAt(i);
                return;
            }
        return;
    }
    // The holder's own entry is the original, so an echoed notice must not overwrite it.
    if (FireClaimOwner(unitId) == myMember())
        return;
    if (SlgInterceptEntry* e = findEntry(unitId)) {
        e->state = state;
        e->targetId = targetId;
        return;
    }
    SlgInterceptUnitInfo u;
    if (entryCount >= kMaxEntries || !findUnit(unitId, &u))
        return;
    SlgInterceptEntry e;
    e.unitId = unitId;
    e.state = state;
    e.targetId = targetId;
    e.area = static_cast<int8_t>(u.area);
    entries[entryCount++] = e;
}

void SlgInterceptManager::receive(SlgNetCmdHeader* packet) {
    const uint8_t id = NetworkPacket::GetId(packet);
    const uint32_t size = NetworkPacket::GetSize(packet);
    const bool wide = id == 0 || id == 10 || id == 11;
    if (size < (wide ? sizeof(WidePacket) : sizeof(ShortPacket)) || id > 11)
        return;
    // A short packet is copied into the cleared wide form, so words 1 and 2 read as 0 for it.
    WidePacket p;
    std::memset(&p, 0, sizeof p);
    std::memcpy(&p, packet, wide ? sizeof(WidePacket) : sizeof(ShortPacket));
    const int32_t unitId = p.unitId;
    const int32_t word = p.words[0];
    const int32_t sender = NetworkPacket::GetSender(packet);
    const bool leaderSide = NetworkPacket::GetRoute(packet) == 2;
    if (leaderSide && !isLeader())
        return;
    switch (id) {
        case 0:
            if (!leaderSide || unitId < 0 || word < 0)
                return;
            // words[1] is the member that asks. The fire claim is recorded before the aim claim is
            // dropped, or a vehicle's head would turn back.
            if (unitExists(unitId) && ClaimFire(p.words[1], unitId, 1)) {
                DropAimClaim(unitId);
                sendShort(4, unitId, p.words[1], To::Member, sender);
            } else {
                sendShort(5, unitId, 0, To::Member, sender);
            }
            return;
        case 1:
        case 3: {
            if (!leaderSide)
                return;
            // A release counts only from the machine it names, for a claim that machine holds.
            if (word != sender)
                return;
            // The leader has already removed its own claim before sending; for others the claim
            // must still be in the list under that name.
            if (word != myMember()) {
                if ((id == 1 ? FireClaimOwner(unitId) : AimClaimOwner(unitId)) != word)
                    return;
                if (id == 1)
                    RemoveFireClaim(word, unitId);
                else
                    DropAimClaim(unitId);
            }
            sendShort(id == 1 ? 6 : 9, unitId, word, To::Others);
            return;
        }
        case 2:
            if (!leaderSide)
                return;
            if (unitExists(unitId) && ClaimAim(word, unitId))
                sendShort(7, unitId, word, To::Member, sender);
            else
                sendShort(8, unitId, 0, To::Member, sender);
            return;
        case 4:
            setClaimAnswer(unitId, 2, true);
            ClaimFire(word, unitId, 0);
            DropAimClaim(unitId);
            return;
        case 5:
            setClaimAnswer(unitId, 0, true);
            return;
        case 6:
            // `word` names the old holder, so a claim that has passed to another member stays.
            RemoveFireClaim(word, unitId);
            return;
        case 7:
            setClaimAnswer(unitId, 0, false);
            ClaimAim(word, unitId);
            return;
        case 8:
            setClaimAnswer(unitId, 0, false);
            return;
        case 9:
            DropAimClaim(unitId);
            return;
        case 10: {
            SlgInterceptEntry* e = findEntry(unitId);
            if (!e || !unitExists(word) || !fire(*e, word))
                return;
            if (firstFirer == -1)
                firstFirer = unitId;
            ++firingCount;
            return;
        }
        case 11:
            if (leaderSide) {
                // A state report is taken only from the holder of the fire claim; the leader then
                // passes it on, since members report to the leader alone.
                if (unitId < 0 || word < 0 || FireClaimOwner(unitId) != sender)
                    return;
                applyEntryNotice(unitId, word, p.words[1], p.words[2]);
                sendWide(11, unitId, word, p.words[1], 0, To::Others);
            } else {
                applyEntryNotice(unitId, word, p.words[1], p.words[2]);
            }
            return;
        default:
            return;
    }
}
