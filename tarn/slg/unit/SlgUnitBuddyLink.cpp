// The buddy effects' view of the units: a picked unit's area and job kind, the acting unit's
// member, the local player, the battle frame step and the buddy-effect packet, sent and received.
#include <algorithm>
#include <cstring>

#include "tarn/gameinfo/BmMember.h"
#include "tarn/gameinfo/GameInfo.h"
#include "tarn/slg/battle/SlgBuddyEffectManager.h"
#include "tarn/slg/core/SlgSystem.h"
#include "tarn/slg/core/network/NetworkProcess.h"
#include "tarn/slg/core/packet/SlgNetCmd.h"
#include "tarn/slg/core/packet/SlgPacket.h"
#include "tarn/slg/unit/SlgUnit.h"
#include "tarn/slg/unit/SlgUnitSystem.h"

namespace {

int unitPick(int32_t unitId, int8_t* area, int32_t* jobKind) {
    SlgUnit* u = SlgFindUnit(unitId);
    if (!u || !u->member)
        return 0;
    *area = u->member->GetBattleAreaIndex();
    *jobKind = u->IsVehicle() ? 10 : u->member->GetJobKind();
    return 1;
}

BmMember* actingMember(int32_t* unitId) {
    SlgUnitSystem* system = SlgUnitSystem::GetInstance();
    SlgUnit* u = system ? system->GetActingUnit() : nullptr;
    if (!u)
        return nullptr;
    *unitId = u->GetUnitId();
    return u->member;
}

void send(int32_t unitId, int32_t bit, int32_t reset) {
    SlgNetCmdMemberBonus p;
    std::memset(&p, 0, sizeof p);
    p.Init();
    p.unitId = unitId;
    p.bonusBits = bit;
    p.reset = reset;
    NetworkSendPacketToOthers(&p.header);
}

// 2/55: the acting member's buddy bits on another machine, with the move (bit 1) and hit
// points (bit 64) they bring; the bonus pair's second value for a member of the kind's own job.
void memberBonus(SlgNetCmdHeader* packet) {
    const auto& p = *reinterpret_cast<const SlgNetCmdMemberBonus*>(packet);
    SlgUnit* u = SlgFindUnit(p.unitId);
    BmMember* m = u ? u->member : nullptr;
    const BmSlgGameInfo* info = BmGetSlgGameInfo();
    if (!m)
        return;
    const auto bonus = [&](int32_t kind) {
        return info ? info->buddyPairs[kind][m->GetJobKind() == kind ? 1 : 0] : 0.0f;
    };
    if (p.reset)
        m->SetBuddyBits(0);
    const auto bits = static_cast<uint32_t>(p.bonusBits);
    m->SetBuddyBits(m->GetBuddyBits() | bits);
    if (bits & SlgBuddyBit(0))
        m->SetRemainingMove(std::clamp(m->GetRemainingMove() + bonus(0), 0.0f, m->GetMoveBase()));
    if (bits & SlgBuddyBit(6))
        m->ClampHp(m->GetHp() + static_cast<int32_t>(bonus(6)));
}

SlgBuddyHooks buddyHooks() {
    SlgBuddyHooks h;
    h.unitPick = &unitPick;
    h.actingMember = &actingMember;
    h.localPlayer = &SlgGetMyPlayerNo;
    h.send = &send;
    h.frameStep = &SlgFrameStep;
    return h;
}
const SlgBuddyHooks kBuddy = buddyHooks();

}  // namespace

void SlgUnitBuddyLink() {
    SlgBuddySetHooks(&kBuddy);
    SlgSetBattlePacketHandler(2, 55, &memberBonus);
}
