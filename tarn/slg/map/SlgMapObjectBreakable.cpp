/*
 * Puts a breakable object on the map, loads its model and texture, and builds the collision that
 * goes with it. AttachMapData calls SlgMapPlaceEntity to bind the data object and settle the
 * place, then resolves the ids by which Step loads and Kill releases. The broken state is kept in
 * the data object, while a task flag hides the object from drawing. The collision runs steps of
 * its own and waits for the owner's model.
 */
#include "tarn/slg/map/SlgMapObjectBreakable.h"

#include <cmath>
#include <cstring>

#include "tarn/framework/KdCollisionActor.h"
#include "tarn/framework/KdCollisionServer.h"
#include "tarn/framework/KdCollisionShape.h"
#include "tarn/framework/KdContainerCollision.h"
#include "tarn/framework/ResourceServer.h"
#include "tarn/slg/map/SlgMapDataServer.h"
#include "tarn/slg/map/SlgMapScene.h"
#include "tarn/sv/object/SvModel.h"
#include "tarn/yq/YqLog.h"

namespace {

void writeHeaderFloat(uint8_t* record, uint32_t offset, float v) {
    std::memcpy(record + offset, &v, 4);
}

void writeHeaderInt(uint8_t* record, uint32_t offset, int32_t v) {
    std::memcpy(record + offset, &v, 4);
}

}  // namespace

// 182.04445 is 65536 / 360, so 90 degrees give 16384 and -90 give -16384. The result is not
// wrapped to one turn: 720 degrees give 131072.
int32_t SlgDegreesToAngle(float degrees) {
    const float units = degrees * 182.04445f;
    // A block word that is no angle (not finite, or past the 32-bit range) turns nothing.
    if (!(std::fabs(units) < 2147483520.0f))
        return 0;
    // The negated comparison also catches NaN, which compares false; casting such a value, or one
    // past the range, would be undefined.
    return static_cast<int32_t>(units);
}

bool SlgMapPlaceEntity(KdEntity* entity, SlgMapEntity* link, const SlgMapParamBlock& block,
                       int32_t payloadSize, bool* restored) {
    const SlgMapScene* scene = SlgMapScene::GetInstance();
    const int32_t entityId = static_cast<int32_t>(entity->GetRecordId());
    const int32_t sceneCode = scene ? scene->GetSceneCode() : 0;
    const int32_t area = scene ? scene->GetCurrentArea() : 0;
    // The lookup has to come before Attach: asked afterwards, it could find the object that Attach
    // has just bound and take a new one for a restored one.
    SlgMapDataServer* data = SlgMapDataServer::GetInstance();
    *restored = data && data->FindObjectByEntity(entityId, sceneCode, area, true);
    if (!link->Attach(0, entityId, sceneCode, area, payloadSize))
        return false;
    // Without a block the link alone counts as success, and the entity keeps the place it had.
    if (!block.IsPresent())
        return true;
    SvVector* p = entity->GetPositionRef();
    SvRot* r = entity->GetRotationRef();
    *p = {block.GetFloat(16), block.GetFloat(20), block.GetFloat(24), 1.0f};
    *r = {SlgDegreesToAngle(block.GetFloat(32)), SlgDegreesToAngle(block.GetFloat(36)),
          SlgDegreesToAngle(block.GetFloat(40)), 0};
    SlgMapDataObject* o = link->GetDataObject();
    if (o && o->record) {
        if (*restored) {
            float stored[3];
            int32_t angles[3];
            o->GetPosition(stored);
            o->GetRotation(angles);
            *p = {stored[0], stored[1], stored[2], 1.0f};
            *r = {angles[0], angles[1], angles[2], 0};
        } else {
            // Position goes in as floats at 24 to 32 and rotation as integers at 36 to 44. The
            // angles are already converted units, and the restored branch likewise uses its angles
            // without SlgDegreesToAngle.
            writeHeaderFloat(o->record, 24, p->x);
            writeHeaderFloat(o->record, 28, p->y);
            writeHeaderFloat(o->record, 32, p->z);
            writeHeaderInt(o->record, 36, r->x);
            writeHeaderInt(o->record, 40, r->y);
            writeHeaderInt(o->record, 44, r->z);
        }
    }
    // The place was written through references, so the entity has to be told that its matrix is
    // out of date.
    entity->MarkMatrixDirty();
    return true;
}

SlgMapObjectBreakable::SlgMapObjectBreakable(Task* parent)
    : SlgMapObjectEntity(parent), interface_(this, this) {
    block_.Read(this, "SlgMapObjectBreakable", 0);
}

SlgMapObjectBreakable::~SlgMapObjectBreakable() = default;

int SlgMapObjectBreakable::SetBrokenDisplay() {
    SlgMapDataObject* o = GetDataObject();
    if (!o)
        return 0;
    // State and look change together; without a data object neither does, and 0 is returned.
    o->SetStateFlags(kBroken, true);
    Task::SetFlags(kHiddenTask);
    return 1;
}

int SlgMapObjectBreakable::SetRepairedDisplay() {
    SlgMapDataObject* o = GetDataObject();
    if (!o)
        return 0;
    o->SetStateFlags(kBroken, false);
    Task::ClearFlags(kHiddenTask);
    return 1;
}

int SlgMapObjectBreakable::AttachMapData(uint64_t* extraIds, int32_t payloadSize) {
    bool restored = false;
    if (!SlgMapPlaceEntity(this, this, block_, payloadSize, &restored))
        return 0;
    if (block_.IsPresent()) {
        // Only a new object takes its broken state from the block; a restored one keeps the flag
        // it already has.
        if (SlgMapDataObject* o = GetDataObject(); o && !restored)
            o->SetStateFlags(kBroken, block_.GetInt(kStartsBroken) == 1);
        // The resolved ids replace the block's own, so this has to run before Step starts loading
        // by them.
        for (uint32_t offset : {kModel, kTexture, kCollision})
            block_.SetId(offset, ResolveResourceId(block_.GetId(offset)));
    }
    if (extraIds)
        for (int i = 0; i < 2; ++i)
            extraIds[i] = ResolveResourceId(extraIds[i]);
    return 1;
}

void SlgMapObjectBreakable::Step() {
    switch (loadState_) {
        case 0:
        case 1:
        case 2:
            if (!LoadModelAndTexture(loadState_, enabled_, block_.GetId(kModel),
                                     block_.GetId(kTexture), "SlgMapObjectBreakable"))
                return;
            loadState_ = 3;
            [[fallthrough]];
        case 3:
            SlgMapEntity::SetFlags(SlgMapEntity::kLoaded);
            SetStatus(GetStatus() | kStatusReady);
            Task::SetFlags(kSkipPhase2);
            Task::ClearFlags(kHiddenTask);
            UpdateLighting();
            // State 4 has no case of its own, so the flags and lighting above are set up once.
            loadState_ = 4;
            return;
        default:
            return;
    }
}

void SlgMapObjectBreakable::Kill() {
    if (Task::GetFlags() & kKilled)
        return;
    SlgMapEntity::Detach();
    ReleaseTexture();
    ReleaseModelAndTexture(enabled_, block_.GetId(kModel), block_.GetId(kTexture));
    SlgMapObjectEntity::Kill();
}

// ---- the breakable collision -------------------------------------------------------------

SlgMapObjectBreakableCollision::SlgMapObjectBreakableCollision(int32_t instanceId,
                                                               SlgMapObjectBreakable* owner,
                                                               uint64_t collisionId,
                                                               uint64_t secondId)
    : owner_(owner), ids_{collisionId, secondId} {
    SetOwnerKind(1);
    if (!AttachOwnedActor(instanceId, owner)) {
        objectFlags_ |= kFailed;
        return;
    }
    SetFlags(kAttached);
}

SlgMapObjectBreakableCollision::~SlgMapObjectBreakableCollision() {
    Detach();
    disable();
    tag_ = 0x44454144;  // "DEAD"
}

void SlgMapObjectBreakableCollision::disable() {
    // enabled_ pairs the one EnableResource per id in Step with one DisableResource here, however
    // often this is called.
    if (!enabled_)
        return;
    enabled_ = false;
    if (ResourceServer* rs = ResourceServer::GetInstance())
        for (uint64_t id : ids_)
            if (id)
                rs->DisableResource(id);
}

void SlgMapObjectBreakableCollision::ClearEntity(SlgMapEntity* entity) {
    // Forgetting the owner keeps Step from following a stale pointer; shapes not yet built by then
    // stay unbuilt, as step 2 returns without an owner.
    if (entity && entity->GetOwner() == owner_)
        owner_ = nullptr;
    SlgMapCollision::ClearEntity(entity);
}

void SlgMapObjectBreakableCollision::Step() {
    ResourceServer* rs = ResourceServer::GetInstance();
    switch (step_) {
        case 0:
            if (!(GetFlags() & kRequested))
                return;
            if (rs && !enabled_) {
                for (uint64_t id : ids_)
                    if (id)
                        rs->EnableResource(id);
                enabled_ = true;
            }
            step_ = 1;
            [[fallthrough]];
        case 1:
            for (uint64_t id : ids_)
                if (!rs || (id && rs->GetResourceStatus(id) != kRcsvStatusLoaded))
                    return;
            if (!PeekActor()) {
                objectFlags_ |= kFailed;
                step_ = 3;
                return;
            }
            step_ = 2;
            [[fallthrough]];
        case 2: {
            // The second container is added with the owner's model, so building waits until that
            // model is there.
            if (!owner_ || !owner_->GetModelObject())
                return;
            KdCollisionActor* actor = PeekActor();
            // Old shapes go first, so the new ones do not pile up on them; a resource of another
            // type fails its cast and adds nothing.
            actor->ReleaseShapes();
            if (auto* first = dynamic_cast<KdContainerCollision*>(rs->GetObject(ids_[0])))
                actor->BuildFromContainer(first);
            if (ids_[1])
                if (auto* second = dynamic_cast<KdContainerCollision*>(rs->GetObject(ids_[1])))
                    actor->AddFromContainer(second, owner_->GetModel());
            actor->SetFlags(KdCollisionActor::kEnabled);
            // The cells are updated once the shapes are in place, and OnShapesBuilt runs after
            // kReady is set so that an override finds the finished state.
            if (KdCollisionServer* server = KdCollisionServer::GetInstance())
                server->UpdateCells(actor);
            SetFlags(kReady);
            ClearFlags(kAttached);
            OnShapesBuilt();
            step_ = 3;
            return;
        }
        default:
            return;
    }
}

int SlgMapObjectBreakableCollision::IsClearOfGroup() {
    KdCollisionActor* actor = PeekActor();
    KdCollisionServer* server = KdCollisionServer::GetInstance();
    if (!actor || !server)
        return 1;
    // Walks the shape list of each node and stops at the first hit. The 8 tested is a shape flag,
    // separate from clearMask_, which goes to the query.
    for (int32_t n = 0; n < actor->GetNodeCount(); ++n)
        for (KdCollisionShape* s = actor->GetFirstShape(n); s; s = s->GetNext())
            if ((s->GetFlags() & 8) &&
                server->QueryShape(GetArea(), s, nullptr, clearMask_, clearFlags_) > 0)
                return 0;
    return 1;
}
