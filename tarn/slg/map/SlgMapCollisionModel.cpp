/*
 * Drives a collision model from binding to built shapes. The constructor attaches the link and its
 * actor to the owner; each Update then runs Step, which enables the collision resource, waits for
 * it, and fills the actor once the owner has its model. The destructor detaches and gives back the
 * resource enable.
 */
#include "tarn/slg/map/SlgMapCollisionModel.h"

#include "tarn/framework/KdCollisionActor.h"
#include "tarn/framework/KdCollisionEntity.h"
#include "tarn/framework/KdCollisionServer.h"
#include "tarn/framework/KdContainerCollision.h"
#include "tarn/framework/ResourceServer.h"
#include "tarn/slg/map/SlgMapEntity.h"
#include "tarn/sv/SvMath.h"

namespace {

float distanceSquared(const SvVector* p, const SvVector* q) {
    const float dx = p->x - q->x, dy = p->y - q->y, dz = p->z - q->z;
    return dx * dx + dy * dy + dz * dz;
}

}  // namespace

const SvVector* SlgFartherPoint(const SvVector* position, const SvVector* a, const SvVector* b) {
    return distanceSquared(position, a) <= distanceSquared(position, b) ? b : a;
}

SlgMapCollisionModel::SlgMapCollisionModel(int32_t instanceId, KdCollisionEntity* owner,
                                           uint64_t collisionId)
    : owner_(owner), collisionId_(collisionId) {
    SetOwnerKind(1);
    // Without an actor the kNoActor bit keeps Step from getting past state 2, so no shapes are
    // built.
    if (!AttachOwnedActor(instanceId, owner)) {
        objectFlags_ |= kNoActor;
        return;
    }
    SetFlags(kAttached);
}

SlgMapCollisionModel::~SlgMapCollisionModel() {
    Detach();
    disable();
    tag_ = 0x44454144;  // "DEAD"
}

void SlgMapCollisionModel::disable() {
    // The flag pairs one disable with the one enable made in Step; a repeated call does nothing.
    if (!enabled_)
        return;
    enabled_ = false;
    if (ResourceServer* rs = ResourceServer::GetInstance())
        rs->DisableResource(collisionId_);
}

void SlgMapCollisionModel::ClearEntity(SlgMapEntity* entity) {
    // Dropping the owner here keeps Step from asking a departed owner for its model.
    if (entity && entity->GetOwnerTask() == owner_)
        owner_ = nullptr;
    SlgMapCollision::ClearEntity(entity);
}

void SlgMapCollisionModel::Step() {
    ResourceServer* rs = ResourceServer::GetInstance();
    switch (step_) {
        case 0:
            if (rs && collisionId_ && !enabled_) {
                rs->EnableResource(collisionId_);
                enabled_ = true;
            }
            step_ = 1;
            [[fallthrough]];
        case 1:
            // An id of 0 names no resource, so there is nothing to wait for.
            if (!rs || (collisionId_ && rs->GetResourceStatus(collisionId_) != kRcsvStatusLoaded))
                return;
            step_ = 2;
            [[fallthrough]];
        case 2: {
            KdCollisionActor* actor = PeekActor();
            // The state stays 2, so this test is repeated on each update until the owner's model
            // exists.
            if (!actor || (objectFlags_ & kNoActor) || !owner_ || !owner_->GetModelObject())
                return;
            // Old shapes go first, so the actor holds just those of this container.
            actor->ReleaseShapes();
            if (auto* c = dynamic_cast<KdContainerCollision*>(rs->GetObject(collisionId_)))
                actor->BuildFromContainer(c);
            actor->SetFlags(KdCollisionActor::kEnabled);
            if (KdCollisionServer* server = KdCollisionServer::GetInstance())
                server->UpdateCells(actor);
            SetFlags(kReady);
            ClearFlags(kAttached);
            OnShapesReady();
            step_ = 3;
            return;
        }
        default:
            return;
    }
}
