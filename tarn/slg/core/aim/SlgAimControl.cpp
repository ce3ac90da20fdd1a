/*
 * Runs one unit's aim, from taking up its weapon to the confirmed shot. Start loads the weapon's
 * limits, picks a first direction and takes the battle camera; after that Rotate or a timed turn
 * changes yaw and either pitch or distance. Phase1Begin advances the turn clocks, and Phase2Begin
 * steps the turn, updates the lock, places the camera and sends the rotation to the unit.
 * Transitions are bits in `flags`: they hold input off until UpdateAimFrame finds the aim settled
 * and clears them. Confirm checks the shot, leaves its data in the trajectory manager that the
 * aiming code shares, and sets `fired`, which freezes the aim until Restart.
 */
#include "tarn/slg/core/aim/SlgAimControl.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "tarn/framework/EnvServer.h"
#include "tarn/framework/KdSystem.h"
#include "tarn/gameinfo/BmGameInfoEntries.h"
#include "tarn/gameinfo/BmMember.h"
#include "tarn/slg/battle/CamSys.h"
#include "tarn/slg/battle/SlgBehaviour.h"
#include "tarn/slg/core/SlgDebug.h"
#include "tarn/slg/core/aim/SlgAimGeometry.h"
#include "tarn/slg/core/aim/SlgAimTargeting.h"
#include "tarn/slg/core/aim/SlgTrajectoryManager.h"
#include "tarn/slg/map/SlgCollisionServer.h"
#include "tarn/slg/unit/SlgTurretVehicle.h"
#include "tarn/slg/unit/SlgUnit.h"
#include "tarn/slg/unit/SlgUnitLod.h"
#include "tarn/slg/unit/SlgUnitMessage.h"
#include "tarn/slg/unit/SlgUnitState.h"
#include "tarn/slg/unit/SlgUnitSystem.h"
#include "tarn/sv/object/SvScreen.h"
#include "tarn/sv/system/SvGraphicsState.h"
#include "tarn/vok/CameraRig.h"
#include "tarn/yq/sound/BmSound.h"

namespace {

// Angles are integers with 65536 units to the full turn, so one degree is 65536 / 360 units and 90
// degrees come to 16384.
constexpr float kDegreesToAngle = 182.04445f;

// Keeps a yaw in 0..65535; a step below zero comes round, so -1 becomes 65535. Pitch is not passed
// through here, because its limits need a signed value.
int32_t wrapAngle(int32_t a) {
    return a & 0xffff;
}

float frameStep() {
    const KdSettings* s = KdSystemGetSettings();
    return s ? s->GetFloat(kKdSettingTimeStep) : 1.0f;
}

}  // namespace

// Groups weapon types by how they are aimed, and the kind then selects the branches below: 1 has
// the scope and zoom, 2 and 9 are lobbed, 7 places something at a point, 5 needs a held target, 8
// and 10 use the vehicle gun's geometry. A type not listed gives -1, which falls through to the
// plain direct aim.
int32_t SlgGetAttackKind(int32_t weaponType) {
    switch (weaponType) {
        case 0:
        case 1:
        case 5:
        case 9:
        case 10:
        case 13:
            return 0;
        case 2:
        case 3:
        case 4:
            return 1;
        case 11:
        case 12:
        case 18:
        case 19:
            return 2;
        case 14:
        case 15:
        case 16:
        case 17:
        case 20:
            return 3;
        case 6:
        case 7:
        case 8:
            return 4;
        case 31:
        case 32:
            return 5;
        case 21:
        case 22:
        case 23:
            return 6;
        case 33:
            return 7;
        case 24:
        case 26:
            return 8;
        case 25:
            return 9;
        case 27:
            return 10;
        default:
            return -1;
    }
}

// For these kinds the vertical input changes `distance` and not `pitch`, and the look point comes
// from the landing point.
int SlgIsDistanceAimKind(int32_t kind) {
    return kind == 2 || kind == 7 || kind == 9;
}

SlgAimControl::SlgAimControl(Task* parent, int32_t id) : KdUnit(parent), unitId(id) {
    ClearFlags(kSkipPhase1 | kSkipPhase2);
    SetStatus(GetStatus() | kProcessMessages);
}

// An id of 0 means no request is pending. Ids are zeroed even when the collision server is gone,
// so a second call, such as the destructor's after Restart, finds nothing to release.
void SlgAimControl::ReleaseRequests() {
    SlgCollisionServer* server = SlgCollisionServer::GetInstance();
    for (int32_t* id : {&rayRequest, &targetRequest, &lineRequest, &lobRequest, &confirmRequest}) {
        if (*id && server) {
            server->CancelRequest(*id, 0);
            server->ReleaseResult(*id);
        }
        *id = 0;
    }
}

// While it aims, the battle camera is the aim's: the camera system keeps to what it is given
// (its mode 1) and the aim frame moves its eye and look point; the end gives it back.
void SlgAimControl::takeCamera() {
    CamSys* camera = CamSys::GetInstance();
    // -1 in `savedCameraMode_` means the camera is not taken. Without this test a second call
    // would save the aim's own mode 1 as the mode to go back to.
    if (!camera || savedCameraMode_ != -1)
        return;
    savedCameraMode_ = camera->mode;
    camera->mode = 1;
    camera->SetInterpolationTime(10.0f);
}

void SlgAimControl::returnCamera() {
    CamSys* camera = CamSys::GetInstance();
    // Finish and the destructor both come here; the second call finds -1 and leaves a camera that
    // already has its own mode back alone.
    if (!camera || savedCameraMode_ == -1)
        return;
    camera->mode = savedCameraMode_;
    savedCameraMode_ = -1;
    camera->SetInterpolationTime(10.0f);
}

SlgAimControl::~SlgAimControl() {
    returnCamera();
    // Closing comes before the delete because it takes the screen out of the view's environment
    // and clears the pointer; the delete after it then has nothing left to free unless the scope
    // was not open.
    CloseScopeView();
    delete scopeScreen_;
    if (attackKind == 1)
        if (SlgUnitLodManager* lod = SlgUnitLodManager::GetInstance())
            lod->forceLevel1 = 0;
    ResetHud();
    ReleaseRequests();
    if (turnSe_ != -1)
        BmSound::StopSe(turnSe_);
    // The cast gives null both for a missing unit and for one that is not a turret vehicle, so one
    // test covers both.
    if (auto* turret = dynamic_cast<SlgTurretVehicle*>(GetUnit()))
        turret->ClearTurretTarget();
    if (SlgTrajectoryManager* m = SlgTrajectoryManager::GetInstance())
        m->ClearAimFlags();
}

SlgUnit* SlgAimControl::GetUnit() const {
    SlgUnitSystem* units = SlgUnitSystem::GetInstance();
    return units ? units->FindUnit(unitId) : nullptr;
}

// Returns 0 before writing anything when the unit, its selected weapon or the weapon's record is
// missing, so the values of the last weapon stay. Callers must not go on after a 0.
int SlgAimControl::LoadWeapon() {
    SlgUnit* unit = GetUnit();
    const BmWeaponEntry* w = unit ? unit->GetWeapon(0x80) : nullptr;
    if (!w || !w->record)
        return 0;
    const uint8_t* r = w->record;
    attackKind = SlgGetAttackKind(BmRd32(r, 16));
    shotLifetime = BmRd32(r, 20);
    apexHeight = BmRdF(r, 48);
    minRange = BmRdF(r, 52);
    maxRange = BmRdF(r, 56);
    depressionDegrees = BmRdF(r, 68);
    elevationDegrees = BmRdF(r, 72);
    return 1;
}

void SlgAimControl::Start(int32_t targetUnitId) {
    // The kind, ranges and angle limits must be loaded first, since the choice of the start target
    // below depends on them. Success also proves that the unit exists, which is why `unit` is used
    // untested further down.
    if (!LoadWeapon())
        return;
    SlgTrajectoryManager* manager = SlgTrajectoryManager::GetInstance();
    if (manager)
        manager->cameraSide = -1;
    zoomed = 0;
    flags |= kCameraMoving;
    lockedTarget = -1;
    controlTarget = targetUnitId;
    pitch = 0;
    SlgUnit* unit = GetUnit();
    // Without a battle camera the aim starts along the unit's facing.
    yaw = wrapAngle(unit->GetYaw());
    // A start target that is accepted has already set the yaw and the pitch or distance. Otherwise
    // a distance aim begins halfway through its range, for example at 20 for a range of 10 to 30,
    // while a direct aim keeps the unit's facing with level pitch.
    if (!takeStartTarget(targetUnitId) && SlgIsDistanceAimKind(attackKind)) {
        recomputeLanding = 1;
        lobStage = 0;
        distance = (minRange + maxRange) * 0.5f;
        pitch = SlgTrajectoryManager::GetLobPitch();
    }
    roll = 0;
    zoomDegrees = 0.0f;
    aimChanged = SlgIsDistanceAimKind(attackKind) ? 0 : 1;
    if (manager) {
        manager->targetFlag = 1;
        manager->aimActive = 1;
        manager->zoomFlag = 0;
    }
    // Holds back the rotation message until UpdateAimFrame has settled the first camera placement
    // and clears this.
    cameraResetPending = 1;
    lineValid = 0;
    takeCamera();
    // Through the scope, units beyond the first detail distance keep the second level.
    if (attackKind == 1)
        if (SlgUnitLodManager* lod = SlgUnitLodManager::GetInstance())
            lod->forceLevel1 = 1;
}

namespace {

// A value of the battle debug menu's target-mode page, or its initial value.
float targetModeValue(const char* name, float initial) {
    const DebugValue v = SlgGetDebugValue("Battle", name);
    return v.type == DebugValue::kFloat ? v.payload.f : initial;
}

KdEnv* battleViewEnv() {
    return g_pEnvServer ? g_pEnvServer->GetRoot(0) : nullptr;
}

}  // namespace

void SlgAimControl::OpenScopeView() {
    SlgAimDisplayMessage(56, 1);
    SlgAimDisplayMessage(53, 0, nullptr, nullptr, 0);
    delete scopeScreen_;
    scopeScreen_ = new SvScreen();
    // The battle screen's viewport and field of view (orthographic without one).
    if (const SvScreen* battle = g_pEnvServer ? g_pEnvServer->GetScreen(0) : nullptr) {
        scopeScreen_->projection = battle->projection;
        scopeScreen_->screen2D = battle->screen2D;
        scopeScreen_->viewport = battle->viewport;
        if (SvProjection::GetFov(&battle->projection) == 0.0f)
            SvProjection::SetType(&scopeScreen_->projection, 1);
    }
    viewport[0] = targetModeValue("Clip Rect X1", 170.0f);
    viewport[1] = targetModeValue("Clip Rect Y1", 70.0f);
    viewport[2] = targetModeValue("Clip Rect X2", 310.0f);
    viewport[3] = targetModeValue("Clip Rect Y2", 202.0f);
    SvViewport::SetRect(&scopeScreen_->viewport, viewport[0], viewport[1], viewport[2],
                        viewport[3]);
    // The view's own screen is remembered before the scope's replaces it, so that CloseScopeView
    // can put it back.
    if (KdEnv* env = battleViewEnv()) {
        savedScreen_ = env->ownScreen;
        env->ownScreen = scopeScreen_;
        env->SetScreenMode(3);
    }
    SvRenderOptions& render = SvGetRenderOptions();
    // The mipmap bias belongs to the shared render options, not to this view, so the old value has
    // to be kept and restored on closing.
    savedMipmapBias = render.bias;
    render.bias = targetModeValue("Mipmap Bias", 0.005f);
    scopeOpen = 1;
}

void SlgAimControl::CloseScopeView() {
    if (!scopeOpen)
        return;
    SlgAimDisplayMessage(56, 0);
    // The old screen is put back only while the environment still shows the scope's; if something
    // else has been installed since, it stays. This has to happen before the delete, or the
    // environment would keep a pointer to a freed screen.
    if (KdEnv* env = battleViewEnv(); env && env->ownScreen == scopeScreen_) {
        env->ownScreen = savedScreen_;
        env->SetScreenMode(2);
    }
    savedScreen_ = nullptr;
    delete scopeScreen_;
    scopeScreen_ = nullptr;
    SvGetRenderOptions().bias = savedMipmapBias;
    scopeOpen = 0;
}

// Kind 5 works on allies whatever its record says; kind 6 does so only with bit 0x800 of the
// record's 16-bit value at offset 84. The other kinds aim at enemies.
int SlgAimControl::targetsAllies() const {
    if (attackKind == 5)
        return 1;
    if (attackKind != 6)
        return 0;
    SlgUnit* unit = GetUnit();
    const BmWeaponEntry* w = unit ? unit->GetWeapon(0x80) : nullptr;
    return w && w->record && (BmRd16(w->record, 84) & 0x800) ? 1 : 0;
}

// Turns the aim onto the given unit and locks it, returning 1 when it did. A 0 leaves pitch, yaw
// and distance as they were, so Start can apply its own defaults. The unit itself is refused as a
// target, and placement aiming (kind 7) never starts on one.
int SlgAimControl::takeStartTarget(int32_t targetUnitId) {
    SlgUnit* unit = GetUnit();
    SlgUnit* target = targetUnitId != unitId ? SlgFindUnit(targetUnitId) : nullptr;
    if (!unit || !target || attackKind == 7)
        return 0;
    SlgTrajectoryManager* manager = SlgTrajectoryManager::GetInstance();
    SvVector point;
    SlgGetUnitAimPosition(unit, target, &point, SlgGetWeaponTypeOf(unit), 1);
    int32_t p = pitch, y = yaw;
    const int allies = targetsAllies();
    if (attackKind == 2 || attackKind == 9) {
        if (allies || !manager)
            return 0;
        GetAimAngles(manager, unit, &point, nullptr, kSlgAimLob, &p, &y);
        // The yaw is set first because the lob distance is measured along it.
        yaw = y;
        const float d = manager->LobDistanceTo(unit, &point, yaw,
                                               SlgTrajectoryManager::GetLobPitch(), apexHeight);
        // A negative distance means that no lob reaches the point. The aim then takes the middle
        // of the range but still faces the target and locks it, so the result is 1 all the same.
        if (d < 0.0f) {
            distance = (minRange + maxRange) * 0.5f;
            aimChanged = 0;
        } else {
            distance = d;
        }
        pitch = SlgTrajectoryManager::GetLobPitch();
        recomputeLanding = 1;
        lockedTarget = targetUnitId;
        return 1;
    }
    // Side 1 is the opposing side here: an attack accepts only its units, an aid weapon only units
    // of other sides. The lobbed kinds returned above without this test.
    const int side1 = target->GetSide() == 1;
    if (allies ? side1 : !side1)
        return 0;
    GetAimAngles(manager, unit, &point, nullptr,
                 attackKind == 8 || attackKind == 10 ? kSlgAimVehicleGun : kSlgAimDirect, &p, &y);
    const int32_t low = -static_cast<int32_t>(depressionDegrees * kDegreesToAngle);
    const int32_t high = static_cast<int32_t>(elevationDegrees * kDegreesToAngle);
    // The angle is read as signed 16 bits before it meets the limits: 64536 stands for -1000. With
    // 10 degrees of depression and 20 of elevation the limits are -1820 and 3640, so that pitch is
    // accepted, whereas unsigned it would look far too high.
    const int32_t signedPitch = static_cast<int16_t>(p);
    if (signedPitch < low || signedPitch > high)
        return 0;
    pitch = signedPitch;
    yaw = y;
    lockedTarget = targetUnitId;
    return 1;
}

// Applies one frame of player input. `aimMoved` is cleared even when input is off, so a held aim
// does not count as turning. Real movement drops the target lock, as the lock would otherwise
// compete with the player.
void SlgAimControl::Rotate(int fine, float dx, float dy) {
    aimMoved = 0;
    if (!inputEnabled)
        return;
    if (dx != 0.0f || dy != 0.0f)
        lockedTarget = -1;
    if (invertX)
        dx = -dx;
    if (invertY)
        dy = -dy;
    // Degrees per unit of input: a dx of 2 turns 1 degree (182 units) normally and 0.1 degree (18
    // units) in fine mode.
    const float rate = fine ? 0.05f : 0.5f;
    if (SlgIsDistanceAimKind(attackKind)) {
        yaw = wrapAngle(yaw - static_cast<int32_t>(dx * rate * kDegreesToAngle));
        distance += dy * (fine ? 0.2f : 0.5f);
        // The minimum is applied last, so it wins if a weapon's maximum should lie below it.
        distance = std::max(std::min(distance, maxRange), minRange);
        aimMoved = yaw != prevYaw || distance != prevDistance;
        return;
    }
    float sx = dx * rate, sy = dy * rate;
    // Zoomed in, the turn slows in proportion to the view angle: at 10 degrees against a default
    // of 40 the aim moves a quarter as fast. The test for a positive default also prevents a
    // division by zero.
    if (attackKind == 1 && zoomed && defaultZoomDegrees > 0.0f) {
        sx *= zoomDegrees / defaultZoomDegrees;
        sy *= zoomDegrees / defaultZoomDegrees;
    }
    yaw = wrapAngle(yaw - static_cast<int32_t>(sx * kDegreesToAngle));
    const int32_t low = -static_cast<int32_t>(depressionDegrees * kDegreesToAngle);
    const int32_t high = static_cast<int32_t>(elevationDegrees * kDegreesToAngle);
    pitch = std::clamp(pitch - static_cast<int32_t>(sy * kDegreesToAngle), low, high);
    // The previous values are those stored at the end of Phase2Begin, so this compares with the
    // last frame, and pushing against a limit does not count as movement.
    aimMoved = yaw != prevYaw || pitch != prevPitch;
    SlgAimDisplayMessage(kSlgAimMsgTurn, fine ? 1 : 0);
}

// Sets up a turn from the present aim that StepAimTurn carries out over `frames`. Starts and
// differences are stored, not per-frame steps, so rounding does not add up along the way.
void SlgAimControl::BeginAimTurn(int32_t toPitch, int32_t toYaw, float toDistance, float frames) {
    aimPitchStart = pitch;
    aimPitchDelta = toPitch - pitch;
    aimYawStart = yaw;
    // The shorter way round.
    aimYawDelta = static_cast<int16_t>(toYaw - yaw);
    aimDistanceStart = distance;
    aimDistanceDelta = toDistance - distance;
    aimTurnFrames = frames;
    aimTurnTime = 0.0f;
    aimTurnActive = 1;
}

// Reads the clock that Phase1Begin advances and sets the aim by linear interpolation. Once the
// time is up the exact end values are written. A turn of 0 frames goes straight there and never
// reaches the division.
void SlgAimControl::StepAimTurn() {
    if (!aimTurnActive)
        return;
    if (aimTurnTime < aimTurnFrames) {
        const float t = aimTurnTime / aimTurnFrames;
        pitch = aimPitchStart + static_cast<int32_t>(static_cast<float>(aimPitchDelta) * t);
        yaw = wrapAngle(aimYawStart + static_cast<int32_t>(static_cast<float>(aimYawDelta) * t));
        distance = aimDistanceStart + aimDistanceDelta * t;
        return;
    }
    pitch = aimPitchStart + aimPitchDelta;
    yaw = wrapAngle(aimYawStart + aimYawDelta);
    distance = aimDistanceStart + aimDistanceDelta;
    aimTurnActive = 0;
}

// Ends the aim without destroying the object: `kFinished` stops the work of Phase2Begin, and the
// camera goes back now and not at destruction.
void SlgAimControl::Finish() {
    if (SlgTrajectoryManager* manager = SlgTrajectoryManager::GetInstance())
        manager->zoomFlag = 0;
    zoomed = 0;
    zoomDegrees = defaultZoomDegrees;
    inputEnabled = 0;
    flags |= kFinished;
    returnCamera();
}

void SlgAimControl::Phase1Begin() {
    const float step = frameStep();
    if (aimTurnActive)
        aimTurnTime += step;
    if (bodyTurnActive)
        bodyTurnTime += step;
}

// Readies the aim for another shot after one was fired, keeping its direction. Without a weapon
// nothing changes, and `fired` stays set. Input returns once UpdateAimFrame has settled the
// camera.
void SlgAimControl::Restart() {
    const int32_t keepPitch = pitch, keepYaw = yaw;
    const float keepDistance = distance;
    if (!LoadWeapon())
        return;
    ReleaseRequests();
    fired = 0;
    flags &= ~kFinished;
    flags |= kCameraMoving;
    inputEnabled = 0;
    pitch = keepPitch;
    yaw = keepYaw;
    // The kept distance is fitted to the newly loaded range: 30 becomes 20 for a range of 5 to 20.
    // The inner maximum keeps the upper bound from falling below the lower one, which std::clamp
    // requires.
    distance = std::clamp(keepDistance, minRange, std::max(minRange, maxRange));
}

void SlgAimControl::ToggleZoom() {
    if (attackKind != 1 || !inputEnabled)
        return;
    SlgUnit* unit = GetUnit();
    if (!unit || !unit->member)
        return;
    SlgTrajectoryManager* manager = SlgTrajectoryManager::GetInstance();
    if (zoomed) {
        zoomed = 0;
        zoomDegrees = defaultZoomDegrees;
    } else {
        zoomed = 1;
        const int32_t slot = unit->ResolveSlot(0x80);
        const BmWeaponEntry* w = unit->GetWeapon(0x80);
        // Potential 34 overrides the weapon's own zoom. Otherwise the zoom depends on the weapon's
        // level in its slot, which exists only for slots 0 to 4.
        if (unit->member->HasPotential(34))
            zoomDegrees = 10.0f;
        else if (w && w->record && slot >= 0 && slot <= 4)
            zoomDegrees = w->GetZoom(unit->member->Slot(slot).level);
        else
            zoomDegrees = 1.0f;
    }
    if (manager)
        manager->zoomFlag = zoomed;
    BmSound::PlaySe(kZoomSound, 0, 1.0f, 0.0f);
    SlgAimDisplayMessage(53, 20, nullptr, nullptr, zoomed);
    // Input stays off until UpdateAimFrame clears the flag, so a second toggle during the change
    // is refused by the test at the top.
    inputEnabled = 0;
    flags |= kZoomChanging;
}

void SlgAimControl::SetCameraSide(int32_t side) {
    // Reduces the argument to the two values used as a factor in placing the camera: negative
    // gives -1, and 0 or more gives 1.
    if (SlgTrajectoryManager* manager = SlgTrajectoryManager::GetInstance())
        manager->cameraSide = side < 0 ? -1 : 1;
    flags |= kSideChanging;
    inputEnabled = 0;
}

// Also switches off input and target evaluation. SendAimRotation, which runs each frame, would
// otherwise start the turning sound again.
void SlgAimControl::StopAimSounds() {
    if (turnSe_ != -1) {
        BmSound::StopSe(turnSe_);
        turnSe_ = -1;
    }
    inputEnabled = 0;
    evaluateTarget = 0;
}

void SlgAimControl::ShowWeaponHud() {
    SlgUnit* unit = GetUnit();
    const BmWeaponEntry* w = unit ? unit->GetWeapon(0x80) : nullptr;
    SlgAimDisplayMessage(49, attackKind);
    const int noRounds = attackKind == 5 || attackKind == 6 || attackKind == 7;
    // -1 stands for no shot count, as for the kinds that do not fire rounds or when there is no
    // member to ask.
    SlgAimDisplayMessage(51, noRounds || !unit || !unit->member
                                 ? -1
                                 : unit->member->GetShotsPerAttack(unit->ResolveSlot(0x80)));
    if (attackKind != 2 && attackKind != 9) {
        const int32_t slot = unit ? unit->ResolveSlot(0x80) : -1;
        float spread = 1.0f;
        if (w && w->record && slot >= 0 && slot <= 4)
            spread = std::max(w->GetSpread(unit->member->Slot(slot).level), 1.0f);
        // The unit's effective spread needs the shooting values of the damage code: the
        // weapon's spread stands for both until it exists.
        SlgAimDisplayMessage(54, static_cast<int32_t>(spread * 100.0f), nullptr, nullptr,
                             static_cast<int32_t>(spread * 100.0f));
    }
}

void SlgAimControl::HideAimHud() {
    SlgAimDisplayMessage(49, -1);
}

void SlgAimControl::ResetHud() {
    SlgAimDisplayMessage(49, -1);
    SlgAimDisplayMessage(55, -1);
    SlgAimDisplayMessage(51, -1);
}

// Tells whether the aim has settled enough to be confirmed. It gives 1 without a unit, but Confirm
// then refuses by itself.
int SlgAimControl::CanConfirm() {
    SlgUnit* unit = GetUnit();
    if (!unit)
        return 1;
    SlgUnitSystem* units = SlgUnitSystem::GetInstance();
    if (!units || !units->GetActingUnit())
        return 0;
    // A character that is not down must have a behaviour and that behaviour must be idle; a downed
    // one and a vehicle skip this test.
    if (unit->IsCharacter() && !unit->IsDown() && (!unit->behaviour || unit->behaviour->IsBusy()))
        return 0;
    // No battle camera moves: the camera is ready once the aim has taken over.
    if (flags & kCameraMoving)
        return 0;
    if (auto* turret = dynamic_cast<SlgTurretVehicle*>(unit))
        if (!turret->IsTurretAligned(0.0f))
            return 0;
    return 1;
}

// Checks the shot and, when it stands, publishes what the attack needs and freezes the aim. It
// returns 0 at the first failed test with `fired` untouched, so the player can go on aiming; the
// camera ray may already have been written by then.
int SlgAimControl::Confirm(int keepUnmarked) {
    SlgUnit* unit = GetUnit();
    SlgTrajectoryManager* manager = SlgTrajectoryManager::GetInstance();
    if (!unit || !unit->member)
        return 0;
    // The aim camera's position and its view toward the look point: the line a free shot takes.
    if (manager)
        SlgGetAimRay(this, &manager->cameraPosition, &manager->cameraDirection);
    // Rounds left, and the unit may attack now with the selected slot and no target.
    if (!unit->CanAttackTarget(nullptr, 0x80, 0, nullptr, 0))
        return 0;
    if (auto* turret = dynamic_cast<SlgTurretVehicle*>(unit))
        if (!turret->IsTurretAligned(0.0f))
            return 0;
    switch (attackKind) {
        case 2:
        case 9:
            if (!canFire)
                return 0;
            // The trajectory, launch point and hit point describe one lob and are handed over
            // together, so the shot follows the path that was last worked out.
            if (manager) {
                manager->trajectory = confirmedTrajectory;
                manager->launchPoint = launchEstimate;
                manager->hitPoint = hitPoint;
            }
            break;
        case 5: {
            // The held target must be healed (weapon type 32: a wounded character of the same
            // side) or repaired (type 31: a damaged vehicle of the same side).
            SlgUnit* target = controlTarget >= 0 ? SlgFindUnit(controlTarget) : nullptr;
            if (!canFire || !target)
                return 0;
            const int32_t type = SlgGetWeaponTypeOf(unit);
            const int wounded =
                target->GetSide() == unit->GetSide() && target->GetHp() < target->GetMaxHp();
            if (type == 32 && !(target->IsCharacter() && wounded))
                return 0;
            if (type == 31 && !(target->IsVehicle() && wounded))
                return 0;
            break;
        }
        case 7:
            if (!canFire)
                return 0;
            if (manager)
                manager->placementPoint = targetPoint;
            break;
        default:
            break;
    }
    // Turns under way are dropped, so the aim stays where it was confirmed and a later Restart
    // does not resume them.
    aimTurnActive = 0;
    bodyTurnActive = 0;
    aimTurnTime = bodyTurnTime = 0.0f;
    fired = 1;
    lockedTarget = -1;
    // `keepUnmarked` lets a caller confirm without marking the unit as having attacked.
    if (!keepUnmarked)
        unit->SetStatusBits(kSlgStatusAttacked);
    return 1;
}

void SlgAimControl::SendAimRotation() {
    SlgUnit* unit = GetUnit();
    if (!unit)
        return;
    if (unit->IsVehicle()) {
        // A vehicle's turning sound runs while the aim moves or a transition is under way, and
        // stops in the first frame without either. -1 means that no sound is playing; a handle of
        // 0 is turned into it, so the next frame tries again.
        const int moving = aimMoved || flags != 0;
        if (moving && (evaluateTarget || (flags & kCameraMoving))) {
            if (turnSe_ == -1) {
                const int32_t h = BmSound::PlaySe(kTurnSound, 0, 1.0f, 0.0f);
                turnSe_ = h != 0 ? h : -1;
            }
        } else if (turnSe_ != -1) {
            BmSound::StopSe(turnSe_);
            turnSe_ = -1;
        }
    }
    SlgUnitPostMessage rotate(unit, kSlgUnitStateAiming, 1800);
    rotate.SetParam0(pitch);
    rotate.SetParam1(yaw);
    rotate.SetParam2(0);
    rotate.Send();
}

// Rebuilds the aim's geometry from yaw and pitch: gaze offset, then pivot, then eye and look
// point, each resting on the one before. It must run after the turn step and the target lock, or
// the camera would show last frame's direction.
void SlgAimControl::UpdateAimFrame() {
    SlgUnit* unit = GetUnit();
    if (!unit)
        return;
    SlgTrajectoryManager* manager = SlgTrajectoryManager::GetInstance();
    const float side = manager ? static_cast<float>(manager->cameraSide) : -1.0f;
    SlgGetAimGaze(unit, &pivotOffset);
    SlgGetAimPivot(manager, unit, &pivotOffset, yaw, attackKind == 9, &pivot);
    prevCamera = aimCamera;
    SvMatrix r;
    SlgGetAimRotation(unit, yaw, pitch, attackKind == 8 || attackKind == 10, &r);
    if (attackKind == 1) {
        // The scope: the eye at the pivot, both moved aside by the gaze's x.
        const SvVector ahead = {0.0f, 0.0f, pivotOffset.z, 0.0f};
        SvVector a;
        SvMtxTransformVector(&a, &r, &ahead);
        SvVector aside = {pivotOffset.x, 0.0f, 0.0f, 0.0f}, l;
        SvMatrix turn;
        SlgGetAimRotation(unit, yaw, 0, 0, &turn);
        SvMtxTransformVector(&l, &turn, &aside);
        aimCamera = {pivot.x - l.x, pivot.y - l.y, pivot.z - l.z, 1.0f};
        // The look point is the eye plus the forward offset turned by yaw and pitch, so the view
        // runs parallel to the aim although the eye was moved aside.
        aimLook = {aimCamera.x + a.x, aimCamera.y + a.y, aimCamera.z + a.z, 1.0f};
    } else if (SlgIsDistanceAimKind(attackKind)) {
        // Lobbed and placement aiming: the camera behind the pivot, level; the look point
        // follows the landing point.
        SvMatrix turn;
        SlgGetAimRotation(unit, yaw, 0, 0, &turn);
        SlgPlaceAimCamera(&pivot, &turn, &pivotOffset, side, &aimCamera, nullptr);
        SlgUpdateLobAim(this);
    } else {
        SlgPlaceAimCamera(&pivot, &r, &pivotOffset, side, &aimCamera, &aimLook);
    }
    CamSys* camera = CamSys::GetInstance();
    // The rig is moved only while the aim holds the camera; after returnCamera the camera system's
    // own mode drives it.
    if (camera && camera->rig && savedCameraMode_ != -1) {
        camera->rig->MoveTo(&camera->rig->eye, aimCamera);
        camera->rig->MoveTo(&camera->rig->target, aimLook);
    }
    // The camera counts as ready at once: it settles once the aim turn ended and a vehicle's
    // turret is aligned.
    if ((flags & (kCameraMoving | kSideChanging | kZoomChanging | kSwitching)) && !aimTurnActive) {
        auto* turret = dynamic_cast<SlgTurretVehicle*>(unit);
        if (!turret || turret->IsTurretAligned(0.0f)) {
            // All transitions end together, and only here does input come back after them.
            // `kFinished` is not in the mask and stays set.
            flags &= ~(kCameraMoving | kSideChanging | kZoomChanging | kSwitching);
            cameraResetPending = 0;
            inputEnabled = 1;
        }
    }
}

// The order matters: the timed turn moves the aim, the lock may correct it, the frame is built
// from the result, and then the unit is told. After a shot this part rests, while the display of
// shots to destroy is still updated until the aim is finished.
void SlgAimControl::Phase2Begin() {
    if (!(flags & kFinished)) {
        if (!fired) {
            StepAimTurn();
            SlgUpdateTargetLock(this);
            UpdateAimFrame();
            if (!cameraResetPending)
                SendAimRotation();
        }
        // The target is evaluated only with no transition pending, since the camera and line are
        // not settled before that; while switching, just the free line is kept up to date.
        if (evaluateTarget && flags == 0 && !fired)
            SlgEvaluateTarget(this);
        else if (flags & kSwitching)
            SlgUpdateFreeLine(this);
        SlgAimShowShotsToDestroy(this);
    }
    // Stored last, and even when finished or fired, so that the next Rotate measures movement
    // against this frame's final aim.
    prevPitch = pitch;
    prevYaw = yaw;
    prevDistance = distance;
}
