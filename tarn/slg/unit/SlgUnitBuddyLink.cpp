// The buddy effects' view of the units: a picked unit's area and job kind, the acting unit's
// member, the local player, the battle frame step and the buddy-effect packet.
#include <cstring>

#include "tarn/gameinfo/BmMember.h"
#include "tarn/slg/battle/SlgBuddyEffectManager.h"
#include "tarn/slg/core/SlgSystem.h"
#include "tarn/slg/core/network/NetworkProcess.h"
#include "tarn/slg/core/packet/SlgNetCmd.h"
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
}
