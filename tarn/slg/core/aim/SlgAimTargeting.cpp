/*
 * Keeps an SlgAimControl pointed at something and works out what it points at. Angles onto points
 * and units feed the target lock and the target switch, while SlgUpdateLobAim and
 * SlgEvaluateTarget run collision requests whose results are polled on later calls. The
 * SlgAimControl holds all state between calls: request handles, stage flags, found target, marker
 * and damage preview. A request handle of 0 means none is running, so each result is released and
 * its handle zeroed before the next request can start. SlgUpdateLobAim also writes the look point
 * that SlgGetAimRay reads. The last part supplies the target search with callbacks over the live
 * units and the battle camera.
 */
#include "tarn/slg/core/aim/SlgAimTargeting.h"

#include <cmath>
#include <cstdlib>

#include "tarn/framework/KdCollisionServer.h"
#include "tarn/gameinfo/BmGameInfoEntries.h"
#include "tarn/gameinfo/BmMember.h"
#include "tarn/slg/ai/FieldEval.h"
#include "tarn/slg/ai/SlgAiGrid.h"
#include "tarn/slg/ai/SlgScoutServer.h"
#include "tarn/slg/battle/CamSys.h"
#include "tarn/slg/battle/SlgAimTargetSearch.h"
#include "tarn/slg/battle/SlgDamageCalc.h"
#include "tarn/slg/core/SlgSystem.h"
#include "tarn/slg/core/aim/SlgAimControl.h"
#include "tarn/slg/core/aim/SlgAimGeometry.h"
#include "tarn/slg/core/aim/SlgTrajectoryManager.h"
#include "tarn/slg/map/SlgCollisionServer.h"
#include "tarn/slg/unit/BmUnitLink.h"
#include "tarn/slg/unit/SlgTurretVehicle.h"
#include "tarn/slg/unit/SlgUnit.h"
#include "tarn/slg/unit/SlgUnitSystem.h"
#include "tarn/sv/object/SvCamera.h"
#include "tarn/sv/object/SvScreen.h"

namespace {

// Angles are integers with 65536 to a full turn, so one degree is 65536 / 360 = 182.04445 and 90
// degrees come to 16384.
constexpr float kDegreesToAngle = 182.04445f;

// Maps an attack kind to the mode GetAimAngles works in. Kinds not named here fall through to
// direct aim, so a new lobbed or vehicle kind has to be added here as well as to the kind tests
// further down.
int32_t aimMode(int32_t kind) {
    if (kind == 1)
        return kSlgAimScope;
    if (kind == 2 || kind == 9)
        return kSlgAimLob;
    if (kind == 8 || kind == 10)
        return kSlgAimVehicleGun;
    return kSlgAimDirect;
}

// Tests a pitch against the aim's limits, both ends included. With a depression of 10 degrees and
// an elevation of 20 the accepted range is -1820 to 3640.
int withinLimits(const SlgAimControl* aim, int32_t pitch) {
    // The cast folds the pitch into the signed half turns: 65280 becomes -256, a little below
    // level, instead of a huge elevation.
    const int32_t p = static_cast<int16_t>(pitch);
    return p >= -static_cast<int32_t>(aim->depressionDegrees * kDegreesToAngle) &&
           p <= static_cast<int32_t>(aim->elevationDegrees * kDegreesToAngle);
}

}  // namespace

// Scales the muzzle-to-target vector down to the maximum line length and never stretches it. For a
// point 120 units away s is 30 / 120 = 0.25; for one 12 units away s is 1 and the line ends on the
// point.
void SlgGetMuzzleLineEnd(SvVector* out, const SvVector* muzzle, const SvVector* toward) {
    SvVector d = {toward->x - muzzle->x, toward->y - muzzle->y, toward->z - muzzle->z, 0.0f};
    const float length = SvVec3Length(&d);
    const float reach = std::fmin(length, kSlgMuzzleLineLength);
    // With the point on the muzzle the length is 0; s = 0 then avoids the division and the line
    // ends at the muzzle itself.
    const float s = length > 0.0f ? reach / length : 0.0f;
    *out = {muzzle->x + d.x * s, muzzle->y + d.y * s, muzzle->z + d.z * s, 1.0f};
}

// One pass keeps the best candidate of each side. From yaw 1000 with candidates at 900, 700 and
// 1500, direction 0 takes 900 and direction 1 takes 1500. Without the 1500 candidate, direction 1
// finds nobody on its side and takes 700, the farthest on the other, so repeated switches go round
// the targets.
int32_t SlgPickSwitchTarget(const SlgSwitchCandidate* candidates, int32_t count, int32_t yaw,
                            int32_t direction) {
    int32_t near = -1, far = -1;
    int32_t nearYaw = 0, farYaw = 0;
    for (int32_t i = 0; i < count; ++i) {
        // The 16-bit cast gives the short way round across the wrap: yaw 100 against a candidate
        // at 65436 is -65336, which becomes 200. A positive d means the candidate lies at a lower
        // yaw.
        const int32_t d = static_cast<int16_t>(yaw - candidates[i].yaw);
        // This skips the target the aim already points at exactly, so a switch moves on from it.
        if (d == 0)
            continue;
        const int32_t size = std::abs(d);
        // Direction 0 asks for lower yaws (d > 0) and direction 1 for higher ones; a candidate on
        // the side not asked for competes only for the fallback place.
        const int isFar = direction == 0 ? d < 0 : d > 0;
        if (isFar) {
            if (farYaw == 0 || size > std::abs(yaw - farYaw)) {
                far = i;
                farYaw = candidates[i].yaw;
            }
        } else if (nearYaw == 0 || size < std::abs(yaw - nearYaw)) {
            near = i;
            nearYaw = candidates[i].yaw;
        }
    }
    return near >= 0 ? near : far;
}

// Fails only without an acting unit, and then leaves pitch and yaw as the caller set them. The
// attack kind picks the trajectory mode, so the same point can give different angles for different
// kinds.
int SlgAimAtPoint(SlgAimControl* aim, const SvVector* point, int32_t* pitch, int32_t* yaw) {
    SlgUnit* unit = aim ? aim->GetUnit() : nullptr;
    if (!unit)
        return 0;
    GetAimAngles(SlgTrajectoryManager::GetInstance(), unit, point, nullptr,
                 aimMode(aim->attackKind), pitch, yaw);
    return 1;
}

// Chooses the spot on the target from the acting unit's weapon type, then solves for that spot as
// SlgAimAtPoint does. A negative type means no weapon.
int SlgAimAtUnit(SlgAimControl* aim, SlgUnit* target, int32_t* pitch, int32_t* yaw) {
    SlgUnit* unit = aim ? aim->GetUnit() : nullptr;
    const int32_t type = SlgGetWeaponTypeOf(unit);
    if (!unit || type < 0 || !target)
        return 0;
    SvVector point;
    SlgGetUnitAimPosition(unit, target, &point, type, 1);
    return SlgAimAtPoint(aim, &point, pitch, yaw);
}

float SlgAimLobDistanceTo(SlgAimControl* aim, SlgUnit* target, int32_t yaw) {
    SlgTrajectoryManager* manager = SlgTrajectoryManager::GetInstance();
    SlgUnit* unit = aim ? aim->GetUnit() : nullptr;
    if (!manager || !unit || !target)
        return -1.0f;
    const float d = manager->LobDistanceTo(unit, target->GetPositionRef(), yaw,
                                           SlgTrajectoryManager::GetLobPitch(), aim->apexHeight);
    // Both range ends are accepted. Callers take any negative value as "no lob reaches it", so -1
    // must stay outside the real distances.
    return d < aim->minRange || d > aim->maxRange ? -1.0f : d;
}

void SlgUpdateTargetLock(SlgAimControl* aim) {
    // While an aim turn runs the lock is left alone, so it neither pulls the angles away from the
    // turn nor is dropped during it.
    if (!aim || aim->aimTurnActive || aim->lockedTarget == -1)
        return;
    SlgUnit* unit = aim->GetUnit();
    SlgUnit* target = SlgFindUnit(aim->lockedTarget);
    if (!unit || !target) {
        aim->lockedTarget = -1;
        return;
    }
    // Work is done on copies, so a lock that fails a test below leaves the aim at its last angles.
    int32_t p = aim->pitch, y = aim->yaw;
    if (!SlgAimAtUnit(aim, target, &p, &y)) {
        aim->lockedTarget = -1;
        return;
    }
    // Lobbed kinds are steered by yaw and distance. The pitch is not stored, since
    // SlgAimLobDistanceTo solves with the fixed lob pitch.
    if (aim->attackKind == 2 || aim->attackKind == 9) {
        const float d = SlgAimLobDistanceTo(aim, target, y);
        if (d < 0.0f) {
            aim->lockedTarget = -1;
            return;
        }
        aim->distance = d;
        aim->yaw = y;
        return;
    }
    const SvVector* a = unit->GetPositionRef();
    const SvVector* b = target->GetPositionRef();
    const float dx = b->x - a->x, dy = b->y - a->y, dz = b->z - a->z;
    // Written as a negated "less than", so a target exactly at maxRange loses the lock, and so
    // does a distance that is not a number.
    if (!(std::sqrt(dx * dx + dy * dy + dz * dz) < aim->maxRange) || !withinLimits(aim, p)) {
        aim->lockedTarget = -1;
        return;
    }
    // Stored as a signed 16-bit value, the same form withinLimits has just tested.
    aim->pitch = static_cast<int16_t>(p);
    aim->yaw = y;
}

namespace {

constexpr float kRayLength = 5000.0f;
constexpr uint32_t kAimMask = 48;

// A zero vector has no direction, so it yields +z; the rays built from the result then always have
// a usable direction.
SvVector normalised(SvVector v) {
    const float l = SvVec3Length(&v);
    return l > 0.0f ? SvVector{v.x / l, v.y / l, v.z / l, 0.0f} : SvVector{0.0f, 0.0f, 1.0f, 0.0f};
}

// Area 0 doubles as the answer for no unit or a unit without a member.
int32_t areaOf(SlgUnit* u) {
    return u && u->member ? u->member->GetBattleAreaIndex() : 0;
}

// Stores the marker and sends it in one step, so the control's copy and the display agree.
void sendMarker(SlgAimControl* aim, int32_t marker) {
    aim->marker = marker;
    SlgAimDisplayMessage(kSlgAimMsgMarker, marker);
}

// A unit the aim passes over: out of the battle, or marked in its record as no target.
int unitIgnored(SlgUnit* u) {
    if (u->IsOutOfBattle())
        return 1;
    const BmUnitLink* l = u->GetLink();
    if (const BmVehicleEntry* v = l ? l->GetVehicleRecord() : nullptr)
        if (v->record && (BmRd16(v->record, 96) & 0x100))
            return 1;
    if (const BmCharacterEntry* c = l ? l->GetCharacterEntry() : nullptr)
        if (c->record && (BmRd32(c->record, 12) & 0x10))
            return 1;
    return 0;
}

// The first hit of the camera ray that counts as the target (a unit), or null.
const SlgCollisionHitRecord* firstTarget(SlgUnit* shooter, const SlgCollisionResult* r) {
    for (const SlgCollisionHitRecord* h = &r->record; h; h = h->next) {
        if (!h->valid || h->unitId == shooter->GetUnitId())
            continue;
        if (h->unitId < 0) {
            // A map object counts only with its map entity, which no server finds yet; the
            // ground stops the ray.
            if (h->instanceId != 0)
                continue;
            return h;
        }
        SlgUnit* u = SlgFindUnit(h->unitId);
        if (!u || unitIgnored(u))
            continue;
        // A unit of another side that the side has not discovered is looked through.
        if (u->GetSide() != shooter->GetSide() &&
            !SlgScoutIsUnitDiscovered(u->GetUnitId(), shooter->GetSide()))
            continue;
        return h;
    }
    return nullptr;
}

// Whether the target line reaches the target unit: the first hit that is not passed over
// decides; a chain that ends right after a passed-over map object counts as clear.
int lineIsClear(SlgUnit* shooter, int32_t targetId, const SlgCollisionResult* r) {
    int lastWasObject = 0;
    for (const SlgCollisionHitRecord* h = &r->record; h; h = h->next) {
        if (!h->valid || h->unitId == shooter->GetUnitId()) {
            // The shooter's own hit or an invalid record resets the flag, so only an object as the
            // very last record counts as clear. An empty result, whose sole record is invalid, is
            // therefore not clear.
            lastWasObject = 0;
            continue;
        }
        if (h->unitId < 0 && h->instanceId != 0) {
            // No map object carries a gimmick the aim could be stopped by yet.
            lastWasObject = 1;
            continue;
        }
        // A ground hit has a negative unit id, which cannot equal the target's, so ground in front
        // of the target blocks the line.
        return h->unitId == targetId;
    }
    return lastWasObject;
}

}  // namespace

// The ray runs from the aim camera through the look point. Its direction has length 1, so callers
// can multiply it by a distance or pass the length separately to a request.
void SlgGetAimRay(SlgAimControl* aim, SvVector* origin, SvVector* direction) {
    if (!aim) {
        *origin = {0.0f, 0.0f, 0.0f, 1.0f};
        *direction = {0.0f, 0.0f, 1.0f, 0.0f};
        return;
    }
    *origin = aim->aimCamera;
    *direction = normalised({aim->aimLook.x - aim->aimCamera.x, aim->aimLook.y - aim->aimCamera.y,
                             aim->aimLook.z - aim->aimCamera.z, 0.0f});
}

// Makes no collision request: it aims at a point 5000 units down the camera ray and
// SlgGetMuzzleLineEnd cuts the line to its drawn length. The line is sent only once lineValid is
// set, which SlgEvaluateTarget does on its first line result.
void SlgUpdateFreeLine(SlgAimControl* aim) {
    SlgUnit* unit = aim ? aim->GetUnit() : nullptr;
    SlgTrajectoryManager* manager = SlgTrajectoryManager::GetInstance();
    if (!unit || !manager || aim->attackKind != 0)
        return;
    manager->GetMuzzlePosition(unit, &aim->muzzlePoint, 0);
    SvVector camera, ray;
    SlgGetAimRay(aim, &camera, &ray);
    const SvVector far = {camera.x + ray.x * kRayLength, camera.y + ray.y * kRayLength,
                          camera.z + ray.z * kRayLength, 1.0f};
    SlgGetMuzzleLineEnd(&aim->lineEnd, &aim->muzzlePoint, &far);
    if (aim->lineValid)
        SlgAimDisplayMessage(kSlgAimMsgMuzzleLine, 0, &aim->muzzlePoint, &aim->lineEnd);
}

// Placement does one immediate ground query per call. Lobbed kinds cycle through two requests:
// lobStage 0 sends the arc and waits for its hit, lobStage 1 waits for a camera ray to that hit.
// One branch of the chain runs per call; the code after it moves, publishes and draws whatever
// landing point stands.
void SlgUpdateLobAim(SlgAimControl* aim) {
    SlgUnit* unit = aim ? aim->GetUnit() : nullptr;
    SlgTrajectoryManager* manager = SlgTrajectoryManager::GetInstance();
    if (!unit || !manager)
        return;
    const int32_t kind = aim->attackKind;
    const SvVector& c = aim->aimCamera;
    // 1. The launch estimate: the muzzle (the pivot for placement) at the unit's height, moved
    // along the aim by the distance.
    SvVector base = aim->pivot;
    if (kind != 7)
        manager->GetMuzzlePosition(unit, &base, 0);
    float s = 0.0f, co = 1.0f;
    SvSinCos(&s, &co, aim->yaw);
    // Yaw 0 points along +z, so sine goes to x and cosine to z: at yaw 0 and distance 100 the
    // estimate is 100 units further in z.
    const SvVector t = {base.x + s * aim->distance, unit->GetPositionRef()->y,
                        base.z + co * aim->distance, 1.0f};
    aim->launchEstimate = t;
    int hitThisFrame = 0;
    SlgCollisionServer* server = SlgCollisionServer::GetInstance();
    const int32_t area = areaOf(unit);
    SlgCollisionHitListItem exclude;
    exclude.ignoreUnitId = unit->GetUnitId();
    if (kind == 7) {
        // 2. Placement: the ground under the aim, from the camera toward the estimate.
        KdCollisionServer* kd = KdCollisionServer::GetInstance();
        SvVector d = {t.x - c.x, t.y - c.y, t.z - c.z, 0.0f};
        const float length = SvVec3Length(&d);
        d = normalised(d);
        // If the ray meets nothing, targetPoint keeps its value from an earlier call.
        if (kd && kd->QueryRay(area, &c, &d, 32, 17, length) > 0)
            if (const KdCollisionRayHit* hit = kd->GetNearestRayResult())
                aim->targetPoint = hit->point;
    } else if (aim->recomputeLanding || (aim->flags & SlgAimControl::kSwitching)) {
        // 3. Lobbed kinds.
        aim->hitPoint = aim->landingPoint = t;
        aim->recomputeLanding = 0;
    } else if (server && aim->lobStage == 0 && !aim->lobRequest) {
        manager->BuildTrajectory(&aim->lobTrajectory, unit, aim->yaw,
                                 SlgTrajectoryManager::GetLobPitch(), aim->shotLifetime, 1,
                                 aim->distance, aim->apexHeight);
        // Straight segments along the arc, 15 ticks of flight each.
        const float step = 15.0f / SlgGetTicksPerSecond();
        // The integer division drops a remainder: a lifetime of 100 ticks gives 6 segments
        // covering 90 ticks. A lifetime under 15 gives none, so no request is made.
        const int32_t segments = aim->shotLifetime / 15;
        SvVector from;
        SvMtxGetTranslation(&from, &aim->lobTrajectory.matrix);
        from.w = 1.0f;
        // Each segment starts where the last one ended, so the chain has no gaps. The first
        // creates the request and the others are added to it, which makes the whole arc give a
        // single result.
        for (int32_t i = 1; i <= segments; ++i) {
            SvVector to;
            SlgGetTrajectoryPoint(&to, &aim->lobTrajectory, step * static_cast<float>(i));
            SvVector d = {to.x - from.x, to.y - from.y, to.z - from.z, 0.0f};
            const float length = SvVec3Length(&d);
            d = normalised(d);
            if (i == 1)
                aim->lobRequest = server->AddRequest(&from, &d, area, kAimMask, 0, 0, length);
            else
                server->AddSegment(aim->lobRequest, &from, &d, length);
            from = to;
        }
        if (aim->lobRequest) {
            server->SetRequestValue(aim->lobRequest, 1, 0);
            server->SetHitList(aim->lobRequest, &exclude, 0);
        }
    } else if (server && aim->lobStage == 0) {
        // Until the result is ready nothing changes here, and the next call asks again.
        if (const SlgCollisionResult* r = server->GetResult(aim->lobRequest)) {
            const SlgCollisionHitRecord* hit = nullptr;
            // The first valid record in the chain is taken as the impact, whatever it belongs to.
            for (const SlgCollisionHitRecord* h = &r->record; h && !hit; h = h->next)
                if (h->valid)
                    hit = h;
            if (hit) {
                aim->lastHit = hit->point;
                aim->lastHitUnit = hit->unitId;
                aim->lastHitObject = hit->instanceId;
                aim->segmentStart = c;
                aim->hitPoint = hit->point;
                aim->requestYaw = aim->yaw;
                // Firing is allowed as soon as the arc hits something, without waiting for the
                // camera ray.
                aim->canFire = 1;
                hitThisFrame = 1;
                SvVector d = {hit->point.x - c.x, hit->point.y - c.y, hit->point.z - c.z, 0.0f};
                const float length = SvVec3Length(&d);
                d = normalised(d);
                // The second request runs from the camera to the impact and no further; it tells
                // whether the player can see the spot.
                aim->confirmRequest = server->AddRequest(&c, &d, area, 32, 0, 1, length);
                server->SetHitList(aim->confirmRequest, &exclude, 0);
                aim->lobStage = 1;
            } else {
                // An arc that hits nothing falls back to the estimate and clears the marked unit.
                // lobStage stays 0, so the next call sends a fresh arc.
                aim->landingPoint = t;
                aim->markedTargetId = -1;
            }
            // Keeps the arc this result belongs to, because lobTrajectory is rebuilt for the next
            // request.
            aim->confirmedTrajectory = aim->lobTrajectory;
            server->ReleaseResult(aim->lobRequest);
            aim->lobRequest = 0;
        }
    } else if (server && aim->lobStage == 1) {
        if (const SlgCollisionResult* r = server->GetResult(aim->confirmRequest)) {
            // The landing point is hidden from the camera when the ray stops short of it on
            // some axis.
            bool hidden = false;
            for (const SlgCollisionHitRecord* h = &r->record; h; h = h->next)
                if (h->valid &&
                    (h->point.x - aim->lastHit.x > 0.01f || h->point.y - aim->lastHit.y > 0.01f ||
                     h->point.z - aim->lastHit.z > 0.01f))
                    hidden = true;
            if (hidden) {
                aim->landingPoint = t;
            } else {
                // Only now does the impact become the shown landing point. The marked unit goes on
                // to the lob branch of SlgEvaluateTarget.
                aim->landingPoint = aim->lastHit;
                aim->markedTargetId = aim->lastHitUnit;
                aim->markedObjectId = aim->lastHitObject;
            }
            server->ReleaseResult(aim->confirmRequest);
            aim->confirmRequest = 0;
            // Back to stage 0 with both handles at 0, so the next call launches a new arc with the
            // current aim.
            aim->lobStage = 0;
        }
    }
    // The distance must not be 0 because it divides below.
    if (kind != 7 && aim->aimChanged && aim->distance != 0.0f) {
        // The shown landing point moves with the aim until the next result.
        SvVector off = {aim->landingPoint.x - aim->prevCamera.x,
                        aim->landingPoint.y - aim->prevCamera.y,
                        aim->landingPoint.z - aim->prevCamera.z, 0.0f};
        float ts = 0.0f, tc = 1.0f;
        SvSinCos(&ts, &tc, (aim->yaw - aim->prevYaw) & 0xffff);
        const float scale = aim->prevDistance / aim->distance;
        // Turns the old camera-to-landing offset by the change in yaw. An offset of (0, 10) in x
        // and z turned a quarter turn up becomes (10, 0), matching the sine-to-x rule used for the
        // estimate.
        const float x = off.x * tc + off.z * ts, z = -off.x * ts + off.z * tc;
        aim->landingPoint = {c.x + x * scale, c.y + off.y * scale, c.z + z * scale, 1.0f};
        aim->aimChanged = 0;
        // A changed aim withdraws permission to fire, even if a hit was read in this same call,
        // until a later arc result grants it again.
        aim->canFire = 0;
    }
    if (kind != 7)
        aim->targetPoint = aim->landingPoint;
    if (kind != 7 && !(aim->flags & SlgAimControl::kCameraMoving)) {
        const SvVector none = {0.0f, 0.0f, 0.0f, 1.0f};
        // The hit point is passed only in the call that read an arc hit; otherwise a blank point
        // goes with a flag of 0.
        SlgAimDisplayArc({*unit->GetPositionRef(), aim->apexHeight, base, aim->launchEstimate,
                          hitThisFrame ? aim->hitPoint : none, hitThisFrame});
    }
    const SvVector toward = normalised(
        {aim->targetPoint.x - c.x, aim->targetPoint.y - c.y, aim->targetPoint.z - c.z, 0.0f});
    // The look point lies at the pivot offset's depth on the line from the camera to the target
    // point, so only the direction depends on the target.
    aim->aimLook = {c.x + toward.x * aim->pivotOffset.z, c.y + toward.y * aim->pivotOffset.z,
                    c.z + toward.z * aim->pivotOffset.z, 1.0f};
}

// Kinds 2, 9, 7 and 5 are settled at once and return. The rest alternate between two requests, at
// least four calls a round: send the camera ray, read it and find a unit, send the muzzle line,
// read it and set the marker. The fifth call starts again with a new camera ray, so the marker
// lags slightly behind the aim.
void SlgEvaluateTarget(SlgAimControl* aim) {
    SlgUnit* unit = aim ? aim->GetUnit() : nullptr;
    SlgCollisionServer* server = SlgCollisionServer::GetInstance();
    SlgTrajectoryManager* manager = SlgTrajectoryManager::GetInstance();
    if (!unit || !server || !manager)
        return;
    const int32_t kind = aim->attackKind;
    if (kind == 2 || kind == 9) {
        // Lobbed kinds: the relation of the unit under the landing point.
        SlgUnit* marked = aim->markedTargetId >= 0 ? SlgFindUnit(aim->markedTargetId) : nullptr;
        // Sends 0 for no unit, 2 for a unit of side 1 and 1 for a unit of a different side.
        SlgAimDisplayMessage(kSlgAimMsgLobTarget, marked ? (marked->GetSide() == 1 ? 2 : 1) : 0);
        return;
    }
    if (kind == 7) {
        // Placement: room on the side's count, sight of the point and a cell that takes it.
        // Only units are unit-based objects yet, and they never refuse a placement, so the
        // sphere test at the point has nothing to find.
        const SvVector* from = unit->GetPositionRef();
        const AIGridCell* cell = SlgAiGridCellAt(&aim->targetPoint);
        // The side is full at 8 placed objects: with 7 another may still be placed.
        const int full = g_pSlgSystem && g_pSlgSystem->GetPlacedObjectCount(unit->GetSide()) > 7;
        // The tests run in this order so the line of sight is computed only when the count and the
        // cell already allow a placement.
        const int placeable = !full && cell && !(cell->flags & 0x4100) &&
                              SlgAiGridLineOfSight(areaOf(unit), 0, from, &aim->targetPoint);
        // The other-side marker doubles as the sign that the spot can be used.
        sendMarker(aim, placeable ? kSlgMarkerOtherSide : kSlgMarkerNone);
        aim->canFire = placeable ? 1 : 0;
        return;
    }
    if (kind == 5) {
        // The target the control object holds: another unit, or the unit itself.
        SlgUnit* target = aim->controlTarget >= 0 ? SlgFindUnit(aim->controlTarget) : nullptr;
        sendMarker(aim, target && target != unit ? kSlgMarkerOwnSide : kSlgMarkerNone);
        // The unit itself is a valid target here, though it gets no marker.
        aim->canFire = target ? 1 : 0;
        return;
    }
    if (auto* turret = dynamic_cast<SlgTurretVehicle*>(unit))
        if (!turret->IsTurretAligned(0.0f))
            return;
    manager->GetMuzzlePosition(unit, &aim->muzzlePoint, 0);
    SvVector camera, ray;
    SlgGetAimRay(aim, &camera, &ray);
    const int32_t area = areaOf(unit);
    // The muzzle line (kind 0).
    if (kind == 0 && aim->lineRequest) {
        // The muzzle line is polled apart from the two stages, so it can finish during either one.
        if (const SlgCollisionResult* r = server->GetResult(aim->lineRequest)) {
            SvVector toward = {camera.x + ray.x * kRayLength, camera.y + ray.y * kRayLength,
                               camera.z + ray.z * kRayLength, 1.0f};
            // Ends at the first hit, or at the far end of the camera ray when nothing was struck.
            if (r->record.valid)
                toward = r->record.point;
            SlgGetMuzzleLineEnd(&aim->lineEnd, &aim->muzzlePoint, &toward);
            aim->lineValid = 1;
            server->ReleaseResult(aim->lineRequest);
            aim->lineRequest = 0;
        }
    }
    if (aim->lineValid)
        SlgAimDisplayMessage(kSlgAimMsgMuzzleLine, 0, &aim->muzzlePoint, &aim->lineEnd);
    if (!aim->targetFound) {
        // Stage A: the camera ray.
        if (!aim->rayRequest) {
            // Sending a request always ends the call; its result is read on a later one.
            aim->rayRequest = server->AddRequest(&camera, &ray, area, kAimMask, 0, 1, kRayLength);
            return;
        }
        const SlgCollisionResult* r = server->GetResult(aim->rayRequest);
        if (!r)
            return;
        // The line goes from the muzzle to the camera ray's first raw hit, not to the filtered
        // target, so it also follows ground and objects. It is sent only when no earlier line is
        // still running.
        if (kind == 0 && !aim->lineRequest) {
            const SlgCollisionHitRecord* first = r->record.valid ? &r->record : nullptr;
            const SvVector to =
                first ? first->point
                      : SvVector{camera.x + ray.x * kRayLength, camera.y + ray.y * kRayLength,
                                 camera.z + ray.z * kRayLength, 1.0f};
            const SvVector d = normalised({to.x - aim->muzzlePoint.x, to.y - aim->muzzlePoint.y,
                                           to.z - aim->muzzlePoint.z, 0.0f});
            aim->lineRequest =
                server->AddRequest(&aim->muzzlePoint, &d, area, kAimMask, 0, 1, aim->maxRange);
        }
        // The hit points into the result, so what is needed from it is copied before the result is
        // released.
        const SlgCollisionHitRecord* hit = firstTarget(unit, r);
        aim->targetRelation = 0;
        if (hit && hit->unitId >= 0) {
            aim->targetPoint = hit->point;
            aim->targetUnitId = hit->unitId;
            // Only a unit leads to stage B. For anything else the marker and preview are cleared
            // and the next call sends a new camera ray.
            aim->targetFound = 1;
        } else {
            aim->targetUnitId = -1;
            sendMarker(aim, kSlgMarkerNone);
            aim->shotsToDestroy = -1;
            aim->previewValid = 0;
        }
        server->ReleaseResult(aim->rayRequest);
        aim->rayRequest = 0;
        return;
    }
    // Stage B: the target line from the muzzle.
    manager->targetFlag = 1;
    aim->markedTargetId = aim->targetUnitId;
    if (!aim->targetRequest) {
        const SvVector d = normalised({aim->targetPoint.x - aim->muzzlePoint.x,
                                       aim->targetPoint.y - aim->muzzlePoint.y,
                                       aim->targetPoint.z - aim->muzzlePoint.z, 0.0f});
        // The ray ends at maxRange, so a target beyond it gives no hit and the line does not count
        // as clear.
        aim->targetRequest =
            server->AddRequest(&aim->muzzlePoint, &d, area, kAimMask, 0, 1, aim->maxRange);
        return;
    }
    const SlgCollisionResult* r = server->GetResult(aim->targetRequest);
    if (!r)
        return;
    // The unit may have gone since the ray that found it, so it is looked up again by id.
    SlgUnit* target = SlgFindUnit(aim->targetUnitId);
    if (target) {
        if (aim->targetRelation >= 0 && lineIsClear(unit, target->GetUnitId(), r)) {
            if (target->GetSide() == unit->GetSide()) {
                SlgAimDisplayMessage(kSlgAimMsgShots, -1);
                sendMarker(aim, kSlgMarkerOwnSide);
            } else {
                sendMarker(aim, kSlgMarkerOtherSide);
            }
        } else {
            sendMarker(aim, kSlgMarkerNone);
        }
    } else {
        sendMarker(aim, aim->markedObjectId != 0 ? kSlgMarkerObject : kSlgMarkerNone);
    }
    const bool clear = target && aim->targetRelation >= 0 &&
                       lineIsClear(unit, target->GetUnitId(), r) &&
                       (kind == 0 || kind == 1 || kind == 8);
    // This call must come before the release, since it reads the hit chain. A null target, passed
    // for a blocked line or a kind without preview, clears the old preview.
    SlgAimDamagePreview(aim, clear ? target : nullptr, &r->record);
    server->ReleaseResult(aim->targetRequest);
    aim->targetRequest = 0;
    // Sends the next call back to stage A.
    aim->targetFound = 0;
}

int SlgHasNoDamagePreview(int32_t weaponType) {
    switch (weaponType) {
        case 11:
        case 12:
        case 18:
        case 19:
        case 21:
        case 22:
        case 23:
        case 25:
        case 28:
        case 29:
        case 33:
            return 1;
        // Unlisted types, including the -1 used for no weapon, do not rule out a preview.
        default:
            return 0;
    }
}

void SlgAimDamagePreview(SlgAimControl* aim, SlgUnit* target, const SlgCollisionHitRecord* hits) {
    SlgUnit* unit = aim ? aim->GetUnit() : nullptr;
    if (!unit)
        return;
    const BmWeaponEntry* w = unit->GetWeapon(0x80);
    const int32_t type = w && w->record ? BmRd32(w->record, 16) : -1;
    // The preview is cleared first, so each early return below leaves none rather than a stale
    // one.
    aim->shotsToDestroy = -1;
    aim->previewValue = -1;
    aim->previewValid = 0;
    if (!target || !unit->member || SlgHasNoDamagePreview(type) ||
        target->GetSide() == unit->GetSide())
        return;
    // A silent trial of one shot along the target line.
    SlgDamageRequest trial;
    trial.SetAttacker(unit->GetUnitId(), unit->member->GetSelectedSlot());
    trial.targetUnitId = target->GetUnitId();
    trial.targetInstanceId = aim->markedObjectId;
    trial.origin = aim->muzzlePoint;
    trial.targetPoint = aim->targetPoint;
    trial.cause = 0;
    trial.flags = SlgDamageRequest::kSilent | SlgDamageRequest::kDirectHit;
    // The calculation runs on a request flagged silent and only its results are copied out.
    // SlgAimShowShotsToDestroy later turns the damage into a number of shots.
    SlgDamageCalc calc(trial);
    calc.CalcDamage(hits);
    // A negative id means the trial shot reached no unit, so the preview stays invalid.
    if (calc.targetUnitId < 0)
        return;
    aim->previewValue = calc.criticalResult;
    aim->predictedDamage = calc.damage;
    // The id comes from the calculation, so the readout counts the hit points of the unit the
    // trial shot really struck.
    aim->previewTargetId = calc.targetUnitId;
    aim->previewValid = 1;
}

// Unlike its neighbours this expects a non-null aim.
void SlgAimShowShotsToDestroy(SlgAimControl* aim) {
    SlgUnit* target = aim->previewValid ? SlgFindUnit(aim->previewTargetId) : nullptr;
    // Division rounded up: 250 hit points at 100 damage give (250 + 99) / 100 = 3 shots, and 200
    // give 2. Requiring damage above 0 also guards the division.
    aim->shotsToDestroy = target && aim->predictedDamage > 0
                              ? (target->GetHp() + aim->predictedDamage - 1) / aim->predictedDamage
                              : -1;
    const bool shown = aim->previewValid && !(aim->flags & SlgAimControl::kSwitching);
    SlgAimDisplayMessage(kSlgAimMsgShots, shown ? aim->shotsToDestroy : -1);
    SlgAimDisplayMessage(kSlgAimMsgPreview, shown ? aim->previewValue : -1);
}

// Collects units in the unit system's order and stops at the capacity, so surplus units are left
// out without notice. Whether the aim can reach another side's unit is left to SlgSwitchTarget.
int32_t SlgGetSwitchCandidates(SlgAimControl* aim, SlgUnit** out, int32_t capacity) {
    SlgUnit* unit = aim ? aim->GetUnit() : nullptr;
    SlgUnitSystem* units = SlgUnitSystem::GetInstance();
    if (!unit || !units)
        return 0;
    const int allies = aim->TargetsAllies();
    const BmWeaponEntry* w = unit->GetWeapon(0x80);
    const int32_t flags = w && w->record ? BmRd16(w->record, 84) : 0;
    int32_t n = 0;
    for (int32_t i = 0; i < units->GetCount() && n < capacity; ++i) {
        SlgUnit* u = units->GetUnit(i);
        if (!u || u == unit)
            continue;
        if (allies) {
            if (u->GetInfluenceEntry() != unit->GetInfluenceEntry() || areaOf(u) != areaOf(unit))
                continue;
            const SvVector* a = unit->GetPositionRef();
            const SvVector* b = u->GetPositionRef();
            const float dx = b->x - a->x, dy = b->y - a->y, dz = b->z - a->z;
            if (std::sqrt(dx * dx + dy * dy + dz * dz) > aim->maxRange)
                continue;
            // The weapon's flags decide which allies it may be used on: 0x800 admits characters
            // and 0x1000 vehicles.
            if ((u->IsCharacter() && !(flags & 0x800)) || (u->IsVehicle() && !(flags & 0x1000)))
                continue;
            // With flag 0x2000 only allies at 0 hit points qualify.
            if ((flags & 0x2000) && u->GetHp() != 0)
                continue;
        } else if (u->GetSide() == unit->GetSide() ||
                   !SlgScoutIsUnitDiscovered(u->GetUnitId(), unit->GetSide())) {
            continue;
        }
        out[n++] = u;
    }
    return n;
}

// Solves the aim onto every candidate, drops those it cannot be turned to, picks one by yaw and
// starts the turn. A return of 0 means the aim was left unchanged.
int SlgSwitchTarget(SlgAimControl* aim, int32_t direction) {
    constexpr int32_t kMax = 64;
    SlgUnit* found[kMax];
    const int32_t count = SlgGetSwitchCandidates(aim, found, kMax);
    SlgSwitchCandidate candidates[kMax];
    int32_t pitches[kMax];
    float distances[kMax];
    int32_t n = 0;
    const int lobbed = aim && (aim->attackKind == 2 || aim->attackKind == 9);
    for (int32_t i = 0; i < count; ++i) {
        int32_t p = aim->pitch, y = aim->yaw;
        if (!SlgAimAtUnit(aim, found[i], &p, &y))
            continue;
        float d = 0.0f;
        if (lobbed) {
            d = SlgAimLobDistanceTo(aim, found[i], y);
            if (d < 0.0f)
                continue;
            // A lob is always fired at the fixed pitch, so the solved pitch is replaced.
            p = SlgTrajectoryManager::GetLobPitch();
        } else if (!withinLimits(aim, p)) {
            continue;
        }
        // The arrays are filled without gaps, so pick below indexes these three and not found.
        candidates[n] = {found[i]->GetUnitId(), y};
        pitches[n] = p;
        distances[n] = d;
        ++n;
    }
    const int32_t pick = SlgPickSwitchTarget(candidates, n, aim ? aim->yaw : 0, direction);
    // A null aim also ends here: it yields no candidates, pick is -1, and the code below never
    // touches it.
    if (pick < 0 || candidates[pick].unitId == aim->lockedTarget)
        return 0;
    aim->bodyTurnTime = 0.0f;
    aim->bodyTurnActive = 1;
    aim->BeginAimTurn(pitches[pick], candidates[pick].yaw, distances[pick], 20.0f);
    aim->lockedTarget = candidates[pick].unitId;
    // This flag makes SlgUpdateLobAim use its plain estimate and hides the shots and preview
    // readouts.
    aim->flags |= SlgAimControl::kSwitching;
    aim->inputEnabled = 0;
    SlgAimDisplayMessage(kSlgAimMsgTurn, 0);
    aim->shotsToDestroy = -1;
    aim->previewValid = 0;
    // Pending requests were sent for the old aim. Dropping them and clearing targetFound makes
    // SlgEvaluateTarget start over with a camera ray.
    aim->ReleaseRequests();
    aim->targetFound = 0;
    // Clears whichever marker the kind uses; 58 is the value of kSlgAimMsgLobTarget.
    SlgAimDisplayMessage(lobbed ? 58 : kSlgAimMsgMarker, 0);
    return 1;
}

namespace {

SlgUnit* searchingUnit() {
    SlgUnitSystem* units = SlgUnitSystem::GetInstance();
    return units ? units->GetActingUnit() : nullptr;
}

int32_t searchOperatedUnit() {
    const SlgUnit* u = searchingUnit();
    return u ? u->GetUnitId() : -1;
}

// Resolves the slot once, so the flags and the proper range describe the same weapon. The outputs
// are written only on success.
int searchWeapon(int32_t unitId, uint32_t* aimFlags, float* properRange) {
    SlgUnit* u = SlgFindUnit(unitId);
    const int32_t slot = u ? u->ResolveSlot(0x80) : -1;
    const BmWeaponEntry* w = slot >= 0 ? u->GetWeapon(slot) : nullptr;
    if (!w || !w->record || !u->member)
        return 0;
    *aimFlags = BmRd16(w->record, 84);
    *properRange = u->member->GetProperRange(slot);
    return 1;
}

// Kinds 5, and 6 with the weapon's flag 0x800, are aimed at the own side.
int weaponTargetsAllies(const SlgUnit* u) {
    const BmWeaponEntry* w = u->GetWeapon(0x80);
    const int32_t kind = SlgGetAttackKind(SlgGetWeaponTypeOf(u));
    return kind == 5 || (kind == 6 && w && w->record && (BmRd16(w->record, 84) & 0x800));
}

// Both ids are looked up afresh, so a unit that has gone simply fails the test. The unit must
// share the shooter's battle area, and a unit of another side must also be discovered.
int searchTargetTest(int32_t aimingUnit, int32_t unitId) {
    SlgUnit* shooter = SlgFindUnit(aimingUnit);
    SlgUnit* u = SlgFindUnit(unitId);
    if (!shooter || !u || areaOf(u) != areaOf(shooter) || unitIgnored(u))
        return 0;
    if (weaponTargetsAllies(shooter))
        return u->GetSide() == shooter->GetSide();
    return u->GetSide() != shooter->GetSide() &&
           SlgScoutIsUnitDiscovered(u->GetUnitId(), shooter->GetSide());
}

int searchUnitPosition(int32_t unitId, SvVector* out) {
    SlgUnit* u = SlgFindUnit(unitId);
    if (!u)
        return 0;
    *out = *u->GetPositionRef();
    return 1;
}

// Where the operated unit's weapon aims on the unit.
int searchAimPoint(int32_t unitId, SvVector* out) {
    SlgUnit* u = SlgFindUnit(unitId);
    SlgUnit* shooter = searchingUnit();
    if (!u)
        return 0;
    // With no acting unit there is no weapon to choose a spot, so the plain position stands in.
    if (!shooter)
        return searchUnitPosition(unitId, out);
    SlgGetUnitAimPosition(shooter, u, out, SlgGetWeaponTypeOf(shooter), 1);
    return 1;
}

int32_t searchUnitCount() {
    const SlgUnitSystem* units = SlgUnitSystem::GetInstance();
    return units ? units->GetCount() : 0;
}

int32_t searchUnitAt(int32_t i) {
    const SlgUnitSystem* units = SlgUnitSystem::GetInstance();
    const SlgUnit* u = units ? units->GetUnit(i) : nullptr;
    // An empty entry gives -1, so a caller walking the indices has to expect ids that name no
    // unit.
    return u ? u->GetUnitId() : -1;
}

int searchProject(const SvVector* point, float* x, float* y) {
    const CamSys* cs = CamSys::GetInstance();
    // Without a battle camera or screen nothing can be projected, and x and y are left unwritten.
    if (!cs || !cs->camera || !cs->screen)
        return 0;
    return SvProjectToScreenXY(cs->screen, x, y, cs->camera->GetViewMatrix(), point);
}

int32_t searchUnitArea(int32_t unitId) {
    return areaOf(SlgFindUnit(unitId));
}

SlgAimSearchHooks searchHooks() {
    SlgAimSearchHooks h;
    h.operatedUnit = &searchOperatedUnit;
    h.weapon = &searchWeapon;
    h.targetTest = &searchTargetTest;
    h.unitPosition = &searchUnitPosition;
    h.aimPoint = &searchAimPoint;
    h.unitCount = &searchUnitCount;
    h.unitAt = &searchUnitAt;
    h.project = &searchProject;
    h.unitArea = &searchUnitArea;
    // No server finds a map object's entity by its instance yet, so no object is a target.
    h.mapObject = nullptr;
    return h;
}

}  // namespace

void SlgAimInstallSearchHooks() {
    // Only the table's address is handed over, so the table is static and outlives this call. It
    // is built once; calling again installs the same table.
    static const SlgAimSearchHooks hooks = searchHooks();
    SlgAimSetSearchHooks(&hooks);
}
