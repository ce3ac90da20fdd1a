/*
 * Applies the battle's network packets to the local units and supplies the tables of functions
 * through which the battle's states ask about units and command them. SlgInstallUnitPacketHandlers
 * registers both, so it has to run before packets or states rely on them. Many packets arrive with
 * route 2 at the leader, which applies the change and sends copies with route 1; receivers of
 * those copies apply them without passing them on. Selection and boarding are requests instead,
 * decided by the leader and answered with a reply. The hooks look their unit up again on each call
 * and cope with its absence.
 */
#include "tarn/slg/unit/SlgUnitPackets.h"

#include <algorithm>

#include "tarn/gameinfo/GameInfo.h"
#include "tarn/slg/ai/SlgScoutServer.h"
#include "tarn/slg/core/SlgBattleCommands.h"
#include "tarn/slg/core/SlgStates.h"
#include "tarn/slg/core/SlgSysRequest.h"
#include "tarn/slg/core/SlgSystem.h"
#include "tarn/slg/core/SysStateMove.h"
#include "tarn/slg/core/network/NetworkProcess.h"
#include "tarn/slg/core/packet/SlgPacket.h"
#include "tarn/slg/effect/SlgEffectManager.h"
#include "tarn/slg/map/SlgGimmickStateServer.h"
#include "tarn/slg/map/SlgMapCollision.h"
#include "tarn/slg/map/SlgMapDataServer.h"
#include "tarn/slg/unit/BmUnitLink.h"
#include "tarn/slg/unit/SlgUnit.h"
#include "tarn/slg/unit/SlgUnitHelpers.h"
#include "tarn/slg/unit/SlgUnitMessage.h"
#include "tarn/slg/unit/SlgUnitMoveOffer.h"
#include "tarn/slg/unit/SlgUnitState.h"
#include "tarn/slg/unit/SlgUnitStates.h"
#include "tarn/slg/unit/SlgUnitSystem.h"
#include "tarn/yq/YqLog.h"

namespace {

constexpr int32_t kActionStartEvent = 31;
constexpr int32_t kBattleLogEvent = 30;

template <class T>
const T& as(const SlgNetCmdHeader* packet) {
    // The cast holds only if the handler is registered for the kind whose struct is T, so each
    // pair in SlgInstallUnitPacketHandlers must match the type used in its handler.
    return *reinterpret_cast<const T*>(packet);
}

// Without a network process the local machine acts as leader, and myMember then reports member 0.
bool isLeader() {
    NetworkProcess* n = NetworkProcess::GetInstance();
    return !n || n->IsLeader();
}

int32_t myMember() {
    NetworkProcess* n = NetworkProcess::GetInstance();
    return n ? n->GetMyMemberId() : 0;
}

BmSlgPlayer* player(int32_t number) {
    BmSlgGameInfo* slg = BmGetSlgGameInfo();
    return slg ? slg->GetPlayerAt(number) : nullptr;
}

// The leader's copy for every playing member that is neither itself nor the sender.
template <class T>
void relayExceptSender(const T& packet) {
    NetworkProcess* n = NetworkProcess::GetInstance();
    if (!n)
        return;
    const int32_t from = NetworkPacket::GetSender(&packet.header);
    const int32_t me = n->GetMyMemberId();
    static T copy;
    for (int32_t i = 0; i < 4; ++i) {
        // Skipping the sender keeps it from receiving its own action again; skipping this member
        // avoids a second run of the change just applied here.
        if (i == me || i == from || n->GetMemberState(i) != 8)
            continue;
        // The packet is const, so the route is changed on a copy. Route 1 stops the receiver from
        // relaying it once more.
        copy = packet;
        NetworkPacket::SetRoute(&copy.header, 1);
        NetworkSendPacketToMember(&copy.header, i);
    }
}

// 2/14 (leader): the selection is granted to everybody or refused to the requester.
void selectRequest(SlgNetCmdHeader* packet) {
    const auto& p = as<SlgNetCmdSelectRequest>(packet);
    SlgNetCmdSelectDeny deny;
    deny.Init()->unitId = p.select.unitId;
    // The refusal is prepared first and sent at the end unless the grant path returns. Its reason
    // shows who answered: a member that is not the leader leaves kNotAccepted, while the leader
    // changes it to kRefused.
    deny.reason = SlgNetCmdSelectDeny::kNotAccepted;
    SlgUnitSystem* system = SlgUnitSystem::GetInstance();
    SlgUnit* unit = SlgFindUnit(p.select.unitId);
    if (isLeader()) {
        deny.reason = SlgNetCmdSelectDeny::kRefused;
        // The unit must be selectable for this player and mode, and nobody may be operating it; a
        // negative operator number means it is free.
        if (system && unit && unit->CanSelect(p.select.player, p.select.selectionMode) &&
            unit->GetOperatorPlayerNo() < 0) {
            // The leader selects here, before the grant goes out, which is why selectGrant leaves
            // the selection out on the leader.
            system->SelectUnit(p.select.player, p.select.unitId);
            SlgNetCmdSelectGrant grant;
            grant.Init()->select = p.select;
            NetworkSendPacket(&grant.header);
            return;
        }
    }
    NetworkSendPacketToMember(&deny.header, NetworkPacket::GetSender(packet));
}

// 2/16: a member takes the unit into action; the requester's state hears of the grant.
void selectGrant(SlgNetCmdHeader* packet) {
    const auto& p = as<SlgNetCmdSelectGrant>(packet);
    if (!isLeader()) {
        if (SlgUnitSystem* system = SlgUnitSystem::GetInstance())
            system->SelectUnit(p.select.player, p.select.unitId);
        SlgRaiseBattleEvent(kActionStartEvent);
    }
    BmSlgPlayer* owner = player(p.select.player);
    // This test also runs on the leader, so a grant for the leader's own player reaches its
    // current state too.
    if (owner && owner->memberId == myMember()) {
        const int32_t granted = 0;
        SlgPostToCurrentState(100000, &granted, 1);
    }
}

// 2/17: the other members end the unit's action as its owner did.
void endUnitAction(SlgNetCmdHeader* packet) {
    const auto& p = as<SlgNetCmdEndUnitAction>(packet);
    // The sender has already ended the action on its own side, so its own packet coming back is
    // dropped.
    if (NetworkPacket::GetSender(packet) == myMember())
        return;
    if (SlgUnit* unit = SlgFindUnit(p.transform.unitId)) {
        SlgApplyUnitTransform(unit, p.transform);
        // A unit with no hit points keeps its present state, but the end of the action is still
        // announced to the system below.
        if (unit->GetHp() != 0)
            unit->RequestChangeState(kSlgUnitStateActiveEnd);
        if (SlgUnitSystem::GetInstance()) {
            SlgSysEndUnitAction end;
            end.SetInt(0, p.transform.unitId);
            end.Send();
        }
    }
    // The relay does not depend on the unit being found here; other members may still know it.
    if (packet->route == 2)
        relayExceptSender(p);
}

// 2/18: a unit leaves the battle; the losses of reasons 6 and 7 cost a command point.
void unitLost(SlgNetCmdHeader* packet) {
    const auto& p = as<SlgNetCmdUnitLost>(packet);
    SlgUnit* unit = SlgFindUnit(p.unitId);
    // Only a unit whose member has status bit 0x1 can be lost; anything else is dropped without a
    // relay.
    if (!unit || !unit->member || !(unit->member->GetSaveStatus() & 1u))
        return;
    BmSlgPlayer* owner = player(p.player);
    const int32_t cost = p.reason == 6 || p.reason == 7 ? 1 : 0;
    const bool leaderSide = packet->route == 2;
    // The leader rejects a loss its owner cannot pay for, and by returning here it also keeps the
    // others from hearing of it. With reason 6 and 0 points the packet ends here; with 3 points
    // the owner is left with 2.
    if (leaderSide && (!owner || owner->commandPoints < cost))
        return;
    if (owner) {
        // Members that receive the relay do not check the cost, so the clamp keeps their count
        // from falling below 0.
        owner->commandPoints = std::clamp(owner->commandPoints - cost, 0, 20);
        if (owner == SlgGetLocalPlayer())
            SlgRaiseBattleEvent(kActionStartEvent);
    }
    unit->OnLost(p.reason);
    if (leaderSide) {
        static SlgNetCmdUnitLost relay;
        relay.CopyFrom(p);
        NetworkPacket::SetRoute(&relay.header, 1);
        NetworkSendPacketToOthers(&relay.header);
    }
}

// The leader's route-1 copy of a relayed kind for the others.
template <class T>
void relayToOthers(const T& packet) {
    // Unlike relayExceptSender, no test for the original sender is made here. The static copy is
    // overwritten by each relay of the same packet type.
    static T relay;
    relay = packet;
    NetworkPacket::SetRoute(&relay.header, 1);
    NetworkSendPacketToOthers(&relay.header);
}

// 2/44: the hit points of a member's unit change; a fallen unit rises only when asked to.
void hpChange(SlgNetCmdHeader* packet) {
    const auto& p = as<SlgNetCmdHpChange>(packet);
    SlgUnitSystem* units = SlgUnitSystem::GetInstance();
    SlgUnit* unit = units ? units->FindPlayerUnit(p.player, p.memberId) : nullptr;
    if (unit) {
        // A change for a fallen unit without the revive flag returns before the relay, so the
        // leader does not spread it. With the flag the unit is put back at its placement first,
        // and the delta is then added. For a standing unit, 80 of 100 plus 50 ends at 100, and 80
        // minus 200 ends at 0.
        if (unit->GetHp() == 0) {
            if (!(p.flags & SlgNetCmdHpChange::kRevive))
                return;
            unit->ActivateAtPlacement();
        }
        // Hit points stay within 0 and the maximum, whatever the delta.
        unit->SetHp(std::clamp(unit->GetHp() + p.delta, 0, std::max(unit->GetMaxHp(), 0)));
    }
    if (packet->route == 2)
        relayToOthers(p);
}

// 2/45: a medic's resupply: the member's weapons are full again and it counts as served.
void resupply(SlgNetCmdHeader* packet) {
    const auto& p = as<SlgNetCmdResupply>(packet);
    BmSlgPlayer* owner = player(p.player);
    BmMember* m =
        owner && owner->IsInUse() ? owner->GetMemberList().FindMemberById(p.memberId) : nullptr;
    // The restock works on the member, not on a unit, so it also reaches a member that has no unit
    // in the field. Only the effect and the sound need the unit.
    if (m) {
        m->RestockWeapons();
        if (m->GetSave())
            m->GetSave()->status |= kSlgStatusServed;
        SlgUnitSystem* units = SlgUnitSystem::GetInstance();
        if (SlgUnit* unit = units ? units->FindPlayerUnit(p.player, p.memberId) : nullptr) {
            if (SlgEffectManager* effects = SlgEffectManager::GetInstance())
                effects->CreateEffectOnUnit(26, unit, 0, 1, 1, 0);
            SlgUnitPlaySe3D(301041, unit->GetPositionRef());
        }
    }
    if (packet->route == 2)
        relayExceptSender(p);
}

// 2/19: the other members' copy of a unit taking aim.
void aimStart(SlgNetCmdHeader* packet) {
    const auto& p = as<SlgNetCmdAimStart>(packet);
    // The owner's unit is aiming already, so the sender ignores its own packet.
    if (NetworkPacket::GetSender(packet) == myMember())
        return;
    if (SlgUnit* unit = SlgFindUnit(p.transform.unitId)) {
        SlgApplyUnitTransform(unit, p.transform);
        unit->RequestChangeState(kSlgUnitStateAiming);
    }
    if (packet->route == 2)
        relayExceptSender(p);
}

// 2/20: the other members' copy of a unit that stops aiming.
void aimCancel(SlgNetCmdHeader* packet) {
    const auto& p = as<SlgNetCmdAimCancel>(packet);
    if (SlgUnit* unit = SlgFindUnit(p.transform.unitId)) {
        SlgApplyUnitTransform(unit, p.transform);
        // The cancel is meant for the aiming state alone. A unit that has left it still takes the
        // transform but gets no message.
        if (unit->GetStateId() == kSlgUnitStateAiming)
            SlgUnitPostMessage(unit, kSlgUnitStateAiming, SlgUnitStateAiming::kMsgCancel).Send();
    }
    if (packet->route == 2)
        relayExceptSender(p);
}

// 2/21: the aim of a unit of the own influence turns.
void aimRotate(SlgNetCmdHeader* packet) {
    const auto& p = as<SlgNetCmdAimRotate>(packet);
    SlgUnit* unit = SlgFindUnit(p.unitId);
    // Units of another influence and units not aiming are skipped; the packet is not relayed from
    // here.
    if (!unit || unit->GetStateId() != kSlgUnitStateAiming ||
        unit->GetBattlePhase() != SlgGetMyInfluence())
        return;
    SlgUnitPostMessage turn(unit, kSlgUnitStateAiming, SlgUnitStateAiming::kMsgChangeAimRot);
    turn.SetInt(0, p.values[0]);
    turn.SetInt(1, p.values[1]);
    turn.SetInt(2, p.value);
    turn.Send();
}

// 2/27, 2/29: a standing unit of the own influence turns (or stops) through its state; any
// other unit takes the angle at once.
template <class T, int32_t Code>
void rotate(SlgNetCmdHeader* packet) {
    const auto& p = as<T>(packet);
    SlgUnit* unit = SlgFindUnit(p.unitId);
    if (!unit)
        return;
    // A unit in this condition must be turned through its state, which receives the sender in slot
    // 0, the value in slot 1 and the angle in slot 2. Writing the angle directly would bypass that
    // state.
    if ((unit->GetStatus() & 0x20000000u) && unit->GetBattlePhase() == SlgGetMyInfluence()) {
        SlgUnitPostMessage turn(unit, kSlgUnitStateStay, Code);
        turn.SetInt(0, NetworkPacket::GetSender(packet));
        turn.SetInt(1, p.value);
        turn.SetInt(2, p.angles[0]);
        turn.Send();
        return;
    }
    // The world matrix is derived from the rotation, so it has to be marked dirty or the unit
    // would keep its old facing.
    unit->GetRotationRef()->y = p.angles[0];
    unit->MarkMatrixDirty();
}

// 2/39, 2/40: a bit of the unit's member status word.
template <class T, uint32_t Bit>
void memberBit(SlgNetCmdHeader* packet) {
    const auto& p = as<T>(packet);
    SlgUnit* unit = SlgFindUnit(p.unitId);
    BmMemberSave* save = unit && unit->member ? unit->member->GetSave() : nullptr;
    // Only the one bit changes. Clearing 0x400 in a status of 0x401 leaves 0x001.
    if (save)
        save->status = p.on ? save->status | Bit : save->status & ~Bit;
}

// 2/41 (leader): a soldier may board the selected vehicle while its carried members of the
// side stay below the vehicle's room; the boarding itself travels as a loss with reason 5.
void rideRequest(SlgNetCmdHeader* packet) {
    const auto& p = as<SlgNetCmdRideRequest>(packet);
    const int32_t sender = NetworkPacket::GetSender(packet);
    BmSlgGameInfo* slg = BmGetSlgGameInfo();
    SlgUnit* unit = SlgFindUnit(p.unitId);
    // The vehicle is not named in the packet; it is whichever unit the system has selected at this
    // moment.
    SlgUnit* vehicle = g_pSlgSystem ? g_pSlgSystem->GetSelectedUnit() : nullptr;
    BmSlgPlayer* rider = slg ? slg->FindPlayerByMemberId(sender) : nullptr;
    SlgNetCmdRideReply reply;
    // Result 2 is the refusal and stays in place unless every condition below holds; 1 means
    // granted.
    reply.Init()->result = 2;
    // The soldier must be free or operated by the sender. The comparison is strict: with room for
    // 4, a count of 3 lets one more in and a count of 4 is refused.
    if (slg && unit && vehicle && vehicle->member && rider &&
        (!unit->operatorPlayer || unit->GetOperatorMemberId() == sender) &&
        slg->CountFlaggedMembers(static_cast<int8_t>(unit->GetSide())) <
            vehicle->member->Vehicle().GetCustomValue()) {
        reply.result = 1;
        NetworkSendPacketToMember(&reply.header, sender);
        // Leaving the field is announced as a loss to the members. Reason 5 costs no command point
        // in unitLost, and the player number is the rider's slot.
        SlgNetCmdUnitLost lost;
        lost.Init()->unitId = p.unitId;
        lost.reason = 5;
        lost.player = static_cast<uint8_t>(rider->slot);
        NetworkSendPacket(&lost.header);
        return;
    }
    NetworkSendPacketToMember(&reply.header, sender);
}

// 2/54: the unit keeps the number its owner gave it.
void unitNumber(SlgNetCmdHeader* packet) {
    const auto& p = as<SlgNetCmdUnitNumber>(packet);
    if (SlgUnit* unit = SlgFindUnit(p.unitId))
        unit->SetUnitNumber(p.unitNumber);
}

// A unit without a number takes one and tells the others.
void syncUnitNumber(int32_t id) {
    SlgUnit* unit = SlgFindUnit(id);
    // 255 stands for no number. A unit that already has one is left alone, so calling this again
    // sends nothing.
    if (!unit || unit->unitNumber != 255)
        return;
    unit->AcquireUnitNumber();
    // If no number could be acquired the value is still 255, and there is nothing to announce.
    if (unit->unitNumber == 255)
        return;
    SlgNetCmdUnitNumber p;
    p.Init()->unitId = id;
    p.unitNumber = static_cast<int8_t>(unit->unitNumber);
    NetworkSendPacketToOthers(&p.header);
}

// START_UNIT_ACTION's view of its unit.
int32_t checkUnit(int32_t id) {
    // An unknown id yields kMissing alone. Otherwise the bits add up, so a dead unit in another
    // area reports both, and 0 means no objection.
    SlgUnit* unit = SlgFindUnit(id);
    if (!unit)
        return SlgSysStateStartUnitAction::kMissing;
    int32_t bits = 0;
    if (unit->GetHp() == 0)
        bits |= SlgSysStateStartUnitAction::kDead;
    if (!unit->IsInCurrentBattleArea())
        bits |= SlgSysStateStartUnitAction::kOtherArea;
    return bits;
}

void activeStart(int32_t id) {
    if (SlgUnit* unit = SlgFindUnit(id))
        unit->RequestChangeState(kSlgUnitStateActiveStart);
}

int starting(int32_t id) {
    SlgUnit* unit = SlgFindUnit(id);
    if (!unit)
        return 0;
    const int32_t state = unit->GetStateId();
    // Being blown away counts as still starting, so a unit hit during its start is not taken for
    // ready.
    return state == kSlgUnitStateActiveStart || state == kSlgUnitStateBlownAway;
}

int32_t unitSide(int32_t id) {
    SlgUnit* unit = SlgFindUnit(id);
    return unit ? unit->GetSide() : -1;
}

// An unknown unit counts as hidden.
int unitHidden(int32_t id) {
    SlgUnit* unit = SlgFindUnit(id);
    return !unit || (unit->GetHiddenFlags() & SlgCollisionObject::kHidden4) != 0;
}

int ofLocalInfluence(int32_t id) {
    SlgUnit* unit = SlgFindUnit(id);
    return unit && unit->GetBattlePhase() == SlgGetMyInfluence();
}

int unitMatrix(int32_t id, SvMatrix* out) {
    SlgUnit* unit = SlgFindUnit(id);
    if (!unit)
        return 0;
    *out = *unit->GetMatrix();
    return 1;
}

int32_t unitArea(int32_t id) {
    SlgUnit* unit = SlgFindUnit(id);
    return unit && unit->member ? unit->member->GetBattleAreaIndex() : -1;
}

// The entries are matched by position. Several of these functions share a signature, so swapping
// two of them would still compile and quietly answer the wrong question.
const SlgActionUnitHooks kActionUnits = {&checkUnit,  &activeStart,      &starting,   &unitSide,
                                         &unitHidden, &ofLocalInfluence, &unitMatrix, &unitArea};

int actingUnitLives() {
    SlgUnitSystem* system = SlgUnitSystem::GetInstance();
    SlgUnit* unit = system ? system->GetActingUnit() : nullptr;
    return unit && unit->GetHp() != 0;
}

SlgUnit* actingUnit() {
    SlgUnitSystem* system = SlgUnitSystem::GetInstance();
    return system ? system->GetActingUnit() : nullptr;
}

// A null acting unit may be passed on, because SlgEvaluateMoveOffer clears the offer before it
// looks at the unit.
void evaluateOffer(SlgMoveOffer* offer) {
    SlgEvaluateMoveOffer(actingUnit(), offer);
}

void setInterfaceMode(int32_t mode) {
    if (SlgUnit* unit = actingUnit())
        unit->SetInterfaceMode(mode);
}

// Carries out the posture offers that SlgEvaluateMoveOffer makes. Getting up clears the posture,
// and offers that are not about posture do nothing here.
void posture(int32_t offer) {
    SlgUnit* unit = actingUnit();
    if (!unit)
        return;
    switch (offer) {
        case SysStateMove::kOfferCrouch:
            unit->Crouch();
            break;
        case SysStateMove::kOfferStandUp:
            unit->StandUp();
            break;
        case SysStateMove::kOfferProne:
            unit->GoProne();
            break;
        case SysStateMove::kOfferGetUp:
            unit->ClearPosture();
            break;
        default:
            break;
    }
}

int actingIsCharacter() {
    SlgUnit* unit = actingUnit();
    return unit && unit->IsCharacter();
}

// Under the AI the local side must have discovered the unit; a player sees it unless hidden.
int actingVisible(int ai) {
    SlgUnit* unit = actingUnit();
    if (!unit)
        return 0;
    if (ai)
        return SlgScoutIsUnitDiscovered(unit->unitId, SlgGetMySide(), unit->GetSide());
    return !(unit->GetHiddenFlags() & SlgCollisionObject::kHidden4);
}

int32_t actingUnitId() {
    SlgUnit* unit = actingUnit();
    return unit ? unit->unitId : -1;
}

int32_t actingCharacterId() {
    SlgUnit* unit = actingUnit();
    return unit && unit->GetLink() ? unit->GetLink()->GetCharacterId() : -1;
}

// A medic (class 3) resupplies the neighbours it may aid; a downed neighbour is rescued when
// both stand on the local side, else reported lost.
int aidAndRescue(int32_t* rescue) {
    SlgUnit* unit = actingUnit();
    if (!unit || unit->GetHp() == 0)
        return 0;
    // Every neighbour that may be aided is served in one call. This pass does not affect the
    // return value and runs even when the behaviour is not ready, unlike the rescue below.
    if (unit->GetClassNumber() == 3) {
        for (const SlgUnitContact* c = unit->GetContacts(1); c; c = c->next) {
            SlgUnit* v = SlgFindUnit(c->id);
            if (!v || !unit->CanAidNeighbour(v))
                continue;
            // The mark is set here at once instead of waiting for the resupply packet to be
            // handled.
            v->SetStatusBits(kSlgStatusServed);
            SlgNetCmdResupply resupply;
            resupply.Init()->memberId = v->member ? v->member->GetMemberId() : -1;
            resupply.player = static_cast<int8_t>(v->GetOwnerPlayerNo());
            NetworkSendPacket(&resupply.header);
        }
    }
    if (!unit->IsBehaviourReady())
        return 0;
    // The first defeated neighbour settles the call, so at most one is rescued or reported each
    // time.
    for (const SlgUnitContact* c = unit->GetContacts(1); c; c = c->next) {
        SlgUnit* v = SlgFindUnit(c->id);
        if (!v || !(v->GetStatusWord() & kSlgStatusDefeated))
            continue;
        const int32_t local = SlgGetMySide();
        // Both outcomes return 1, but only this one writes the rescue id. The caller has to preset
        // that value to tell a rescue from a reported loss.
        if (v->GetSide() == local && unit->GetSide() == local) {
            *rescue = v->unitId;
            return 1;
        }
        SlgNetCmdUnitLost lost;
        lost.Init()->unitId = v->unitId;
        // Reason 4 marks a downed unit of the local side reached by a unit of another side; 0
        // covers the rest. Neither costs a command point in unitLost.
        lost.reason = v->GetSide() == local ? 4 : 0;
        lost.player = static_cast<uint8_t>(SlgGetMyPlayerNo());
        NetworkSendPacket(&lost.header);
        return 1;
    }
    return 0;
}

int actingCanAttack() {
    SlgUnit* unit = actingUnit();
    return unit && unit->CanAttackNow();
}

int toggleSwitch(int32_t objectId) {
    SlgMapDataServer* maps = SlgMapDataServer::GetInstance();
    // Object id 0 means no object in these hooks and is never looked up.
    SlgMapDataObject* o = maps && objectId != 0 ? maps->Find(objectId) : nullptr;
    SlgGimmickStateServer* gimmicks = SlgGimmickStateServer::GetInstance();
    if (!o || o->kind != 12 || !gimmicks)
        return 0;
    return gimmicks->SendGimmickToggle(objectId, 1) ? 1 : 0;
}

int actingWalking() {
    SlgUnit* unit = actingUnit();
    return unit && unit->GetStateId() == kSlgUnitStateMove;
}

int actingStateDone() {
    SlgUnit* unit = actingUnit();
    return unit && unit->IsStateCompleted();
}

void actingToState(int move) {
    SlgUnit* unit = actingUnit();
    if (!unit)
        return;
    // The state is compared first, so repeated calls with the same wish do not enter the state
    // again.
    if (move && unit->GetStateId() != kSlgUnitStateMove)
        SlgUnitChangeStateMessage(unit, kSlgUnitStateMove).Send();
    else if (!move && unit->GetStateId() != kSlgUnitStateStay)
        SlgUnitStayMessage(unit).Send();
}

int actingCanMove() {
    SlgUnit* unit = actingUnit();
    return unit && unit->CanMove();
}

void actingTurn(int32_t yaw) {
    if (SlgUnit* unit = actingUnit()) {
        SlgUnitPostStateMessage turn(unit);
        // The mask brings any angle into one turn of 65536 steps, so -0x4000 becomes 0xC000. Slot
        // 0 keeps its preset of -1, where a turn from the network carries the sender.
        turn.SetParam2(yaw & 0xffff);
        turn.Send();
    }
}

void actingStopTurn() {
    if (SlgUnit* unit = actingUnit())
        SlgUnitPostStopRotateMessage(unit).Send();
}

int actingBlocked() {
    SlgUnit* unit = actingUnit();
    return unit && unit->IsInBlockingCondition();
}

int actingOutOfMove() {
    SlgUnit* unit = actingUnit();
    return unit && unit->member && unit->member->GetRemainingMove() <= 0.0f;
}

int actingDown() {
    SlgUnit* unit = actingUnit();
    return unit && unit->IsDown();
}

// The outputs are written only when the object exists; on 0 the caller's values stay as they were.
int mapObject(int32_t objectId, uint32_t* flags, int32_t* kind) {
    SlgMapDataServer* maps = SlgMapDataServer::GetInstance();
    const SlgMapDataObject* o = maps && objectId != 0 ? maps->Find(objectId) : nullptr;
    if (!o)
        return 0;
    *flags = o->flags;
    *kind = o->kind;
    return 1;
}

// The far end of a ladder or warp for where the acting unit stands.
int contactPoint(int32_t objectId, float point[3]) {
    SlgUnit* unit = actingUnit();
    if (!unit)
        return 0;
    const SvVector* at = unit->GetPositionRef();
    const SlgMapCollisionServer* collisions = SlgMapCollisionServer::GetInstance();
    // If there is no collision, or it has no end point for this position, the unit's own position
    // is returned and the call still succeeds. It fails only without an acting unit.
    if (SlgMapCollision* c =
            collisions && objectId != 0 ? collisions->FindCollision(objectId) : nullptr)
        if (const SvVector* end = c->Query6(at))
            at = end;
    point[0] = at->x;
    point[1] = at->y;
    point[2] = at->z;
    return 1;
}

void markCover() {
    if (SlgUnit* unit = actingUnit())
        unit->SetStatusBits(kSlgStatusCover);
}

uint32_t actingPostureBits() {
    SlgUnit* unit = actingUnit();
    return unit ? unit->GetStatusWord() & (kSlgStatusCrouch | kSlgStatusProne | kSlgStatusHidden)
                : 0;
}

int actingMayCrouch() {
    SlgUnit* unit = actingUnit();
    // Without an acting unit this and the two checks after it answer yes, the opposite of the
    // other tests on the acting unit.
    return !unit || unit->IsInMarkedArea(nullptr, 1);
}

int actingMayLie() {
    SlgUnit* unit = actingUnit();
    return !unit || unit->IsInHideArea(1);
}

int actingMayHide() {
    SlgUnit* unit = actingUnit();
    return !unit || unit->CanHide(1);
}

void actingClearHidden() {
    if (SlgUnit* unit = actingUnit())
        unit->ClearStatusBits(kSlgStatusHidden);
}

// As with kActionUnits, position alone ties each function to its hook. Many share a signature, so
// a new hook must go in at the same place here as in the struct.
const SlgMoveUnitHooks kMoveUnits = {
    &actingUnitLives, &evaluateOffer,  &setInterfaceMode,  &posture,           &actingIsCharacter,
    &actingVisible,   &actingUnitId,   &actingCharacterId, &aidAndRescue,      &actingCanAttack,
    &toggleSwitch,    &actingWalking,  &actingStateDone,   &actingToState,     &actingCanMove,
    &actingTurn,      &actingStopTurn, &actingBlocked,     &actingOutOfMove,   &actingDown,
    &mapObject,       &contactPoint,   &markCover,         &actingPostureBits, &actingMayCrouch,
    &actingMayLie,    &actingMayHide,  &actingClearHidden};

int isStronghold(int32_t instance) {
    SlgMapDataServer* maps = SlgMapDataServer::GetInstance();
    SlgMapDataObject* o = maps && instance != 0 ? maps->Find(instance) : nullptr;
    return o && o->kind == 4;
}

// A stronghold's record words 0 (its kind) and 1 (its event argument; -1 without them).
int strongholdInfo(int32_t instance, int32_t* kind, int32_t* eventArg, float position[3]) {
    SlgMapDataServer* maps = SlgMapDataServer::GetInstance();
    SlgMapDataObject* o = maps && instance != 0 ? maps->Find(instance) : nullptr;
    if (!o || o->kind != 4)
        return 0;
    const uint8_t* payload = o->GetPayload();
    // Both words are read only from a payload of at least 8 bytes. A shorter one still counts as a
    // stronghold, with kind 0 and event argument -1.
    const bool words = payload && o->GetPayloadSize() >= 8;
    *kind = words ? BmRd32(payload, 0) : 0;
    *eventArg = words ? BmRd32(payload, 4) : -1;
    o->GetPosition(position);
    return 1;
}

void strongholdCaptured(int32_t instance, int32_t side) {
    SlgGimmickStateServer* gimmicks = SlgGimmickStateServer::GetInstance();
    if (!gimmicks)
        return;
    // The capture is wrapped in the same notice that a packet would bring, so both ways go through
    // StartGimmickOccupy.
    SlgNetCmdOccupy notice;
    notice.Init()->instanceId = instance;
    notice.side = static_cast<int8_t>(side);
    gimmicks->StartGimmickOccupy(&notice.header);
}

int32_t actingSide() {
    SlgUnit* unit = actingUnit();
    return unit ? unit->GetSide() : -1;
}

int actingLocalCharacter() {
    SlgUnit* unit = actingUnit();
    return unit && unit->IsCharacter() && unit->GetOwnerPlayerNo() == SlgGetMyPlayerNo();
}

void actingTransform(int32_t* unitId, float position[3], int32_t rotation[3]) {
    SlgUnit* unit = actingUnit();
    if (!unit)
        return;
    *unitId = unit->unitId;
    const SvVector* p = unit->GetPositionRef();
    position[0] = p->x;
    position[1] = p->y;
    position[2] = p->z;
    const SvRot* r = unit->GetRotationRef();
    rotation[0] = r->x;
    rotation[1] = r->y;
    rotation[2] = r->z;
}

void showActing(int on) {
    if (SlgUnit* unit = actingUnit())
        on ? unit->Show() : unit->Hide();
}

// REPAIR gets the object and its position, RESCUE the unit to rescue.
int startCare(int32_t state, int32_t target) {
    SlgUnit* unit = actingUnit();
    if (!unit)
        return 0;
    SlgUnitChangeStateMessage care(unit, state);
    // The meaning of the target depends on the state, and it is not checked here; an object that
    // cannot be found leaves a repair with position (0, 0, 0).
    care.SetInt(0, target);
    if (state == kSlgUnitStateRepair) {
        care.SetInt(1, -1);
        SlgMapDataServer* maps = SlgMapDataServer::GetInstance();
        float at[3] = {};
        if (SlgMapDataObject* o = maps && target != 0 ? maps->Find(target) : nullptr)
            o->GetPosition(at);
        for (int i = 0; i < 3; ++i)
            care.SetFloat(i, at[i]);
        unit->SetInterfaceMode(-1);
    }
    care.Send();
    return 1;
}

int actingInState(int32_t state) {
    SlgUnit* unit = actingUnit();
    return unit && unit->GetStateId() == state;
}

int downTarget(int32_t id) {
    SlgUnit* unit = SlgFindUnit(id);
    return unit && unit->GetHp() == 0;
}

const SlgCareUnitHooks kCareUnits = {&startCare, &actingInState, &downTarget};

const SlgOccupyHooks kOccupyUnits = {&strongholdInfo,  &strongholdCaptured, &actingUnitId,
                                     &actingDown,      &actingSide,         &actingLocalCharacter,
                                     &actingTransform, &showActing};

// The first end rule of the battle that a capture by `side` meets (-1 none): kind 1 when each
// listed stronghold other than the captured one is the side's (1); every other stronghold the
// side's, win kind 2 or lose kind 3 (2). Kind 0, the headquarters mark, lies past the 116 bytes
// of a stronghold record, so it is never met.
int32_t captureRule(BmBattleInfo& b, bool victory, const BmStrongholdEntry* captured, int8_t side) {
    // The captured stronghold counts as owned whatever its entry says, so the result does not
    // depend on the owner having been updated yet.
    const auto owned = [&](const BmStrongholdEntry* e) {
        return e == captured || e->GetOwnerInfluence() == side;
    };
    // Conditions are tried in slot order and the first one met decides. If a rule lists 2, 5 and
    // -1, capturing 5 while the side owns 2 meets it.
    for (int32_t i = 0; i < 5; ++i) {
        const int32_t kind = victory ? b.GetVictoryCondition(i) : b.GetDefeatCondition(i);
        if (victory && kind == 1) {
            bool all = true;
            for (int32_t row = 0; row < 3 && all; ++row) {
                const int32_t id = b.GetVictoryConditionValue(i, row);
                // A row of -1 is unused and skipped, but an id without a stronghold entry makes
                // the rule fail.
                if (id == -1)
                    continue;
                const BmStrongholdEntry* e = b.FindStronghold(id);
                all = e && owned(e);
            }
            if (all)
                return 1;
        } else if (kind == (victory ? 2 : 3)) {
            bool all = true;
            // Entries without a record are passed over, so they cannot block the rule.
            for (int32_t k = 0; k < b.strongholdCount && all; ++k)
                all = !b.strongholds[k].record || owned(&b.strongholds[k]);
            if (all)
                return 2;
        }
    }
    return -1;
}

// 2/35: a capture on every member: the stronghold's gimmick takes its new owner, the unit its
// place; the interface tells of another side's or another member's capture. The leader relays
// it and ends the battle when the capture meets an end rule.
void occupy(SlgNetCmdHeader* packet) {
    const auto& p = as<SlgNetCmdOccupy>(packet);
    SlgMapDataServer* maps = SlgMapDataServer::GetInstance();
    SlgMapDataObject* o = maps ? maps->Find(p.instanceId) : nullptr;
    const uint8_t* payload =
        o && o->kind == 4 && o->GetPayloadSize() >= 8 ? o->GetPayload() : nullptr;
    // The second payload word holds the stronghold's id. Without an entry nothing is applied or
    // relayed, and the warning is printed only the first time.
    const BmStrongholdEntry* entry = payload ? BmFindStronghold(BmRd32(payload, 4)) : nullptr;
    if (!entry) {
        static bool logged = false;
        if (!logged)
            YqPrintWarning("[SLG][Net] Occupy: object %d is no stronghold.", p.instanceId);
        logged = true;
        return;
    }
    if (SlgGimmickStateServer* gimmicks = SlgGimmickStateServer::GetInstance())
        gimmicks->StartGimmickOccupy(packet);
    if (SlgUnit* unit = SlgFindUnit(p.transform.unitId))
        SlgApplyUnitTransform(unit, p.transform);
    // A capture by the other side raises one log event and one by a teammate another; the member's
    // own capture raises none.
    if (p.side != SlgGetMySide()) {
        const int32_t values[5] = {8, -2, -1, -1, 255};
        SlgRaiseBattleEvent(kBattleLogEvent, values, 5);
    } else if (p.memberId != myMember()) {
        const int32_t values[5] = {7, p.memberId, p.value, -1, 255};
        SlgRaiseBattleEvent(kBattleLogEvent, values, 5);
    }
    NetworkProcess* n = NetworkProcess::GetInstance();
    BmBattleInfo* b = BmGetBattleInfo();
    // Everything past this point is for the leader alone, so the members do not each judge the
    // result. The relay depends on that role, not on the packet's route.
    if (!n || !n->IsLeader() || !b)
        return;
    relayToOthers(p);
    const bool versus = SlgGetMissionType() == 4;
    // Mission type 4 skips the victory list and tests the defeat list for whichever side captured.
    // Other missions test victory first, and defeat only when the capture was not made by the
    // local side.
    int32_t met = versus ? -1 : captureRule(*b, true, entry, p.side);
    if (met < 0 && (versus || p.side != SlgGetMySide()))
        met = captureRule(*b, false, entry, p.side);
    if (met < 0)
        return;
    SlgNetCmdBattleResult end;
    end.Init()->result = 1;
    // The reason carries the kind of rule that was met, 1 or 2, as captureRule returned it.
    end.reason = met;
    end.side = p.side;
    NetworkSendPacket(&end.header);
}

}  // namespace

// Position and rotation are replaced outright, and the matrix is marked dirty last so that it is
// rebuilt from both. The unit must not be null.
void SlgApplyUnitTransform(SlgUnit* unit, const SlgNetTransform& t) {
    SvVector* p = unit->GetPositionRef();
    p->x = t.position[0];
    p->y = t.position[1];
    p->z = t.position[2];
    SvRot* r = unit->GetRotationRef();
    r->x = t.rotation[0];
    r->y = t.rotation[1];
    r->z = t.rotation[2];
    unit->MarkMatrixDirty();
}

// The hook tables are constants of this file, so the pointers handed over stay valid for the whole
// run. A packet kind added here needs a handler that reads the struct of that same kind.
void SlgInstallUnitPacketHandlers() {
    SlgSetUnitNumberSyncHook(&syncUnitNumber);
    SlgSetOccupyHooks(&kOccupyUnits);
    SlgSetCareUnitHooks(&kCareUnits);
    SlgSetActionUnitHooks(&kActionUnits);
    SlgSetMoveUnitHooks(&kMoveUnits);
    SlgSetStrongholdQuery(&isStronghold);
    SlgSetBattlePacketHandler(2, 14, &selectRequest);
    SlgSetBattlePacketHandler(2, 16, &selectGrant);
    SlgSetBattlePacketHandler(2, 17, &endUnitAction);
    SlgSetBattlePacketHandler(2, 18, &unitLost);
    SlgSetBattlePacketHandler(2, 19, &aimStart);
    SlgSetBattlePacketHandler(2, 20, &aimCancel);
    SlgSetBattlePacketHandler(2, 21, &aimRotate);
    SlgSetBattlePacketHandler(2, 27, &rotate<SlgNetCmdRotateY, kSlgUnitStayMsgRotateAngleY>);
    SlgSetBattlePacketHandler(2, 29, &rotate<SlgNetCmdStopRotate, kSlgUnitStayMsgStopRotateAngleY>);
    SlgSetBattlePacketHandler(2, 35, &occupy);
    SlgSetBattlePacketHandler(2, 41, &rideRequest);
    SlgSetBattlePacketHandler(2, 44, &hpChange);
    SlgSetBattlePacketHandler(2, 45, &resupply);
    SlgSetBattlePacketHandler(2, 39, &memberBit<SlgNetCmdStatusFlagA, 0x800u>);
    SlgSetBattlePacketHandler(2, 40, &memberBit<SlgNetCmdGuard, 0x400u>);
    SlgSetBattlePacketHandler(2, 54, &unitNumber);
}
