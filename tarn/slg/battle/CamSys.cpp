/*
 * Steers the battle camera once per frame. CamSysFrameStep steps the running camera event and the
 * action camera, then calls Update and HandleInput on the live camera system. Update turns mode,
 * parameter row, yaw and pitch into an eye and a target goal, corrects both for collisions and
 * lets the rig interpolate toward them. HandleInput runs afterwards, so a turn by the player
 * reaches the goals in the next frame. Units, pad and battle state come through a shared hook
 * table whose entries may be null, so they are tested before use.
 */
#include "tarn/slg/battle/CamSys.h"

#include <cmath>
#include <cstring>

#include "tarn/framework/EnvServer.h"
#include "tarn/framework/KdCollisionBox.h"
#include "tarn/framework/KdCollisionCapsule.h"
#include "tarn/framework/KdCollisionServer.h"
#include "tarn/framework/KdCollisionSphere.h"
#include "tarn/gameinfo/BmSlgGameInfo.h"
#include "tarn/slg/battle/CamSysEvent.h"
#include "tarn/slg/battle/SlgActionCamera.h"
#include "tarn/slg/battle/SlgMoveInput.h"
#include "tarn/sv/SvGraphicsSystem.h"
#include "tarn/sv/SvProjection.h"
#include "tarn/sv/object/SvCamera.h"
#include "tarn/sv/object/SvScreen.h"
#include "tarn/vok/CameraRig.h"
#include "tarn/yq/YqLog.h"
#include "tarn/yq/YqTag.h"

namespace {

// Points at the most recently constructed camera system. Kill and the destructor clear it only
// when it still points at the object being torn down.
CamSys* g_camSys = nullptr;
CamSysHooks g_hooks;
int (*g_mapObjectLookup)(int32_t, SvVector*) = nullptr;

// 65536 / 360: a quarter turn of 90 degrees comes to 16384 angle units.
constexpr float kDegreesToAngle = 182.04445f;

// `at` is a byte offset. memcpy lets the float sit at an unaligned address, and the caller must
// keep all four bytes inside the record.
float readFloat(const uint8_t* r, uint32_t at) {
    float v;
    std::memcpy(&v, r + at, sizeof v);
    return v;
}

int32_t truncAngle(float v) {
    // Casting a float outside the int32 range is undefined, so such values give 0. The test is
    // written as a negation because NaN fails both comparisons and then also ends up at 0.
    // Fractions are cut toward zero: -1.9 becomes -1.
    if (!(v > -2147483648.0f && v < 2147483648.0f))
        return 0;
    return static_cast<int32_t>(v);
}

// Clears `out` before anything can fail, so callers may read it after a 0 result. Negative ids
// mean no unit and never reach the hook, which lets the -1 of actingUnit be passed straight in.
int findUnit(int32_t id, CamSysUnitInfo* out) {
    *out = CamSysUnitInfo{};
    return id >= 0 && g_hooks.findUnit ? g_hooks.findUnit(id, out) : 0;
}

int32_t actingUnit() {
    return g_hooks.actingUnit ? g_hooks.actingUnit() : -1;
}

// eye = target + (rotation by yaw about y, then pitch about x) of the offset.
void orbitPoint(SvVector* eye, const SvVector* target, int32_t yaw, int32_t pitch,
                const SvVector* offset) {
    SvMatrix m;
    SvMtxIdentity(&m);
    SvMtxSetTranslation(&m, target);
    SvMtxRotateY(&m, &m, yaw);
    SvMtxRotateX(&m, &m, pitch);
    // Works on a copy so that w can be set to 1 without changing the caller's offset; the offset
    // has to count as a point for the translation to the target to apply.
    SvVector p = *offset;
    p.w = 1.0f;
    SvMtxTransformPoint(eye, &m, &p);
    eye->w = 1.0f;
}

void setTrackSpeed(CameraRigTrack* t, float speed) {
    t->speed = speed;
}

}  // namespace

void CamSysSetProjectionFov(SvScreen* screen, int32_t fov) {
    if (!screen)
        return;
    SvProjection* p = &screen->projection;
    if (fov == 0) {
        SvProjection::SetType(p, 1);
        SvProjection::SetFov(p, 0.0f);
    } else {
        SvProjection::SetType(p, 0);
        // Converts 16-bit angle units to radians: 8192 gives about 0.785, which is 45 degrees.
        SvProjection::SetFov(p, float(fov) * 2.0f * kSvPi / 65536.0f);
    }
}

void CamSysSetHooks(const CamSysHooks* hooks) {
    // The table is copied, so the caller's struct need not outlive the call. Passing null resets
    // every hook to null.
    g_hooks = hooks ? *hooks : CamSysHooks{};
}

const CamSysHooks& CamSysGetHooks() {
    return g_hooks;
}

CamSysRecord CamSysReadRecord(const BmSlgCameraInfo* info) {
    // Without a bound record: the rig's near distance and unhurried defaults.
    CamSysRecord r = {10.0f, 1.0f, 0.0f, 10.0f, 10.0f, 3.0f, 60.0f, 0.0f};
    const uint8_t* p = info ? info->record : nullptr;
    if (!p)
        return r;
    // The record is a raw byte block; these offsets have to match its data layout.
    r.nearDistance = readFloat(p, 0);
    r.rotationSpeed = readFloat(p, 4);
    r.followHeight = readFloat(p, 20);
    r.interpAfterCloseUp = readFloat(p, 24);
    r.interpDefault = readFloat(p, 28);
    r.collisionRadius = readFloat(p, 48);
    r.closeUpDuration = readFloat(p, 60);
    r.closeUpEyeHeight = readFloat(p, 64);
    return r;
}

void CamSys::SetMapObjectLookup(int (*lookup)(int32_t, SvVector*)) {
    g_mapObjectLookup = lookup;
}

CamSys* CamSys::GetInstance() {
    return g_camSys;
}

// Sets up the rig from the camera record. The rig must exist before setSpeeds and SetCameraParam
// run, because both write into its tracks.
CamSys::CamSys(Task* parent, SvCamera* cam, SvScreen* scr)
    : KdUnit(parent), camera(cam), screen(scr) {
    SetTag(YqMakeTag("SCAM"));
    cameraRecord = BmGetSlgCameraInfo();
    const CamSysRecord rec = CamSysReadRecord(cameraRecord);
    rig = new CameraRig(cam, scr);
    rig->nearDistance = rec.nearDistance;
    // Starts with the offset of row 0. Without a record the member default of 0, 200, 200 stays,
    // and the distance below becomes about 282.8.
    if (cameraRecord)
        std::memcpy(&params, cameraRecord->offsets[0], sizeof params);
    distance = SvVec3Length(&params);
    if (scr) {
        // Keeps the screen's field of view in the form CamSysSetProjectionFov takes, with 0
        // standing for orthographic, so Kill can hand it straight back.
        const SvProjection* p = &scr->projection;
        savedFov = SvProjection::GetType(p) == 1
                       ? 0
                       : truncAngle(SvProjection::GetFov(p) * kSvUnitsPerRadian);
    }
    interpTime = rec.interpDefault;
    setSpeeds(interpTime, true);
    SetCameraParam(interpKind);
    ClearFlags(kSkipPhase4 | 0x40000u);
    // A second instance is only logged and then takes over as the current one. The older object
    // stays alive, which is why teardown compares the pointer with `this` before clearing it.
    if (g_camSys)
        YqPrintWarning("[WRR] multi create CamSys");
    g_camSys = this;
    YqPrintWarning("[SLG][CamSys] Initialized.\n");
}

CamSys::~CamSys() {
    // Covers deletion without a preceding Kill. After Kill the pointer no longer equals `this`, so
    // an event started since then by a newer camera system is left alone.
    if (g_camSys == this) {
        g_camSys = nullptr;
        CamSysClearEvent();
    }
    delete rig;
}

// Gives back what the camera changed outside itself: the screen's projection and the hidden flags
// of blocking soldiers. A repeated call returns at the flag test and restores nothing twice.
void CamSys::Kill() {
    if (GetFlags() & kKilled)
        return;
    CamSysSetProjectionFov(screen, savedFov);
    ReleaseBlockingUnits();
    if (g_camSys == this) {
        g_camSys = nullptr;
        // The battle's camera event goes with its camera system.
        CamSysClearEvent();
    }
    YqPrintWarning("[SLG][CamSys] Release.\n");
    KdUnit::Kill();
}

float CamSys::FrameStep() {
    if (g_hooks.frameStep)
        return g_hooks.frameStep();
    return SvGetFrameInterval();
}

// Turns an interpolation time into a per-step speed: 20 gives 0.05. Times below 0.001 give speed
// 1, which also avoids dividing by zero. With `all` false the two orbit tracks keep their present
// speed.
void CamSys::setSpeeds(float t, bool all) {
    const float speed = t < 0.001f ? 1.0f : 1.0f / t;
    setTrackSpeed(&rig->eye, speed);
    setTrackSpeed(&rig->target, speed);
    rig->fov.speed = speed;
    rig->roll.speed = speed;
    if (all) {
        setTrackSpeed(&rig->orbitOffset, speed);
        setTrackSpeed(&rig->orbitAngles, speed);
    }
}

// Sets the ease kind of eye, target, field of view and roll; the orbit tracks are not touched. The
// kind is remembered so that a camera event can save it and put it back.
void CamSys::SetCameraParam(int32_t kind) {
    interpKind = kind;
    rig->eye.ease = rig->target.ease = kind;
    rig->fov.ease = rig->roll.ease = kind;
}

void CamSys::SetInterpolationTime(float t) {
    interpTime = t;
    // A zero countdown cancels a ramp still in progress; otherwise Update would go on changing the
    // time set here.
    interpCountdown = 0.0f;
    interpTimeGoal = 0.0f;
    setSpeeds(t, true);
}

// Holds the time at `t` for about `t` calls of Update, which then walks it toward `goal` in steps
// of 0.5. A `t` of 0 leaves no countdown and therefore starts no ramp.
void CamSys::SetInterpolationRamp(float t, float goal) {
    interpTime = t;
    setSpeeds(t, false);
    interpCountdown = t;
    interpTimeGoal = goal;
}

int CamSys::SetParamRow(int32_t r) {
    // Rows 0 to 3 can be chosen here. Row 4 is the focus row and is entered through FocusUnit or
    // FocusMapObject, since it needs something to focus on. A refused row changes nothing.
    if (r == 4 || r < 0 || r > 4)
        return 0;
    focusUnit = -1;
    row = r;
    if (cameraRecord)
        std::memcpy(&params, cameraRecord->offsets[r], sizeof params);
    // Pitch belongs to the previous view; carried over, it would tilt the new row's offset.
    pitch = 0;
    return 1;
}

// Unless forced, a request is dropped while an earlier focus is still held. An accepted one sets
// the snap flag, so the next Update cuts to the new goals instead of gliding there.
void CamSys::FocusUnit(int32_t unitId, int force) {
    if (!force && row == 4 && focusHold > 0.0f)
        return;
    flags |= kSnap;
    CamSysUnitInfo u;
    if (findUnit(unitId, &u)) {
        focusUnit = unitId;
        if (g_hooks.setFocusedUnit)
            g_hooks.setFocusedUnit(unitId);
        row = 4;
        // The gaze table has rows 0 to 28. For a class outside it, such as -1 for no weapon, the
        // unit is still focused, but offset, pitch and hold time stay as they were.
        if (u.cameraClass < 0 || u.cameraClass > 28)
            return;
        const BmSlgGameInfo* info = BmGetSlgGameInfo();
        if (info) {
            // The second offset set goes to non-vehicles with bit 0x8 or 0x10 in their class
            // flags; a vehicle with the same bits still takes set 0.
            const int set = !u.vehicle && (u.classFlags & 0x18u) ? 1 : 0;
            std::memcpy(&params, info->gaze[u.cameraClass][set], sizeof params);
        }
    }
    pitch = 0;
    // computeGoals counts this down by the frame step: at a step of 2 the focus holds for 90
    // frames before an unforced request can replace it.
    focusHold = 180.0f;
}

void CamSys::FocusMapObject(int32_t objectId, int force) {
    if (!force && row == 4 && focusHold > 0.0f)
        return;
    flags |= kSnap;
    SvVector at;
    // The lookup serves here as an existence test. The position is dropped because computeGoals
    // asks for it again each time it places the eye.
    if (g_mapObjectLookup && g_mapObjectLookup(objectId, &at)) {
        focusObject = objectId;
        row = 4;
        params = {5.0f, 15.0f, 15.0f, 1.0f};
    }
    pitch = 0;
    focusHold = 180.0f;
}

// Recomputes the eye goal at once, without waiting for the next Update. It applies to mode 2 alone
// and leaves the target goal as it is. If no acting unit is found, the eye orbits the present
// target goal.
void CamSys::RefreshFollowGoal() {
    if (mode != 2)
        return;
    SvVector target = rig->target.goal;
    CamSysUnitInfo u;
    if (findUnit(actingUnit(), &u))
        target = u.point;
    SvVector eye;
    orbitPoint(&eye, &target, yaw, pitch, &params);
    rig->MoveTo(&rig->eye, eye);
}

// The mode picks the target and the row picks how the eye is placed around it. The result goes to
// the rig as goals and is also kept in lastTarget and lastEye for later steps.
void CamSys::computeGoals() {
    const CamSysRecord rec = CamSysReadRecord(cameraRecord);
    CamSysUnitInfo u;
    const int32_t acting = actingUnit();
    // The group is narrowed to a signed byte, so 255 becomes -1. With no acting unit the last
    // group stays in use for the collision queries.
    if (findUnit(acting, &u))
        collisionGroup = static_cast<int8_t>(u.group);
    SvVector target;
    switch (mode) {
        case 1:
            // Mode 1 holds the camera: no goal is changed, and the current position is recorded in
            // place of a computed one.
            lastTarget = rig->target.current;
            lastEye = rig->eye.current;
            return;
        case 2:
        case 3:
            // When nobody acts, mode 2 goes on following the last acting unit. Mode 3 keeps
            // whatever unit was set from outside.
            if (mode == 2 && acting >= 0)
                followedUnit = acting;
            if (findUnit(followedUnit, &u)) {
                target = u.point;
                if (u.vehicle)
                    target.y += rec.followHeight;
            } else {
                // The followed unit no longer exists, so the target stays at its last goal and the
                // id is dropped.
                target = rig->target.goal;
                followedUnit = -1;
            }
            break;
        case 4:
            target = rig->target.goal;
            break;
        default:
            return;
    }
    target.w = 1.0f;
    CamSysUnitInfo followed;
    const int haveFollowed = findUnit(followedUnit, &followed);
    if (haveFollowed) {
        // Pitch is held within about 10 degrees for vehicles and class flag 0x8, and 20 degrees
        // for others: 3000 becomes 1820 on a vehicle. HandleInput adds to pitch without a limit,
        // so the clamp has to come before the eye is placed.
        const int32_t limit = followed.vehicle || (followed.classFlags & 0x8u) ? 1820 : 3640;
        pitch = pitch < -limit ? -limit : (pitch > limit ? limit : pitch);
    }
    // In row 3 the eye is placed as if the target stood at height 0, so ground height doesn't move
    // it. A unit at height 35 gets the same eye as one at 0, while the target itself gets its 35
    // back below.
    const float height = target.y;
    if (row == 3)
        target.y = 0.0f;
    SvVector eye;
    bool placed = false;
    if (row == 4) {
        CamSysUnitInfo f;
        if (focusUnit >= 0 && findUnit(focusUnit, &f) && g_hooks.closeUp) {
            // A separate copy is passed, since closeUp receives `target` as an output and the look
            // point must not change under it.
            const SvVector look = haveFollowed ? followed.point : target;
            placed = g_hooks.closeUp(focusUnit, &look, &eye, &target) != 0;
        } else if (focusObject != 0 && g_mapObjectLookup) {
            SvVector at;
            if (g_mapObjectLookup(focusObject, &at)) {
                if (haveFollowed)
                    target = followed.point;
                // Heading from the object to the target, with 0 along +z; a target straight along
                // +x gives about 16384. The focus offset is turned by it, so the view lines up
                // with both points.
                const int32_t heading =
                    truncAngle(std::atan2(target.x - at.x, target.z - at.z) * kSvUnitsPerRadian);
                SvVector offset;
                SlgRotateVector(&offset, &params, heading);
                SvVec3Sum(&eye, &at, &offset);
                eye.w = 1.0f;
                placed = true;
            }
        }
        // The hold runs down only in row 4 and only while goals are computed; a camera event that
        // switches goals off also pauses it.
        focusHold -= FrameStep();
        if (focusHold < 0.0f)
            focusHold = 0.0f;
    }
    // Ordinary orbit placement, and also the fallback when a focused unit or object could not be
    // placed.
    if (!placed)
        orbitPoint(&eye, &target, yaw, pitch, &params);
    if (row == 3) {
        target.y = height;
        rig->MoveTo(&rig->eye, eye, 1);
        rig->MoveTo(&rig->target, target, 1);
    } else {
        rig->MoveTo(&rig->eye, eye);
        rig->MoveTo(&rig->target, target);
    }
    previousFollowed = followedUnit;
    lastTarget = target;
    // Stored ahead of Collide, so this is the uncorrected eye goal. Update looks for blocking
    // soldiers around it.
    lastEye = eye;
}

namespace {

// The point of a sphere or box shape nearest to `p`; 0 for other shapes.
int nearestPoint(KdCollisionShape* shape, const SvVector* p, SvVector* out) {
    if (auto* box = dynamic_cast<KdCollisionBox*>(shape)) {
        box->ClosestPoint(p, out);
        out->w = 1.0f;
        return 1;
    }
    if (auto* ball = dynamic_cast<KdCollisionSphere*>(shape)) {
        SvVector c;
        ball->GetWorldCentre(&c);
        SvVector d;
        SvVec3Diff(&d, p, &c);
        d.w = 0.0f;
        const float len = SvVec3Length(&d);
        const float r = ball->GetBoundingRadius();
        *out = c;
        // Steps from the centre toward `p` by the radius: centre 0, radius 2 and `p` at 6 give 2.
        // A `p` exactly at the centre has no direction, so the centre itself is returned and no
        // division by zero occurs.
        if (len > 0.0f) {
            SvVec3Scale(&d, &d, r / len);
            SvVec3AddInPlace(out, &d);
        }
        out->w = 1.0f;
        return 1;
    }
    return 0;
}

}  // namespace

int32_t CamSys::blockerUnit(int32_t* before) const {
    // Collisions have up to two units to ignore: the one followed or acting, stored in `before`,
    // and the one returned, which in row 4 is the focused unit. Either may be -1.
    const int32_t unit = mode == 3 ? followedUnit : actingUnit();
    *before = unit;
    return row == 4 ? focusUnit : unit;
}

// Works in up to three stages: a ray from target to eye for walls in between, a sphere that pushes
// the target out of shapes, and a query around the eye. `dir` points from target to eye
// throughout.
void CamSys::Collide(SvVector* eye, SvVector* target) {
    KdCollisionServer* server = KdCollisionServer::GetInstance();
    if (!server)
        return;
    const CamSysRecord rec = CamSysReadRecord(cameraRecord);
    const float nearDistance = rig->nearDistance;
    int32_t before;
    const int32_t blocker = blockerUnit(&before);
    SvVector dir;
    SvVec3Diff(&dir, eye, target);
    dir.w = 0.0f;
    const float length = SvVec3Length(&dir);
    // With eye and target in the same place there is no direction to test and 1 / length would
    // divide by zero.
    if (length <= 0.0f)
        return;
    SvVec3Scale(&dir, &dir, 1.0f / length);
    bool handled = false;
    // The ray runs past the eye by the near distance, so that a wall just behind the eye is found
    // too.
    if (server->QueryRay(collisionGroup, target, &dir, 160, 17, length + nearDistance) > 0) {
        const KdCollisionRayHit* hit = server->GetNearestRayResult();
        int character = 0;
        const int32_t owner = hit && hit->entity && g_hooks.unitOfEntity
                                  ? g_hooks.unitOfEntity(hit->entity, &character)
                                  : -1;
        // The unit being viewed must not push its own camera in. Hits that belong to no unit count
        // as scenery.
        if (hit && (owner < 0 || owner != blocker)) {
            // Backing off by nearDistance / c along the ray keeps the eye the near distance away
            // from the wall's plane. With 10 and a c of 0.5 the eye stops 20 before the hit point.
            // If the hit is no farther than that from the target, the eye would pass behind the
            // target, so it goes to 0.1 in front of it.
            const float c = std::fabs(SvVec3Dot(&hit->normal, &dir));
            const float h = c == 0.0f ? nearDistance : nearDistance / c;
            if (h >= hit->distance) {
                SvVec3Scaled(eye, &dir, 0.1f);
                SvVec3AddInPlace(eye, target);
            } else {
                SvVec3Scaled(eye, &dir, -h);
                SvVec3AddInPlace(eye, &hit->point);
            }
            eye->w = 1.0f;
            handled = true;
        }
    }
    const bool capsuleOn = g_hooks.capsuleSwitch && g_hooks.capsuleSwitch();
    if (!handled && row != 4 && !capsuleOn) {
        KdCollisionSphere sphere;
        // A push out of one shape can lead into another, so the test is repeated up to three times
        // and ends early once nothing moves.
        for (int pass = 0; pass < 3; ++pass) {
            sphere.Set(nullptr, -1, target, 4, nullptr, rec.collisionRadius);
            const int32_t n = server->QueryShape(collisionGroup, &sphere, nullptr, 4, 1);
            bool moved = false;
            for (int32_t i = 0; i < n; ++i) {
                const KdCollisionHit* hit = server->GetQueryResult(i);
                if (!hit)
                    break;
                int character = 0;
                if (hit->entity && g_hooks.unitOfEntity &&
                    g_hooks.unitOfEntity(hit->entity, &character) >= 0)
                    continue;
                // Tiny pushes count as no contact; otherwise they would keep `moved` set and use
                // up the passes.
                if (SvVec3Length(&hit->push) < 1e-5f)
                    continue;
                // Eye and target shift by the same amount, so `dir` and `length` computed above
                // remain valid for the last stage.
                SvVec3AddInPlace(target, &hit->push);
                SvVec3AddInPlace(eye, &hit->push);
                moved = true;
            }
            if (!moved)
                break;
        }
    }
    // Shapes near the eye (a sphere of the near distance there, or with the battle's capsule
    // switch a capsule from the blocking unit to the target half as wide as the eye is far,
    // moved halfway toward the eye) pull the eye in to 0.1 beyond their nearest point.
    KdCollisionSphere sphere;
    KdCollisionCapsule capsule;
    KdCollisionShape* near = &sphere;
    SvVector offset = {0.0f, 0.0f, 0.0f, 0.0f};
    CamSysUnitInfo blocking{};
    // The capsule needs a blocking unit that can be found; without one the sphere is used even
    // when the switch is on.
    if (capsuleOn && blocker >= 0 && g_hooks.findUnit && g_hooks.findUnit(blocker, &blocking)) {
        capsule.Set(nullptr, -1, &blocking.point, target, 4, nullptr, length * 0.5f);
        SvVec3Diff(&offset, eye, target);
        SvVec3Scale(&offset, &offset, 0.5f);
        offset.w = 0.0f;
        near = &capsule;
    } else {
        sphere.Set(nullptr, -1, eye, 4, nullptr, nearDistance);
    }
    const int32_t n = server->QueryShape(collisionGroup, near, &offset, 256, 1);
    for (int32_t i = 0; i < n; ++i) {
        const KdCollisionHit* hit = server->GetQueryResult(i);
        if (!hit || !hit->shape)
            continue;
        int character = 0;
        const int32_t owner = hit->entity && g_hooks.unitOfEntity
                                  ? g_hooks.unitOfEntity(hit->entity, &character)
                                  : -1;
        // The test for owner >= 0 matters because both ids may be -1: scenery would then match
        // them and be skipped.
        if (owner >= 0 && (owner == blocker || owner == before))
            continue;
        SvVector point;
        if (!nearestPoint(hit->shape, eye, &point))
            continue;
        SvVector fromTarget;
        SvVec3Diff(&fromTarget, &point, target);
        const float along = SvVec3Length(&fromTarget) - 0.1f;
        SvVector back;
        SvVec3Scaled(&back, &dir, along);
        SvVec3Diff(eye, &point, &back);
        eye->w = 1.0f;
    }
}

// Unhides the listed units and empties the list. Update does this before gathering anew, so a
// soldier who moved out of the way becomes visible again.
void CamSys::ReleaseBlockingUnits() {
    for (int32_t i = 0; i < blockingCount; ++i)
        if (g_hooks.setCameraHidden)
            g_hooks.setCameraHidden(blockingUnits[i], 0);
    blockingCount = 0;
}

// Adds to the list without releasing, so one frame may gather around several eye positions. Units
// already listed are skipped, and once ten are listed no more are hidden.
void CamSys::GatherBlockingUnits(const SvVector* eye) {
    KdCollisionServer* server = KdCollisionServer::GetInstance();
    if (!server || !g_hooks.unitOfEntity)
        return;
    KdCollisionSphere sphere;
    sphere.Set(nullptr, -1, eye, 4, nullptr, rig->nearDistance);
    const int32_t n = server->QueryShape(collisionGroup, &sphere, nullptr, 0x40008, 1);
    for (int32_t i = 0; i < n && blockingCount < kMaxBlocking; ++i) {
        const KdCollisionHit* hit = server->GetQueryResult(i);
        if (!hit || !hit->entity)
            continue;
        int character = 0;
        const int32_t id = g_hooks.unitOfEntity(hit->entity, &character);
        if (id < 0 || !character)
            continue;
        bool listed = false;
        for (int32_t k = 0; k < blockingCount; ++k)
            listed = listed || blockingUnits[k] == id;
        if (listed)
            continue;
        if (g_hooks.setCameraHidden)
            g_hooks.setCameraHidden(id, 1);
        blockingUnits[blockingCount++] = id;
    }
}

void CamSys::Update() {
    // Steps the ramp of SetInterpolationRamp. With a time of 10 and a goal of 8 the tenth Update
    // lowers the time to 9.5, and the next three bring it to 9.0, 8.5 and 8.0. The countdown of 1
    // makes each further step fall on the following Update.
    if (interpCountdown > 0.0f) {
        interpCountdown -= 1.0f;
        if (interpCountdown <= 0.0f) {
            interpCountdown = 0.0f;
            if (std::fabs(interpTimeGoal - interpTime) <= 0.5f)
                interpTime = interpTimeGoal;
            else
                interpTime += interpTimeGoal > interpTime ? 0.5f : -0.5f;
            interpCountdown = interpTime == interpTimeGoal ? 0.0f : 1.0f;
            setSpeeds(interpTime, false);
        }
    }
    ProcessMessages();
    // Ramp and messages are handled above this test, so they go on while the camera is disabled.
    if (!enabled)
        return;
    // A running camera event sets this flag and moves the rig itself; computed goals would
    // overwrite its moves.
    if (!(flags & kNoGoals))
        computeGoals();
    if (collisionLevel > 0) {
        ReleaseBlockingUnits();
        GatherBlockingUnits(&lastEye);
    }
    // Comes after computeGoals so that the jump lands on this frame's goals. The flag is cleared
    // at once, making the cut happen a single time.
    if (flags & kSnap) {
        rig->SetNow(&rig->eye, rig->eye.goal);
        rig->SetNow(&rig->target, rig->target.goal);
        if (camera)
            camera->SetEyeTarget(&rig->eye.current, &rig->target.current);
        flags &= ~kSnap;
    }
    if (collisionLevel > 0) {
        // Collide edits its arguments in place, so it gets copies, and the corrected points go
        // back through MoveTo as new goals.
        SvVector eye = rig->eye.goal, target = rig->target.goal;
        Collide(&eye, &target);
        rig->MoveTo(&rig->eye, eye);
        rig->MoveTo(&rig->target, target);
    }
    // Has to be set before the rig's Update, which advances the tracks by this frame's step.
    rig->timeScale = FrameStep();
    rig->Update();
    // The interpolated camera can be well away from its goal, so level 2 also hides soldiers near
    // the position actually reached. Level 1 gathers in this method around the goal alone, and
    // level 0 does neither that nor Collide.
    if (collisionLevel > 1 && camera) {
        SvVector at;
        camera->GetPosition(&at);
        GatherBlockingUnits(&at);
    }
}

void CamSys::Phase4Begin() {
    // Gathers once more around the camera's position in this phase. What it hides stays hidden
    // until the next Update releases the list.
    if (enabled && collisionLevel > 0 && camera) {
        SvVector at;
        camera->GetPosition(&at);
        GatherBlockingUnits(&at);
    }
}

void CamSys::HandleInput() {
    // Row 3, the view the return event switches to, takes no rotation input.
    if (!enabled || (flags & kInputOff) || row == 3)
        return;
    CamSysUnitInfo u;
    const int32_t acting = actingUnit();
    const int haveActing = findUnit(acting, &u);
    if (haveActing && (u.concealed || !u.inputAllowed))
        return;
    const uint32_t held = g_hooks.padHeld ? g_hooks.padHeld() : 0;
    const bool left = held & 0x400u, right = held & 0x800u;
    const CamSysRecord rec = CamSysReadRecord(cameraRecord);
    const float dt = FrameStep();
    const int rx = g_hooks.reverseX && g_hooks.reverseX() < 0 ? -1 : 1;
    const int ry = g_hooks.reverseY && g_hooks.reverseY() < 0 ? -1 : 1;
    // Both buttons together recentre the view: pitch goes to 0 and yaw to half a turn from the
    // heading of the acting unit, else of the followed one, else to plain 0x8000.
    if (left && right) {
        pitch = 0;
        CamSysUnitInfo f;
        if (haveActing)
            yaw = u.heading + 0x8000;
        else if (findUnit(followedUnit, &f))
            yaw = f.heading + 0x8000;
        else
            yaw = 0x8000;
        return;
    }
    const int rotation = left ? -1 : (right ? 1 : 0);
    // At a rotation speed of 1 and a frame step of 2 one frame turns by 364 units, about two
    // degrees. The sign is applied after truncation toward zero, so both directions turn equally
    // far.
    yaw += rx * truncAngle(float(rotation) * dt * rec.rotationSpeed * kDegreesToAngle);
    // Pitch can be changed in rows 1 and 2 only; computeGoals limits the sum in the next frame.
    if (row == 1 || row == 2) {
        const float stick = g_hooks.stickY ? g_hooks.stickY() : 0.0f;
        pitch += ry * truncAngle(rec.rotationSpeed * stick * dt * kDegreesToAngle);
    }
}

CamSys* CamSysCreate(Task* group) {
    if (!group)
        return nullptr;
    // Without an environment server the camera system is still created, with a null camera and
    // screen.
    return new CamSys(group, g_pEnvServer ? g_pEnvServer->GetCamera(0) : nullptr,
                      g_pEnvServer ? g_pEnvServer->GetScreen(0) : nullptr);
}

void CamSysFrameStep() {
    // The event goes first, so flags and goals it sets or hands back already count in this frame's
    // Update.
    CamSysStepEvent();
    if (SlgActionCamera* action = SlgActionCamera::GetInstance())
        action->Update();
    if (CamSys* cs = CamSys::GetInstance()) {
        cs->Update();
        cs->HandleInput();
    }
}
