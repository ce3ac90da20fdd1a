// The other members' copies of a unit's moves (category 7: transform, unit state, climb, warp,
// posture, weapon, a mine cleared, a gimmick's repair) and of its potentials (category 9).
#include "tarn/framework/KdCollisionServer.h"
#include "tarn/gameinfo/BmMember.h"
#include "tarn/slg/battle/SlgPotentialManager.h"
#include "tarn/slg/core/network/NetworkProcess.h"
#include "tarn/slg/core/packet/SlgPacket.h"
#include "tarn/slg/map/SlgGimmickStateServer.h"
#include "tarn/slg/map/SlgMapMineManager.h"
#include "tarn/slg/unit/SlgUnit.h"
#include "tarn/slg/unit/SlgUnitMessage.h"
#include "tarn/slg/unit/SlgUnitPackets.h"
#include "tarn/slg/unit/SlgUnitState.h"
#include "tarn/slg/unit/SlgUnitStates.h"
#include "tarn/slg/unit/SlgUnitSystem.h"
#include "tarn/yq/YqLog.h"

namespace {

template <class T>
const T& as(const SlgNetCmdHeader* packet) {
    return *reinterpret_cast<const T*>(packet);
}

// The unit of a transform block, placed where the block says (null without the unit).
SlgUnit* place(const SlgNetTransform& t) {
    SlgUnit* unit = SlgFindUnit(t.unitId);
    if (unit)
        SlgApplyUnitTransform(unit, t);
    return unit;
}

// A unit state change applies while the acting unit shares the unit's collision group.
bool sharesActingGroup(const SlgUnit* unit) {
    SlgUnitSystem* units = SlgUnitSystem::GetInstance();
    SlgUnit* acting = units ? units->GetActingUnit() : nullptr;
    return acting && acting->GetCollisionGroup() == unit->GetCollisionGroup();
}

// 7/0.
void transform(SlgNetCmdHeader* packet) {
    place(as<SlgNetCmdUnitTransform>(packet).transform);
}

// 7/1 to 7/3: the unit changes state, with the care's targets.
template <class T>
void changeState(SlgNetCmdHeader* packet, int32_t target, int32_t targetB) {
    const auto& p = as<T>(packet);
    SlgUnit* unit = place(p.transform);
    if (!unit || !sharesActingGroup(unit))
        return;
    SlgUnitChangeStateMessage change(unit, p.state);
    change.SetInt(0, target);
    change.SetInt(1, targetB);
    change.Send();
}

void unitState(SlgNetCmdHeader* packet) {
    changeState<SlgNetCmdUnitChangeState>(packet, 0, -1);
}

void unitRepair(SlgNetCmdHeader* packet) {
    const auto& p = as<SlgNetCmdUnitRepair>(packet);
    changeState<SlgNetCmdUnitRepair>(packet, p.target, p.targetB);
}

void unitMedical(SlgNetCmdHeader* packet) {
    const auto& p = as<SlgNetCmdUnitMedical>(packet);
    changeState<SlgNetCmdUnitMedical>(packet, p.target, -1);
}

// 7/4: a climb; none of the vehicle classes here acts on it (no rocket launcher).
void unitClimb(SlgNetCmdHeader* packet) {
    place(as<SlgNetCmdUnitClimb>(packet).transform);
}

// 7/5: the mine is cleared (the leader clears it, another member asks the leader).
void mineAction(SlgNetCmdHeader* packet) {
    if (SlgMapMineManager* mines = SlgMapMineManager::GetInstance())
        mines->RequestRemoveMine(as<SlgNetCmdMineAction>(packet).instanceId, true);
}

// 7/10: a warp; the unit's collision cells follow it.
void unitWarp(SlgNetCmdHeader* packet) {
    SlgUnit* unit = place(as<SlgNetCmdUnitWarp>(packet).transform);
    KdCollisionServer* collision = KdCollisionServer::GetInstance();
    if (unit && collision && unit->GetActor())
        collision->UpdateCells(unit->GetActor());
}

// 7/6: the gimmick is repaired.
void gimmickRepair(SlgNetCmdHeader* packet) {
    if (SlgGimmickStateServer* gimmicks = SlgGimmickStateServer::GetInstance())
        gimmicks->StartGimmickRepair(as<SlgNetCmdGimmickRepair>(packet).instanceId);
}

// 7/7: the gimmick the unit climbs reacts to the climb.
void gimmickClimb(SlgNetCmdHeader* packet) {
    if (SlgGimmickStateServer* gimmicks = SlgGimmickStateServer::GetInstance())
        gimmicks->StartGimmickClimb(as<SlgNetCmdGimmickClimb>(packet).instanceId);
}

// 7/8, 7/9: posture.
void crouch(SlgNetCmdHeader* packet) {
    if (SlgUnit* unit = SlgFindUnit(as<SlgNetCmdUnitCrouch>(packet).transform.unitId))
        unit->Crouch();
}

void standUp(SlgNetCmdHeader* packet) {
    if (SlgUnit* unit = SlgFindUnit(as<SlgNetCmdUnitStandUp>(packet).transform.unitId))
        unit->StandUp();
}

// 7/11: the member takes another weapon; an aiming unit changes its equipment.
void weaponSelect(SlgNetCmdHeader* packet) {
    const auto& p = as<SlgNetCmdWeaponSelect>(packet);
    SlgUnit* unit = SlgFindUnit(p.unitId);
    if (!unit || !unit->member)
        return;
    if (p.weaponSlot < 0) {
        // The choice by value has no member operation yet.
        static bool logged = false;
        if (!logged)
            YqPrintWarning("[SLG][Net] Weapon choice by value %d is not carried out.",
                           static_cast<int>(p.alternative));
        logged = true;
        return;
    }
    unit->member->SelectWeapon(p.weaponSlot);
    if (unit->GetStateId() == kSlgUnitStateAiming)
        SlgUnitPostMessage(unit, kSlgUnitStateAiming, SlgUnitStateAiming::kMsgChangeEquip).Send();
}

int32_t ownMember() {
    NetworkProcess* n = NetworkProcess::GetInstance();
    return n ? n->GetMyMemberId() : 0;
}

bool isLeader() {
    NetworkProcess* n = NetworkProcess::GetInstance();
    return !n || n->IsLeader();
}

// 9/x: another member's potential starts, ends or all end on the unit; the leader passes on
// what changed.
template <class T>
void potential(SlgNetCmdHeader* packet, int32_t id, int32_t sender,
               int (*apply)(SlgPotentialManager*, int32_t, int32_t)) {
    const auto& p = as<T>(packet);
    SlgPotentialManager* potentials = SlgPotentialManager::GetInstance();
    if (sender == ownMember() || !potentials || !SlgFindUnit(p.unitId))
        return;
    if (apply(potentials, p.unitId, id) && isLeader()) {
        static T relay;
        relay = p;
        NetworkPacket::SetRoute(&relay.header, 1);
        NetworkSendPacketToOthers(&relay.header);
    }
}

// The sender's firing, here without a packet of this machine's own.
int activate(SlgPotentialManager* m, int32_t unitId, int32_t id) {
    return m->ActivateById(unitId, id, 0);
}

// `id` -1 ends every potential of the unit.
int end(SlgPotentialManager* m, int32_t unitId, int32_t id) {
    return m->DeactivateById(unitId, id, 0);
}

void potentialUse(SlgNetCmdHeader* packet) {
    const auto& p = as<SlgNetCmdPotentialUse>(packet);
    potential<SlgNetCmdPotentialUse>(packet, p.potential, p.senderMember, &activate);
}

void potentialEnd(SlgNetCmdHeader* packet) {
    const auto& p = as<SlgNetCmdPotentialEnd>(packet);
    potential<SlgNetCmdPotentialEnd>(packet, p.potential, p.senderMember, &end);
}

void potentialClear(SlgNetCmdHeader* packet) {
    const auto& p = as<SlgNetCmdPotentialClear>(packet);
    potential<SlgNetCmdPotentialClear>(packet, -1, p.senderMember, &end);
}

}  // namespace

void SlgUnitSyncLink() {
    SlgSetBattlePacketHandler(7, 0, &transform);
    SlgSetBattlePacketHandler(7, 1, &unitState);
    SlgSetBattlePacketHandler(7, 2, &unitRepair);
    SlgSetBattlePacketHandler(7, 3, &unitMedical);
    SlgSetBattlePacketHandler(7, 4, &unitClimb);
    SlgSetBattlePacketHandler(7, 5, &mineAction);
    SlgSetBattlePacketHandler(7, 6, &gimmickRepair);
    SlgSetBattlePacketHandler(7, 7, &gimmickClimb);
    SlgSetBattlePacketHandler(7, 8, &crouch);
    SlgSetBattlePacketHandler(7, 9, &standUp);
    SlgSetBattlePacketHandler(7, 10, &unitWarp);
    SlgSetBattlePacketHandler(7, 11, &weaponSelect);
    SlgSetBattlePacketHandler(9, 0, &potentialUse);
    SlgSetBattlePacketHandler(9, 1, &potentialEnd);
    SlgSetBattlePacketHandler(9, 2, &potentialClear);
}
