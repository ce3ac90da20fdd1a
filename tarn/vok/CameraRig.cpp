/*
 * Drives a camera's eye, target and roll and a screen's field of view from eased tracks, with
 * recorded motions that can take their place. Setters and moves change a track's goal; Update
 * steps the tracks that are not done and then, if apply is set, writes the result to the camera
 * and the projection. In mode 1 the eye is worked out from an orbit offset and angles around the
 * target. A motion saves the tracks when it starts and, at its end, either holds its last pose or
 * puts them back.
 */
#include "tarn/vok/CameraRig.h"

#include <cmath>
#include <initializer_list>

#include "tarn/sv/SvProjection.h"
#include "tarn/sv/object/SvCamera.h"
#include "tarn/sv/object/SvEnv.h"
#include "tarn/sv/object/SvImmediate.h"
#include "tarn/sv/object/SvScreen.h"
#include "tarn/vok/VokTextEffect.h"

namespace {

// Turns degrees into the integer angle units of the matrix calls, 65536 to a full turn: 65536 /
// 360, so 90 degrees is about 16384.
constexpr float kUnitsPerDegree = 182.04445f;

// Starts at rest: current, start and goal agree and done is set, so Update leaves the track alone
// until something moves it.
void initTrack(CameraRigTrack* t, float x, float y, float z) {
    SvVec3Set(&t->current, x, y, z);
    t->start = t->goal = t->current;
    t->ease = 2;
    t->progress = 1.0f;
    t->speed = 0.2f;
    t->done = 1;
}

void initScalar(CameraRigScalarTrack* t, int32_t v) {
    t->current = t->start = t->goal = v;
    t->ease = 2;
    t->progress = 1.0f;
    t->speed = 0.2f;
    t->done = 1;
}

// The eased share of the way, or -1 for a jump.
float eased(int ease, float progress) {
    // Ease 1 is linear. Ease 2 starts fast and slows towards the goal: at progress 0.5 it is
    // already 0.75 of the way. Other values give the jump.
    if (ease == 1)
        return progress;
    if (ease == 2)
        return 1.0f - (1.0f - progress) * (1.0f - progress);
    return -1.0f;
}

// One step of a track: its progress on by its speed, then `place` puts it at the eased share
// of the way, or it jumps to its goal; 1 once it has arrived.
template <class Track, class Place>
int stepTrack(Track* t, float timeScale, Place place) {
    t->progress += t->speed * timeScale;
    int done = 0;
    // Progress must pass 1, not just reach it. At speed 0.25 and time scale 1 the fourth step
    // lands on 1.0 and the fifth one reports arrival.
    if (t->progress > 1.0f) {
        t->progress = 1.0f;
        done = 1;
    }
    const float u = eased(t->ease, t->progress);
    if (u < 0.0f) {
        t->current = t->goal;
        done = 1;
    } else {
        place(u);
    }
    t->done = done;
    return done;
}

// Advances the frame and returns true when playback is over. With 30 frames and no loops left it
// ends once the frame passes 29. A positive count is used up one per wrap, so 2 plays three
// passes, and a negative count repeats without end. Subtracting the length keeps the fraction of a
// frame.
bool motionEnds(float* frame, int32_t* loops, float speed, int32_t frames) {
    *frame += speed;
    const float n = float(frames);
    if (*loops == 0)
        return *frame > n - 1.0f;
    if (*frame >= n) {
        if (*loops > 0)
            --*loops;
        *frame -= n;
    }
    return false;
}

}  // namespace

CameraRig::CameraRig(SvCamera* cam, SvScreen* scr) : camera(cam), screen(scr) {
    initTrack(&eye, 0.0f, 0.0f, 200.0f);
    initTrack(&target, 0.0f, 0.0f, 0.0f);
    // 10922 of 65536 units is a field of view of about 60 degrees.
    initScalar(&fov, 10922);
    initScalar(&roll, 0);
    initTrack(&orbitOffset, 0.0f, 0.0f, 0.0f);
    initTrack(&orbitAngles, 0.0f, 0.0f, 0.0f);
    SvMtxIdentity(&motionTransform);
    savedEye = eye;
    savedTarget = target;
    savedRoll = roll;
    savedFov = fov;
}

CameraRig::~CameraRig() = default;

// While frozen, current stays put and done is cleared. Start and goal are equal, so the first step
// after the freeze lands on the new value whatever the progress was.
void CameraRig::SetNow(CameraRigTrack* t, const SvVector& v) {
    t->start = t->goal = v;
    t->start.w = t->goal.w = 1.0f;
    if (freeze) {
        t->done = 0;
    } else {
        t->current = t->goal;
        t->done = 1;
    }
    changed = 1;
}

void CameraRig::SetScalarNow(CameraRigScalarTrack* t, int32_t v) {
    t->start = t->goal = v;
    if (freeze) {
        t->done = 0;
    } else {
        t->current = v;
        t->done = 1;
    }
    changed = 1;
}

// Compares with the goal and not with the current position, so asking for the same goal on each
// frame does not restart the ease. A nonzero force restarts it anyway, from wherever the track is
// now.
void CameraRig::MoveTo(CameraRigTrack* t, const SvVector& goal, int force) {
    if (!force && std::fabs(goal.x - t->goal.x) <= 1e-5f &&
        std::fabs(goal.y - t->goal.y) <= 1e-5f && std::fabs(goal.z - t->goal.z) <= 1e-5f)
        return;
    t->start = t->current;
    t->goal = goal;
    t->goal.w = 1.0f;
    t->progress = 0.0f;
    t->done = 0;
}

void CameraRig::MoveScalarTo(CameraRigScalarTrack* t, int32_t goal) {
    if (goal == t->goal)
        return;
    t->start = t->current;
    t->goal = goal;
    t->progress = 0.0f;
    t->done = 0;
}

int CameraRig::Step(CameraRigTrack* t) const {
    return stepTrack(t, timeScale, [t](float u) {
        t->current.x = t->start.x + (t->goal.x - t->start.x) * u;
        t->current.y = t->start.y + (t->goal.y - t->start.y) * u;
        t->current.z = t->start.z + (t->goal.z - t->start.z) * u;
        t->current.w = 1.0f;
    });
}

int CameraRig::StepScalar(CameraRigScalarTrack* t) const {
    return stepTrack(t, timeScale, [t](float u) {
        t->current = t->start + VokTruncToInt(float(t->goal - t->start) * u);
    });
}

// Turns the orbit offset by the three angles and adds the target's position. The offset is copied
// first, so its own w stays untouched, and out may be the eye track itself.
void CameraRig::OrbitEye(SvVector* out) const {
    SvMatrix m;
    SvMtxIdentity(&m);
    SvMtxRotateZ(&m, &m, VokTruncToInt(orbitAngles.current.z * kUnitsPerDegree));
    SvMtxRotateY(&m, &m, VokTruncToInt(orbitAngles.current.y * kUnitsPerDegree));
    SvMtxRotateX(&m, &m, VokTruncToInt(orbitAngles.current.x * kUnitsPerDegree));
    SvMtxSetTranslation(&m, &target.current);
    SvVector p = orbitOffset.current;
    p.w = 1.0f;
    SvMtxTransformPoint(out, &m, &p);
    out->w = 1.0f;
}

void CameraRig::SetOrbitAngles(const SvVector& angles) {
    SetNow(&orbitAngles, angles);
    SvVector e;
    OrbitEye(&e);
    if (camera)
        camera->SetPosition(&e);
}

void CameraRig::SetOrbitOffset(const SvVector& offset) {
    SetNow(&orbitOffset, offset);
    SvVector e;
    OrbitEye(&e);
    if (camera)
        camera->SetPosition(&e);
}

// Keeps the view in place across a switch. Entering the orbit puts the heading into the Y angle
// and leaves height and ground distance in the offset: an eye 100 along +X from the target gives
// about 90 degrees and offset (0, 0, 100). Leaving it copies the orbit position into the eye
// track.
void CameraRig::SetMode(int m) {
    if (mode == 0 && m == 1) {
        const float dx = eye.current.x - target.current.x;
        const float dy = eye.current.y - target.current.y;
        const float dz = eye.current.z - target.current.z;
        const int32_t units = VokTruncToInt(std::atan2(dx, dz) * kSvUnitsPerRadian);
        SvVector a, o;
        SvVec3Set(&a, 0.0f, float(units) / kUnitsPerDegree, 0.0f);
        SvVec3Set(&o, 0.0f, dy, std::sqrt(dx * dx + dz * dz));
        SetNow(&orbitAngles, a);
        SetNow(&orbitOffset, o);
    } else if (mode == 1 && m == 0) {
        SvVector e;
        OrbitEye(&e);
        SetNow(&eye, e);
    }
    mode = m;
}

void CameraRig::PlayCameraMotion(SvCameraMotion* m, int frames, int applyMode, int keepEnd,
                                 int loops, float speed) {
    motion = m;
    motionFrames = frames;
    motionApplyMode = applyMode;
    motionKeepEnd = keepEnd;
    motionLoops = loops;
    motionSpeed = speed;
    motionFrame = 0.0f;
    // Whole tracks are saved, not just positions, so a move that was under way carries on from the
    // same progress when they are restored.
    savedEye = eye;
    savedTarget = target;
    savedRoll = roll;
}

void CameraRig::PlayFovMotion(void* m, ScreenMotionApply applyFn, int frames, int keep, int loops,
                              float speed) {
    // Update tests only fovMotion, so it is left null when there is no function to call.
    fovMotion = applyFn ? m : nullptr;
    fovMotionApply = applyFn;
    fovMotionFrames = frames;
    fovMotionKeep = keep;
    fovMotionLoops = loops;
    fovMotionSpeed = speed;
    fovMotionFrame = 0.0f;
    savedFov = fov;
}

void CameraRig::playCameraMotion() {
    motion->SetFrame(motionFrame);
    if (motionApplyMode == 0)
        camera->ApplyMotion(motion);
    else
        camera->ApplyMotionRelative(motion);
    // The motion is applied to the camera first and its pose read back, so motionTransform can
    // move the eye and target before Update sets the camera again. Roll is taken as it is.
    SvVector e, t;
    camera->GetPosition(&e);
    camera->GetTarget(&t);
    SvMtxTransformPoint(&eye.current, &motionTransform, &e);
    SvMtxTransformPoint(&target.current, &motionTransform, &t);
    eye.current.w = target.current.w = 1.0f;
    roll.current = camera->GetRoll();
    if (motionEnds(&motionFrame, &motionLoops, motionSpeed, motionFrames)) {
        motion = nullptr;
        if (motionKeepEnd) {
            // Makes the final pose the resting state, so no track pulls the camera away from it.
            // Start may stay old, since a later move sets it from current.
            for (CameraRigTrack* k : {&eye, &target}) {
                k->goal = k->current;
                k->progress = 1.0f;
                k->done = 1;
            }
            roll.goal = roll.current;
            roll.progress = 1.0f;
            roll.done = 1;
        } else {
            eye = savedEye;
            target = savedTarget;
            roll = savedRoll;
        }
    }
    changed = 1;
}

void CameraRig::playFovMotion() {
    fovMotionApply(fovMotion, screen, fovMotionFrame);
    const SvProjection* p = &screen->projection;
    // A value of 0 stands for projection type 1, which has no angle here. Update reads the same
    // convention when it writes the projection.
    fov.current = SvProjection::GetType(p) == 1
                      ? 0
                      : VokTruncToInt(SvProjection::GetFov(p) * kSvUnitsPerRadian);
    if (motionEnds(&fovMotionFrame, &fovMotionLoops, fovMotionSpeed, fovMotionFrames)) {
        fovMotion = nullptr;
        if (fovMotionKeep) {
            fov.goal = fov.current;
            fov.progress = 1.0f;
            fov.done = 1;
        } else {
            fov = savedFov;
        }
    }
    changed = 1;
}

// Freeze stops the stepping but not the writing, and apply stops the writing but not the stepping.
// A playing camera motion holds back the eye, target, roll and orbit tracks; the field of view has
// its own motion and goes on separately.
void CameraRig::Update() {
    if (camera && !freeze) {
        if (motion) {
            playCameraMotion();
        } else {
            for (CameraRigTrack* t : {&eye, &target}) {
                if (!t->done) {
                    Step(t);
                    changed = 1;
                }
            }
            if (!roll.done) {
                StepScalar(&roll);
                changed = 1;
            }
            for (CameraRigTrack* t : {&orbitOffset, &orbitAngles}) {
                if (!t->done) {
                    Step(t);
                    changed = 1;
                }
            }
        }
    }
    if (camera && apply) {
        // In mode 1 the eye is recomputed after the stepping, so it follows this update's target
        // and orbit values.
        if (mode == 1)
            OrbitEye(&eye.current);
        camera->Set(&eye.current, &target.current, roll.current);
    }
    if (screen && !freeze) {
        if (fovMotion)
            playFovMotion();
        else if (!fov.done)
            StepScalar(&fov);
    }
    if (screen && apply) {
        SvProjection* p = &screen->projection;
        if (fov.current == 0) {
            SvProjection::SetType(p, 1);
            SvProjection::SetFov(p, 0.0f);
        } else {
            SvProjection::SetType(p, 0);
            SvProjection::SetFov(p, float(fov.current) * 2.0f * kSvPi / 65536.0f);
        }
    }
}

void CameraRig::DebugDraw() {
    if (!debugDraw)
        return;
    SvEnv* env = SvGetCurrentEnv();
    if (!env)
        return;
    // Leaves before anything else is pushed if no matrix is available, so each push that succeeds
    // keeps its matching pop.
    auto sphere = [&](const SvVector& at, uint32_t colour) {
        SvMatrix* m = SvEnv::PushMatrix(env);
        if (!m)
            return;
        SvMtxTranslateInPlace(m, &at);
        SvVector radii;
        SvVec3Set(&radii, nearDistance, nearDistance, nearDistance);
        SvEnv::PushAttr(env);
        if (SvRenderAttr* a = SvEnv::GetWritableAttr(env))
            a->colour = colour;
        SvDrawSphereWire(&radii, 10, 10, 0);
        SvEnv::PopAttr(env);
        SvEnv::PopMatrix(env);
    };
    sphere(target.current, 0xffffffffu);
    // With apply on, the camera stands at the eye, so that sphere is drawn only while apply is
    // off.
    if (!apply)
        sphere(eye.current, 0xff0000ffu);
}
