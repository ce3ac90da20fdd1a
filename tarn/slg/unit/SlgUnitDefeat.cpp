// A battle unit's defeat and loss, its number in its battle area's number table, and the debug
// suicide.
#include "tarn/gameinfo/GameInfo.h"
#include "tarn/slg/battle/SlgDamageMessage.h"
#include "tarn/slg/core/SlgSystem.h"
#include "tarn/slg/core/network/NetworkProcess.h"
#include "tarn/slg/core/packet/SlgNetCmd.h"
#include "tarn/slg/map/SlgForceManager.h"
#include "tarn/slg/unit/SlgAreaPartEffects.h"
#include "tarn/slg/unit/SlgUnit.h"
#include "tarn/slg/unit/SlgUnitHooks.h"
#include "tarn/slg/unit/SlgUnitSystem.h"

namespace {

// Interface event 30's notices.
constexpr int32_t kNoticeDefeatedNotable = 11;
// The values are told apart by the circumstances of the loss: OnDefeated posts 11 or 12, OnLost
// posts 13 or 14.
constexpr int32_t kNoticeDefeated = 12;
constexpr int32_t kNoticeRetreated = 13;
constexpr int32_t kNoticeLost = 14;

// Does nothing when no interface hooks are installed or they lack this event, so the defeat code
// can post without checking.
void postEvent(int32_t kind, int32_t value, int32_t unitId) {
    if (const SlgUnitInterfaceHooks* h = SlgGetUnitInterfaceHooks())
        if (h->postEvent)
            h->postEvent(kind, value, unitId);
}

// A game without a network process counts as its own leader, so the values guarded by this test
// are still sent there.
bool isLeaderConsole() {
    NetworkProcess* n = NetworkProcess::GetInstance();
    return !n || n->IsLeader();
}

void sendValue(int32_t total, int32_t side) {
    SlgNetCmdValue packet;
    packet.Init();
    packet.delta = total;
    packet.side = static_cast<int8_t>(side);
    NetworkSendPacket(&packet.header);
}

// The opposing side's points for a member it put out of the battle.
int32_t opposingPoints(const BmMember* m, int32_t base) {
    // The base index picks the define for the kind of member, and the extras add up. A leader of
    // category 2 with base 2 earns defines 2, 4 and 5 together.
    int32_t points = SlgGetPotentialDefine(base);
    if (m->IsLeader())
        points += SlgGetPotentialDefine(4);
    if (m->GetCategory() == 2)
        points += SlgGetPotentialDefine(5);
    return points;
}

}  // namespace

int32_t SlgGetPotentialDefine(int32_t index) {
    return BmGetPotentialDefine(index);
}

// Null without a unit system or a member. A list returned from here therefore implies a member,
// which SetUnitNumber and ReleaseUnitNumber rely on when they read its battle area.
SlgForceManager* SlgUnit::GetUnitList() const {
    SlgUnitSystem* units = SlgUnitSystem::GetInstance();
    return units && member ? units->GetInfluenceList(GetBattlePhase()) : nullptr;
}

// Lets the list choose the slot, where SetUnitNumber imposes one. Numbers run from 1 to 9; any
// other answer is stored as 255, meaning no number.
void SlgUnit::AcquireUnitNumber() {
    SlgForceManager* list = GetUnitList();
    if (!list || !member)
        return;
    const int32_t n = list->AssignSquadSlot(member->GetBattleAreaIndex(), unitId);
    unitNumber = n >= 1 && n <= 9 ? static_cast<uint8_t>(n) : 255;
}

void SlgUnit::SetUnitNumber(int32_t n) {
    // A unit holds one number: the one it had is given up first.
    ReleaseUnitNumber();
    // A request of 9 is kept, while 0 or 10 becomes 255 and leaves the unit without a number,
    // since its old one is already given up.
    unitNumber = n >= 1 && n <= 9 ? static_cast<uint8_t>(n) : 255;
    if (SlgForceManager* list = GetUnitList(); list && unitNumber != 255)
        list->SetSquadSlot(member->GetBattleAreaIndex(), unitId, unitNumber);
}

// May be called repeatedly: once the number is 255 it returns at once. The number is dropped even
// when no list is found to clear.
void SlgUnit::ReleaseUnitNumber() {
    if (unitNumber == 255)
        return;
    if (SlgForceManager* list = GetUnitList())
        list->ClearSquadValue(member->GetBattleAreaIndex(), unitId);
    unitNumber = 255;
}

// Adds up two totals, one for the unit's own side and one for the side that hit it last, and sends
// them at the end. The carried members are settled first, then the unit's own member is retired
// and counted.
void SlgUnit::OnDefeated() {
    if (!member)
        return;
    ReleaseScoutMarker();
    const int32_t side = GetSide();
    // Also true when no attacker was recorded and lastHitSide is -1. Points may then be added up,
    // but the test before sending drops them.
    const bool hitByOther = lastHitSide != side;
    int32_t own = 0;
    int32_t opposing = 0;
    BmSlgGameInfo* slg = BmGetSlgGameInfo();
    // The members this unit carries go with it.
    if (g_pSlgSystem && g_pSlgSystem->GetSelectedUnit() == this) {
        for (int32_t p = 0; slg && p < 4; ++p) {
            BmSlgPlayer* player = slg->GetPlayerAt(p);
            if (!player || !player->IsInUse() || player->GetSide() != side)
                continue;
            const BmMemberList& list = player->GetMemberList();
            for (int32_t i = 0; i < list.GetCapacity(); ++i) {
                BmMember* m = list.GetMember(i);
                const BmMemberSave* save = m ? m->GetSave() : nullptr;
                // Carried members are found by their status bit among all players in use on this
                // side, not through a list held by the unit.
                if (!save || !save->inUse || !(save->status & kSlgStatusCarried))
                    continue;
                m->ApplyBattleOutcome(4, player->slot == SlgGetMyPlayerNo());
                own += SlgGetPotentialDefine(11);
                if (hitByOther)
                    opposing += opposingPoints(m, 2);
            }
        }
        g_pSlgSystem->SetSelectedUnit(nullptr);
    }
    member->Retire(false);
    own += SlgGetPotentialDefine(IsVehicle() ? 12 : 10);
    if (hitByOther) {
        // For example, a vehicle leader not of category 2, put out by a hit of kind 2, gives the
        // other side defines 3, 4 and 9, and its own side's total gains define 12.
        opposing += opposingPoints(member, member->IsVehicle() ? 3 : 2);
        if (lastHitKind == 2)
            opposing += SlgGetPotentialDefine(9);
    }
    if (listData && listData->IsArmyPlayer()) {
        // The notice is left out when the local player operates the unit.
        if (!operatorPlayer || operatorPlayer != SlgGetLocalPlayer())
            postEvent(30, kNoticeDefeated, unitId);
    } else if (member->HasSpecialFlag()) {
        postEvent(30, kNoticeDefeatedNotable, unitId);
    }
    ClearMemberCounters(0);
    postEvent(74, 0, unitId);
    // The notices above are posted on every console that gets here, but the values go out from the
    // leader's alone, so that they are not sent once per console.
    if (!isLeaderConsole())
        return;
    if (lastHitSide != -1 && opposing != 0)
        sendValue(opposing, lastHitSide);
    if (own != 0)
        sendValue(own, side);
}

// Takes the unit off the field and returns the outcome that applied. ApplyBattleOutcome may answer
// with something other than the reason given, so the notices and points below go by r.
int32_t SlgUnit::OnLost(int32_t reason) {
    ReleaseUnitNumber();
    const bool ownedLocally = GetOwnerPlayerNo() == SlgGetMyPlayerNo();
    const int32_t r = member ? member->ApplyBattleOutcome(reason, ownedLocally) : reason;
    // Off the field, a custom vehicle's parts no longer act on its area.
    SlgRefreshAreaPartEffects();
    StopUnitEffect();
    if (r == 2 && ownedLocally && (!operatorPlayer || operatorPlayer != SlgGetLocalPlayer()))
        postEvent(30, kNoticeRetreated, unitId);
    if (r == 4 || r == 7) {
        if ((listData && listData->IsArmyPlayer()) || (member && member->HasSpecialFlag()))
            postEvent(30, kNoticeLost, unitId);
        const int32_t points = SlgGetPotentialDefine(11);
        // Outcome 7 brings the notice but no points. Outcome 4 sends define 11 only for a
        // character of the local side, and only from the leader's console.
        if (r == 4 && IsCharacter() && GetSide() == SlgGetMySide() && isLeaderConsole() &&
            points != 0)
            sendValue(points, GetBattlePhase());
    }
    // The selection is cleared before the kill is requested, so the system does not go on pointing
    // at a unit that is leaving.
    if (g_pSlgSystem && g_pSlgSystem->GetSelectedUnit() == this)
        g_pSlgSystem->SetSelectedUnit(nullptr);
    RequestKill();
    return r;
}

// The argument is not used. The unit's effect is stopped even when there is no member whose counts
// could be cleared.
void SlgUnit::ClearMemberCounters(int32_t) {
    if (member)
        member->ClearPotentialCounts();
    StopUnitEffect();
}

// Sends a damage packet aimed at this unit instead of changing its hit points here, so the defeat
// follows from the damage message. The amount is the maximum hit points, which spares reading how
// many are left.
void SlgUnit::DebugSuicide() {
    SlgNetCmdDamage packet;
    packet.Init();
    packet.damage.targetKind = 1;
    packet.damage.targetId = unitId;
    packet.damage.damage = GetMaxHp();
    packet.damage.flags = SlgDamageMessage::kNotInterception | SlgDamageMessage::kDelayed;
    NetworkSendPacket(&packet.header);
}
