#pragma once
// The battle camera system (tag "SCAM"): one task that drives the battle camera through the
// camera rig toward goals computed from its mode (hold, follow the acting unit, follow a unit,
// focus) and parameter row, keeps the eye out of walls, hides soldiers standing too close to the
// eye and turns with the player's rotation input. What it needs of the units, the pad and the
// battle system comes through the hooks the upper battle folders install.
#include <cstdint>

#include "tarn/framework/KdUnit.h"
#include "tarn/sv/SvMath.h"

class CameraRig;
class KdEntity;
class SvCamera;
class SvScreen;
struct BmSlgCameraInfo;

// A unit as the camera sees it.
struct CamSysUnitInfo {
    SvVector point;        // reference point in world space
    int32_t vehicle;       // 1 for vehicle units
    int32_t heading;       // 16-bit angle
    uint32_t classFlags;   // the member's class flags
    int32_t cameraClass;   // aim-table row 0..28; -1 without a weapon in the selected slot
    int32_t concealed;     // the unit is concealed
    int32_t inputAllowed;  // its influence record carries flag 1
    int32_t group;         // collision group
};

struct CamSysHooks {
    // The acting unit's id, -1 without one.
    int32_t (*actingUnit)() = nullptr;
    // 0 when the unit does not exist.
    int (*findUnit)(int32_t unitId, CamSysUnitInfo* out) = nullptr;
    // The close-up placement of the battle system: eye and target of the unit looking at a point.
    int (*closeUp)(int32_t unitId, const SvVector* look, SvVector* eye, SvVector* target) = nullptr;
    // The unit id whose collision entity this is (-1 for none); `character` tells a soldier.
    int32_t (*unitOfEntity)(KdEntity* entity, int* character) = nullptr;
    // Sets or clears a unit's camera-hidden flag (0x10).
    void (*setCameraHidden)(int32_t unitId, int hidden) = nullptr;
    // The unit system's focused unit.
    void (*setFocusedUnit)(int32_t unitId) = nullptr;
    // Held pad bits of the current player and the stick's vertical value.
    uint32_t (*padHeld)() = nullptr;
    float (*stickY)() = nullptr;
    // The camera-reverse options: -1 reversed, 1 normal (0 reads as 1).
    int (*reverseX)() = nullptr;
    int (*reverseY)() = nullptr;
    // An event script runs (the action camera stands still).
    int (*eventActive)() = nullptr;
    // Shows a unit a caller hid again (its arm slot 0 recomputed); 0 when it no longer exists.
    int (*showUnit)(int32_t unitId) = nullptr;
    // The battle system's view flag is set and its return mark is not 1 (a close-up holds).
    int (*closeUpView)() = nullptr;
    // The battle frame step (2 at 30 frames a second; 0 reads as the frame interval).
    float (*frameStep)() = nullptr;
    // What the camera events change of the battle: the battle system's view flag (1 while a
    // close-up holds) and return mark, whether the area manager is idle (no switch under way or
    // pending), the screen fade (0 black at once, 1 out of black and 2 into black over `time`,
    // 3 clear at once), whether the AI acts, the canvas mark, the music level offset, the
    // interface's display flags and messages, the map entity server's close-up bit, the display
    // switch of the current area's units (mode 1: all but the never visible, status bit 28;
    // mode 0: only the always visible, bit 27) and the battle's stored overview yaw.
    int (*viewFlag)() = nullptr;
    void (*setViewFlag)(int on) = nullptr;
    void (*setReturnMark)(int on) = nullptr;
    int (*areaIdle)() = nullptr;
    void (*fade)(int32_t mode, int32_t time) = nullptr;
    int (*aiActing)() = nullptr;
    void (*canvas)(int marked) = nullptr;
    void (*musicOffset)(float offset) = nullptr;
    void (*maskDisplayFlags)(uint32_t keep, uint32_t set) = nullptr;
    void (*interfaceMessage)(int32_t message, const SvVector* point) = nullptr;
    void (*closeUpBit)(int on) = nullptr;
    void (*areaUnitDisplay)(int32_t mode) = nullptr;
    int32_t (*overviewYaw)() = nullptr;
    // The battle-wide capsule switch of the camera collision.
    int (*capsuleSwitch)() = nullptr;
};
void CamSysSetHooks(const CamSysHooks* hooks);
const CamSysHooks& CamSysGetHooks();

// A field of view in 16-bit angle units into the screen's projection: 0 orthographic, else
// perspective.
void CamSysSetProjectionFov(SvScreen* screen, int32_t fov);

// Fields of the bound camera record.
struct CamSysRecord {
    float nearDistance, rotationSpeed, followHeight, interpAfterCloseUp, interpDefault,
        collisionRadius, closeUpDuration, closeUpEyeHeight;
};
// The record's values (defaults without a bound record).
CamSysRecord CamSysReadRecord(const BmSlgCameraInfo* info);

class CamSys : public KdUnit {
  public:
    static constexpr uint32_t kInputOff = 0x2;
    static constexpr uint32_t kSnap = 0x4;
    static constexpr uint32_t kNoGoals = 0x8;
    static constexpr int32_t kMaxBlocking = 10;

    static CamSys* GetInstance();
    // The battle frame step (the hook's, else the display frame interval).
    static float FrameStep();
    CamSys(Task* parent, SvCamera* camera, SvScreen* screen);
    ~CamSys() override;
    void Kill() override;
    void Phase4Begin() override;

    void Update();
    void SetCameraParam(int32_t kind);
    void SetInterpolationTime(float t);
    void SetInterpolationRamp(float t, float goal);
    int SetParamRow(int32_t row);
    void FocusUnit(int32_t unitId, int force);
    void FocusMapObject(int32_t objectId, int force);
    void SetFollowUnit(int32_t unitId) { followedUnit = unitId; }
    void RefreshFollowGoal();
    void HandleInput();
    // Blocking soldiers: release every listed one; gather those near an eye.
    void ReleaseBlockingUnits();
    void GatherBlockingUnits(const SvVector* eye);
    // Collision handling on the goals (eye adjusted in place).
    void Collide(SvVector* eye, SvVector* target);

    // A focus map object lookup (the map collision server); 0 when it does not know it.
    static void SetMapObjectLookup(int (*lookup)(int32_t objectId, SvVector* position));

    CameraRig* rig = nullptr;
    SvCamera* camera = nullptr;
    SvScreen* screen = nullptr;
    uint32_t flags = 0;
    BmSlgCameraInfo* cameraRecord = nullptr;
    int32_t mode = 2;
    int32_t row = 0;
    SvVector params = {0.0f, 200.0f, 200.0f, 1.0f};
    float distance = 0.0f;
    int32_t collisionLevel = 0;
    int32_t blockingUnits[kMaxBlocking] = {};
    int32_t blockingCount = 0;
    SvVector lastTarget = {0.0f, 0.0f, 0.0f, 1.0f};
    SvVector lastEye = {0.0f, 0.0f, 0.0f, 1.0f};
    int32_t followedUnit = -1;
    int32_t previousFollowed = -1;
    int32_t pitch = 0;
    int32_t yaw = 0x8000;
    int32_t savedFov = 0;
    int32_t interpKind = 2;
    float interpTime = 0.0f;
    float interpCountdown = 0.0f;
    float interpTimeGoal = 0.0f;
    int32_t focusUnit = -1;
    int32_t focusObject = 0;
    float focusHold = 0.0f;
    int32_t collisionGroup = 0;
    int32_t actionCameraMark = 0;
    int32_t enabled = 1;

  private:
    void computeGoals();
    void setSpeeds(float t, bool all);
    int32_t blockerUnit(int32_t* before) const;
};

// The battle's camera system under `group`, over the environment server's first camera and
// screen.
CamSys* CamSysCreate(Task* group);
// The battle system's frame step of the cameras: the action camera, then the camera system and
// its rotation input.
void CamSysFrameStep();
