/*
 * Links a map data object, found by instance id, to its map entity and the collision actor it
 * owns, and keeps those links in per-area lists on a single server. Attaching looks up the object,
 * joins an existing entity and registers the link; detaching undoes this and deletes the actor.
 * The server's update drives a step machine that enables a resource, waits for it, builds the
 * actor's shapes and lets the resource go once the request flag drops. A last helper classifies
 * hits through the user values stored on actors.
 */
#include "tarn/slg/map/SlgMapCollision.h"

#include "tarn/framework/ErrorDialog.h"
#include "tarn/framework/KdCollisionActor.h"
#include "tarn/framework/KdCollisionEntity.h"
#include "tarn/framework/KdCollisionServer.h"
#include "tarn/framework/KdContainerCollision.h"
#include "tarn/framework/ResourceServer.h"
#include "tarn/slg/battle/SlgDamageUnit.h"
#include "tarn/slg/map/SlgCollisionObject.h"
#include "tarn/slg/map/SlgMapDataServer.h"
#include "tarn/slg/map/SlgMapEntity.h"
#include "tarn/yq/YqLog.h"

namespace {
SlgMapCollisionServer* g_collisions = nullptr;
}  // namespace

// ---- the link ----------------------------------------------------------------------------

SlgMapCollision::~SlgMapCollision() {
    // Derived destructors may have detached already; a second call finds the pointers null and
    // does nothing.
    Detach();
}

void SlgMapCollision::DestroyOwner() {
    YqErrorTrap();
}

void SlgMapCollision::SetEntity(SlgMapEntity* entity) {
    if (entity != entity_)
        entity_ = entity;
    // A null entity leaves the actor's owner as it was; ClearEntity is the path that unhooks the
    // actor.
    if (actor_ && entity_)
        actor_->SetEntity(entity_->GetOwner());
}

void SlgMapCollision::ClearEntity(SlgMapEntity* entity) {
    // A late call from an entity that has since been replaced is ignored, so it can't break the
    // newer link.
    if (!entity || entity != entity_)
        return;
    if (actor_) {
        // The matrix is refreshed while the actor still has its entity, before the pointer is
        // dropped.
        if (actor_->GetEntity())
            actor_->UpdateCacheMatrix();
        actor_->SetEntity(nullptr);
    }
    entity_ = nullptr;
}

void SlgMapCollision::NotifyEntity(int32_t a, int32_t b, int32_t c) {
    if (entity_)
        entity_->OnCollisionNotify(a, b, c);
}

// False means id 0 or an existing link. An unknown id still gives true, so callers that need the
// object test GetInstanceId, as AttachOwnedActor does.
bool SlgMapCollision::Attach(int32_t instanceId) {
    if (instanceId == 0 || data_)
        return false;
    SlgMapDataServer* server = SlgMapDataServer::GetInstance();
    SlgMapDataObject* object = server ? server->FindObject(instanceId, false) : nullptr;
    if (!object)
        return true;
    data_ = object;
    if (SlgMapEntityServer* entities = SlgMapEntityServer::GetInstance())
        if (SlgMapEntity* e = entities->FindEntity(instanceId)) {
            entity_ = e;
            e->SetCollision(this);
        }
    if (SlgMapCollisionServer* collisions = SlgMapCollisionServer::GetInstance())
        collisions->AddCollision(this);
    return true;
}

void SlgMapCollision::Detach() {
    if (entity_) {
        SlgMapEntity* e = entity_;
        // The owner task was lent the actor when it was built: take it back.
        if (auto* task = dynamic_cast<KdCollisionEntity*>(e->GetOwnerTask()))
            if (actor_ && task->GetActor() == actor_)
                task->SetActor(nullptr);
        // Cleared before the entity is told, so a call back into ClearEntity would return at its
        // first check.
        entity_ = nullptr;
        e->ClearCollision(this);
    }
    // Unregister while data_ is still set: GetInstanceId and GetArea read through it and would
    // both give 0 afterwards.
    if (data_) {
        if (SlgMapCollisionServer* collisions = SlgMapCollisionServer::GetInstance())
            collisions->RemoveCollision(this);
        data_ = nullptr;
    }
    delete actor_;
    actor_ = nullptr;
}

KdCollisionActor* SlgMapCollision::AttachOwnedActor(int32_t instanceId, KdCollisionEntity* owner) {
    Attach(instanceId);
    // Attach's result can't decide here, because it is also false for a link that already exists;
    // a non-zero instance id proves there is an object.
    KdCollisionActor* actor = GetInstanceId() && owner ? GetActor() : nullptr;
    if (!actor)
        return nullptr;
    actor->SetEntity(owner);
    owner->SetActor(actor);
    actor->SetGroup(GetArea());
    // GetActor writes these values only on creation. An actor made before the link existed would
    // carry id 0, so they are written again.
    actor->SetUserValue(0, 2);
    actor->SetUserValue(1, GetInstanceId());
    return actor;
}

// Creates the actor on first use. The link owns it until Detach, and callers must not delete it.
KdCollisionActor* SlgMapCollision::GetActor() {
    if (!actor_) {
        actor_ = new KdCollisionActor(nullptr);
        actor_->SetUserValue(0, 2);
        actor_->SetUserValue(1, GetInstanceId());
    }
    return actor_;
}

int32_t SlgMapCollision::GetInstanceId() const {
    return data_ ? data_->instanceId : 0;
}

int32_t SlgMapCollision::GetKind() const {
    return data_ ? data_->GetKind() : -1;
}

int32_t SlgMapCollision::GetArea() const {
    return data_ ? data_->area : 0;
}

// ---- the server --------------------------------------------------------------------------

SlgMapCollisionServer::SlgMapCollisionServer() {
    if (g_collisions)
        YqPrintWarning("[WRR] multi create SlgMapCollisionServer");
    g_collisions = this;
}

SlgMapCollisionServer::~SlgMapCollisionServer() {
    // Only the current server clears the pointer: if B was created after A, destroying A leaves B
    // reachable.
    if (g_collisions == this)
        g_collisions = nullptr;
}

SlgMapCollisionServer* SlgMapCollisionServer::GetInstance() {
    return g_collisions;
}

SlgMapCollision* SlgMapCollisionServer::FindCollision(int32_t instanceId) const {
    if (instanceId == 0) {
        YqPrintWarning("[ERR] arg invalid. instance_id=%d", static_cast<int>(instanceId));
        return nullptr;
    }
    return set_.Find(instanceId);
}

// Pass null to start, then the previous result, which must still be linked. Kind -1 accepts all
// kinds; with kinds 3, 5, 3 in the list, asking for 3 skips the middle one.
SlgMapCollision* SlgMapCollisionServer::GetNextCollision(SlgMapCollision* prev, int32_t area,
                                                         int32_t kind) const {
    using Set = SlgMapObjectSet<SlgMapCollision>;
    SlgMapCollision* c = prev ? Set::ListNext(prev, area) : set_.ListHead(area);
    for (; c; c = Set::ListNext(c, area))
        if (kind == -1 || c->GetKind() == kind)
            return c;
    return nullptr;
}

int32_t SlgMapCollisionServer::CountCollisions(int32_t area, int32_t kind) const {
    if (kind == -1)
        return set_.Count(area);
    int32_t n = 0;
    for (SlgMapCollision* c = GetNextCollision(nullptr, area, kind); c;
         c = GetNextCollision(c, area, kind))
        ++n;
    return n;
}

void SlgMapCollisionServer::DestroyCollision(SlgMapCollision* c) {
    if (!c)
        return;
    // Unlisted first, because DestroyOwner may free c. If that runs Detach, RemoveCollision is
    // called again for c, so it has to tolerate one already removed.
    RemoveCollision(c);
    c->DestroyOwner();
}

void SlgMapCollisionServer::DestroyAreaCollisions(int32_t area) {
    if (!SlgMapObjectSet<SlgMapCollision>::IsArea(area))
        return;
    for (SlgMapCollision* c = set_.ListHead(area); c;) {
        // The successor is read first, since c may be gone after the call.
        SlgMapCollision* next = c->areaNext;
        DestroyCollision(c);
        c = next;
    }
}

void SlgMapCollisionServer::DestroyAllCollisions() {
    for (SlgMapCollision* c = set_.ListHead(-1); c;) {
        SlgMapCollision* next = c->allNext;
        DestroyCollision(c);
        c = next;
    }
}

void SlgMapCollisionServer::Update() {
    for (SlgMapCollision* c = set_.ListHead(-1); c;) {
        SlgMapCollision* next = c->allNext;
        c->Update();
        c = next;
    }
}

// ---- the static collision ----------------------------------------------------------------

SlgMapCollisionStatic::SlgMapCollisionStatic(int32_t instanceId) {
    SetOwnerKind(1);
    Attach(instanceId);
    SetFlags(kAttached);
    objectFlags_ |= kObjectAttached;
}

SlgMapCollisionStatic::~SlgMapCollisionStatic() {
    // The actor goes before the resource is disabled, so its shapes don't outlive the data they
    // were built from.
    Detach();
    Release();
    tag_ = 0x44454144;  // "DEAD"
}

void SlgMapCollisionStatic::Release() {
    // The flag pairs one disable with one enable, which makes repeated calls harmless.
    if (!(objectFlags_ & kResourceEnabled))
        return;
    objectFlags_ &= ~kResourceEnabled;
    if (ResourceServer* rs = ResourceServer::GetInstance())
        rs->DisableResource(resourceId_);
}

void SlgMapCollisionStatic::ClearEntity(SlgMapEntity* entity) {
    // Release needs the id, so it must run before the id is zeroed.
    Release();
    resourceId_ = 0;
    SlgMapCollision::ClearEntity(entity);
}

// Steps: 0 idle, 1 loading, 2 build, 10 built, 20 teardown. The fallthroughs let a resource that
// is ready at once go from 0 to 10 in one call. A request withdrawn during loading still finishes
// the build; the next update then goes through 20 back to 0.
void SlgMapResourceCollision::Update() {
    switch (step_) {
        case 0:
            if (!(GetFlags() & kRequested))
                return;
            EnableResources();
            step_ = 1;
            [[fallthrough]];
        case 1:
            if (IsEnabling())
                return;
            step_ = 2;
            [[fallthrough]];
        case 2:
            Build();
            // Set whatever Build did: it tells that the step has run, not that the actor has
            // shapes.
            SetFlags(kReady);
            step_ = 10;
            return;
        case 10:
            if (GetFlags() & kRequested)
                return;
            step_ = 20;
            [[fallthrough]];
        case 20:
            ClearFlags(kReady);
            Release();
            step_ = 0;
            return;
        default:
            return;
    }
}

void SlgMapCollisionStatic::EnableResources() {
    ResourceServer* rs = ResourceServer::GetInstance();
    if (resourceId_ && !(objectFlags_ & kResourceEnabled) && rs) {
        rs->EnableResource(resourceId_);
        objectFlags_ |= kResourceEnabled;
    }
}

bool SlgMapCollisionStatic::IsEnabling() const {
    ResourceServer* rs = ResourceServer::GetInstance();
    // Id 0 or a missing server counts as not enabling, so Update moves on instead of waiting
    // forever.
    return resourceId_ && rs && rs->GetResourceStatus(resourceId_) == kRcsvStatusEnabling;
}

void SlgMapCollisionStatic::Build() {
    ResourceServer* rs = ResourceServer::GetInstance();
    // The wait is over, so any status but loaded is an error. Id 0 skips these checks and the
    // container step, yet the actor is still joined to the entity.
    if (resourceId_) {
        if (!rs || rs->GetResourceStatus(resourceId_) != kRcsvStatusLoaded) {
            ErrorDialogPrintf(6040, "SlgMapCollisionStatic");
            objectFlags_ |= kBuildFailed;
            return;
        }
        if (rs->GetResourceType(resourceId_) != kRcsvTypeCollision) {
            ErrorDialogPrintf(6042, "SlgMapCollisionStatic");
            objectFlags_ |= kBuildFailed;
            return;
        }
    }
    if (!KdCollisionServer::GetInstance())
        return;
    SlgMapEntity* entity = GetEntity();
    if (!entity) {
        objectFlags_ |= kBuildFailed;
        return;
    }
    KdEntity* owner = entity->GetOwner();
    if (!owner || !owner->GetModelObject())
        return;
    KdCollisionActor* actor = GetActor();
    // Actor and task point at each other from here on; Detach uses the same cast to clear the
    // task's side.
    if (auto* task = dynamic_cast<KdCollisionEntity*>(entity->GetOwnerTask())) {
        actor->SetEntity(task);
        task->SetActor(actor);
    }
    actor->SetGroup(GetArea());
    actor->SetFlags(KdCollisionActor::kEnabled);
    // A non-zero id has passed the checks above, so rs can't be null here.
    if (resourceId_)
        if (auto* container = dynamic_cast<KdContainerCollision*>(rs->GetObject(resourceId_)))
            actor->BuildFromContainer(container);
    // The actor takes part in the area's visibility when one of its shapes does.
    for (int32_t node = 0; node < actor->GetNodeCount(); ++node)
        for (KdCollisionShape* shape = actor->GetFirstShape(node); shape; shape = shape->GetNext())
            if (shape->GetFlags() & kShapeVisibility)
                actor->SetFlags(kShapeVisibility);
    entity->RefreshCells(actor);
    if (objectFlags_ & kActorFlag4)
        actor->SetFlags(KdCollisionActor::kOwnerFlag4);
    if (objectFlags_ & kActorFlag8)
        actor->SetFlags(KdCollisionActor::kOwnerFlag8);
}

// User value 0 is 1 for a damage unit, with its id in value 1; map collisions store 2 and are
// rejected. Any side other than the given one counts as enemy.
bool SlgMapHitIsLiveEnemy(const KdCollisionHit* hit, int32_t side) {
    if (!hit || !hit->actor || hit->actor->GetUserValue(0) != 1)
        return false;
    const SlgDamageUnit* unit = SlgDamageFindUnit(hit->actor->GetUserValue(1));
    const auto* object = dynamic_cast<const SlgCollisionObject*>(hit->entity);
    if (!unit || !object || object->GetSide() == side)
        return false;
    // Both must hold: a unit with status bit 0x1 set but 0 hp gives false.
    return (object->GetStatus() & 0x1) && unit->GetHp() > 0;
}
