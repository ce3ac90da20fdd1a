#pragma once
// The action camera (tag "SACM"): the battle's scripted camera for single moments (an attack's
// close-up, the interception camera, a falling unit, the barrage and occupation views). One
// instance at most, a child of the battle camera system: a caller places it, sets options and
// activates it; from the next update it holds the camera system still and feeds it the eye and
// target every frame. Placements that ask for it search round the target for an eye free of
// map collision.
#include <cstdint>

#include "tarn/framework/KdUnit.h"
#include "tarn/sv/SvMath.h"

class CamSys;
class KdEntity;

class SlgActionCamera : public KdUnit {
  public:
    static constexpr uint32_t kPlaced = 0x80;
    static constexpr uint32_t kActive = 0x100;
    static constexpr uint32_t kNotPlaced = 0x200;
    static constexpr uint32_t kCutPending = 0x1000;

    static SlgActionCamera* GetInstance();
    // Resets the running camera, or makes one under `parent` (the camera system when null); null
    // without a parent.
    static SlgActionCamera* Start(Task* parent = nullptr);
    static void End();

    explicit SlgActionCamera(Task* parent);
    ~SlgActionCamera() override;
    void Kill() override;

    void SetEyeAndTarget(const SvVector* eye, const SvVector* target, int search);
    void SetDistanceView(const SvVector* from, const SvVector* target, int search, float height,
                         float distance);
    void SetDistanceViewSafe(const SvVector* from, const SvVector* target, int search, float height,
                             float distance);
    // `unitEye` and `unitTarget`: the battle system's close-up placement of the unit.
    void SetUnitCloseUp(int32_t unitId, const SvVector* lookPoint, int focus);
    void SetMapObjectCloseUp(KdEntity* entity, const SvVector* target, int focus);
    void SetEntityView(const SvVector* position, int32_t heading, const SvVector* eyeOffset,
                       const SvVector* targetOffset, int search);
    void SetLineView(const SvVector* a, const SvVector* b, int targetAtA, const SvVector* eyeOffset,
                     const SvVector* targetOffset, int search);
    void DisableCollision();
    void SetInterpolationTime(float t);
    void SetFieldOfView(int32_t angle) {
        fovOverride = 1;
        fovOverrideValue = angle;
    }
    int Activate();
    void StartTimer(int fromZero) {
        timerRunning = 1;
        if (fromZero)
            timer = 0;
    }
    int IsTimeUp(int32_t kind, int32_t frames) const;
    void NotifyUnitReady(int32_t unitId, int32_t value);
    void Update();
    void Reset();
    // The eye search round the target; `eye` takes the result.
    void CheckCameraPlace(const SvVector* eyeAt, const SvVector* target, int32_t checkNum);

    uint32_t flags = kNotPlaced;
    int32_t step = 1000;
    int32_t kind = 0;
    SvVector target = {0.0f, 0.0f, 0.0f, 1.0f};
    SvVector eye = {0.0f, 0.0f, 0.0f, 1.0f};
    SvVector eyeCopy = {0.0f, 0.0f, 0.0f, 1.0f};
    int32_t closeUpUnit = -1;
    int32_t unitReady = 0;
    int32_t cutToPlace = 1;
    int32_t fovOverride = 0;
    int32_t fovOverrideValue = 0;
    int32_t cameraKind = 0;
    int32_t timer = 0;
    int32_t timerRunning = 0;
    int32_t hiddenUnit = -1;
    int32_t collisionOff = 0;
    int32_t savedCollisionLevel2 = 0;
    int32_t savedCollisionLevel = 0;
    float savedNearDistance = 0.0f;
    int32_t savedInterpKind = 0;
    int32_t savedMode = 0;

  private:
    void placed(int32_t placementKind, int search);
    // The kind-4 placements' end: the camera system's close-up field of view (angle index of the
    // camera record), near distance and collision level, and the focus.
    void closeUp(int32_t fovAngle, int focus, int32_t focusUnitId);
    void restoreHiddenUnit();
    void updatePlacement();
    void applyToCamera(const SvVector* eyeAt);
};
