// The battle cameras' view of the units: the acting unit, a unit's place, heading and class,
// the soldiers near the eye and their camera-hidden flag, the focused unit, whether a battle-area
// switch holds the close-up back, and the player's rotation input; the movement input (the
// battle camera, the stick and the direction buttons of the same pad).
#include "tarn/framework/BmPad.h"
#include "tarn/framework/BmUnit.h"
#include "tarn/gameinfo/GameInfo.h"
#include "tarn/slg/battle/CamSys.h"
#include "tarn/slg/battle/SlgBattleAreaManager.h"
#include "tarn/slg/battle/SlgMoveInput.h"
#include "tarn/slg/map/SlgMapDataServer.h"
#include "tarn/slg/map/SlgMapEntity.h"
#include "tarn/slg/unit/SlgUnit.h"
#include "tarn/slg/unit/SlgUnitHelpers.h"
#include "tarn/slg/unit/SlgUnitMotion.h"
#include "tarn/slg/unit/SlgUnitSystem.h"
#include "tarn/sv/object/SvCamera.h"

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
    // The reference point in world space (the body's, not the feet on the ground).
    u->GetWorldPosition(&out->point);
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

// The player's rotation input: the routed pad of group 0 (its held bits and the vertical of
// stick 3).
BmPad* pad() {
    return g_pBmPadManager ? g_pBmPadManager->GetRoutedPad(0) : nullptr;
}

uint32_t padHeld() {
    BmPad* p = pad();
    return p ? p->GetButtons() : 0u;
}

float stickY() {
    BmPad* p = pad();
    BmVec4 v = {0.0f, 0.0f, 0.0f, 0.0f};
    return p && p->GetStick(&v, 3) ? v.y : 0.0f;
}

// The close-up shows the map: map entities draw only while the entity server's bit is set.
void closeUpBit(int on) {
    if (SlgMapEntityServer* entities = SlgMapEntityServer::GetInstance()) {
        if (on)
            entities->SetFlags(SlgMapEntityServer::kCloseUp);
        else
            entities->ClearFlags(SlgMapEntityServer::kCloseUp);
    }
}

// The close-up applies once no battle-area switch is under way or asked for.
int areaIdle() {
    return !SlgIsAreaSwitchBusy();
}

// The current area's units shown for a close-up (mode 1) or the overview (mode 0).
void areaUnitDisplay(int32_t mode) {
    if (SlgUnitSystem* system = SlgUnitSystem::GetInstance())
        system->ShowAreaUnits(BmGetCurrentBattleArea(), mode);
}

void setFocusedUnit(int32_t id) {
    if (SlgUnitSystem* system = SlgUnitSystem::GetInstance())
        system->SetFocusUnitId(id);
}

int moveCamera(SvVector* eye, SvVector* look) {
    CamSys* cam = CamSys::GetInstance();
    if (!cam || !cam->camera)
        return 0;
    cam->camera->GetPosition(eye);
    cam->camera->GetTarget(look);
    return 1;
}

uint32_t moveDirections() {
    BmPad* p = pad();
    return p ? p->GetCurrent() & 0xFu : 0u;
}

// Stick 1 (the analog stick) read with the movement's own dead zone.
void moveStick(float* x, float* y, float deadZone) {
    *x = *y = 0.0f;
    BmPad* p = pad();
    if (!p)
        return;
    const float kept = p->DeadZone(1);
    p->DeadZone(1) = deadZone;
    BmVec4 v = {0.0f, 0.0f, 0.0f, 0.0f};
    if (p->GetStick(&v, 1)) {
        *x = v.x;
        *y = v.y;
    }
    p->DeadZone(1) = kept;
}

const SlgMoveInputSource kMoveInput = {nullptr, &moveCamera, &moveDirections, &moveStick};

}  // namespace

void SlgUnitCameraLink() {
    SlgSetMoveInputSource(&kMoveInput);
    // The battle system installs its own share of the hooks.
    CamSysHooks h = CamSysGetHooks();
    h.actingUnit = &actingUnit;
    h.findUnit = &findUnit;
    h.unitOfEntity = &unitOfEntity;
    h.setCameraHidden = &setCameraHidden;
    h.showUnit = &showUnit;
    h.padHeld = &padHeld;
    h.stickY = &stickY;
    h.closeUpBit = &closeUpBit;
    h.areaIdle = &areaIdle;
    h.areaUnitDisplay = &areaUnitDisplay;
    h.setFocusedUnit = &setFocusedUnit;
    CamSysSetHooks(&h);
}
