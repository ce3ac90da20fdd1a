/*
 * Gives one interface to the motion, frame and node matrices of an entity or, in weapon mode, to
 * the nodes of the weapon its unit holds. The node calls meet in GetNodeWorldMatrix, which picks
 * the source by mode, checks the index and reports a missing node. Motion and frame calls go to
 * the entity in both modes and do nothing, or return null or zero, without one.
 */
#include "tarn/framework/BmCoordinateEntity.h"

#include "tarn/framework/BmUnit.h"
#include "tarn/framework/ErrorDialog.h"
#include "tarn/framework/KdCollisionActor.h"
#include "tarn/framework/KdEntity.h"
#include "tarn/sv/object/SvModel.h"
#include "tarn/yq/YqLog.h"

BmCoordinateEntity::BmCoordinateEntity(KdEntity* entity, int32_t mode, int32_t node)
    : FrModelHolder(entity ? entity->GetModelObject() : nullptr),
      entity_(entity),
      mode_(mode),
      nodes_{node, 0} {
    // The unit is looked up once, and only for weapon mode; GetOwnerId and IsEntityDrawn look it
    // up from the entity when they need it.
    if (mode_ == kWeaponMode)
        unit_ = BmUnit::FromEntity(entity);
}

SvMotion* BmCoordinateEntity::GetMotion() {
    return entity_ ? entity_->GetMotion() : nullptr;
}

void BmCoordinateEntity::SetMotion(SvMotion* motion) {
    if (entity_)
        entity_->SetMotion(motion);
}

void BmCoordinateEntity::SetFrame(float frame) {
    if (entity_)
        entity_->SetFrame(frame);
}

float BmCoordinateEntity::GetFrame() {
    return entity_ ? entity_->GetFrame() : 0.0f;
}

float BmCoordinateEntity::GetLastFrame() {
    SvMotion* motion = GetMotion();
    return motion ? motion->GetLength() : 0.0f;
}

int BmCoordinateEntity::CopyNodeMatrix(SvMatrix* out, int i) {
    return GetNodeWorldMatrix(out, i);
}

// The node matrix goes into a local first, so out is left untouched when the node is not found.
int BmCoordinateEntity::TransformNodeMatrix(SvMatrix* out, const SvMatrix* m, int i) {
    SvMatrix local;
    if (!CopyNodeMatrix(&local, i))
        return 0;
    SvMtxMultiply(out, &local, m);
    return 1;
}

int32_t BmCoordinateEntity::GetNodeCount() const {
    if (mode_ == kWeaponMode) {
        SvModelObject* weapon = unit_ ? unit_->GetWeaponModel() : nullptr;
        return weapon ? weapon->GetNodeCount() : 0;
    }
    return entity_ ? entity_->GetNodeCount() : 0;
}

const void* BmCoordinateEntity::GetWeaponObject() const {
    return unit_ ? unit_->GetWeaponObject() : nullptr;
}

// The unit decides only outside weapon mode; weapon mode, a missing entity and an entity that is
// no unit all count as drawn.
int BmCoordinateEntity::IsEntityDrawn() const {
    if (mode_ == kWeaponMode || !entity_)
        return 1;
    BmUnit* unit = BmUnit::FromEntity(entity_);
    return unit ? unit->IsDrawn() : 1;
}

int BmCoordinateEntity::GetNodeWorldMatrix(SvMatrix* out, int32_t n) const {
    if (mode_ == kWeaponMode) {
        if (!unit_) {
            YqPrintError("[BmCoordinateEntity] error: unit is 'NULL'");
            return 0;
        }
        // The weapon model is asked for on each call and not kept, because the unit may change
        // weapons between calls.
        SvModelObject* weapon = unit_->GetWeaponModel();
        if (!weapon) {
            YqPrintWarning("[BmCoordinateEntity] Weapon Object is not found, probably changed.");
            return 0;
        }
        // The index is checked before the lookup: with 12 nodes, 0 to 11 pass and 12 or -1 counts
        // as not found.
        const SvMatrix* node =
            (n >= 0 && n < weapon->GetNodeCount()) ? weapon->GetNodeMatrix(n) : nullptr;
        if (!node) {
            // The dialog takes the report if it has a sink, else the log does. The dialog shows
            // the index in decimal and the log in hexadecimal, so node 18 appears as 18 in one and
            // 12 in the other.
            if (ErrorDialogGetSink())
                ErrorDialogPrintf(11100, "%d %d %s", static_cast<int>(n),
                                  static_cast<int>(weapon->GetNodeCount()), "unit");
            else
                YqPrintError(
                    "[BmCoordinateEntity] error: Coordinate weapon node No.%x is not found. %s",
                    static_cast<unsigned>(n), "unit");
            return 0;
        }
        // The weapon's nodes are placed by the unit's weapon matrix, else its own matrix.
        const SvMatrix* base = unit_->GetWeaponMatrix();
        if (!base)
            base = unit_->GetOwnMatrix();
        SvMtxMultiply(out, node, base);
        return 1;
    }
    if (!entity_)
        return 0;
    const SvMatrix* node =
        (n >= 0 && n < entity_->GetNodeCount()) ? entity_->GetNodeMatrix(n) : nullptr;
    if (!node) {
        if (ErrorDialogGetSink())
            ErrorDialogPrintf(11101, "%d %d %s", static_cast<int>(n),
                              static_cast<int>(entity_->GetNodeCount()), "entity");
        else
            YqPrintError(
                "[BmCoordinateEntity] error: Coordinate entity node No.%x is not found. %s",
                static_cast<unsigned>(n), "entity");
        return 0;
    }
    // The node matrix is relative to the entity, so the entity's own matrix is applied after it to
    // reach world space.
    SvMtxMultiply(out, node, entity_->GetMatrix());
    return 1;
}

// Index 1 gives the unit's collision group, with 0 for no unit or a negative group. Other indices
// give the actor's user value 1, but only if its user value 0 is 1, and -1 otherwise; "none" thus
// differs between the two.
int32_t BmCoordinateEntity::GetOwnerId(int32_t i) const {
    BmUnit* unit = unit_ ? unit_ : BmUnit::FromEntity(entity_);
    if (i == 1) {
        const int32_t group = unit ? unit->GetCollisionGroup() : -1;
        return group < 0 ? 0 : group;
    }
    const KdCollisionActor* actor = unit ? unit->GetActor() : nullptr;
    return actor && actor->GetUserValue(0) == 1 ? actor->GetUserValue(1) : -1;
}
