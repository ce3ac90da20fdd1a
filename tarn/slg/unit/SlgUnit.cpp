/*
 * Runs one battle unit: it filters requests to change state, steps the running state through the
 * frame phases, and links the unit to its member data, its operator and the shared battle systems.
 * Requests reach OnMessage, which cancels those the unit may not take now and queues the rest;
 * Phase1Begin dispatches the queue and steps the state, then Phase2Begin runs behaviour, motion
 * and arms, and Phase4Begin clears the per-frame flags. Posture and similar status bits live in
 * the member's save, not in the unit. EnterBattle makes a constructed unit ready, BeginOperation
 * and EndOperation bracket a player's control of it, and Kill tears it down once.
 */
#include "tarn/slg/unit/SlgUnit.h"

#include <algorithm>
#include <cmath>

#include "tarn/framework/BmUnitState.h"
#include "tarn/framework/KdMessage.h"
#include "tarn/framework/ResourceServer.h"
#include "tarn/gameinfo/BmBattleInfo.h"
#include "tarn/gameinfo/GameInfo.h"
#include "tarn/slg/ai/SlgAi.h"
#include "tarn/slg/battle/SlgBattle.h"
#include "tarn/slg/core/SlgDebug.h"
#include "tarn/slg/core/SlgSystem.h"
#include "tarn/slg/core/network/NetworkProcess.h"
#include "tarn/slg/core/packet/SlgNetCmd.h"
#include "tarn/slg/effect/SlgEffectManager.h"
#include "tarn/slg/map/SlgMapDataServer.h"
#include "tarn/slg/unit/BmUnitLink.h"
#include "tarn/slg/unit/BmUnitMotionPlayer.h"
#include "tarn/slg/unit/SlgAreaPartEffects.h"
#include "tarn/slg/unit/SlgUnitArms.h"
#include "tarn/slg/unit/SlgUnitBehaviour.h"
#include "tarn/slg/unit/SlgUnitHelpers.h"
#include "tarn/slg/unit/SlgUnitHooks.h"
#include "tarn/slg/unit/SlgUnitMessage.h"
#include "tarn/slg/unit/SlgUnitState.h"
#include "tarn/slg/unit/SlgUnitSystem.h"
#include "tarn/sv/object/SvModel.h"
#include "tarn/yq/YqTag.h"
#include "tarn/yq/sound/BmSound.h"

namespace {

// Held by value, so the caller's table need not outlive the call that sets it. It starts with null
// callbacks, which reads as no interface.
SlgUnitInterfaceHooks g_interface = {};
const KdMessageMapEntry kSlgUnitMap[] = {{0, nullptr, nullptr, "SlgUnit"}};

// Set while nobody operates the unit: the constructor and EndOperation set both bits, and
// BeginOperation clears them.
constexpr uint32_t kUnitTaskBits = 0x80000u | 0x40000u;

// Without a network this gives 0, so a player whose memberId is 0 counts as local in
// IsLocallyOperated.
int32_t myMemberId() {
    NetworkProcess* n = NetworkProcess::GetInstance();
    return n ? n->GetMyMemberId() : 0;
}

// States whose work a DAMAGE request may not interrupt.
bool uninterruptible(int32_t s) {
    switch (s) {
        case kSlgUnitStateInit:
        case kSlgUnitStateActiveEnd:
        case kSlgUnitStateMove:
        case kSlgUnitStateMoribund:
        case kSlgUnitStateBlownAway:
        case 10009:
        case 10010:
            return true;
        default:
            return false;
    }
}

}  // namespace

void SlgSetUnitInterfaceHooks(const SlgUnitInterfaceHooks* hooks) {
    g_interface = hooks ? *hooks : SlgUnitInterfaceHooks{};
}

// Gives the table only while its own exists callback answers yes, so callers must ask again at
// each use instead of keeping the pointer. The other callbacks may still be null and are tested
// one by one where they are called.
const SlgUnitInterfaceHooks* SlgGetUnitInterfaceHooks() {
    return g_interface.exists && g_interface.exists() ? &g_interface : nullptr;
}

KdMotionPlayer* SlgUnit::NewMotionPlayer() {
    return new BmUnitMotionPlayer(this);
}

// A null member is allowed: the accessors below then return neutral values and the setters do
// nothing. The unit starts undrawn and with status bit 0x80000000, which EnterBattle later swaps
// for kStatusReady.
SlgUnit::SlgUnit(Task* parent, BmMember* m) : SlgCollisionObject(parent), member(m) {
    SetTag(YqMakeTag("SUNT"));
    for (SlgAttachmentList& list : attachments)
        list.owner = this;
    for (int i = 0; i < 5; ++i) {
        SvMtxIdentity(&muzzleMatrix[i]);
        SvMtxIdentity(&lowMuzzleMatrix[i]);
        // Until real muzzle data arrives, each muzzle sits at the origin and points along +z, so
        // readers get a valid direction and not a zero vector.
        muzzlePos[i] = lowMuzzlePos[i] = {0.0f, 0.0f, 0.0f, 1.0f};
        muzzleDir[i] = lowMuzzleDir[i] = {0.0f, 0.0f, 1.0f, 1.0f};
    }
    SvMtxIdentity(&invWorld);
    if (member) {
        influenceEntry = BmGetInfluenceInfo(static_cast<int8_t>(member->GetInfluence()));
        listData = member->GetListData();
    }
    SlgUnitSystem* units = SlgUnitSystem::GetInstance();
    serial = units ? units->GetSerial() : 0;
    AddMessageMap(kSlgUnitMap);
    ClearFlags(kSkipPhase1 | kSkipPhase2 | kSkipPhase4);
    SetFlags(kSkipDraw | kUnitTaskBits);
    SetStatus(GetStatus() | 0x80000000u);
}

SlgUnit::~SlgUnit() {
    // The state logs its end from the unit's fields: it goes while they are still there. The
    // link belongs to the concrete class and is gone by now.
    link = nullptr;
    delete state;
    state = nullptr;
    // behaviour may point at an object the unit does not own, so only ownBehaviour is deleted. The
    // alias is dropped first so that it never dangles.
    if (behaviour == ownBehaviour)
        behaviour = nullptr;
    delete ownBehaviour;
    ownBehaviour = nullptr;
    // The shared systems hold raw pointers to the unit, so they must let go before its memory
    // does. After a Kill the owned pointers are already null and the deletes here do nothing.
    if (SlgUnitSystem* units = SlgUnitSystem::GetInstance())
        units->DetachUnit(this);
    if (g_pSlgSystem && g_pSlgSystem->GetSelectedUnit() == this)
        g_pSlgSystem->SetSelectedUnit(nullptr);
    ClearRoute();
    ClearContacts(0);
    ClearContacts(1);
    delete arms;
    arms = nullptr;
}

// ---- Identity and member ----

BmUnit* SlgUnit::Copy() {
    return BmUnitCopy(this, GetLink());
}

int SlgUnit::IsCharacter() const {
    return GetLink() && GetLink()->IsCharacter();
}

int SlgUnit::IsVehicle() const {
    return GetLink() && GetLink()->IsVehicle();
}

// A unit with no member or no save reads as having no status bits at all, and SetStatusBits and
// ClearStatusBits then drop their change.
uint32_t SlgUnit::GetStatusWord() const {
    return member && member->GetSave() ? member->GetSave()->status : 0;
}

void SlgUnit::SetStatusBits(uint32_t bits) {
    if (member && member->GetSave())
        member->GetSave()->status |= bits;
}

void SlgUnit::ClearStatusBits(uint32_t bits) {
    if (member && member->GetSave())
        member->GetSave()->status &= ~bits;
}

int32_t SlgUnit::GetBattlePhase() const {
    return influenceEntry ? influenceEntry->number : -1;
}

int32_t SlgUnit::GetInfluenceRecord() const {
    return influenceEntry ? influenceEntry->phaseValue : -1;
}

int32_t SlgUnit::GetSide() const {
    return influenceEntry ? influenceEntry->side : -1;
}

int32_t SlgUnit::GetMaxHp() const {
    return member ? member->GetMaxHp() : 0;
}

int32_t SlgUnit::GetHp() const {
    return member ? member->GetHp() : 0;
}

void SlgUnit::SetHp(int32_t value) {
    if (member)
        member->SetHp(value);
}

// Bit 0x80 asks for the selected slot, whatever the other bits say: 0x80 gives the selection, 3
// gives 3, and 5 gives -1. A plain -1 has that bit set too, so it also means the selected slot.
int32_t SlgUnit::ResolveSlot(int32_t slot) const {
    if (!member)
        return -1;
    if (slot & 0x80)
        return member->GetSelectedSlot();
    return slot >= 0 && slot <= 4 ? slot : -1;
}

BmWeaponEntry* SlgUnit::GetWeapon(int32_t slot) const {
    const int32_t s = ResolveSlot(slot);
    // The range is tested again because ResolveSlot passes the member's selected slot on
    // unchecked. A valid slot also proves that member is not null.
    return s >= 0 && s <= 4 ? member->GetWeapon(s) : nullptr;
}

int32_t SlgUnit::GetRelation(const SlgUnit* other) const {
    const BmSlgGameInfo* slg = BmGetSlgGameInfo();
    // Returns 0 when either side is unknown, so callers can't tell that case from a real relation
    // of 0. EnterBattle takes 1 as hostile.
    if (!other || !slg || GetSide() < 0 || other->GetSide() < 0)
        return 0;
    return slg->battleInfo.GetSideRelation(static_cast<int8_t>(GetSide()),
                                           static_cast<int8_t>(other->GetSide()));
}

int SlgUnit::IsInCurrentBattleArea() const {
    return member && member->GetBattleAreaIndex() == BmGetCurrentBattleArea();
}

// ---- Status queries ----

int SlgUnit::IsDown() const {
    const uint32_t s = GetStatusWord();
    // The down bit alone means down. Combined with the damage-down bit it counts only while the
    // Damage state is still running, so the unit stops being down once that state completes, even
    // if the bits are still set.
    if (!(s & kSlgStatusDown))
        return 0;
    if (!(s & kSlgStatusDamageDown))
        return 1;
    return stateId == kSlgUnitStateDamage && state &&
           !(state->status & BmUnitState::kStatusCompleted);
}

int32_t SlgUnit::GetPostureKind() const {
    // 0 is standing, 2 is a low posture while in the Move state, and 1 is a low posture in any
    // other state.
    if (IsStanding())
        return 0;
    return stateId == kSlgUnitStateMove ? 2 : 1;
}

int SlgUnit::IsStateCompleted() const {
    return state && (state->status & BmUnitState::kStatusCompleted) != 0;
}

int SlgUnit::IsBehaviourIdle() const {
    return !behaviour || behaviour->IsIdle();
}

int SlgUnit::HasPotentialFlag(int32_t i) const {
    return member ? member->HasPotentialFlag(i) : 0;
}

SlgUnitState* SlgUnit::GetUnitState() const {
    return static_cast<SlgUnitState*>(state);
}

// ---- State changes ----

BmUnitState* SlgUnit::CreateState(int32_t id, KdMessageRecord* message) {
    return SlgUnitStateCreate(id, this, message);
}

void SlgUnit::Reinitialise(int32_t value) {
    // The request may yield no message, hence the test. The value travels in ints[1] to the Init
    // state.
    if (KdMessageRecord* m = RequestChangeState(kSlgUnitStateInit))
        m->ints[1] = value;
    ClearFlags(kSkipPhase1 | kSkipPhase2 | kSkipPhase4);
    SetFlags(kSkipDraw);
    // From now on Phase1Begin dispatches messages only when a state change is pending, instead of
    // every frame.
    flags |= kOnDemandDispatch;
    unitFlags |= kReinitialised;
}

bool SlgUnit::anyQueued(bool (*test)(const SlgUnit*, const KdMessageRecord*, int32_t),
                        int32_t arg) const {
    // Looks at the active list as well as the queue, so a change that is already being dispatched
    // still counts. The test sees only change-state messages, whose ints[7] holds the target
    // state.
    for (const KdMessageRecord* list : {GetQueueHead(), GetActiveHead()})
        for (const KdMessageRecord* m = list; m; m = m->queueNext)
            if (m->id == kBmUnitMesChangeState && test(this, m, arg))
                return true;
    return false;
}

int SlgUnit::IsDownMessage(const KdMessageRecord* m) const {
    if (!m || m->id != kBmUnitMesChangeState)
        return 0;
    // Blown-away requests always knock the unit down. Damage does so when ints[0] is set, when
    // ints[2] is 1 to 3, or when the weapon in ints[5] is flagged; for example ints[0] = 0 with
    // ints[2] = 2 is a knock-down, while ints[2] = 4 leaves the answer to the weapon.
    const int32_t s = m->ints[7];
    if (s == kSlgUnitStateBlownAway)
        return 1;
    if (s != kSlgUnitStateDamage)
        return 0;
    if (m->ints[0] != 0 || (m->ints[2] >= 1 && m->ints[2] <= 3))
        return 1;
    return SlgIsSelectedWeaponFlagged(m->ints[5]);
}

int SlgUnit::IsDownPending() const {
    if (!IsCharacter())
        return 0;
    // Covers a unit that is down, one marked to go down, and one with a knock-down still waiting
    // in its lists, so that a second knock-down isn't stacked on the first.
    if (IsDown() || HasStatusBits(kSlgStatusDownPending))
        return 1;
    return anyQueued([](const SlgUnit* u, const KdMessageRecord* m,
                        int32_t) { return u->IsDownMessage(m) != 0; },
                     0);
}

int SlgUnit::IsStateOpenTo(int32_t s, int32_t first, int32_t forced) const {
    // Tells whether a Stay may follow state s. Damage gives way only to a Stay with first set and
    // Moribund only to a forced one; BlownAway gives way once it no longer blocks or when first is
    // set, and other states always do.
    switch (s) {
        case kSlgUnitStateDamage:
            return first != 0;
        case kSlgUnitStateMoribund:
            return forced != 0;
        case kSlgUnitStateBlownAway:
            return !IsBlownAwayBlocking() || first != 0;
        default:
            return 1;
    }
}

int SlgUnit::CanAcceptStay(const KdMessageRecord* m) const {
    if (!IsCharacter())
        return 1;
    // For a Stay, ints[0] is the first flag and ints[1] the forced flag. Forcing lifts the zero-HP
    // test and opens Moribund, but a pending knock-down still refuses the request.
    const int32_t first = m->ints[0], forced = m->ints[1];
    if (!forced && GetHp() == 0)
        return 0;
    if (IsDownPending())
        return 0;
    if (state && !IsStateOpenTo(stateId, first, forced))
        return 0;
    // anyQueued takes a plain function pointer, so the lambda can't capture and both flags go
    // through its one integer: first with forced gives 3, forced alone gives 2. The Stay must be
    // open to each queued state as well as to the current one, since those run before it.
    const int32_t packed = (first ? 1 : 0) | (forced ? 2 : 0);
    return !anyQueued([](const SlgUnit* u, const KdMessageRecord* q,
                         int32_t f) { return !u->IsStateOpenTo(q->ints[7], f & 1, f & 2); },
                      packed);
}

int SlgUnit::CanAcceptBlownAway() const {
    // Unlike CanAcceptDamage, this doesn't test IsDown, so a unit already lying down can still be
    // blown away. Only a knock-down that is marked or queued refuses it.
    if (!IsCharacter() || HasStatusBits(kSlgStatusDownPending) || GetHp() == 0)
        return 0;
    return !anyQueued([](const SlgUnit* u, const KdMessageRecord* m,
                         int32_t) { return u->IsDownMessage(m) != 0; },
                      0);
}

int SlgUnit::CanAcceptDamage(const KdMessageRecord* m) const {
    if (!IsCharacter())
        return 1;
    // The order matters. A pending knock-down refuses further damage; a message that itself knocks
    // down is then accepted before guard and the running state are looked at, so it breaks through
    // both.
    if (IsDownPending())
        return 0;
    if (IsDownMessage(m))
        return 1;
    if (HasStatusBits(kSlgStatusGuard))
        return 0;
    auto blocks = [](const SlgUnit* u, int32_t s) {
        if (uninterruptible(s))
            return true;
        // Attack and Aiming hold off damage only while the unit has an operator whose controller
        // is 1. With another controller, or with no operator, damage may interrupt them.
        return (s == kSlgUnitStateAttack || s == kSlgUnitStateAiming) && u->operatorPlayer &&
               u->operatorPlayer->controller == 1;
    };
    if (state && blocks(this, stateId))
        return 0;
    return !anyQueued(
               [](const SlgUnit* u, const KdMessageRecord* q, int32_t) {
                   if (uninterruptible(q->ints[7]))
                       return true;
                   return (q->ints[7] == kSlgUnitStateAttack ||
                           q->ints[7] == kSlgUnitStateAiming) &&
                          u->operatorPlayer && u->operatorPlayer->controller == 1;
               },
               0) &&
           !blocks(this, 0);
}

void SlgUnit::OnMessage(KdMessageRecord* m) {
    if (!m)
        return;
    // A message for the current state goes to it at once: queued, it would wait for the next
    // state change, which drops it. Behind a pending change it queues, to reach the new state.
    if (m->id == kBmUnitMesPostStateMessage && !(flags & kChangePending)) {
        OnPostStateMessage(m);
        return;
    }
    if (m->id != kBmUnitMesChangeState) {
        Receive(m);
        return;
    }
    // The tests above concern particular target states; the last one applies to the rest. At zero
    // HP only Damage, Moribund and a forced Stay get through, so a Move requested for a dead unit
    // is cancelled while a Stay with ints[1] = 1 can still be taken.
    const int32_t s = m->ints[7];
    bool refuse = false;
    if (IsCharacter() && s == kSlgUnitStateStay && !CanAcceptStay(m))
        refuse = true;
    else if (IsCharacter() && s == kSlgUnitStateBlownAway && !CanAcceptBlownAway())
        refuse = true;
    else if (s == kSlgUnitStateDamage && !CanAcceptDamage(m))
        refuse = true;
    else if (GetHp() == 0 && s != kSlgUnitStateDamage && s != kSlgUnitStateMoribund &&
             !(s == kSlgUnitStateStay && m->ints[1] != 0))
        refuse = true;
    if (refuse) {
        // Back to the pool: the server drops its reference at its next step.
        m->flags |= kKdMsgCancelled;
        return;
    }
    // Set before the message is queued. It makes Phase1Begin dispatch even in on-demand mode, and
    // makes later messages for the state wait behind this change.
    flags |= kChangePending;
    Receive(m);
}

// ---- Posture, status and operation ----

namespace {

void fillTransform(SlgNetTransform* t, SlgUnit* u) {
    const SvVector* p = u->GetPositionRef();
    const SvRot* r = u->GetRotationRef();
    t->unitId = u->unitId;
    t->position[0] = p->x;
    t->position[1] = p->y;
    t->position[2] = p->z;
    t->rotation[0] = r->x;
    t->rotation[1] = r->y;
    t->rotation[2] = r->z;
}

void postureSound(SlgUnit* u) {
    const SvVector* p = u->GetPositionRef();
    const float at[3] = {p->x, p->y, p->z};
    BmSound::PlaySe3D(301024, at, 0, 0, 1.0f, 0.0f);
}

}  // namespace

// Only the machine that operates the acting unit reports posture. While the AI is active that
// narrows to the network leader, so that several machines don't send the same change.
bool SlgUnit::sendsPosture() const {
    NetworkProcess* n = NetworkProcess::GetInstance();
    return IsActingUnit() && IsLocallyOperated() && (!AISystem::IsActive() || !n || n->IsLeader());
}

void SlgUnit::Crouch() {
    SetStatusBits(kSlgStatusCrouch);
    // Asked once, after the crouch bit is set. The same answer sets the local hidden bit and fills
    // the packet, so both agree.
    const int hid = CanHide(0);
    if (hid)
        SetStatusBits(kSlgStatusHidden);
    RequestChangeState(kSlgUnitStateStay);
    if (sendsPosture()) {
        SlgNetCmdUnitCrouch packet;
        packet.Init();
        fillTransform(&packet.transform, this);
        packet.flag = hid ? 1 : 0;
        NetworkSendPacketToOthers(&packet.header);
    }
    postureSound(this);
}

void SlgUnit::StandUp() {
    // Must be read before the bit is cleared; otherwise the sound would never play. The packet
    // doesn't depend on it and goes out even if the unit was already standing.
    const bool wasCrouching = IsCrouching();
    ClearStatusBits(kSlgStatusCrouch);
    ResetPosture(0, 1);
    if (sendsPosture()) {
        SlgNetCmdUnitStandUp packet;
        packet.Init();
        fillTransform(&packet.transform, this);
        NetworkSendPacketToOthers(&packet.header);
    }
    if (wasCrouching)
        postureSound(this);
}

void SlgUnit::SetGuard() {
    SetStatusBits(kSlgStatusGuard);
    sendGuard(1);
}

void SlgUnit::ClearGuard() {
    ClearStatusBits(kSlgStatusGuard);
    sendGuard(0);
}

// Sends on every call, without the sendsPosture test that crouching and standing up go through.
void SlgUnit::sendGuard(int32_t on) {
    SlgNetCmdGuard packet;
    packet.Init();
    packet.on = on;
    packet.unitId = unitId;
    NetworkSendPacketToOthers(&packet.header);
}

void SlgUnit::GoProne() {
    // The crouch bit goes first so that crouching and prone aren't both set when CanHide and
    // ResetPosture run. No packet is sent from here.
    ClearStatusBits(kSlgStatusCrouch);
    SetStatusBits(kSlgStatusProne);
    if (CanHide(0))
        SetStatusBits(kSlgStatusHidden);
    ResetPosture(0, 1);
    RequestChangeState(kSlgUnitStateStay);
}

int SlgUnit::ConsumeMove(float distance) {
    // Returns 1 only when this step uses up the last of the movement. A locked or downed unit, or
    // the debug switch, costs nothing and gives 0.
    if (!member || HasStatusBits(kSlgStatusMoveLock) || IsDown() ||
        SlgIsDebugSwitchOn("Battle", "Infinity Move"))
        return 0;
    // Legs hit by an abnormal state (potential flag 0) pay the bring-on record's first rate more.
    float rate = 0.0f;
    if (member->HasPotentialFlag(0))
        if (const BmRecordSlot* bringOn = BmGetWeaponBringOnUnwholesomeInfo();
            bringOn && bringOn->record)
            rate += BmRdF(bringOn->record, 0);
    // With 100 left, a distance of 20 and a rate of 0.5, the cost is 20 + 10 and 70 remain. The
    // result is held between 0 and the base movement; the inner max keeps the upper bound from
    // going below 0, which std::clamp requires.
    const float moved = member->GetRemainingMove() - (distance + distance * rate);
    const float left = std::clamp(moved, 0.0f, std::max(member->GetMoveBase(), 0.0f));
    member->SetRemainingMove(left);
    return left <= 0.0f;
}

void SlgUnit::ActivateAtPlacement() {
    ClearStatusBits(kSlgStatusDefeated);
    SlgUnitStayMessage stay(this);
    stay.SetForced();
    stay.Send();
}

void SlgUnit::BeginOperation(int32_t player) {
    BmSlgGameInfo* slg = BmGetSlgGameInfo();
    // A unit that already has an operator keeps it: EndOperation must come first. Nothing is
    // changed until the player has been found, so a failed call leaves no half-made link.
    if (operatorPlayer || !slg)
        return;
    BmSlgPlayer* p = slg->GetPlayer(static_cast<int8_t>(player));
    if (!p)
        return;
    p->operatedUnitId = unitId;
    // Goes through ClearGuard instead of clearing the bit directly, so the other machines hear of
    // it too.
    if (HasStatusBits(kSlgStatusGuard))
        ClearGuard();
    ClearStatusBits(0x200u | 0x1000u | 0x20000u | 0x40000u);
    // Makes this the unit that IsActingUnit reports. That happens when the player is this
    // machine's own member, or when the active phase isn't this machine's influence.
    if ((p->memberId == myMemberId() || SlgGetMyInfluence() != BmGetActiveBattlePhase()) &&
        slg->GetSlice())
        slg->GetSlice()->actingUnitId = unitId;
    if (member)
        member->SelectWeapon(0);
    operatorPlayer = p;
    ClearFlags(kUnitTaskBits);
}

void SlgUnit::EndOperation() {
    if (!operatorPlayer)
        return;
    operatorPlayer->operatedUnitId = -1;
    if (member) {
        // Movement is refilled here, at the end of an operation, so the unit is ready for its next
        // one. The move range is capped by the base movement.
        member->ClearPotentialCounts();
        member->SetRemainingMove(
            std::clamp(member->GetMoveRange(), 0.0f, std::max(member->GetMoveBase(), 0.0f)));
    }
    ClearStatusBits(kSlgStatusAttacked | kSlgStatusCover);
    SetInterfaceMode(-1);
    // Cleared last, since the link to the player is needed above. actingUnitId is left as it is,
    // so IsActingUnit may still be true while IsLocallyOperated is already false.
    operatorPlayer = nullptr;
    SetFlags(kUnitTaskBits);
}

// ---- Routes, effects, interface ----

int SlgUnit::AddRoutePoint(const SvVector* point, int32_t value) {
    auto* p = new SlgUnitRoutePoint{point->x, point->y, point->z, point->w, value, nullptr};
    if (!p)
        return 0;
    // Walks the links themselves instead of the nodes, so an empty route needs no special case:
    // tail then still points at routeHead. The unit owns the points until PopRoutePoint or
    // ClearRoute deletes them.
    SlgUnitRoutePoint** tail = &routeHead;
    while (*tail)
        tail = &(*tail)->next;
    *tail = p;
    return 1;
}

void SlgUnit::PopRoutePoint() {
    SlgUnitRoutePoint* p = routeHead;
    if (!p)
        return;
    routeHead = p->next;
    delete p;
    // Records that a point was taken off the front. ClearRoute resets it, so the flag speaks only
    // of the current route.
    unitFlags |= kRouteAdvanced;
}

void SlgUnit::ClearRoute() {
    while (SlgUnitRoutePoint* p = routeHead) {
        routeHead = p->next;
        delete p;
    }
    unitFlags &= ~kRouteAdvanced;
}

void SlgUnit::SetUnitEffect(int32_t handle) {
    // The unit tracks a single effect, so the old one must be stopped before its handle is
    // overwritten. A handle of -1 means none.
    StopUnitEffect();
    effect = handle;
}

void SlgUnit::StopUnitEffect() {
    SlgEffectManager* effects = SlgEffectManager::GetInstance();
    if (effect == -1 || !effects)
        return;
    effects->StopEffect(effect, 0, 0, 60);
    effect = -1;
}

void SlgUnit::SetInterfaceMode(int32_t mode) {
    if (mode == interfaceMode)
        return;
    if (const SlgUnitInterfaceHooks* h = SlgGetUnitInterfaceHooks()) {
        if (h->setUnitMode)
            h->setUnitMode(mode);
        // Remembered only while an interface exists. A call made without one leaves the old mode,
        // so the same request isn't taken for a repeat later on.
        interfaceMode = mode;
    }
}

void SlgUnit::ReleaseScoutMarker() {
    if (SlgScoutServer* scout = SlgScoutServer::GetInstance())
        scout->RemoveUnit(scoutSerial, unitId);
    scoutSerial = 0;
}

void SlgUnit::SetBehaviourMode(int32_t mode) {
    if (behaviour)
        behaviour->mode = mode == 1 ? 0x18 : 0x19;
}

void SlgUnit::Suspend() {
    if (SlgUnitState* s = GetUnitState())
        s->Suspend();
}

// ---- Frame ----

void SlgUnitFrameStep(SlgUnit* unit) {
    if (SlgUnitState* s = unit ? unit->GetUnitState() : nullptr)
        s->OnFrameBegin();
}

void SlgUnit::Phase1Begin() {
    if (GetFlags() & kKilled)
        return;
    const bool active = (GetStatus() & kStatusReady) != 0;
    // Counts the frames a ready unit in this area has stood still; -1 switches the count off.
    // lastPos moves only when some axis has changed by 0.1 or more, so slow drift adds up: at 0.04
    // a frame the third frame reaches 0.12 and resets the count.
    if (!(unitFlags2 & kOtherArea) && active) {
        const SvVector* p = GetPositionRef();
        if (std::fabs(p->x - lastPos.x) < 0.1f && std::fabs(p->y - lastPos.y) < 0.1f &&
            std::fabs(p->z - lastPos.z) < 0.1f) {
            if (stillFrames != -1)
                ++stillFrames;
        } else {
            lastPos = *p;
            if (stillFrames != -1)
                stillFrames = 0;
        }
    }
    // The message dispatch of the unit entity.
    if (!(flags & kOnDemandDispatch) || (flags & kChangePending))
        ProcessMessages();
    // Placed after the dispatch, so a unit in another area still receives its messages and only
    // its state is not stepped.
    if (unitFlags2 & kOtherArea)
        return;
    // Saves work on a unit at low draw level that stays put while its behaviour is busy.
    // kPumpForced overrides this, and Phase4Begin clears it, so a forced step must be asked for
    // again each frame.
    const bool held = !(unitFlags & kPumpForced) && (unitFlags2 & kLowDrawLevel) &&
                      stateId == kSlgUnitStateStay && behaviour && behaviour->IsBusy();
    if (!held)
        StepState();
}

void SlgUnit::Phase2Begin() {
    if (GetFlags() & kKilled)
        return;
    // The order carries data: the state may direct the behaviour, the behaviour sets up motions,
    // and UpdateMotion then poses the model before the arms are animated.
    StepStatePhase2();
    if (behaviour)
        behaviour->Update();
    // The motion controller advances the motions the behaviour put on it and poses the model.
    UpdateMotion();
    if (arms)
        arms->StepAnimations();
}

void SlgUnit::Phase2End() {
    if ((GetFlags() & kKilled) || !(GetStatus() & kStatusReady))
        return;
    const bool drawn = !(unitFlags2 & kOtherArea) && g_pSlgSystem &&
                       g_pSlgSystem->GetDrawSwitch() && IsInCurrentBattleArea();
    // An undrawn unit keeps the marker it last took from its effect point. The acting unit is
    // excepted and is updated even when undrawn.
    if (!drawn && (unitFlags2 & kHeadFromEffect) && !IsActingUnit())
        return;
    // List 4 is filled by the UNEP motion event. Its first point is transformed by the unit's
    // matrix; without one, the marker falls back to 10 above the unit's position, so a unit at y =
    // 3 gets 13.
    if (const SlgAttachmentItem* effect = attachments[4].First()) {
        SvMtxTransformPoint(&headMarker, GetMatrix(), &effect->point);
        unitFlags2 |= kHeadFromEffect;
        return;
    }
    headMarker = *GetPositionRef();
    headMarker.y += 10.0f;
}

int32_t SlgUnit::OnMotionEvent(uint32_t code, const SlgMotionEvent& event) {
    // Codes that are not the unit's go to its link.
    const auto toLink = [&] {
        BmUnitLink* l = GetLink();
        return l ? l->OnMotionEvent(code, &event) : 0;
    };
    switch (code) {
        case YqMakeTag("UNEP"):
            attachments[4].Add(event.id, event.data);
            return 1;
        case YqMakeTag("UNFR"):
            // The unsigned cast also catches negative values: -1 becomes 4294967295. Only 0 to 50
            // are stored here, and the rest go to the link.
            if (static_cast<uint32_t>(event.Int(0)) > 50)
                return toLink();
            if (SlgAttachmentItem* item = attachments[1].Add(event.id, event.data))
                item->values[0] = event.Int(0);
            return 1;
        case YqMakeTag("UNGP"):
            // A character stores nothing for this event but still reports it as handled, so it
            // doesn't go on to the link.
            if (!IsCharacter())
                if (SlgAttachmentItem* item = attachments[2].Add(event.id, event.data))
                    item->flag = 1;
            return 1;
        case YqMakeTag("UNTG"):
            if (SlgAttachmentItem* item = attachments[3].Add(event.id, event.data))
                item->values[0] = event.Int(0);
            return 1;
        case YqMakeTag("UNVP"):
            if (SlgAttachmentItem* item = attachments[0].Add(event.id, event.data)) {
                item->values[0] = event.Int(0);
                for (int32_t i = 0; i < 3; ++i) {
                    item->values[1 + i] = event.Int(i);
                    item->floats[i] = event.Float(i);
                }
            }
            return 1;
        default:
            return toLink();
    }
}

void SlgUnit::Phase4Begin() {
    if (GetFlags() & kKilled)
        return;
    unitFlags &= ~(0x2u | 0x4u | 0x8u | kPumpForced);
    SlgCollisionObject::Phase4Begin();
}

int SlgUnit::IsDrawn() {
    if (!IsInCurrentBattleArea())
        return 0;
    // A boarded unit is shown exactly when its carrier is, whatever its own status bits say. If
    // the carrier can't be found, the unit's own tests decide.
    if (const int32_t boarded = GetBoardedUnitId(); boarded != -1)
        if (SlgUnit* carrier = SlgFindUnit(boarded))
            return carrier->IsDrawn();
    // The order sets the priority: never-visible beats always-visible, which beats hidden. Hidden
    // applies only to viewers of another influence, so a player still sees their own hidden units.
    if (HasStatusBits(kSlgStatusNeverVisible))
        return 0;
    if (HasStatusBits(kSlgStatusAlwaysVisible))
        return 1;
    if (HasStatusBits(kSlgStatusHidden) && GetBattlePhase() != SlgGetMyInfluence())
        return 0;
    if (AISystem::IsActive() && IsActingUnit() &&
        (AISystem::GetInstance()->GetStatus() & AISystem::kActingDiscovered))
        return 1;
    return IsVisible();
}

int SlgUnit::IsDrawHidden() {
    return !(IsDrawn() && !(GetFlags() & kSkipDraw) && IsInCurrentBattleArea());
}

void SlgUnit::Show() {
    if (GetHiddenFlags() & kHidden4)
        ClearHiddenFlags(kHidden4);
}

void SlgUnit::Hide() {
    if (!(GetHiddenFlags() & kHidden4))
        SetHiddenFlags(kHidden4);
}

void SlgUnit::RefreshVisibility() {
    if (!visibilityRefresh)
        return;
    const BmUnitGroup* group = BmGetInfluenceGroup(static_cast<int8_t>(SlgGetMyInfluence()));
    // The request stays open while the unit is unseen, so it is tested again on each call, and
    // closes the first time the unit is seen. Without a group for the viewer, side -1 is passed.
    if (SlgIsSeenBySide(this, group ? group->GetSide() : -1)) {
        Show();
        visibilityRefresh = 0;
    } else {
        Hide();
    }
}

float SlgUnit::GetArmour(int32_t d) const {
    return member ? member->GetBaseArmor(d) + member->GetArmorBonus(d) : 0.0f;
}

float SlgGetConvertRate(int32_t i) {
    const BmSlgGameInfo* slg = BmGetSlgGameInfo();
    // The index counts 4-byte floats, so entry 6 is read at byte 24. A missing table or a negative
    // index gives 0, which as a factor wipes out the product, not 1.
    return slg && slg->parameterConvert && i >= 0
               ? BmRdF(slg->parameterConvert, 4u * static_cast<uint32_t>(i))
               : 0.0f;
}

float SlgUnit::GetPostureRate(int32_t weaponType) const {
    // Weapon types 20 and 27 ignore posture. For the others, crouching reads entry 6 and any other
    // low posture entry 7.
    if (IsStanding() || weaponType == 20 || weaponType == 27)
        return 1.0f;
    return SlgGetConvertRate(IsCrouching() ? 6 : 7);
}

float SlgUnit::GetStrongholdRate() {
    const SlgMapDataObject* s = FindStrongholdAt(nullptr);
    if (!s || s->rateClass < 0)
        return 1.0f;
    // Classes 0 to 2 read entries 9 to 11; entries 12 and 13 are the ones GetKindRate uses.
    // Outside a stronghold, or with a negative class, the rate is a neutral 1.
    return SlgGetConvertRate(9 + s->rateClass);
}

float SlgUnit::GetBaseRate() const {
    return SlgGetConvertRate(8);
}

float SlgUnit::GetKindRate() const {
    float rate = SlgGetConvertRate(IsCharacter() ? 12 : 13);
    // Either condition halves the rate, and both together still halve it once: 0.8 becomes 0.4,
    // not 0.2.
    if (member && (member->HasStatus(6) || member->HasPotential(21)))
        rate *= 0.5f;
    return rate;
}

void SlgUnit::Draw() {
    if ((unitFlags & kCulled) || (unitFlags2 & kOtherArea) || !IsDrawn())
        return;
    SlgCollisionObject::Draw();
    if (arms)
        arms->Draw();
}

void SlgUnit::Kill() {
    // The unit's own flag is set at once, so a call that comes back here during the teardown
    // returns without doing the work twice.
    if (unitKilled_ || (GetFlags() & kKilled))
        return;
    unitKilled_ = true;
    // Damage still queued for the unit goes with it.
    if (SlgDamageManager* damage = SlgDamageManager::GetInstance())
        damage->RemoveMessagesFor(unitId);
    SlgUnitSystem* units = SlgUnitSystem::GetInstance();
    // Operation ends first, through the unit system, while the member, state and arms are all
    // still there.
    if (units && IsActingUnit() && operatorPlayer)
        units->EndOperation(this);
    if (const SlgUnitInterfaceHooks* h = SlgGetUnitInterfaceHooks())
        if (h->postEvent)
            h->postEvent(29, 0, unitId);
    ClearRoute();
    ReleaseScoutMarker();
    if (AISystem* ai = AISystem::GetInstance())
        ai->DeleteUnit(unitId);
    if (units)
        units->DetachUnit(this);
    // The running state ends while the arms and the behaviour it drives still exist.
    delete state;
    state = nullptr;
    delete arms;
    arms = nullptr;
    ClearContacts(0);
    ClearContacts(1);
    // As in the destructor, a behaviour owned elsewhere is only forgotten, not deleted.
    if (behaviour == ownBehaviour)
        behaviour = nullptr;
    delete ownBehaviour;
    ownBehaviour = nullptr;
    behaviour = nullptr;
    if (g_pSlgSystem && g_pSlgSystem->GetSelectedUnit() == this)
        g_pSlgSystem->SetSelectedUnit(nullptr);
    StopUnitEffect();
    if (lowModelId)
        if (ResourceServer* server = ResourceServer::GetInstance()) {
            // The resource is disabled before it is destroyed, and the id is zeroed so that it
            // can't be released a second time.
            server->DisableResource(lowModelId);
            server->DestroyResource(lowModelId);
        }
    lowModelId = 0;
    ReleaseUnitNumber();
    SlgCollisionObject::Kill();
}

// ---- Battle entry and ownership ----

int SlgUnit::IsActingUnit() const {
    const BmSlgGameInfo* slg = BmGetSlgGameInfo();
    const BmSlgSave* slice = slg ? slg->GetSlice() : nullptr;
    return slice && unitId == slice->actingUnitId;
}

int SlgUnit::IsLocallyOperated() const {
    return IsActingUnit() && operatorPlayer && operatorPlayer->memberId == myMemberId();
}

int32_t SlgUnit::GetOwnerPlayerNo() const {
    return listData ? listData->slot : -1;
}

int32_t SlgUnit::GetOwnerMemberId() const {
    // Falls back to 0, the same value myMemberId gives without a network, whereas
    // GetOperatorMemberId falls back to -1.
    return listData ? listData->memberId : 0;
}

int32_t SlgUnit::GetOperatorPlayerNo() const {
    return operatorPlayer ? operatorPlayer->slot : -1;
}

int32_t SlgUnit::GetOperatorMemberId() const {
    return operatorPlayer ? operatorPlayer->memberId : -1;
}

int SlgUnit::IsOperatorArmyPlayer() const {
    return operatorPlayer ? operatorPlayer->IsArmyPlayer() : 0;
}

void SlgUnit::SetBattleArea(int32_t value) {
    if (member)
        member->SetBattleAreaIndex(static_cast<int8_t>(value));
}

CSlgArmsInterface* SlgUnit::CreateArmsInterface() {
    // The unit owns its arms and has one set at a time, so pointers from an earlier call are no
    // longer valid after this one.
    delete arms;
    arms = new CSlgArmsInterface(this);
    return arms;
}

void SlgUnit::EnterBattle() {
    // Attached before anything else, so the unit is known to the system when the scout server and
    // the AI are given its id below.
    if (SlgUnitSystem* units = SlgUnitSystem::GetInstance())
        units->AttachUnit(this);
    startPosition = *GetPositionRef();
    RequestChangeState(kSlgUnitStateStay);
    if (member) {
        // Bit value 1, the member on the field; bit 1 (value 2) would mark it defeated.
        SetStatusBits(kSlgStatusActed);
        member->SetCharacterFlag(1);
        member->SetAccumulatedValue(0.0f);
        ClearStatusBits(0x40000u);
        member->SetFlags(static_cast<uint8_t>(member->GetFlags() | 0x10));
        member->SetRemainingMove(
            std::clamp(member->GetMoveRange(), 0.0f, std::max(member->GetMoveBase(), 0.0f)));
    }
    if (SlgScoutServer* scout = SlgScoutServer::GetInstance())
        scoutSerial = scout->EntryUnit(unitId);
    // A unit that enters where the enemy watches is revealed to each hostile side.
    BmSlgGameInfo* slg = BmGetSlgGameInfo();
    if ((unitFlags & kAreaFlag) && slg)
        if (SlgScoutServer* scout = SlgScoutServer::GetInstance())
            for (int8_t side = 0; side <= 1; ++side)
                if (slg->battleInfo.GetSideRelation(side, static_cast<int8_t>(GetSide())) == 1)
                    scout->RevealUnit(side, unitId, GetSide(), 0, 0);
    SetRegistered(1);
    if (member && IsVehicle() && GetBattlePhase() == SlgGetMyInfluence() &&
        member->Vehicle().GetCustomValue() > 0 && g_pSlgSystem)
        g_pSlgSystem->SetCustomVehicleUnit(this);
    // Unless game flag 6 is set, each of the five slots whose weapon record holds 31 at byte 16 is
    // set to -1.
    if (member && !(g_pBmGameInfo && g_pBmGameInfo->IsFlagSet(6)))
        for (int32_t s = 0; s < 5; ++s) {
            const BmWeaponEntry* w = member->GetWeapon(s);
            if (w && w->record && BmRd32(w->record, 16) == 31)
                member->SetWeapon(s, -1);
        }
    unitFlags &= ~0x1u;
    // From here on Phase1Begin counts still frames and Phase2End places the head marker, as both
    // wait for kStatusReady.
    SetStatus((GetStatus() & ~0x80000000u) | kStatusReady);
    // A custom vehicle's parts act on its area from its deployment on.
    SlgRefreshAreaPartEffects();
    // A unit put into play joins its force AI (when the computer plays its influence).
    if (AISystem* ai = AISystem::GetInstance())
        ai->EntryUnit(unitId);
}

void SlgApplyDetailLevel(SvModelObject* object, int32_t level) {
    if (!object || !object->block.model)
        return;
    // A model that reports no levels counts as having one, which keeps the clamp's upper bound at
    // 0 or more. With 3 levels, a request for 5 gives 2 and -1 gives 0.
    const int32_t levels = std::max<int32_t>(object->block.model->data.lodCount, 1);
    object->SetLevel(std::clamp(level, 0, levels - 1));
}

// Only the level is used; the two float arguments have no effect here.
void SlgUnit::SetDetailLevel(int32_t level, float, float) {
    SlgApplyDetailLevel(GetModelObject(), level);
}
