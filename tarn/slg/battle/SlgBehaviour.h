#pragma once
// A unit's behaviour object: it plays motions by id on request. A request answers 1 or 3
// (accepted), 2 (busy or no such motion) or 4 (no unit or behaviour); the status of a motion id
// is 0 (not the current request, or a switch pending), 1 running, 2 in its end phase, 3 in its end
// phase with its end mark. Motion data comes with the behaviour files; this object knows only
// the request it holds.
#include <cstdint>

#include "tarn/sv/SvMath.h"

class CBmBhvMotUnit;
struct SlgShotEvent;

class SlgBehaviour {
  public:
    virtual ~SlgBehaviour() = default;

    virtual int32_t RequestMotion(int32_t motionId);
    virtual int32_t GetRequestStatus(int32_t motionId) const;
    virtual int32_t GetCurrentMotion() const { return motion_; }
    // Busy: a motion runs.
    virtual int IsBusy() const { return motion_ != -1 && status_ == 1; }
    virtual int IsIdle() const { return !IsBusy(); }
    // The displacement of the motion of a behaviour key (0x18 climb, 0x19 vault) into `out`:
    // 1, or 0 when the behaviour has no such motion (the behaviour files bring the motions).
    virtual int GetMotionDisplacement(int32_t key, SvVector* out) const {
        (void)key;
        (void)out;
        return 0;
    }
    // The behaviour unit that plays the motions (null when the object plays none).
    virtual CBmBhvMotUnit* GetBhvUnit() const { return nullptr; }
    // The shot events of a motion (its event frames and shot counts) into `out`, at most `max`;
    // answers the count (the behaviour files bring the events).
    virtual int32_t GetShotEvents(int32_t motionId, SlgShotEvent* out, int32_t max) const {
        (void)motionId;
        (void)out;
        (void)max;
        return 0;
    }
    // The current frame of the playing motion, and how often a motion has reached its progress
    // mark (the blend's steps).
    virtual float GetCurrentFrame() const { return 0.0f; }
    virtual int32_t GetProgressCount(int32_t motionId) const {
        return GetRequestStatus(motionId) ? 4 : 0;
    }
    // The root displacement of the playing motion's current frame (motion space) and that frame;
    // 0 when the behaviour plays no motion data.
    virtual int GetRootDisplacement(SvVector* out, float* frame) const {
        (void)out;
        (void)frame;
        return 0;
    }
    // The motion controller's velocity this frame in world space (zero without motion data).
    virtual void GetMotionVelocity(SvVector* out) const { *out = {0.0f, 0.0f, 0.0f, 0.0f}; }
    // The length of a motion in the frame step's unit (0 without such a motion).
    virtual float GetMotionLength(int32_t motionId) const {
        (void)motionId;
        return 0.0f;
    }
    // The playback phase of the current motion (0..4; 0 without motion data).
    virtual int32_t GetPlayPhase() const { return 0; }
    virtual void SetPlaySpeed(float speed) { playSpeed_ = speed; }
    virtual float GetPlaySpeed() const { return playSpeed_; }
    // Once a frame.
    virtual void Update() {}
    // The state word (1: starting) and the ready flag bit 28 of the flag word.
    int32_t state = 0;
    uint32_t flagWord = 0x10000000u;
    int32_t mode = 0;

  protected:
    int32_t motion_ = -1;
    int32_t status_ = 0;
    float playSpeed_ = 1.0f;
};
