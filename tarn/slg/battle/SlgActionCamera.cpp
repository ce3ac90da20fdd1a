/*
 * Places a scripted camera and feeds its eye and target to the battle camera system. A placement
 * call works out the two points and marks them for a cut, Activate arms the step counter, and the
 * next Update sets the field of view, cuts to the place and goes on applying it each frame. The
 * camera system is shared state: its collision level, near distance, interpolation kind and mode
 * are saved on construction and given back by Reset and Kill. Options that touch the collision
 * level therefore depend on the order of calls.
 */
#include "tarn/slg/battle/SlgActionCamera.h"

#include <cmath>

#include "tarn/framework/KdCollisionCapsule.h"
#include "tarn/framework/KdCollisionServer.h"
#include "tarn/framework/KdCollisionSphere.h"
#include "tarn/framework/KdEntity.h"
#include "tarn/gameinfo/BmSlgGameInfo.h"
#include "tarn/slg/battle/CamSys.h"
#include "tarn/slg/battle/SlgMoveInput.h"
#include "tarn/sv/SvProjection.h"
#include "tarn/sv/object/SvCamera.h"
#include "tarn/sv/object/SvScreen.h"
#include "tarn/vok/CameraRig.h"
#include "tarn/yq/YqLog.h"
#include "tarn/yq/YqTag.h"

namespace {

// Set by Start alone, not by the constructor; End, Kill and the destructor clear it.
SlgActionCamera* g_camera = nullptr;

int32_t toAngle(float radians) {
    // The range test comes before the cast because converting a float outside int32 is undefined;
    // NaN fails both comparisons and also gives 0.
    const float v = radians * kSlgRadToAngle;
    return v > -2147483648.0f && v < 2147483648.0f ? static_cast<int32_t>(v) : 0;
}

SvVector point(float x, float y, float z) {
    return {x, y, z, 1.0f};
}

// Horizontal direction of (from - target), scaled to `distance` and raised by `height`.
void distanceEye(SvVector* eye, const SvVector* from, const SvVector* target, float height,
                 float distance) {
    // Only the direction of `from` counts, not how far or how high it is. With the target at the
    // origin, `from` (30, 7, 40), distance 10 and height 5, the eye is (6, 5, 8).
    SvVector h = {from->x - target->x, 0.0f, from->z - target->z, 0.0f};
    SvVec3Normalize(&h, &h);
    SvVec3Scale(&h, &h, distance);
    *eye = point(target->x + h.x, target->y + h.y + height, target->z + h.z);
}

}  // namespace

SlgActionCamera* SlgActionCamera::GetInstance() {
    return g_camera;
}

SlgActionCamera* SlgActionCamera::Start(Task* parent) {
    // A running camera keeps its first parent and the values it saved at construction, so `parent`
    // is ignored here.
    if (g_camera) {
        g_camera->Reset();
        return g_camera;
    }
    if (!parent)
        parent = CamSys::GetInstance();
    if (!parent)
        return nullptr;
    g_camera = new SlgActionCamera(parent);
    return g_camera;
}

void SlgActionCamera::End() {
    // Kill returns early on a camera already killed, so the pointer is cleared here as well.
    if (g_camera)
        g_camera->Kill();
    g_camera = nullptr;
}

SlgActionCamera::SlgActionCamera(Task* parent) : KdUnit(parent) {
    SetTag(YqMakeTag("SACM"));
    // Saved this early because a close-up placement changes the near distance and collision level
    // at once, before Activate.
    if (CamSys* cs = CamSys::GetInstance()) {
        savedCollisionLevel = cs->collisionLevel;
        savedNearDistance = cs->rig->nearDistance;
        savedInterpKind = cs->interpKind;
        savedMode = cs->mode;
    }
}

SlgActionCamera::~SlgActionCamera() {
    // Undoes DisableCollision. The destructor runs after Kill, so this level replaces the one Kill
    // wrote.
    if (collisionOff)
        if (CamSys* cs = CamSys::GetInstance())
            cs->collisionLevel = savedCollisionLevel2;
    if (g_camera == this)
        g_camera = nullptr;
}

// Common end of the placements other than close-ups. Eye and target must be set before the call,
// since the search starts from them and may replace the eye.
void SlgActionCamera::placed(int32_t placementKind, int search) {
    kind = placementKind;
    flags &= ~kNotPlaced;
    flags |= kCutPending | kPlaced;
    if (search)
        CheckCameraPlace(&eye, &target, 0);
    cutToPlace = 1;
}

void SlgActionCamera::SetEyeAndTarget(const SvVector* e, const SvVector* t, int search) {
    target = *t;
    eye = *e;
    placed(1, search);
}

void SlgActionCamera::SetDistanceView(const SvVector* from, const SvVector* t, int search,
                                      float height, float distance) {
    target = *t;
    distanceEye(&eye, from, t, height, distance);
    placed(2, search);
}

void SlgActionCamera::SetDistanceViewSafe(const SvVector* from, const SvVector* t, int search,
                                          float height, float distance) {
    target = *t;
    const float dx = from->x - t->x, dz = from->z - t->z;
    const float flat = std::sqrt(dx * dx + dz * dz);
    // The cast drops the fraction, so any flat distance below 1 counts as none. The point is then
    // moved 1 along z: an offset of (0.6, 0) becomes (0.6, 1), which still has a direction when
    // `from` and the target coincide.
    if (static_cast<int32_t>(flat) == 0) {
        const SvVector ahead = point(from->x, from->y, from->z + 1.0f);
        distanceEye(&eye, &ahead, t, height, distance);
    } else {
        distanceEye(&eye, from, t, height, distance);
    }
    placed(6, search);
}

void SlgActionCamera::SetUnitCloseUp(int32_t unitId, const SvVector* lookPoint, int focus) {
    const CamSysHooks& h = CamSysGetHooks();
    CamSysUnitInfo info{};
    // An unknown unit leaves the current placement untouched.
    if (unitId < 0 || !h.findUnit || !h.findUnit(unitId, &info))
        return;
    if (h.closeUp)
        h.closeUp(unitId, lookPoint, &eye, &target);
    closeUpUnit = unitId;
    closeUp(1, focus, unitId);
}

// Takes effect on the camera system immediately, without waiting for Activate. `focus` forces the
// focus call; row 4 makes it in any case.
void SlgActionCamera::closeUp(int32_t fovAngle, int focus, int32_t focusUnitId) {
    unitReady = 0;
    kind = 4;
    flags &= ~kNotPlaced;
    flags |= kCutPending | kPlaced;
    cutToPlace = 1;
    if (CamSys* cs = CamSys::GetInstance()) {
        if (const BmSlgCameraInfo* ci = BmGetSlgCameraInfo())
            cs->rig->MoveScalarTo(&cs->rig->fov, ci->angles[fovAngle]);
        cs->rig->nearDistance = 3.0f;
        cs->collisionLevel = 2;
        if (cs->row == 4 || focus)
            cs->FocusUnit(focusUnitId, 1);
    }
    // Update shows this copy until NotifyUnitReady passes a nonzero value, so a change to `eye` in
    // the meantime stays out of view.
    eyeCopy = eye;
}

void SlgActionCamera::SetMapObjectCloseUp(KdEntity* entity, const SvVector* t, int focus) {
    if (!entity)
        return;
    target = *t;
    closeUpUnit = -1;
    SvVector p;
    entity->GetWorldPosition(&p);
    // Eye above and behind the object on the side away from the target.
    const int32_t heading = toAngle(std::atan2(t->x - p.x, t->z - p.z));
    // For an object at the origin and a target at (0, 0, 10) the heading is 0 and the eye is (0,
    // 15, -30), looking past the object at the target.
    const SvVector offset = {0.0f, 15.0f, -30.0f, 1.0f};
    SvVector turned;
    SlgRotateVector(&turned, &offset, heading);
    eye = point(p.x + turned.x, p.y + turned.y, p.z + turned.z);
    closeUp(0, focus, -1);
}

void SlgActionCamera::SetEntityView(const SvVector* p, int32_t heading, const SvVector* eyeOffset,
                                    const SvVector* targetOffset, int search) {
    // Half a turn is added and wrapped to 16 bits: 0xC000 becomes 0x4000. The default offset of
    // -30 along z thus ends up in front of the entity. Only the eye offset is turned; the target
    // offset is added along the world axes.
    const int32_t turn = static_cast<int32_t>(static_cast<uint16_t>(heading + 0x8000));
    if (targetOffset)
        target = point(p->x + targetOffset->x, p->y + targetOffset->y, p->z + targetOffset->z);
    else
        target = point(p->x, p->y + 5.0f, p->z);
    const SvVector offset = eyeOffset ? *eyeOffset : point(0.0f, 0.0f, -30.0f);
    SvVector turned;
    SlgRotateVector(&turned, &offset, turn);
    eye = point(p->x + turned.x, p->y + turned.y, p->z + turned.z);
    placed(5, search);
}

// The eye is always placed from `a`, whichever end is the target. With `a` at the origin, `b` at
// (0, 0, 50) and no offsets, the eye is (0, 20, -40) and the target is `b` raised by 5. Here both
// offsets turn with the line.
void SlgActionCamera::SetLineView(const SvVector* a, const SvVector* b, int targetAtA,
                                  const SvVector* eyeOffset, const SvVector* targetOffset,
                                  int search) {
    target = targetAtA ? *a : *b;
    const int32_t heading = toAngle(std::atan2(b->x - a->x, b->z - a->z));
    const SvVector offset = eyeOffset ? *eyeOffset : point(0.0f, 20.0f, -40.0f);
    SvVector turned;
    SlgRotateVector(&turned, &offset, heading);
    eye = point(a->x + turned.x, a->y + turned.y, a->z + turned.z);
    if (targetOffset) {
        SlgRotateVector(&turned, targetOffset, heading);
        SvVec3AddInPlace(&target, &turned);
    } else {
        target.y += 5.0f;
    }
    target.w = 1.0f;
    placed(7, search);
}

// Tries places on a ring round the target, starting on the side of the given eye, and takes the
// first one free of collision. If the whole ring is blocked, it runs once more from another start,
// then falls back to a fixed place.
void SlgActionCamera::CheckCameraPlace(const SvVector* eyeAt, const SvVector* t, int32_t checkNum) {
    const SvVector from = *eyeAt;
    const SvVector d = {from.x - t->x, from.y - t->y, from.z - t->z, 0.0f};
    const int32_t heading = toAngle(std::atan2(d.x, d.z));
    const float dy = from.y - t->y;
    const float dist = SvVec3Length(&d);
    int32_t group = 0;
    const CamSysHooks& h = CamSysGetHooks();
    CamSysUnitInfo acting{};
    // Without an acting unit the queries use group 0.
    if (h.actingUnit && h.findUnit && h.findUnit(h.actingUnit(), &acting))
        group = static_cast<int8_t>(acting.group);
    KdCollisionServer* server = KdCollisionServer::GetInstance();
    // The ring keeps the eye's height over the target and uses the full length of the offset as
    // its flat radius: an offset of (0, 30, 40) gives height 30 and radius 50.
    const SvVector base = {0.0f, dy, dist, 1.0f};
    for (int32_t i = 0; i < 72 && server; ++i) {
        SvVector turned;
        // A step of 910 is about 5 degrees in 16-bit angle units, so 72 steps go almost once round
        // (65520 of 65536).
        SlgRotateVector(&turned, &base, heading + 910 * i);
        const SvVector c = point(t->x + turned.x, t->y + turned.y, t->z + turned.z);
        KdCollisionSphere sphere;
        sphere.Set(nullptr, -1, &c, 4, nullptr, 3.0f);
        if (server->QueryShape(group, &sphere, nullptr, 0x47028, 1) > 0)
            continue;
        // Only the first 30 percent of the way to the target must be free, so things close to the
        // target do not rule the place out. From 50 away, the capsule's axis is 15 long.
        const SvVector end =
            point(c.x + 0.3f * (t->x - c.x), c.y + 0.3f * (t->y - c.y), c.z + 0.3f * (t->z - c.z));
        KdCollisionCapsule capsule;
        capsule.Set(nullptr, -1, &c, &end, 4, nullptr, 4.0f);
        if (server->QueryShape(group, &capsule, nullptr, 0x47028, 1) <= 0) {
            eye = c;
            return;
        }
    }
    // Without a collision server there is nothing to test against, and the wanted eye stands.
    if (!server) {
        eye = from;
        return;
    }
    // `checkNum` limits the recursion to one retry. An offset of (0, 30, 40) has length 50, so the
    // retry starts from (0, 45, 25), and its ring is built from that point's own height and
    // length.
    if (checkNum == 0) {
        YqPrintWarning("[SlgActionCamera] warning: Cannot put camera. CheckNum[ %d ]",
                       static_cast<int>(checkNum + 1));
        SvVector u = {d.x, 0.0f, d.z, 0.0f};
        SvVec3Normalize(&u, &u);
        SvVec3Scale(&u, &u, 0.5f * dist);
        const SvVector closer = point(t->x + u.x, t->y + 1.5f * dy, t->z + u.z);
        CheckCameraPlace(&closer, t, checkNum + 1);
        return;
    }
    // The last resort is almost straight above the target at the wanted height; the 0.1 along z
    // keeps the view from being exactly vertical.
    eye = {t->x, t->y + dy, t->z - 0.1f, t->w};
    YqPrintWarning("[SlgActionCamera] warning: Cannot put camera. Check Last");
}

// A close-up placement, and Activate after one, set the level to 2 again, so for close-ups this
// has to come after Activate.
void SlgActionCamera::DisableCollision() {
    CamSys* cs = CamSys::GetInstance();
    if (!cs)
        return;
    collisionOff = 1;
    savedCollisionLevel2 = cs->collisionLevel;
    cs->collisionLevel = 0;
}

void SlgActionCamera::SetInterpolationTime(float t) {
    if (CamSys* cs = CamSys::GetInstance())
        cs->SetInterpolationTime(t);
}

int SlgActionCamera::Activate() {
    CamSys* cs = CamSys::GetInstance();
    if (!cs)
        return 0;
    cs->rig->SetScalarNow(&cs->rig->roll, 0);
    if (cs->camera)
        cs->camera->SetRoll(0);
    cs->rig->changed = 1;
    // Arms the first-frame work in Update; nothing is placed by this call itself.
    step = 2000;
    flags |= kActive;
    // Counting from -1, a first frame step of 1 brings the timer to 0. StartTimer with `fromZero`
    // replaces this start value.
    timer = -1;
    cs->actionCameraMark = 1;
    cs->flags |= CamSys::kInputOff;
    if (kind == 4)
        cs->collisionLevel = 2;
    return 1;
}

// Another kind counts as time up, so a caller waiting on it does not hang. For the matching kind
// with 30 frames, a running timer gives 0 at 29 and 1 at 30; a stopped one gives 0.
int SlgActionCamera::IsTimeUp(int32_t k, int32_t frames) const {
    if (cameraKind != k)
        return 1;
    return timerRunning && timer >= frames ? 1 : 0;
}

// A map object's close-up has unit -1 and is excluded explicitly, so a notice for unit -1 cannot
// match it.
void SlgActionCamera::NotifyUnitReady(int32_t unitId, int32_t value) {
    if (kind == 4 && closeUpUnit != -1 && closeUpUnit == unitId)
        unitReady = value;
}

void SlgActionCamera::restoreHiddenUnit() {
    if (hiddenUnit >= 0) {
        const CamSysHooks& h = CamSysGetHooks();
        if (h.showUnit)
            h.showUnit(hiddenUnit);
    }
    // Clearing the id makes repeated calls harmless; Update makes one every frame.
    hiddenUnit = -1;
}

void SlgActionCamera::applyToCamera(const SvVector* eyeAt) {
    CamSys* cs = CamSys::GetInstance();
    if (!cs)
        return;
    // A cut writes both the rig and the camera object; the other branch only gives the rig new
    // goals to move to.
    if (cutToPlace) {
        cs->SetCameraParam(0);
        cs->rig->SetNow(&cs->rig->eye, *eyeAt);
        cs->rig->SetNow(&cs->rig->target, target);
        if (cs->camera) {
            cs->camera->SetPosition(eyeAt);
            cs->camera->SetTarget(&target);
        }
    } else {
        cs->SetCameraParam(2);
        cs->rig->MoveTo(&cs->rig->eye, *eyeAt);
        cs->rig->MoveTo(&cs->rig->target, target);
    }
}

void SlgActionCamera::updatePlacement() {
    if (!(flags & kPlaced))
        return;
    applyToCamera(kind == 4 && unitReady == 0 ? &eyeCopy : &eye);
}

void SlgActionCamera::Update() {
    const CamSysHooks& h = CamSysGetHooks();
    // A running camera event holds everything here, including the timer and the first-frame work,
    // which then happens after the event.
    if (h.eventActive && h.eventActive())
        return;
    if (step == 2000) {
        restoreHiddenUnit();
        CamSys* cs = CamSys::GetInstance();
        if (cs) {
            cs->mode = 1;
            cs->rig->freeze = 0;
        }
        // Set before the second block is tested, so the first update also runs the timer and
        // placement.
        step = 3000;
        if (cs) {
            const BmSlgCameraInfo* ci = BmGetSlgCameraInfo();
            int32_t f = fovOverride ? fovOverrideValue : 0;
            if (!fovOverride && ci)
                f = kind == 4 ? ci->angles[1] : ci->angles[0];
            cs->rig->SetScalarNow(&cs->rig->fov, f);
            CamSysSetProjectionFov(cs->screen, f);
            if (cutToPlace && (flags & kCutPending)) {
                cs->SetCameraParam(0);
                const SvVector* at = kind == 4 ? &eyeCopy : &eye;
                cs->rig->SetNow(&cs->rig->eye, *at);
                cs->rig->SetNow(&cs->rig->target, target);
                if (cs->camera) {
                    cs->camera->SetPosition(at);
                    cs->camera->SetTarget(&target);
                }
            }
            if (kind != 4 && cameraKind != 4)
                cs->ReleaseBlockingUnits();
        }
        flags &= ~kCutPending;
    }
    if (step == 3000) {
        restoreHiddenUnit();
        if (timerRunning) {
            const float dt = CamSys::FrameStep();
            // Each step is cut to whole frames before it is added: 1.5 adds 1.
            timer += static_cast<int32_t>(dt);
        }
        updatePlacement();
    }
}

// Gives the saved values back only if Activate had run. The mode and the action camera mark stay
// until Kill, and step 4000 leaves Update idle until the next Activate.
void SlgActionCamera::Reset() {
    if (flags & kActive) {
        flags &= ~kActive;
        if (CamSys* cs = CamSys::GetInstance()) {
            cs->collisionLevel = savedCollisionLevel;
            cs->rig->nearDistance = savedNearDistance;
            cs->SetCameraParam(savedInterpKind);
            cs->flags &= ~CamSys::kInputOff;
        }
    }
    timer = 0;
    timerRunning = 0;
    cameraKind = 0;
    cutToPlace = 0;
    fovOverride = 0;
    fovOverrideValue = 0;
    kind = 0;
    step = 4000;
}

void SlgActionCamera::Kill() {
    if (GetFlags() & kKilled)
        return;
    restoreHiddenUnit();
    if (flags & kActive)
        Reset();
    // Repeats part of Reset because a close-up that was placed but not activated has changed the
    // rig too.
    if (CamSys* cs = CamSys::GetInstance()) {
        // Zero is also the value left when the constructor found no camera system, so it is not
        // written back.
        if (savedNearDistance > 0.0f)
            cs->rig->nearDistance = savedNearDistance;
        const CamSysHooks& h = CamSysGetHooks();
        cs->collisionLevel = h.closeUpView && h.closeUpView() ? savedCollisionLevel : 0;
        cs->SetCameraParam(savedInterpKind);
        cs->actionCameraMark = 0;
        cs->mode = savedMode;
    }
    if (g_camera == this)
        g_camera = nullptr;
    KdUnit::Kill();
}
