/*
 * Gives an entity a collision actor and passes collision calls on to it. The actor is either
 * created here and owned, marked by kOwnsActor, or lent through SetActor, and only an owned one is
 * deleted. Without an actor the calls do nothing or return neutral values, and the shape queries
 * look at node 0.
 */
#include "tarn/framework/KdCollisionEntity.h"

#include "tarn/framework/KdCollisionActor.h"
#include "tarn/framework/KdCollisionSphere.h"
#include "tarn/yq/YqTag.h"

KdCollisionEntity::KdCollisionEntity(Task* parent) : KdEntity(parent) {
    SetTag(YqMakeTag("COLI"));
}

KdCollisionEntity::~KdCollisionEntity() {
    // Harmless after Kill, since DestroyActor clears the ownership flag on its first run.
    DestroyActor();
}

void KdCollisionEntity::Kill() {
    DestroyActor();
    Task::Kill();
}

void KdCollisionEntity::CreateActor() {
    // A lent actor also counts, so it is neither replaced nor taken over.
    if (actor_)
        return;
    actor_ = new KdCollisionActor(this);
    if (actor_)
        flags_ |= kOwnsActor;
}

int KdCollisionEntity::SetActor(KdCollisionActor* actor) {
    // Replacing an owned actor would lose the only pointer through which it gets deleted;
    // DestroyActor has to come first. Null is accepted and detaches a lent actor.
    if (flags_ & kOwnsActor)
        return 0;
    actor_ = actor;
    return 1;
}

void KdCollisionEntity::DestroyActor() {
    // A lent actor is left alone, and actor_ goes on pointing to it.
    if (!(flags_ & kOwnsActor))
        return;
    delete actor_;
    actor_ = nullptr;
    flags_ &= ~kOwnsActor;
}

void KdCollisionEntity::CreateCollision(KdContainerCollision* container) {
    // An actor is made on first use; one that is already set, lent or owned, is built into
    // directly.
    if (!actor_)
        CreateActor();
    if (actor_)
        actor_->BuildFromContainer(container);
}

void KdCollisionEntity::ReleaseShapes() {
    if (actor_)
        actor_->ReleaseShapes();
}

void KdCollisionEntity::GetLocalReferencePoint(SvVector* out) {
    // Set first, so that out holds the origin when there is no actor.
    SvVec4Set(out, 0.0f, 0.0f, 0.0f, 1.0f);
    if (actor_)
        actor_->GetNodeReferencePoint(out, 0);
}

float KdCollisionEntity::GetCollisionRadius() {
    return actor_ ? actor_->GetNodeRadius(0) : 0.0f;
}

int32_t KdCollisionEntity::GetCollisionGroup() const {
    // -1 stands for no group, as 0 is a valid group index.
    return actor_ ? actor_->GetGroup() : -1;
}

KdCollisionSphere* KdCollisionEntity::GetBoundingSphere() const {
    return actor_ ? actor_->GetBoundingSphere(0) : nullptr;
}

KdCollisionShape* KdCollisionEntity::GetFirstShape() const {
    return actor_ ? actor_->GetFirstShape(0) : nullptr;
}

void KdCollisionEntity::EnableCollision() {
    if (actor_)
        actor_->SetFlags(KdCollisionActor::kEnabled);
}

void KdCollisionEntity::DisableCollision() {
    if (actor_)
        actor_->ClearFlags(KdCollisionActor::kEnabled);
}

void KdCollisionEntity::SetActorFlag4(int flag) {
    if (!actor_)
        return;
    if (flag)
        actor_->SetFlags(KdCollisionActor::kOwnerFlag4);
    else
        actor_->ClearFlags(KdCollisionActor::kOwnerFlag4);
}

void KdCollisionEntity::SetActorFlag8() {
    if (actor_)
        actor_->SetFlags(KdCollisionActor::kOwnerFlag8);
}

void KdCollisionEntity::ClearActorFlag8() {
    if (actor_)
        actor_->ClearFlags(KdCollisionActor::kOwnerFlag8);
}
