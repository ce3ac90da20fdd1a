#pragma once
// Aim geometry shared by every aiming user: where on a unit to aim, the pose the aiming camera
// takes, a character's chest and muzzle, the yaw and pitch that bring a weapon onto a point
// (with the camera's shoulder), and the aiming camera's placement. Angles are 16-bit units.
#include <cstdint>

#include "tarn/sv/SvMath.h"

class KdEntity;
class SlgCollisionObject;
class SlgTrajectoryManager;
class SlgUnit;

constexpr int32_t kSlgChestNode = 0x324000;
constexpr int32_t kSlgWeaponAttachNode = 0x1320101;
constexpr int32_t kSlgTurretYawNode = 0x1210111;

// GetAimAngles modes.
constexpr int32_t kSlgAimDirect = 0;
constexpr int32_t kSlgAimScope = 1;
constexpr int32_t kSlgAimLob = 2;
constexpr int32_t kSlgAimVehicleGun = 3;

// The selected weapon's type (record word at 16), or -1.
int32_t SlgGetWeaponTypeOf(const SlgUnit* unit);
int32_t GetAimPoseIndex(int32_t weaponType, int32_t variant);
int32_t GetUnitAimPoseIndex(SlgUnit* unit);
// The object's world position and 0; (0, 0, 0, 1) and 0 without one; (0, 0, 0, 1) and 1 when
// its placement-exclusion query answers true.
int GetObjectPosition(KdEntity* object, SvVector* out);
int SlgGetUnitAimPosition(SlgUnit* shooter, SlgCollisionObject* target, SvVector* out,
                          int32_t weaponType, int precise, int objectQuery = 0, int forceProne = 0,
                          int raised = 0);
// The chest relative to the unit (characters only; 0 otherwise).
int GetChestPosition(SlgTrajectoryManager* manager, SlgUnit* unit, SvVector* out);
// The weapon's firing point relative to the unit (characters only; 0 otherwise).
int GetCharacterMuzzleOffset(SlgTrajectoryManager* manager, SlgUnit* unit, SvVector* out);
// Pitch and yaw onto `point`; both left as they are when the point is at the pivot.
void GetAimAngles(SlgTrajectoryManager* manager, SlgUnit* unit, const SvVector* point,
                  const SvVector* offset, int32_t mode, int32_t* pitch, int32_t* yaw);
// The unit's gaze vector (target-mode gaze table, by its aim pose and posture); the pose index
// used, or -1 without one ((0, 0, 0, 1) then).
int SlgGetAimGaze(SlgUnit* unit, SvVector* out);
// The point the aim camera circles: a character's chest height plus the gaze height with the
// chest's horizontal offset turned by `yaw`; a vehicle's turret yaw node raised by the gaze
// height, before or after the world matrix.
void SlgGetAimPivot(SlgTrajectoryManager* manager, SlgUnit* unit, const SvVector* gaze, int32_t yaw,
                    int offsetAfterTransform, SvVector* out);
// Y by yaw then X by pitch; in the body's frame (yaw relative to the body) when `bodyFrame`.
void SlgGetAimRotation(SlgUnit* unit, int32_t yaw, int32_t pitch, int bodyFrame, SvMatrix* out);
// Camera = pivot - R (0, 0, gaze.z) + R (gaze.x side, 0, 0); look = pivot + R (gaze.x side, 0, 0).
void SlgPlaceAimCamera(const SvVector* pivot, const SvMatrix* rotation, const SvVector* gaze,
                       float side, SvVector* camera, SvVector* look);
// The aim camera onto `point`: the camera position and the look point from the unit's gaze
// entry (the target-mode gaze table); 0 when the unit has no pose index.
int GetAimCameraPlacement(SlgTrajectoryManager* manager, SlgUnit* unit, const SvVector* point,
                          SvVector* cameraPosition, SvVector* lookPoint);
int GetAimCameraPlacementForUnit(SlgTrajectoryManager* manager, SlgUnit* unit,
                                 SlgCollisionObject* target, SvVector* cameraPosition,
                                 SvVector* lookPoint);
// Turns (x, z) about Y by asin(ratio) with the ratio clamped to [-1, 1]; a 0/0 ratio turns 0.
void SlgTurnByOffsetRatio(SvVector* v, float numerator, float denominator, float sign);
