/*
 * Changes a stronghold's owner in one call, with no message to wait for. A new side is written to
 * the data object, shown on the map entity and reported to the scout server; a connection point
 * then gives the same side to its partner. A side that is already set skips all of this, and the
 * state still ends as done.
 */
#include "tarn/slg/map/SlgGimmickStateStronghold.h"

#include "tarn/gameinfo/BmGameInfoEntries.h"
#include "tarn/slg/ai/SlgScoutServer.h"
#include "tarn/slg/map/SlgMapDataServer.h"
#include "tarn/slg/map/SlgMapEntity.h"
#include "tarn/yq/YqLog.h"
#include "tarn/yq/YqTag.h"

namespace {

constexpr uint32_t kPayloadSize = 32;
constexpr int32_t kConnectionType = 2;

// The side is held twice, in payload byte 28 and in ownerSide; writing both here keeps them equal.
void setOwner(SlgMapDataObject* o, int8_t side) {
    o->GetPayload()[28] = static_cast<uint8_t>(side);
    o->ownerSide = side;
}

void applyLook(SlgMapEntity* link) {
    if (SlgGimmickEntity* e = SlgGimmickEntityOf(link))
        e->ApplyOwnerLook();
}

}  // namespace

SlgGimmickStateStronghold::SlgGimmickStateStronghold(int32_t instanceId)
    : SlgGimmickState(instanceId) {
    SetTag(YqMakeTag("GSHG"));
}

int SlgGimmickStateStronghold::StartGimmickOccupy(int32_t argument) {
    YqPrintWarning("call SlgGimmickStateStronghold::StartGimmickOccupy");
    SlgMapDataObject* o = GetMapObject();
    if (!o || o->GetPayloadSize() < kPayloadSize)
        return 0;
    const auto side = static_cast<int8_t>(argument);
    const uint8_t* payload = o->GetPayload();
    if (BmRd8(payload, 28) != side) {
        setOwner(o, side);
        applyLook(GetMapEntity());
        if (side == -1) {
            SlgScoutRemoveStronghold(o->instanceId);
        } else {
            float p[3];
            o->GetPosition(p);
            SlgScoutSetStronghold(o->instanceId, side, o->area, p[0], p[1], p[2], 0.0f);
        }
        SlgMapDataServer* data = SlgMapDataServer::GetInstance();
        const int32_t partner = BmRd32(payload, 12);
        if (BmRd32(payload, 0) == kConnectionType && data) {
            for (SlgMapDataObject* q = data->GetObjectByIndex(0, -1, 4, false); q;
                 q = data->GetNextObject(q, -1, 4, false)) {
                // The partner is the first object whose word at 4 equals this one's word at 12. It
                // gets the owner and look, but passes nothing further and makes no scout call.
                if (q->GetPayloadSize() < kPayloadSize || BmRd32(q->GetPayload(), 4) != partner)
                    continue;
                setOwner(q, side);
                if (SlgMapEntityServer* entities = SlgMapEntityServer::GetInstance())
                    applyLook(entities->FindEntity(q->instanceId));
                break;
            }
        }
    }
    SetGimmickDone();
    return 1;
}
