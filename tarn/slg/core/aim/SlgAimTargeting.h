#pragma once
// What the aim points at: the target lock, the muzzle line and the target switch's choice.
#include <cstdint>

#include "tarn/sv/SvMath.h"

class SlgAimControl;
class SlgUnit;
struct SlgCollisionHitRecord;

constexpr float kSlgMuzzleLineLength = 30.0f;

// The muzzle line's end toward `toward`, at most 30 units from the muzzle.
void SlgGetMuzzleLineEnd(SvVector* out, const SvVector* muzzle, const SvVector* toward);

// One candidate of a target switch: its unit id and the aim yaw onto it.
struct SlgSwitchCandidate {
    int32_t unitId;
    int32_t yaw;
};
// The candidate a switch from `yaw` in `direction` (0 or 1) takes: the nearest of the requested
// side, else the farthest of the other; a candidate straight ahead is never taken. Its index,
// or -1.
int32_t SlgPickSwitchTarget(const SlgSwitchCandidate* candidates, int32_t count, int32_t yaw,
                            int32_t direction);

// The aim angles onto a point or a unit (0 without the acting unit or its weapon).
int SlgAimAtPoint(SlgAimControl* aim, const SvVector* point, int32_t* pitch, int32_t* yaw);
int SlgAimAtUnit(SlgAimControl* aim, SlgUnit* target, int32_t* pitch, int32_t* yaw);
// The lob distance along `yaw` onto the target's position; -1 outside [minRange, maxRange].
float SlgAimLobDistanceTo(SlgAimControl* aim, SlgUnit* target, int32_t yaw);
// Keeps the locked target in the sights; drops the lock when it vanished, left the range or
// the pitch limits (lobbed kinds: when no lob reaches it).
void SlgUpdateTargetLock(SlgAimControl* aim);

// Aiming-display messages this code sends.
constexpr int32_t kSlgAimMsgShots = 50;
constexpr int32_t kSlgAimMsgPreview = 52;
constexpr int32_t kSlgAimMsgMarker = 55;
constexpr int32_t kSlgAimMsgLob = 57;
constexpr int32_t kSlgAimMsgLobTarget = 58;
constexpr int32_t kSlgAimMsgTurn = 59;
constexpr int32_t kSlgAimMsgMuzzleLine = 60;
// Target marker states (message 55).
constexpr int32_t kSlgMarkerNone = 0;
constexpr int32_t kSlgMarkerOwnSide = 1;
constexpr int32_t kSlgMarkerOtherSide = 2;
constexpr int32_t kSlgMarkerObject = 3;

// The aim ray of the unit: from its aim height along (yaw, pitch).
void SlgGetAimRay(SlgAimControl* aim, SvVector* origin, SvVector* direction);
// One frame of the target evaluation (direct-fire kinds): the camera ray finds the first unit
// that counts under the aim, the target line from the muzzle tells whether it is clear, and
// the marker follows; kind 0 also keeps the muzzle line.
void SlgEvaluateTarget(SlgAimControl* aim);
// The units a switch may take (another side's units discovered by the unit's side; for kinds
// aimed at allies, the acting influence's own units), at most `capacity`; their count.
int32_t SlgGetSwitchCandidates(SlgAimControl* aim, SlgUnit** out, int32_t capacity);
// Turns the aim to the next target in `direction` (0 or 1); 1 when a new target is locked.
int SlgSwitchTarget(SlgAimControl* aim, int32_t direction);
// Lobbed and placement aiming (kinds 2, 7, 9), inside the aim frame: the launch estimate, the
// arc request along the trajectory and its confirmation ray from the camera, the landing
// point, the lob display (message 57) and the look point.
void SlgUpdateLobAim(SlgAimControl* aim);
// The muzzle line while a target switch runs (kind 0).
void SlgUpdateFreeLine(SlgAimControl* aim);
// Weapon types whose aim shows no damage preview.
int SlgHasNoDamagePreview(int32_t weaponType);
// The damage preview of one shot at `target` over the target line's hits (no target, a weapon
// without a preview or a target of the own side: none).
void SlgAimDamagePreview(SlgAimControl* aim, SlgUnit* target, const SlgCollisionHitRecord* hits);
// The frame step's shots-to-destroy readout: the target's hit points over the previewed damage,
// shown with the second preview value (messages 50 and 52; -1 without a preview or while a
// target switch runs).
void SlgAimShowShotsToDestroy(SlgAimControl* aim);
// Installs the aim target search's hooks over the unit system, the scout server and the battle
// camera (the operated unit is the acting unit).
void SlgAimInstallSearchHooks();
