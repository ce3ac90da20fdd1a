/*
 * Runs the break of a map object as a message handler that can be resumed, and creates the area
 * attacks of map explosions. StartGimmickBreak queues the message; _processBreak stores its step
 * in the message record, answers 0 while it has to wait and 1 once finished, so a later call with
 * the same record goes on where the last one stopped. Breaks of one object take turns through the
 * busy bit of its work word.
 */
#include "tarn/slg/map/SlgGimmickStateBreakable.h"

#include "tarn/gameinfo/BmGameInfo.h"
#include "tarn/gameinfo/BmGameInfoEntries.h"
#include "tarn/slg/battle/SlgAttackServer.h"
#include "tarn/slg/core/network/NetworkProcess.h"
#include "tarn/slg/map/SlgMapCollision.h"
#include "tarn/slg/map/SlgMapDataServer.h"
#include "tarn/slg/map/SlgMapEntity.h"
#include "tarn/yq/YqLog.h"
#include "tarn/yq/YqTag.h"

namespace {

const KdMessageMapEntry kMessages[] = {
    {SlgGimmickStateBreakable::kMessageBreak, "MESSAGE_ID_BREAK",
     KdHandler(&SlgGimmickStateBreakable::_processBreak), "SlgGimmickStateBreakable"},
    {0, nullptr, nullptr, nullptr},
};

// A record whose reserved word is 0 starts at kWait.
enum : uint32_t { kWait = 0, kBegin = 1, kBreak = 10, kShowing = 11, kRemove = 12, kEnd = 20 };

}  // namespace

SlgAttack* SlgBreakableExplode(const float position[3], int32_t area, int32_t instanceId) {
    return SlgMapExplode(0, position, area, instanceId, -1);
}

SlgAttack* SlgMapExplode(int32_t type, const float position[3], int32_t area, int32_t instanceId,
                         int32_t attackerUnit) {
    const NetworkProcess* network = NetworkProcess::GetInstance();
    const BmRecordSlot* explosive = BmGetExplosive(type);
    SlgAttackServer* attacks = SlgAttackServer::GetInstance();
    // With a network process only the leader creates the attack; without one the check passes.
    if ((network && !network->IsLeader()) || !explosive || !explosive->record || !attacks)
        return nullptr;
    const uint8_t* r = explosive->record;
    SlgAreaAttackParam param;
    if (attackerUnit >= 0) {
        param.flags |= SlgAttackParam::kAttackerUnit;
        param.attackerId = attackerUnit;
    } else {
        param.SetAttackerObject(instanceId);
    }
    param.area = static_cast<int8_t>(area);
    // The low 11 bits come from the word at offset 4 and the next four from the byte at offset 6:
    // byte 3 and word 5 give 3 << 11 | 5 = 6149. The 0x7FFF mask keeps the sign bit clear.
    param.weaponWord =
        static_cast<int16_t>(((BmRd8(r, 6) << 11) & 0x7FFF) | (BmRd16(r, 4) & 0x7FF));
    param.targetPoint = {position[0], position[1] + 1.0f, position[2], 1.0f};
    SlgAttack* attack = attacks->CreateAttack(param);
    if (attack)
        attack->SendStartPacket();
    return attack;
}

SlgGimmickStateBreakable::SlgGimmickStateBreakable(int32_t instanceId)
    : SlgGimmickState(instanceId) {
    SetTag(YqMakeTag("EBKS"));
    AddMessageMap(kMessages);
}

int SlgGimmickStateBreakable::_processBreak(KdMessageRecord* m) {
    SlgMapDataObject* o = GetMapObject();
    if (!o)
        return 0;
    // A reference, so each assignment to step is kept in the record for the next call.
    uint32_t& step = m->reserved;
    SlgGimmickEntity* entity = SlgGimmickEntityOf(GetMapEntity());
    SlgGimmickCollision* collision = SlgGimmickCollisionOf(GetMapCollision());
    switch (step) {
        case kWait:
            // Another break of this object is under way; nothing has been changed yet, so the wait
            // is simply repeated.
            if (o->GetWorkWord() & SlgMapDataObject::kWorkBusy)
                return 0;
            step = kBegin;
            [[fallthrough]];
        case kBegin:
            o->SetWorkBits(SlgMapDataObject::kWorkBusy, true);
            YqPrintWarning("SlgGimmickStateBreakable::_processBreak begin");
            // Already broken: no second explosion or removal, just the common ending, which also
            // clears the busy bit set above.
            if (o->flags & kBroken) {
                step = kEnd;
                break;
            }
            o->SetStateFlags(kBroken, true);
            step = kBreak;
            [[fallthrough]];
        case kBreak:
            if (o->flags & kExplodes) {
                float p[3];
                o->GetPosition(p);
                SlgBreakableExplode(p, GetArea(), GetInstanceId());
            }
            if (entity)
                entity->BeginBreak();
            if (collision)
                collision->BeginBreak();
            // Stored before the wait below, so repeated calls do not explode the object or begin
            // its break again.
            step = kShowing;
            [[fallthrough]];
        case kShowing:
            // A missing entity or collision counts as finished. Returning here leaves the busy bit
            // set, which holds back other breaks of the object.
            if ((entity && !entity->IsBreakShown()) || (collision && !collision->IsBreakDone()))
                return 0;
            step = kRemove;
            [[fallthrough]];
        case kRemove:
            if (SlgMapEntity* link = GetMapEntity())
                if (SlgMapEntityServer* entities = SlgMapEntityServer::GetInstance())
                    entities->RemoveEntity(link);
            if (SlgMapCollision* c = GetMapCollision())
                if (SlgMapCollisionServer* collisions = SlgMapCollisionServer::GetInstance())
                    collisions->RemoveCollision(c);
            step = kEnd;
            break;
        case kEnd:
            break;
        default:
            return 0;
    }
    YqPrintWarning("SlgGimmickStateBreakable::_processBreak end");
    o->SetWorkBits(SlgMapDataObject::kWorkBusy, false);
    SetGimmickDone();
    return 1;
}
