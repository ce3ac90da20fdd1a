#pragma once
// SlgAimControl ("STCL"): the player's manual aiming while a unit attacks: the attack kind of
// the selected weapon, its ranges and limits, the aim angles and lob distance turned from the
// pad, smooth aim turns, and the hand-over of the aim to the trajectory manager.
#include <cstdint>

#include "tarn/framework/KdUnit.h"
#include "tarn/slg/core/aim/SlgTrajectoryManager.h"
#include "tarn/sv/SvMath.h"

class SlgUnit;

// The attack kind of a weapon type (-1: none).
int32_t SlgGetAttackKind(int32_t weaponType);
// Kinds aimed by yaw and distance (2, 7, 9).
int SlgIsDistanceAimKind(int32_t kind);

class SlgAimControl : public KdUnit {
  public:
    static constexpr uint32_t kProcessMessages = 0x20000000u;
    // `flags` bits.
    static constexpr int32_t kCameraMoving = 1;
    static constexpr int32_t kSideChanging = 2;
    static constexpr int32_t kZoomChanging = 4;
    static constexpr int32_t kSwitching = 8;
    static constexpr int32_t kFinished = 0x10;

    SlgAimControl(Task* parent, int32_t unitId);
    ~SlgAimControl() override;

    void Phase1Begin() override;
    void Phase2Begin() override;

    SlgUnit* GetUnit() const;
    // The selected weapon's kind and values; 0 without a weapon.
    int LoadWeapon();
    void Start(int32_t targetUnitId);
    void Rotate(int fine, float dx, float dy);
    // A smooth turn of pitch, yaw and distance to the given values over `frames`.
    void BeginAimTurn(int32_t toPitch, int32_t toYaw, float toDistance, float frames);
    void StepAimTurn();
    void Finish();
    // Start again with the weapon now selected, keeping the aim.
    void Restart();
    // Kind 1: the scope's field of view in or out (10 degrees with potential 34, else the
    // weapon's zoom at its level); input off until the view settles.
    void ToggleZoom();
    // The camera to the shoulder `side` (+1 or -1); input off until it settles.
    void SetCameraSide(int32_t side);
    void StopAimSounds();
    // The aiming display: the weapon's kind, rounds and spread; hidden; reset.
    void ShowWeaponHud();
    void HideAimHud();
    void ResetHud();
    // 1 when a shot may be confirmed now (1 too when the unit is gone).
    int CanConfirm();
    // Hands the aim to the trajectory manager; 1 on success. Unless `keepUnmarked`, the
    // member's status gets its attacked bit (0x100).
    int Confirm(int keepUnmarked);
    // The aim to the unit's AIMING state (pitch, yaw); a vehicle's turret-turn sound follows
    // the aim's moves.
    void SendAimRotation();

    int32_t attackKind = -1;
    int32_t zoomed = 0;
    int32_t inputEnabled = 0;
    int32_t flags = 0;
    int32_t cameraResetPending = 1;
    int32_t unitId;
    int32_t lockedTarget = -1;
    // The target the control object held at the start (the aim of kind 5; -1 none).
    int32_t controlTarget = -1;
    int32_t pitch = 0;
    int32_t yaw = 0;
    int32_t roll = 0;
    float maxRange = 0.0f;
    float minRange = 0.0f;
    float distance = 0.0f;
    float apexHeight = 0.0f;
    int32_t shotLifetime = 0;
    float depressionDegrees = 0.0f;
    float elevationDegrees = 0.0f;
    int32_t recomputeLanding = 0;
    int32_t lobStage = 0;
    int32_t aimChanged = 0;
    int32_t aimMoved = 0;
    int32_t prevPitch = 0;
    int32_t prevYaw = 0;
    float prevDistance = 0.0f;
    int32_t fired = 0;
    int32_t canFire = 0;
    int32_t lineValid = 0;
    // Aim turn: start, delta, frames and time.
    int32_t aimPitchStart = 0, aimPitchDelta = 0, aimYawStart = 0, aimYawDelta = 0;
    float aimDistanceStart = 0.0f, aimDistanceDelta = 0.0f;
    float aimTurnFrames = 0.0f, aimTurnTime = 0.0f;
    int32_t aimTurnActive = 0;
    float bodyTurnTime = 0.0f;
    int32_t bodyTurnActive = 0;
    // The scope's field of view and the camera's default one, in degrees.
    float zoomDegrees = 0.0f;
    float defaultZoomDegrees = 0.0f;
    // The pad inversion settings (horizontal, vertical).
    int32_t invertX = 0;
    int32_t invertY = 0;
    // Evaluate the target under the aim every frame (the ATTACK state sets it).
    int32_t evaluateTarget = 0;
    // The target evaluation: collision requests (camera ray, target line, muzzle line), the
    // target found under the aim, the marked target and the marker shown.
    int32_t rayRequest = 0;
    int32_t targetRequest = 0;
    int32_t lineRequest = 0;
    int32_t targetFound = 0;
    int32_t targetUnitId = -1;
    int32_t targetRelation = -1;
    SvVector targetPoint = {0.0f, 0.0f, 0.0f, 1.0f};
    int32_t markedTargetId = -1;
    int32_t markedObjectId = 0;
    SvVector muzzlePoint = {0.0f, 0.0f, 0.0f, 1.0f};
    SvVector lineEnd = {0.0f, 0.0f, 0.0f, 1.0f};
    int32_t marker = -1;
    // The damage preview: shots to destroy the target, the second value shown (the preview's
    // critical result), the damage one shot would deal and the unit it was taken for.
    int32_t shotsToDestroy = -1;
    int32_t previewValue = -1;
    int32_t predictedDamage = 0;
    int32_t previewTargetId = -1;
    int32_t previewValid = 0;
    // The aim camera: the gaze vector, the pivot it circles, the camera and its look point.
    SvVector pivotOffset = {0.0f, 0.0f, 0.0f, 1.0f};
    SvVector pivot = {0.0f, 0.0f, 0.0f, 1.0f};
    SvVector aimCamera = {0.0f, 0.0f, 0.0f, 1.0f};
    SvVector aimLook = {0.0f, 0.0f, 1.0f, 1.0f};
    SvVector prevCamera = {0.0f, 0.0f, 0.0f, 1.0f};
    // Lobbed aiming: the launch estimate, the landing point shown, the arc and confirmation
    // requests, the hit kept from the arc, the built and the confirmed trajectories.
    SvVector launchEstimate = {0.0f, 0.0f, 0.0f, 1.0f};
    SvVector hitPoint = {0.0f, 0.0f, 0.0f, 1.0f};
    SvVector landingPoint = {0.0f, 0.0f, 0.0f, 1.0f};
    SvVector lastHit = {0.0f, 0.0f, 0.0f, 1.0f};
    int32_t lastHitUnit = -1;
    int32_t lastHitObject = 0;
    SvVector segmentStart = {0.0f, 0.0f, 0.0f, 1.0f};
    int32_t requestYaw = 0;
    int32_t lobRequest = 0;
    int32_t confirmRequest = 0;
    SlgTrajectory lobTrajectory{};
    SlgTrajectory confirmedTrajectory{};
    // The aim frame: the pivot, the camera and (lobbed kinds) the landing point; the camera
    // settles (input opens) once the aim turn ended.
    void UpdateAimFrame();
    // Kind 5, or 6 with weapon flag 0x800: aimed at units of the own side.
    int TargetsAllies() const { return targetsAllies(); }
    // Takes every collision request back.
    void ReleaseRequests();
    // The scope view (kind 1): a screen of its own, clipped to the debug menu's clip rectangle,
    // in the battle view's environment (screen mode 3) with the scope's mipmap bias; Close puts
    // the battle's screen back (mode 2).
    void OpenScopeView();
    void CloseScopeView();
    int32_t scopeOpen = 0;
    float viewport[4] = {};
    float savedMipmapBias = 0.0f;

  private:
    class SvScreen* scopeScreen_ = nullptr;
    class SvScreen* savedScreen_ = nullptr;
    static constexpr int32_t kTurnSound = 301048;
    static constexpr int32_t kZoomSound = 301049;
    int32_t turnSe_ = -1;
    // The camera system's mode before the aim took the camera (-1 while it has not).
    int32_t savedCameraMode_ = -1;
    void takeCamera();
    void returnCamera();
    // Kind 5, or 6 with weapon flag 0x800.
    int targetsAllies() const;
    // Takes the start target when the kind may aim at it; 1 when locked.
    int takeStartTarget(int32_t targetUnitId);
};
