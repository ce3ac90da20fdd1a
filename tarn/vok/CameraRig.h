#pragma once
// The camera rig: drives one camera object and one screen object from eased tracks (eye,
// look-at target, roll, field of view), or in orbit mode places the eye at an offset from the
// target turned by three angles; a camera motion or a field-of-view motion can be played in
// place of the tracks.
#include <cstdint>

#include "tarn/sv/SvMath.h"

class SvCamera;
class SvCameraMotion;
class SvScreen;

struct CameraRigTrack {
    SvVector current, start, goal;
    int32_t ease;  // 1 linear, 2 ease-out, other: jump
    float progress;
    float speed;  // progress per time unit
    int32_t done;
};

struct CameraRigScalarTrack {
    int32_t current, start, goal;  // 16-bit angle units
    int32_t ease;
    float progress;
    float speed;
    int32_t done;
};

class CameraRig {
  public:
    // A field-of-view motion as the rig plays it: writes the screen's projection at a frame.
    using ScreenMotionApply = void (*)(void* motion, SvScreen* screen, float frame);

    SvCamera* camera;
    SvScreen* screen;
    float timeScale = 1.0f;
    // The near distance: how close the eye may come to walls (also the debug spheres' radius).
    float nearDistance = 10.0f;
    int32_t mode = 0;  // 0 look-at, 1 orbit
    int32_t apply = 1;
    int32_t freeze = 0;
    int32_t debugDraw = 0;
    int32_t changed = 0;
    CameraRigTrack eye, target;
    CameraRigScalarTrack fov, roll;
    CameraRigTrack orbitOffset, orbitAngles;  // angles in degrees about x, y, z
    SvMatrix motionTransform;
    // Camera motion playback.
    SvCameraMotion* motion = nullptr;
    int32_t motionApplyMode = 0;  // 0 absolute, 1 on top of the current view
    int32_t motionKeepEnd = 0;
    float motionFrame = 0.0f;
    float motionSpeed = 1.0f;
    int32_t motionLoops = 0;  // 0 once, n: n more times, < 0 for ever
    int32_t motionFrames = 0;
    CameraRigTrack savedEye, savedTarget;
    CameraRigScalarTrack savedRoll;
    // Field-of-view motion playback.
    void* fovMotion = nullptr;
    ScreenMotionApply fovMotionApply = nullptr;
    int32_t fovMotionKeep = 0;
    float fovMotionFrame = 0.0f;
    float fovMotionSpeed = 1.0f;
    int32_t fovMotionLoops = 0;
    int32_t fovMotionFrames = 0;
    CameraRigScalarTrack savedFov;

    CameraRig(SvCamera* camera, SvScreen* screen);
    ~CameraRig();
    CameraRig(const CameraRig&) = delete;
    CameraRig& operator=(const CameraRig&) = delete;

    void SetNow(CameraRigTrack* track, const SvVector& value);
    void SetScalarNow(CameraRigScalarTrack* track, int32_t value);
    void MoveTo(CameraRigTrack* track, const SvVector& goal, int force = 0);
    void MoveScalarTo(CameraRigScalarTrack* track, int32_t goal);
    void SetOrbitAngles(const SvVector& angles);
    void SetOrbitOffset(const SvVector& offset);
    void SetMode(int mode);

    // Plays a camera motion of `frames` frames; the eye, target and roll tracks are kept to
    // come back to unless `keepEnd`.
    void PlayCameraMotion(SvCameraMotion* motion, int frames, int applyMode, int keepEnd, int loops,
                          float speed = 1.0f);
    void PlayFovMotion(void* motion, ScreenMotionApply applyFn, int frames, int keep, int loops,
                       float speed = 1.0f);

    void Update();
    void DebugDraw();

    // One step of a track; 1 when it reports done.
    int Step(CameraRigTrack* track) const;
    int StepScalar(CameraRigScalarTrack* track) const;
    void OrbitEye(SvVector* out) const;

  private:
    void playCameraMotion();
    void playFovMotion();
};
