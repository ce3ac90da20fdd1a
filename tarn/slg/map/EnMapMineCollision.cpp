/*
 * Builds a mine's collision from three spheres on one node and takes it out of play after the
 * explosion. The constructor attaches the instance first because Init asks for its id. Init may
 * run again for a new entity, and the shapes already on the actor then decide whether anything is
 * built. A failure sets kFailed and returns before kReady is set.
 */
#include "tarn/slg/map/EnMapMineCollision.h"

#include "tarn/framework/KdCollisionActor.h"
#include "tarn/framework/KdCollisionServer.h"
#include "tarn/framework/KdCollisionShape.h"

// Kind 1 has squares 36 and 100, so distances of 6 and 10; kind 4 has 8 and 12. Other kinds get 0
// for both squares but still a trigger radius of 12.
EnMapMineRadii EnMapMineRadiiOf(int32_t kind) {
    switch (kind) {
        case 1:
            return {36.0f, 100.0f, 10.0f};
        case 4:
            return {64.0f, 144.0f, 12.0f};
        default:
            return {0.0f, 0.0f, 12.0f};
    }
}

EnMapMineCollision::EnMapMineCollision(int32_t instanceId, KdCollisionEntity* mine, int32_t kind) {
    SetOwnerKind(1);
    Attach(instanceId);
    Init(mine, kind);
}

void EnMapMineCollision::Init(KdCollisionEntity* mine, int32_t kind) {
    KdCollisionActor* actor = AttachOwnedActor(GetInstanceId(), mine);
    if (!actor) {
        objectFlags_ |= kFailed;
        return;
    }
    actor->SetFlags(0x21);
    // An actor that already has a shape skips this block, so a second Init with another kind keeps
    // the trigger radius of the first.
    if (!actor->FindShape(~0u, nullptr, 0)) {
        actor->SetFlags(KdCollisionActor::kEnabled);
        if (actor->GetNodeCount() == 0)
            actor->AllocateNodes(1);
        KdCollisionNode* node = actor->GetNode(0);
        const float radius = EnMapMineRadiiOf(kind).trigger;
        const SvVector centre{0.0f, 0.0f, 0.0f, 1.0f};
        const int32_t trigger[3] = {0, kTriggerAttribute, 0};
        const bool built = actor->AddSphere(-1, &centre, 0x2, nullptr, radius, node) &&
                           actor->AddSphere(-1, &centre, 0x400, nullptr, 3.0f, node) &&
                           actor->AddSphere(-1, &centre, 0x240, trigger, radius, node);
        if (!built) {
            objectFlags_ |= kFailed;
            return;
        }
    }
    if (KdCollisionServer* server = KdCollisionServer::GetInstance())
        server->UpdateCells(actor);
    SetFlags(kReady);
}

EnMapMineCollision::~EnMapMineCollision() {
    Detach();
}

void EnMapMineCollision::LeavePlay() {
    if (KdCollisionActor* actor = PeekActor()) {
        actor->SetGroup(255);
        actor->ClearFlags(KdCollisionActor::kEnabled);
    }
}
