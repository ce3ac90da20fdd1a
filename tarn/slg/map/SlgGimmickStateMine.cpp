/*
 * Arms a mine on contact and takes it out of play on explosion. Both work mainly on the data
 * object, with bits in its state word and unit ids in its payload, while the entity, the collision
 * and the mine manager are told what happened.
 */
#include "tarn/slg/map/SlgGimmickStateMine.h"

#include <cstring>

#include "tarn/slg/map/SlgMapDataServer.h"
#include "tarn/slg/map/SlgMapMineManager.h"
#include "tarn/yq/YqLog.h"
#include "tarn/yq/YqTag.h"

namespace {

constexpr uint32_t kMinePayload = 48;
constexpr int32_t kRemovedArea = 255;

}  // namespace

SlgGimmickStateMine::SlgGimmickStateMine(int32_t instanceId) : SlgGimmickState(instanceId) {
    SetTag(YqMakeTag("GMIG"));
}

int SlgGimmickStateMine::StartGimmickOnContactUnit(int32_t unitId) {
    YqPrintWarning("call SlgGimmickStateMine::StartGimmickOnContactUnit");
    SlgMapDataObject* o = GetMapObject();
    if (!o)
        return 0;
    // Only the first contact arms the mine; later ones just add their unit to the list.
    if (!(o->GetStateWord() & kArmed)) {
        if (SlgGimmickEntity* entity = SlgGimmickEntityOf(GetMapEntity()))
            entity->ArmMine();
        o->SetStateWordBits(kArmed | kArmedMark, true);
    }
    uint8_t* payload = o->GetPayload();
    // The list fills the first 32 bytes (8 x 4), but the full 48 are required. A smaller payload
    // answers 0 without marking the state done.
    if (!payload || o->GetPayloadSize() < kMinePayload)
        return 0;
    // A full list records nothing; the contact has armed the mine all the same.
    for (int32_t i = 0; i < kContactEntries; ++i) {
        int32_t entry;
        std::memcpy(&entry, payload + 4 * i, 4);
        if (entry == -1) {
            std::memcpy(payload + 4 * i, &unitId, 4);
            break;
        }
    }
    SetGimmickDone();
    return 1;
}

int SlgGimmickStateMine::StartGimmickExplode() {
    YqPrintWarning("call SlgGimmickStateMine::StartGimmickExplode");
    SlgMapDataObject* o = GetMapObject();
    if (!o)
        return 0;
    // kArmedMark is not among the cleared bits: a state word of 0xB becomes 0x8.
    o->SetStateWordBits(kPlaced | kArmed | 0x4, false);
    if (SlgMapDataServer* data = SlgMapDataServer::GetInstance())
        data->MoveObjectToArea(o->instanceId, kRemovedArea);
    if (SlgGimmickEntity* entity = SlgGimmickEntityOf(GetMapEntity()))
        entity->ExplodeMine();
    if (SlgGimmickCollision* collision = SlgGimmickCollisionOf(GetMapCollision()))
        collision->LeavePlay();
    const uint8_t* payload = o->GetPayload();
    if ((o->flags & kCounted) && payload && o->GetPayloadSize() >= kMinePayload)
        if (SlgMapMineManager* mines = SlgMapMineManager::GetInstance())
            mines->NoteMineGone(payload[44]);
    SetGimmickDone();
    return 1;
}
