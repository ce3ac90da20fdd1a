#include "tarn/slg/map/SlgGimmickStateBreakable.h"

#include "tarn/slg/map/SlgMapCollision.h"
#include "tarn/slg/map/SlgMapDataServer.h"
#include "tarn/slg/map/SlgMapEntity.h"
#include "tarn/yq/YqLog.h"
#include "tarn/yq/YqTag.h"

namespace {

SlgBreakableExplosion g_explosion = nullptr;

const KdMessageMapEntry kMessages[] = {
    {SlgGimmickStateBreakable::kMessageBreak, "MESSAGE_ID_BREAK",
     KdHandler(&SlgGimmickStateBreakable::_processBreak), "SlgGimmickStateBreakable"},
    {0, nullptr, nullptr, nullptr},
};

enum : uint32_t { kWait = 0, kBegin = 1, kBreak = 10, kShowing = 11, kRemove = 12, kEnd = 20 };

}  // namespace

void SlgSetBreakableExplosion(SlgBreakableExplosion explosion) {
    g_explosion = explosion;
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
    uint32_t& step = m->reserved;
    SlgGimmickEntity* entity = SlgGimmickEntityOf(GetMapEntity());
    SlgGimmickCollision* collision = SlgGimmickCollisionOf(GetMapCollision());
    switch (step) {
        case kWait:
            if (o->GetWorkWord() & SlgMapDataObject::kWorkBusy)
                return 0;
            step = kBegin;
            [[fallthrough]];
        case kBegin:
            o->SetWorkBits(SlgMapDataObject::kWorkBusy, true);
            YqPrintWarning("SlgGimmickStateBreakable::_processBreak begin");
            if (o->flags & kBroken) {
                step = kEnd;
                break;
            }
            o->SetStateFlags(kBroken, true);
            step = kBreak;
            [[fallthrough]];
        case kBreak:
            if ((o->flags & kExplodes) && g_explosion) {
                float p[3];
                o->GetPosition(p);
                p[1] += 1.0f;
                g_explosion(p, GetArea(), GetInstanceId());
            } else if (o->flags & kExplodes) {
                static bool logged = false;
                if (!logged)
                    YqPrintWarning("[SLG] breakable %d: no explosion installed.",
                                   static_cast<int>(GetInstanceId()));
                logged = true;
            }
            if (entity)
                entity->BeginBreak();
            if (collision)
                collision->BeginBreak();
            step = kShowing;
            [[fallthrough]];
        case kShowing:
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
