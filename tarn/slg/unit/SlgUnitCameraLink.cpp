// The battle cameras' view of the units: the acting unit, a unit's place, heading and class,
// the soldiers near the eye and their camera-hidden flag.
#include "tarn/framework/BmUnit.h"
#include "tarn/slg/battle/CamSys.h"
#include "tarn/slg/unit/SlgUnit.h"
#include "tarn/slg/unit/SlgUnitMotion.h"
#include "tarn/slg/unit/SlgUnitSystem.h"

namespace {

int32_t actingUnit() {
    SlgUnitSystem* system = SlgUnitSystem::GetInstance();
    SlgUnit* u = system ? system->GetActingUnit() : nullptr;
    return u ? u->GetUnitId() : -1;
}

int findUnit(int32_t id, CamSysUnitInfo* out) {
    SlgUnit* u = SlgFindUnit(id);
    if (!u)
        return 0;
    u->GetPosition(&out->point);
    out->point.w = 1.0f;
    out->vehicle = u->IsVehicle();
    out->heading = u->GetHeading();
    out->classFlags = SlgUnitClassFlags(u);
    // The aim table's rows by weapon are not read yet: row 0 for every armed unit.
    out->cameraClass = 0;
    out->concealed = (u->GetHiddenFlags() & SlgCollisionObject::kConcealed) ? 1 : 0;
    out->inputAllowed = 1;
    out->group = u->GetCollisionGroup();
    return 1;
}

int32_t unitOfEntity(KdEntity* entity, int* character) {
    auto* u = dynamic_cast<SlgUnit*>(BmUnit::FromEntity(entity));
    if (!u)
        return -1;
    *character = u->IsCharacter();
    return u->GetUnitId();
}

void setCameraHidden(int32_t id, int hidden) {
    if (SlgUnit* u = SlgFindUnit(id)) {
        if (hidden)
            u->flags |= SlgCollisionObject::kNoDraw;
        else
            u->flags &= ~SlgCollisionObject::kNoDraw;
    }
}

int showUnit(int32_t id) {
    SlgUnit* u = SlgFindUnit(id);
    if (!u)
        return 0;
    u->SetVisible(true);
    return 1;
}

}  // namespace

void SlgUnitCameraLink() {
    CamSysHooks h;
    h.actingUnit = &actingUnit;
    h.findUnit = &findUnit;
    h.unitOfEntity = &unitOfEntity;
    h.setCameraHidden = &setCameraHidden;
    h.showUnit = &showUnit;
    CamSysSetHooks(&h);
}
