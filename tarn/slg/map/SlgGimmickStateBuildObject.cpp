/*
 * Carries out a construction at once, with no message: the entity shows it, the collision shapes
 * switch to the built set, and the built bit is set last. Later calls find the bit and only mark
 * the state done.
 */
#include "tarn/slg/map/SlgGimmickStateBuildObject.h"

#include "tarn/framework/KdCollisionActor.h"
#include "tarn/framework/KdCollisionShape.h"
#include "tarn/slg/map/SlgMapCollision.h"
#include "tarn/slg/map/SlgMapDataServer.h"
#include "tarn/yq/YqLog.h"
#include "tarn/yq/YqTag.h"

void SlgBuildObjectApplyShapes(KdCollisionActor* actor, bool built) {
    if (!actor)
        return;
    for (int32_t n = 0; n < actor->GetNodeCount(); ++n)
        for (KdCollisionShape* s = actor->GetFirstShape(n); s; s = s->GetNext()) {
            const int32_t attribute = s->GetAttribute(1);
            // The attribute is tested before the flag, so a shape of attribute 800 that also has
            // flag 0x20 is switched off by the construction, not on.
            if (attribute == 200 || attribute == 201)
                s->SetEnabled(built);
            else if (attribute == 800 || attribute == 810 || attribute == 811)
                s->SetEnabled(!built);
            else if (s->GetFlags() & 0x20)
                s->SetEnabled(built);
        }
}

SlgGimmickStateBuildObject::SlgGimmickStateBuildObject(int32_t instanceId)
    : SlgGimmickState(instanceId) {
    SetTag(YqMakeTag("GBOG"));
}

int SlgGimmickStateBuildObject::StartGimmickConstruct() {
    YqPrintWarning("call SlgGimmickStateBuildObject::StartGimmickConstruct");
    SlgMapDataObject* o = GetMapObject();
    if (!o)
        return 0;
    // The bit is set even when there is no entity or collision to change.
    if (!(o->GetStateWord() & SlgMapDataObject::kStateBuilt)) {
        if (SlgGimmickEntity* entity = SlgGimmickEntityOf(GetMapEntity()))
            entity->ShowConstruct();
        if (SlgMapCollision* c = GetMapCollision())
            SlgBuildObjectApplyShapes(c->PeekActor(), true);
        o->SetStateWordBits(SlgMapDataObject::kStateBuilt, true);
    }
    SetGimmickDone();
    return 1;
}
