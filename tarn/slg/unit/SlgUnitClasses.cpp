#include "tarn/slg/unit/SlgUnitClasses.h"

#include <algorithm>

#include "tarn/gameinfo/BmMember.h"
#include "tarn/sv/object/SvClut.h"
#include "tarn/sv/object/SvEnv.h"
#include "tarn/sv/object/SvModel.h"
#include "tarn/yq/YqTag.h"

SlgEnCharacter::SlgEnCharacter(Task* parent, BmMember* m)
    : SlgCharacter(parent, m), characterLink(this, m ? m->GetCharId() : -1, 0) {
    SetTag(YqMakeTag("SECH"));
    link = &characterLink;
}

SlgEnCharacter::~SlgEnCharacter() {
    delete displaySet_;
}

BmUnitModelSet* SlgEnCharacter::GetDisplaySet() {
    if (!displaySet_)
        displaySet_ =
            new BmUnitModelSet(this, member && member->IsCharacter() ? member->GetCharId() : -1,
                               member ? member->GetClassId() : -1);
    return displaySet_;
}

KdMlxResource* SlgEnCharacter::GetModelContainer() {
    return resourceCount >= 2 ? static_cast<KdMlxResource*>(resources[1]) : nullptr;
}

void SlgEnCharacter::SetDetailLevel(int32_t level, float a, float b) {
    BmUnitModelSet* set = GetDisplaySet();
    // Without a model and texture of its own the set leaves the unit's model as INIT bound it.
    if (set->HasBase())
        set->SetDisplayMode(level, a, b);
    SlgApplyDetailLevel(GetModelObject(), level);
    if (level >= 0 && level <= 2) {
        SlgApplyDetailLevel(set->GetPartObject(1), level);
        SlgApplyDetailLevel(characterLink.GetSecondInstance(), level);
    }
    SlgApplyDetailLevel(GetWeaponModel(), level);
}

void SlgEnCharacter::Kill() {
    // The palettes go with their container; a draw of the shared model must not find them.
    if (SvModel* model = GetModel()) {
        SvObject* palettes[2] = {characterLink.GetMainPalette(), characterLink.GetOwnerPalette()};
        for (int32_t slot = 0; slot < 2; ++slot)
            if (palettes[slot] &&
                model->clutSlots[slot] ==
                    SvClutSurfaceImage(static_cast<SvClutSurface*>(palettes[slot])))
                SvModel::SetClut(model, slot, nullptr);
    }
    SlgCharacter::Kill();
}

void SlgEnCharacter::DrawEntity() {
    // Soldiers made from one body file share its model: each draw puts its own two palettes
    // into the model's slots 0 and 1, and the draw keeps them.
    if (SvModel* model = GetModel()) {
        SvModel::SetClut(model, 0, static_cast<SvClutSurface*>(characterLink.GetMainPalette()));
        SvModel::SetClut(model, 1, static_cast<SvClutSurface*>(characterLink.GetOwnerPalette()));
    }
    SlgCharacter::DrawEntity();
    // INIT binds a second part only when it is made on the body's skeleton, so the body's node
    // matrices pose it.
    SvModelObject* second = characterLink.GetSecondInstance();
    SvMatrixBuffer* nodes = GetNodeMatrices();
    if (!second || !second->block.model || !nodes || nodes->count != second->block.model->nodeCount)
        return;
    if (SvEnv* env = SvGetCurrentEnv())
        SvEnv::SetMatrix(env, GetMatrix());
    second->DrawWithNodeMatrices(nodes);
}

SlgEnVehicle::SlgEnVehicle(Task* parent, BmMember* m)
    : SlgSingleModelVehicle(parent, m), vehicleLink(this, m ? m->GetVehicleId() : -1, 0) {
    SetTag(YqMakeTag("SEVE"));
    link = &vehicleLink;
}

void SlgEnVehicle::SetDetailLevel(int32_t level, float, float) {
    SlgApplyDetailLevel(GetModelObject(), level);
}

SlgEnTurretVehicle::SlgEnTurretVehicle(Task* parent, BmMember* m)
    : SlgTurretVehicle(parent, m), vehicleLink(this, m ? m->GetVehicleId() : -1, 0) {
    SetTag(YqMakeTag("SEVE"));
    link = &vehicleLink;
}

void SlgEnTurretVehicle::SetDetailLevel(int32_t level, float, float) {
    SlgApplyDetailLevel(GetModelObject(), level);
    for (int32_t i = 0; i < 4; ++i)
        SlgApplyDetailLevel(GetPartModel(i), level);
}
