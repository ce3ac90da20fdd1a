#pragma once
// Helpers the unit states and the battle share: facing, weapon motions, ballistics (gravity
// 98 map units per second squared) and grid-cell tests. Angles are 16-bit units.
#include <cstdint>

#include "tarn/framework/KdCollisionShape.h"
#include "tarn/slg/battle/SlgMoveInput.h"
#include "tarn/sv/SvMath.h"

class KdEntity;
class SlgUnit;
struct SlgNetCmdUnitMotion;

// Yaw of the matrix's z axis (third row): atan2(z.x, z.z), truncated.
int32_t SlgGetNodeYaw(const SvMatrix* matrix);
void SlgUnitFaceTarget(SlgUnit* unit, const SvVector* target);
void SlgUnitFaceDirection(SlgUnit* unit, const SvVector* direction);
// The record flag of a soldier: the flag word of its character record (word at 32), 0 without
// one.
int32_t SlgUnitCharacterFlag(const SlgUnit* unit);

// The aim motion of a weapon type; `raw` 1 answers it as is, otherwise the posture adjustment
// (the behaviour's, installed with it) applies, except to types 30 and 33.
int32_t SlgGetAimMotion(SlgUnit* unit, int32_t weaponType, int32_t raw);
// The second motion of a weapon type into `out`; answers whether the weapon aims its upper body.
int SlgGetSecondMotion(int32_t* out, SlgUnit* unit, int32_t weaponType);
int SlgIsWeaponLaunchType(int32_t weaponType);
// The posture adjustment of a motion id (null: none).
using SlgPostureMotionQuery = int32_t (*)(SlgUnit* unit, int32_t motion);
void SlgSetPostureMotionQuery(SlgPostureMotionQuery query);

int SlgGetLaunchSpeed(float* out, float height);
int SlgGetTimeAtHeight(float* out, int descending, float vy, float h);
void SlgGetBallisticPosition(SvVector* out, const SvMatrix* shot, const SvVector* velocity,
                             float t);
void SlgGetBallisticVelocity(SvVector* out, const SvVector* velocity, float t);
float SlgSolveArc(float a, float b, float c, float d, float e);

// A battle request by number with a matrix (93: a stream's hit at the matrix's translation):
// the effect of that kind at the matrix (`SlgCreateEffectAt`), or the installed receiver's
// (a test's). A request no effect serves is logged once per number.
using SlgRequestReceiver = void (*)(int32_t number, const SvMatrix* matrix);
void SlgSetRequestReceiver(SlgRequestReceiver receiver);
void SlgPostRequest(int32_t number, const SvMatrix* matrix);

// 1 while the battle area manager switches areas or holds a request (0 without one).
int SlgIsAreaSwitchBusy();
// The battle's area guard: an area manager with no switch under way or asked for.
int SlgIsAreaGuardActive();

// 1 when both positions have grid cells and they are the same.
int SlgIsInSameGridCell(const SvVector* a, const SvVector* b);
// The climb rule of the obstacle probe: 2 (refused) when the path meets the segment at an angle
// whose cosine exceeds 0.2 in size, unless the AI is thinking; 0 otherwise.
int32_t SlgClimbAngleResult(const SvVector* direction, const SvVector* segment, int aiThinking);

// The obstacle probe of a moving soldier: whether it may vault (kind 1) over a low unit-based map
// entity or climb (kind 2) a ledge segment ahead, and where it lands.
struct SlgObstacleProbe {
    int32_t resetAll = 0;
    int32_t resetKind1 = 0;
    int32_t resetKind2 = 0;
    int32_t touched = 0;
    int32_t blockedInReach = 0;
    int32_t kind = 0;
    int32_t vaultHeading = 0;
    // The unit keeps its heading through the vault.
    int32_t keepHeading = 0;
    // The reach; 0 or less: the unit's collision radius.
    float distance = 0.0f;
    int32_t mirrored = 0;
    SvVector landing = {0.0f, 0.0f, 0.0f, 1.0f};
    SvVector landingMirrored = {0.0f, 0.0f, 0.0f, 1.0f};
    KdCollisionRayHit contact = {};
    // 1 nothing ahead, 2 a wrong angle or side, 5 no such motion, 7 out of reach, 8 and 9 the
    // landing space taken, 10 taken by the touched entity itself.
    int32_t result = 0;
};
// 1 when the unit may take the obstacle now; `direction` null: the unit's facing. A vault is
// over a unit-based map entity whose map object is of kind 2 and enabled; unit-based mines
// (kind 52) leave the landing space free.
int SlgUnitProbeObstacle(SlgUnit* unit, const SvVector* direction, SlgObstacleProbe* probe);

// State requests: STAY (with its first flag when `first` is set), MORIBUND with its two
// parameters, BLOWNAWAY with the attacker's unit id and the direction (the member goes down).
void SlgRequestStay(SlgUnit* unit, int first);
void SlgRequestMoribund(SlgUnit* unit, int32_t a, int32_t b);
void SlgRequestBlownAway(SlgUnit* unit, int32_t attackerId, const SvVector* direction);
// A motion packet with the unit's id, position and rotation (serial, gauge and kind to fill).
void SlgFillUnitMotion(SlgNetCmdUnitMotion* packet, const SlgUnit* unit);
// A vehicle that may run units over blows away each unit it touches (its unit contacts) that
// stands in the way, with voice situation 32.
void SlgVehicleRunOver(SlgUnit* vehicle);
// 1 when another unit of the unit table whose collision class is in `mask` takes the unit's
// standing space at `position` (null: the unit's own), the unit's radius scaled by `scale`.
int SlgIsStandingSpaceBlocked(SlgUnit* unit, const SvVector* position, uint32_t mask, float scale);
// Collision classes of the standing-space test: a unit body, and a soldier's body.
constexpr uint32_t kSlgCollisionUnit = 0x40000;
constexpr uint32_t kSlgCollisionSoldier = 0x8000;
// The unit's class sound (soldiers 301009 or 301032 by their record, class 4 301033, others
// 301031) at its position; a crouching or prone soldier plays none.
void SlgPlayUnitSound(SlgUnit* unit);

// The sounds and voices the unit states play go through these (a test installs recording ones;
// null restores the sound system and the battle voices).
struct SlgUnitSoundHooks {
    void (*se)(int32_t id, const SvVector* at);
    void (*voice)(int32_t speaker, int32_t situation, int32_t variant);
};
void SlgSetUnitSoundHooks(const SlgUnitSoundHooks* hooks);
// The sound's play handle (0 through a test's hooks or when none plays).
int32_t SlgUnitPlaySe3D(int32_t id, const SvVector* at);
void SlgUnitStopSe(int32_t handle);
void SlgUnitSpeak(int32_t speaker, int32_t situation, int32_t variant);
// The speaker id of a unit's voice: its vehicle id for a vehicle member, else its character id.
int32_t SlgUnitVoiceId(const SlgUnit* unit);

// ---- Weapons, muzzles and aim ----
// Bit 4 (0x10, blow-away) of the flag word of the selected weapon of unit `unitId`; 0 without
// the unit or a weapon.
int SlgIsSelectedWeaponFlagged(int32_t unitId);
// 1 when a hit of `force` (1..3 a blow; other values by the attacker's weapon flag) and
// `attackKind` (3 never blows) blows the unit away.
int SlgShouldBlowAway(SlgUnit* unit, int32_t attackerId, int32_t force, int32_t attackKind);
// The world matrix of the muzzle node (0x04432001) of the weapon model of hand 2 (the second
// model) or of any other hand (the first): 1, or 0 without the model; a model without the node
// reports 671.
int SlgGetMuzzleNodeMatrix(SlgUnit* unit, SvMatrix* out, int32_t hand);
// The selected weapon's muzzle position in the world: its standing or low (crouching, prone)
// table entry, or with `useNode` 1 the muzzle node where the model has one. `scratch` (may be
// null) gets the matrix used.
void SlgGetMuzzlePosition(SlgUnit* unit, SvVector* out, SvMatrix* scratch, int useNode);
// The point a shooter aims at: a unit target's aim position, another target's world position,
// (0, 0, 0, 1) without a target.
void SlgGetAimPoint(SvVector* out, SlgUnit* shooter, KdEntity* target, int32_t weaponType);
// The aim's precise aim position of a unit target, which the attack installs (null: the
// target's own aim position, its middle).
using SlgUnitAimPositionQuery = void (*)(SlgUnit* shooter, SlgUnit* target, SvVector* out,
                                         int32_t weaponType);
void SlgSetUnitAimPositionQuery(SlgUnitAimPositionQuery query);
// The normalised direction from the shooter's muzzle to its aim point at the target; (0, 0, 0,
// 1) when either is missing.
void SlgGetAimDirection(SvVector* out, SlgUnit* shooter, KdEntity* target, int useNode);
void SlgGetUnitRadius(const SlgUnit* unit, float* out);
// The battle camera's view of stick 1 (dead zone applied) on the ground plane: pushing up moves
// away from the camera.
void SlgGetCameraRelativeStick(SvVector* out);

// ---- Effects and errors ----
// Effect `kind` on the unit at `node`, or at a matrix, through the effect manager; -1 without
// one.
int32_t SlgCreateUnitEffect(int32_t kind, KdEntity* unit, int32_t node);
int32_t SlgCreateEffectAt(int32_t kind, const SvMatrix* matrix);
// Formats at most 115 characters and reports them to the error dialog under `code`.
void SlgReportErrorf(int32_t code, const char* format, ...) __attribute__((format(printf, 2, 3)));

// ---- Ground and free standing space ----
// The ground under `position` (null: the unit's own) found downward from 20 above it to two
// sweep radii (half the unit's radius) above it, through map ground (mask 0x20) or with `any`
// 1 also through units (0x40020); the position's own height when nothing is hit.
void SlgGetGroundHeight(SlgUnit* unit, const SvVector* position, float* out, int any);
// The nearest free spot of the unit's free-spot search from `from`, the grid asked for the unit's
// battle area with the unit's own cells left free.
void SlgFindFreeSpot(SlgUnit* unit, const SvVector* from, SvVector* out);
// 1 when the unit must move to stand: `out` gets the target (the given position, or the nearest
// free spot without one) put on the ground. 0 when the target is in the unit's grid cell within
// its radius in height and the unit has no hit points or room to stand.
int SlgFindFreeStandPosition(SlgUnit* unit, const SvVector* position, SvVector* out);
// Sets the placing flag and puts the unit at the target (as above) on the ground: its matrices
// and grid mark follow; answers the grid mark's move. `SlgEndPlacing` clears the flag.
int SlgPlaceUnitOnFreeGround(SlgUnit* unit, const SvVector* position, int notify);
void SlgEndPlacing(SlgUnit* unit);
