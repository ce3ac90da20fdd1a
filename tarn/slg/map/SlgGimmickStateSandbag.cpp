/*
 * Breaks and repairs a sandbag wall by running each change as a resumable message handler. The
 * handler keeps its step in the message record's `reserved` word, so a call that has to wait
 * returns 0 and the next call with that record goes on from there. Both handlers take the data
 * object's busy mark in step 0 and give it back at the end, and both switch collision through
 * SlgSandbagApplyShapes.
 */
#include "tarn/slg/map/SlgGimmickStateSandbag.h"

#include "tarn/framework/KdCollisionActor.h"
#include "tarn/framework/KdCollisionShape.h"
#include "tarn/slg/core/SlgSystem.h"
#include "tarn/slg/map/SlgMapCollision.h"
#include "tarn/slg/map/SlgMapDataServer.h"
#include "tarn/yq/YqLog.h"
#include "tarn/yq/YqTag.h"

namespace {

const KdMessageMapEntry kMessages[] = {
    {SlgGimmickStateSandbag::kMessageBreak, "MESSAGE_ID_BREAK",
     KdHandler(&SlgGimmickStateSandbag::_processBreak), "SlgGimmickStateSandbag"},
    {SlgGimmickStateSandbag::kMessageRepair, "MESSAGE_ID_REPAIR",
     KdHandler(&SlgGimmickStateSandbag::_processRepair), "SlgGimmickStateSandbag"},
    {0, nullptr, nullptr, nullptr},
};

constexpr uint32_t kShapeIntact = 0x8;
constexpr uint32_t kShapeSwitched = 0x40;
constexpr int32_t kBrokenAttribute = 102;

}  // namespace

void SlgSandbagApplyShapes(KdCollisionActor* actor, bool broken) {
    if (!actor)
        return;
    for (int32_t n = 0; n < actor->GetNodeCount(); ++n)
        for (KdCollisionShape* s = actor->GetFirstShape(n); s; s = s->GetNext()) {
            // Flag 8 is tested first, so a shape with flags 0x48 follows the intact rule and its
            // attribute is not read. A shape with neither flag keeps its setting.
            if (s->GetFlags() & kShapeIntact)
                s->SetEnabled(!broken);
            else if (s->GetFlags() & kShapeSwitched)
                s->SetEnabled((s->GetAttribute(1) == kBrokenAttribute) == broken);
        }
}

SlgGimmickStateSandbag::SlgGimmickStateSandbag(int32_t instanceId) : SlgGimmickState(instanceId) {
    SetTag(YqMakeTag("GSBG"));
    AddMessageMap(kMessages);
}

KdCollisionActor* SlgGimmickStateSandbag::actor() const {
    return GetMapCollision() ? GetMapCollision()->PeekActor() : nullptr;
}

int SlgGimmickStateSandbag::_processBreak(KdMessageRecord* m) {
    SlgMapDataObject* o = GetMapObject();
    uint32_t& step = m->reserved;
    if (!o || step > 2)
        return 0;
    if (step == 0) {
        // Another change holds the wall: the step stays 0, so a later call can still begin this
        // one.
        if (o->GetWorkWord() & SlgMapDataObject::kWorkBusy)
            return 0;
        o->SetWorkBits(SlgMapDataObject::kWorkBusy, true);
        YqPrintWarning("SlgGimmickSandbag::_processBreak begin");
        timer_ = 0.0f;
        if (!(o->flags & kBroken))
            if (SlgGimmickEntity* wall = SlgGimmickEntityOf(GetMapEntity()))
                wall->SetBrokenDisplay();
        step = 1;
    }
    if (step == 1) {
        // A wall already broken skips the wait and the shape change. Otherwise, at a frame step of
        // 1.0, calls 1 to 11 return here and call 12 reaches 12.0 and switches the shapes.
        if (!(o->flags & kBroken)) {
            timer_ += SlgFrameStep();
            if (timer_ < kCollisionDelay)
                return 0;
            SlgSandbagApplyShapes(actor(), true);
        }
        step = 2;
    }
    o->SetStateFlags(kBroken | kRepairable, true);
    YqPrintWarning("SlgGimmickSandbag::_processBreak end");
    o->SetWorkBits(SlgMapDataObject::kWorkBusy, false);
    SetGimmickDone();
    return 1;
}

int SlgGimmickStateSandbag::_processRepair(KdMessageRecord* m) {
    SlgMapDataObject* o = GetMapObject();
    uint32_t& step = m->reserved;
    if (!o || step > 2)
        return 0;
    if (step == 0) {
        if (o->GetWorkWord() & SlgMapDataObject::kWorkBusy)
            return 0;
        o->SetWorkBits(SlgMapDataObject::kWorkBusy, true);
        YqPrintWarning("SlgGimmickSandbag::_processRepair begin");
        step = 1;
    }
    if (step == 1) {
        // Nothing here waits, so once the busy mark is taken the repair ends in the same call.
        if (o->flags & kBroken) {
            o->SetStateFlags(kBroken | kRepairable, false);
            if (SlgGimmickEntity* wall = SlgGimmickEntityOf(GetMapEntity()))
                wall->SetRepairedDisplay();
            SlgSandbagApplyShapes(actor(), false);
        }
        step = 2;
    }
    YqPrintWarning("SlgGimmickSandbag::_processRepair end");
    o->SetWorkBits(SlgMapDataObject::kWorkBusy, false);
    SetGimmickDone();
    return 1;
}
