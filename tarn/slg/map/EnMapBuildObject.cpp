/*
 * Loads the structure through Step, then parks it in state 4 with phase 2 skipped until
 * ShowConstruct wakes it for one more Step that turns drawing on. The built bit in the data
 * object's state word links the two classes: the entity reads it once loaded to decide whether to
 * draw, and the collision reads it to pick its shape set. The entity's constructor creates that
 * collision under its own instance id.
 */
#include "tarn/slg/map/EnMapBuildObject.h"

#include "tarn/framework/KdCollisionActor.h"
#include "tarn/framework/KdCollisionShape.h"
#include "tarn/framework/ResourceServer.h"
#include "tarn/slg/map/SlgGimmickStateBuildObject.h"
#include "tarn/slg/map/SlgMapDataServer.h"
#include "tarn/slg/map/SlgMapEffects.h"
#include "tarn/sv/object/SvModel.h"
#include "tarn/yq/YqLog.h"
#include "tarn/yq/YqTag.h"
#include "tarn/yq/sound/BmSound.h"

namespace {

// The marker nodes and construct effects of kinds 8 and 9.
struct Markers {
    uint32_t nodes[2];
    int32_t effects[2];
};
constexpr Markers kMarkers[2] = {{{0x8002510, 0x8002520}, {61, 62}},
                                 {{0x8002610, 0x8002620}, {63, 64}}};

const Markers* markersOf(int32_t kind) {
    // Other kinds get null, so they look up no nodes and their construction plays the sound
    // without effects.
    return kind == 8 ? &kMarkers[0] : kind == 9 ? &kMarkers[1] : nullptr;
}

bool isBuilt(const SlgMapDataObject* o) {
    return o && (o->GetStateWord() & SlgMapDataObject::kStateBuilt);
}

}  // namespace

EnMapBuildObject::EnMapBuildObject(Task* parent)
    : SlgMapObjectEntity(parent), interface_(this, this) {
    SetTag(YqMakeTag("GBOE"));
    if (!(SlgMapEntity::GetFlags() & kMarkedForRemoval) &&
        block_.Read(this, "EnMapBuildObject", 0)) {
        bool restored = false;
        if (SlgMapPlaceEntity(this, this, block_, 0, &restored)) {
            // The resolved ids replace those in the block, so Step, Kill and the collision below
            // all work with the same values.
            for (uint32_t offset : {kModel, kTexture, kCollision})
                block_.SetId(offset, ResolveResourceId(block_.GetId(offset)));
            SlgMapCollisionServer* collisions = SlgMapCollisionServer::GetInstance();
            const int32_t id = GetInstanceId();
            // A collision already found under this id is kept, so no second one is made for it.
            if (collisions && id && !collisions->FindCollision(id))
                new EnMapBuildObjectCollision(id, this, block_.GetId(kCollision));
        }
    }
    // Step does the loading and runs in phase 2, so that must be on; drawing waits for the built
    // check or for ShowConstruct.
    Task::ClearFlags(kSkipPhase2);
    Task::SetFlags(kSkipDraw);
}

KdEntity* EnMapBuildObject::Create(Task* parent) {
    return new EnMapBuildObject(parent);
}

void EnMapBuildObject::Step() {
    switch (state_) {
        case 0:
        case 1:
        case 2: {
            if (!LoadModelAndTexture(state_, enabled_, block_.GetId(kModel), block_.GetId(kTexture),
                                     "EnMapBuildObject"))
                return;
            if (const Markers* m = markersOf(SlgMapEntity::GetKind()))
                for (int i = 0; i < 2; ++i)
                    markers_[i] = GetModel()->FindNodeIndex(m->nodes[i]);
            Task::SetFlags(kSkipPhase2);
            SlgMapEntity::SetFlags(kLoaded);
            SetStatus(GetStatus() | kStatusReady);
            UpdateLighting();
            // An object that is already built when it loads appears at once, without the effects
            // or the sound.
            if (isBuilt(GetDataObject()))
                Task::ClearFlags(kSkipDraw);
            state_ = 4;
            return;
        }
        case 5:
            Task::ClearFlags(kSkipDraw);
            Task::SetFlags(kSkipPhase2);
            state_ = 4;
            return;
        case 6:
            Task::SetFlags(kSkipPhase2);
            state_ = 4;
            return;
        default:
            return;
    }
}

void EnMapBuildObject::ShowConstruct() {
    if (const Markers* m = markersOf(SlgMapEntity::GetKind()))
        for (int i = 0; i < 2; ++i) {
            // A negative index or a null matrix drops this marker's effect only; the other marker
            // and the sound still follow.
            const SvMatrix* node = markers_[i] >= 0 ? GetNodeMatrix(markers_[i]) : nullptr;
            if (!node)
                continue;
            SvMatrix world;
            SvMtxMultiply(&world, node, GetMatrix());
            SlgMapCreateEffectAt(m->effects[i], &world);
        }
    const SvVector* p = GetPositionRef();
    const float position[3] = {p->x, p->y, p->z};
    BmSound::PlaySe3D(kConstructSound, position, 0, 0, 1.0f, -1.0f);
    // Drawing is not turned on here: state 5 does that in the next Step, which is why phase 2 has
    // to run again.
    state_ = 5;
    Task::ClearFlags(kSkipPhase2);
}

void EnMapBuildObject::Kill() {
    // A second Kill returns here, so the resources are released once.
    if (Task::GetFlags() & kKilled)
        return;
    ReleaseTexture();
    ReleaseModelAndTexture(enabled_, block_.GetId(kModel), block_.GetId(kTexture));
    SlgMapEntity::Detach();
    SlgMapObjectEntity::Kill();
}

void EnMapBuildObjectCollision::OnShapesReady() {
    KdCollisionActor* actor = PeekActor();
    if (!actor)
        return;
    SlgBuildObjectApplyShapes(actor, isBuilt(GetDataObject()));
    for (int32_t n = 0; n < actor->GetNodeCount(); ++n)
        for (KdCollisionShape* s = actor->GetFirstShape(n); s; s = s->GetNext()) {
            const int32_t attribute = s->GetAttribute(1);
            // Attribute 200 fills points_[0] and 201 fills points_[1]; if several shapes share an
            // attribute, the last one visited wins.
            if (attribute == 200 || attribute == 201)
                s->GetWorldCentre(&points_[attribute - 200]);
        }
    valid_ = true;
}

const SvVector* EnMapBuildObjectCollision::SelectWorkPoint(const SvVector* position) const {
    return valid_ && position ? SlgFartherPoint(position, &points_[0], &points_[1]) : nullptr;
}
