/*
 * Places a static model in the map, loads its resources, and pairs it with a collision object that
 * answers climbing queries. The constructor resolves the resource ids and creates the collision
 * object; Step then loads and binds until the model is ready and switches its own phase off. Once
 * the collision shapes exist, OnShapesReady works out both ladder ends, which GetLadderEnd hands
 * out afterwards. Platform occupancy is not stored but queried from the collision server on
 * request.
 */
#include "tarn/slg/map/EnMapTower.h"

#include <cmath>

#include "tarn/framework/KdCollisionActor.h"
#include "tarn/framework/KdCollisionServer.h"
#include "tarn/framework/KdCollisionShape.h"
#include "tarn/framework/ResourceServer.h"
#include "tarn/slg/battle/SlgDamageUnit.h"
#include "tarn/sv/object/SvModel.h"
#include "tarn/yq/YqLog.h"
#include "tarn/yq/YqTag.h"

EnMapTower::EnMapTower(Task* parent) : SlgMapObjectEntity(parent), interface_(this, this) {
    SetTag(YqMakeTag("GTWE"));
    block_.Read(this, "EnMapTower", 0);
    bool restored = false;
    // An entity marked for removal skips placement, and without placement no ids are resolved and
    // no collision object is created.
    if (!(SlgMapEntity::GetFlags() & kMarkedForRemoval) &&
        SlgMapPlaceEntity(this, this, block_, 0, &restored)) {
        // The resolved ids replace the raw ones in the block, so Step and Kill later pass the same
        // ids when loading and releasing.
        for (uint32_t offset : {kModel, kTexture, kCollision})
            block_.SetId(offset, ResolveResourceId(block_.GetId(offset)));
        SlgMapCollisionServer* collisions = SlgMapCollisionServer::GetInstance();
        const int32_t id = GetInstanceId();
        // An instance id of 0 gets no collision object, and an id that already has one does not
        // get a second.
        if (collisions && id && !collisions->FindCollision(id))
            new SlgMapCollisionTower(id, this, block_.GetId(kCollision));
    }
    Task::ClearFlags(kSkipPhase2 | kSkipDraw);
}

KdEntity* EnMapTower::Create(Task* parent) {
    return new EnMapTower(parent);
}

void EnMapTower::Step() {
    switch (step_) {
        case 0:
        case 1:
        case 2:
            // Steps 0 to 2 share this call, which is repeated on later updates until it succeeds.
            if (!LoadModelAndTexture(step_, enabled_, block_.GetId(kModel), block_.GetId(kTexture),
                                     "EnMapTower"))
                return;
            step_ = 3;
            SlgMapEntity::SetFlags(kLoaded);
            SetStatus(GetStatus() | kStatusReady);
            // Step runs from Phase2Begin, so skipping phase 2 ends the updates of a finished
            // tower.
            Task::SetFlags(kSkipPhase2);
            UpdateLighting();
            return;
        default:
            return;
    }
}

void EnMapTower::Kill() {
    if (Task::GetFlags() & kKilled)
        return;
    ReleaseTexture();
    ReleaseModelAndTexture(enabled_, block_.GetId(kModel), block_.GetId(kTexture));
    SlgMapEntity::Detach();
    SlgMapObjectEntity::Kill();
}

void SlgMapCollisionTower::OnShapesReady() {
    KdCollisionActor* actor = PeekActor();
    if (!actor)
        return;
    for (int32_t n = 0; n < actor->GetNodeCount(); ++n)
        for (KdCollisionShape* s = actor->GetFirstShape(n); s; s = s->GetNext()) {
            // When several shapes match, the last one visited sets the point; the same holds for
            // the top below.
            if (s->GetAttribute(1) == 300)
                s->GetWorldCentre(&foot_);
            if (s->GetFlags() & 0x20) {
                SvVector min, max;
                s->GetWorldCentre(&top_);
                s->GetBounds(&min, &max);
                // The full height is added to the centre: a shape 4 high centred at y 10 gives a
                // top at y 14.
                top_.y += max.y - min.y;
            }
        }
    // Only the horizontal direction from top to foot counts. With the top at x 0, z 0 and the foot
    // at x 3, z 4 the length is 5, the direction is (0.6, 0.8), and the foot moves to x 7.2, z
    // 9.6.
    float dx = foot_.x - top_.x, dz = foot_.z - top_.z;
    const float length = std::sqrt(dx * dx + dz * dz);
    // A foot straight below the top has no direction to move in and stays put, which also avoids
    // dividing by zero.
    if (length > 0.0f) {
        dx /= length;
        dz /= length;
        foot_.x += kFootOffset * dx;
        foot_.z += kFootOffset * dz;
    }
    computed_ = true;
}

const SvVector* SlgMapCollisionTower::GetLadderEnd(const SvVector* position) const {
    return computed_ && position ? SlgFartherPoint(position, &foot_, &top_) : nullptr;
}

int SlgMapCollisionTower::IsPlatformOccupied() {
    KdCollisionActor* actor = PeekActor();
    KdCollisionServer* server = KdCollisionServer::GetInstance();
    if (!actor || !server)
        return 0;
    for (int32_t n = 0; n < actor->GetNodeCount(); ++n)
        for (KdCollisionShape* s = actor->GetFirstShape(n); s; s = s->GetNext()) {
            if (s->GetAttribute(1) != 301 || server->QueryShape(GetArea(), s, nullptr, 256, 5) < 1)
                continue;
            const KdCollisionHit* hit = server->GetQueryResult(0);
            KdCollisionActor* other = hit ? hit->actor : nullptr;
            // User value 0 must be 1 for user value 1 to be used as the key of the unit lookup
            // below.
            if (!other || other->GetUserValue(0) != 1)
                continue;
            // Every unit the damage knows is a collision object with a status word.
            SlgDamageUnit* unit = SlgDamageFindUnit(other->GetUserValue(1));
            if (unit && (unit->GetUnitFlagsWord() & 1) && unit->GetHp() > 0)
                return 1;
        }
    return 0;
}
