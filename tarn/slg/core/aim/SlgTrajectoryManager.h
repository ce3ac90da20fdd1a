#pragma once
// SlgTrajectoryManager ("STMG"): where a unit's weapon fires from, the lob distance that reaches
// a target, the ballistic record of a lob, and the aim the aim controller confirmed. One per
// battle; users reach it through GetInstance().
#include <cstdint>

#include "tarn/framework/KdUnit.h"
#include "tarn/sv/SvMath.h"

class SlgUnit;

// A lob: rotation identity with the launch point as translation, the velocity in units per
// second (w = 1) and the lifetime in ticks. p(t) = launch + v t + (0, -49 t^2, 0).
struct SlgTrajectory {
    SvMatrix matrix;
    SvVector velocity;
    int32_t lifetime;
};

constexpr float kSlgHalfGravity = 49.0f;
// Interface display flags while aiming.
constexpr uint32_t kSlgAimDisplayOn = 0x800000;
constexpr uint32_t kSlgAimDisplayOff = 0x200000 | 0x800 | 4 | 0x4000;

// The lob solve. a: horizontal distance muzzle to target (> 0), b: target height above the
// muzzle, c: apex height above the muzzle, e: the drop from the muzzle to the ground (-m). The
// ground distance of the arc, or -1 when no arc reaches the target (also for a = 0 or c = 0).
float SlgSolveLobDistance(float a, float b, float c, float e);
// Vertical launch speed and flight time of a lob whose apex is `apex` above the launch point
// and which lands `drop` below it (drop >= 0 lands lower). 0 when no flight exists (no root or
// a time of 0).
int SlgSolveLobFlight(float* vy, float* time, float apex, float drop);
// The record's point at time t (seconds).
void SlgGetTrajectoryPoint(SvVector* out, const SlgTrajectory* record, float t);
// Ticks per second: refresh rate x frame step / frame interval.
float SlgGetTicksPerSecond();

// The lob display (message 57): the unit's position, the apex height, the muzzle, the launch
// estimate and the hit point with its flag (0: no hit this frame, the point is (0, 0, 0, 1)).
struct SlgAimArc {
    SvVector position;
    float apexHeight;
    SvVector muzzle;
    SvVector launch;
    SvVector hit;
    int32_t hitValid;
};

// Interface display switches (the battle interface installs them; none: nothing happens).
struct SlgAimDisplayHooks {
    void (*setFlags)(uint32_t bits);
    void (*clearFlags)(uint32_t bits);
    // An aiming-display message (49..61) with up to two values and two points (null: none).
    void (*message)(int32_t id, int32_t value, int32_t second, const SvVector* a,
                    const SvVector* b);
    // Message 57.
    void (*arc)(const SlgAimArc& arc);
};
void SlgSetAimDisplayHooks(const SlgAimDisplayHooks* hooks);
const SlgAimDisplayHooks& SlgGetAimDisplayHooks();
// Sends an aiming-display message through the installed hooks (none: nothing happens).
void SlgAimDisplayMessage(int32_t id, int32_t value, const SvVector* a = nullptr,
                          const SvVector* b = nullptr, int32_t second = 0);
void SlgAimDisplayArc(const SlgAimArc& arc);

class SlgTrajectoryManager : public KdUnit {
  public:
    static constexpr uint32_t kProcessMessages = 0x20000000u;

    explicit SlgTrajectoryManager(Task* parent);
    ~SlgTrajectoryManager() override;
    static SlgTrajectoryManager* GetInstance();

    void Phase2Begin() override;

    void SetAimDisplay(int on);
    // The weapon's firing point in world space ((0, 0, 0, 1) without a unit or weapon).
    void GetMuzzlePosition(SlgUnit* unit, SvVector* out, int useExplosiveSlot);
    // The muzzle in world space for an aim of (yaw, pitch), and its height above the unit.
    int GetAimMuzzle(SlgUnit* unit, int32_t yaw, int32_t pitch, SvVector* out);
    float LobDistanceTo(SlgUnit* unit, const SvVector* target, int32_t yaw, int32_t pitch,
                        float apexHeight);
    // 1 when built; 0 (record's velocity and lifetime untouched) when no flight exists.
    int BuildTrajectory(SlgTrajectory* out, SlgUnit* unit, int32_t yaw, int32_t pitch,
                        int32_t lifetime, int fromNode, float distance, float apexHeight);
    static int32_t GetLobPitch() { return -3640; }
    void ToggleCameraSide() { cameraSide = -cameraSide; }
    // The aim controller ends: its flags go.
    void ClearAimFlags();

    SvVector placementPoint = {0.0f, 0.0f, 0.0f, 1.0f};
    SvVector cameraPosition = {0.0f, 0.0f, 0.0f, 1.0f};
    SvVector cameraDirection = {0.0f, 0.0f, 0.0f, 1.0f};
    int32_t targetFlag = 0;
    int32_t aimActive = 0;
    int32_t cameraSide = -1;
    int32_t zoomFlag = 0;
    SlgTrajectory trajectory;
    SvVector launchPoint = {0.0f, 0.0f, 0.0f, 1.0f};
    SvVector hitPoint = {0.0f, 0.0f, 0.0f, 1.0f};
};
