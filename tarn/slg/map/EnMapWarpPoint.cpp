/*
 * Turns a parameter block with two positions and radii into a collision object that tells units
 * where they come out and whether the ends are clear. The entity reads the block and creates the
 * collision object, which sorts the ends by height and builds a sphere around each. Later queries
 * work on those stored ends and spheres, not on the block. With no model to load, the entity
 * reports itself ready straight from its constructor.
 */
#include "tarn/slg/map/EnMapWarpPoint.h"

#include <cmath>

#include "tarn/framework/KdCollisionActor.h"
#include "tarn/framework/KdCollisionServer.h"
#include "tarn/framework/KdCollisionShape.h"
#include "tarn/slg/battle/SlgDamageUnit.h"
#include "tarn/slg/map/SlgCollisionObject.h"
#include "tarn/yq/YqTag.h"

namespace {

// Leaving out the square root is enough for comparing distances; the one caller that needs a
// length takes the root itself.
float distanceSquared(const SvVector* a, const SvVector* b) {
    const float dx = a->x - b->x;
    const float dy = a->y - b->y;
    const float dz = a->z - b->z;
    return dx * dx + dy * dy + dz * dz;
}

// Reads three consecutive floats, so the end at offset 32 uses 32, 36 and 40; w is set to 1 and
// not read from the block.
SvVector endAt(const SlgMapParamBlock& block, uint32_t offset) {
    return {block.GetFloat(offset), block.GetFloat(offset + 4), block.GetFloat(offset + 8), 1.0f};
}

}  // namespace

EnMapWarpPoint::EnMapWarpPoint(Task* parent) : SlgMapObjectEntity(parent) {
    SetTag(YqMakeTag("GWPE"));
    // An entity marked for removal stops here, with no block read, no collision object and no
    // ready status.
    if (SlgMapEntity::GetFlags() & kMarkedForRemoval)
        return;
    block_.Read(this, "EnMapWarpPoint", 0);
    Attach(0, static_cast<int32_t>(GetRecordId()), 0, 0, 0);
    SlgMapCollisionServer* collisions = SlgMapCollisionServer::GetInstance();
    const int32_t id = GetInstanceId();
    // The pointer is not kept here: the collision object deletes itself through DestroyOwner.
    if (collisions && id && !collisions->FindCollision(id))
        new SlgMapCollisionWarpPoint(id, this, block_);
    SetStatus(GetStatus() | kStatusReady);
    SlgMapEntity::SetFlags(kLoaded);
}

KdEntity* EnMapWarpPoint::Create(Task* parent) {
    return new EnMapWarpPoint(parent);
}

void EnMapWarpPoint::Kill() {
    if (Task::GetFlags() & kKilled)
        return;
    SlgMapEntity::Detach();
    SlgMapObjectEntity::Kill();
}

SlgMapCollisionWarpPoint::SlgMapCollisionWarpPoint(int32_t instanceId, EnMapWarpPoint* owner,
                                                   const SlgMapParamBlock& block)
    : value_(block.GetInt(64)) {
    SetOwnerKind(1);
    const SvVector a = endAt(block, 0);
    const SvVector b = endAt(block, 32);
    const float radiusA = block.GetFloat(16);
    const float radiusB = block.GetFloat(48);
    // End B is the lower one unless end A lies below it.
    const bool aLower = a.y < b.y;
    lower_ = aLower ? a : b;
    upper_ = aLower ? b : a;
    // The radii have to follow their ends through the sort. With A at y 5, radius 2, and B at y 1,
    // radius 3, the lower end is B and keeps radius 3.
    const float lowerRadius = aLower ? radiusA : radiusB;
    const float upperRadius = aLower ? radiusB : radiusA;
    const SvVector middle{(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f, (a.z + b.z) * 0.5f, 1.0f};
    // The middle is equally far from both ends, so measuring to one of them is enough.
    const float reach = std::sqrt(distanceSquared(&middle, &lower_));

    KdCollisionActor* actor = AttachOwnedActor(instanceId, owner);
    if (!actor) {
        // After this return both shape pointers are still null, so IsFreeOf skips them and answers
        // 1.
        objectFlags_ |= kError;
        return;
    }
    actor->ClearFlags(KdCollisionActor::kEnabled);
    if (actor->GetNodeCount() == 0)
        actor->AllocateNodes(1);
    KdCollisionNode* node = actor->GetNode(0);
    const int32_t lowerAttributes[3] = {0, kLowerAttribute, 0};
    const int32_t upperAttributes[3] = {0, kUpperAttribute, 0};
    // The bounding sphere must enclose both end spheres: ends 10 apart give a reach of 5, and
    // radii 1 and 2 make it 7.
    actor->AddSphere(-1, &middle, KdCollisionShape::kBounding, nullptr,
                     reach + std::fmax(lowerRadius, upperRadius), node);
    lowerShape_ = actor->AddSphere(-1, &lower_, 0x40, lowerAttributes, lowerRadius, node);
    upperShape_ = actor->AddSphere(-1, &upper_, 0x40, upperAttributes, upperRadius, node);
    if (!lowerShape_ || !upperShape_) {
        objectFlags_ |= kError;
        return;
    }
    // The cells are updated after the spheres have been added, so that the server sees the actor's
    // final extent.
    if (KdCollisionServer* server = KdCollisionServer::GetInstance())
        server->UpdateCells(actor);
    SetFlags(kReady);
}

SlgMapCollisionWarpPoint::~SlgMapCollisionWarpPoint() {
    Detach();
}

int32_t SlgMapCollisionWarpPoint::IsFreeOf(int32_t side) {
    KdCollisionServer* server = KdCollisionServer::GetInstance();
    // Without a server or a result buffer nothing can be tested, and the ends count as free. A
    // successful push must be matched by the pop at the end.
    if (!server || !server->PushResultBuffer())
        return 1;
    int32_t free = 1;
    for (KdCollisionShape* shape : {lowerShape_, upperShape_}) {
        if (!shape)
            continue;
        const int32_t hits = server->QueryShape(GetArea(), shape, nullptr, 256, 9);
        for (int32_t i = 0; i < hits && free; ++i)
            if (SlgMapHitIsLiveEnemy(server->GetQueryResult(i), side))
                free = 0;
        // Leaves the loop instead of returning, so that the result buffer is still popped.
        if (!free)
            break;
    }
    server->PopResultBuffer();
    return free;
}

const SvVector* SlgMapCollisionWarpPoint::GetTravelEnd(const SvVector* position) const {
    // The position must not be null. The result points into this object and is valid only while it
    // lives; at equal distances the upper end is chosen.
    return distanceSquared(position, &lower_) <= distanceSquared(position, &upper_) ? &upper_
                                                                                    : &lower_;
}

const SvVector* SlgMapCollisionWarpPoint::GetTravelEndUpper(const SvVector* position) const {
    static_cast<void>(position);
    return &upper_;
}
