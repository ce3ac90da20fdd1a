#pragma once
// A unit's behaviour object: it plays motions by id on request. A request answers 1 or 3
// (accepted), 2 (busy or no such motion) or 4 (no unit or behaviour); the status of a motion id
// is 0 (not the current request, or a switch pending), 1 running, 2 in its end phase, 3 in its end
// phase with its end mark. Motion data comes with the behaviour files; this object knows only
// the request it holds.
#include <cstdint>

#include "tarn/sv/SvMath.h"

class CBmBhvMotUnit;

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
    // Once a frame.
    virtual void Update() {}
    // The state word (1: starting) and the ready flag bit 28 of the flag word.
    int32_t state = 0;
    uint32_t flagWord = 0x10000000u;
    int32_t mode = 0;

  protected:
    int32_t motion_ = -1;
    int32_t status_ = 0;
};
