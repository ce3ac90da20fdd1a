#pragma once
// The short unit-action states MOVE stores itself under: CLIMB_LADDER (11, "SSCL"), the object
// REPAIR (26, "SSRP"), DESTROY_MAPOBJECT (16, "SSWC") and DROP OUT (13, "SSDO"). Each plays one
// sequence and restores MOVE.
#include <cstdint>

#include "tarn/slg/core/SlgSysState.h"
#include "tarn/sv/SvMath.h"

// The ladder: fade out, climbing sounds for 78 frame units, the unit placed at the far end,
// fade in (no fade and no command close while the AI acts).
class SlgSysStateClimbLadder : public SlgSysState {
  public:
    // Request: ints 0 grid search, 1 map-entity flag, 2 map entity id; floats 0-2 destination.
    SlgSysStateClimbLadder(Task* parent, KdMessageRecord* request);
    void Phase1Begin() override;
    void Kill() override;
    int32_t GetStep() const { return step_; }
    float GetTimer() const { return timer_; }
    const SvVector& GetDestination() const { return destination_; }
    // The climbing sound's balance of a timer value: -0.5 at t & 31 = 0, +0.5 at 16, else none
    // (0).
    static float SoundBalance(int32_t t);

  private:
    void place();
    int32_t step_ = 0;
    float timer_ = 0.0f;
    int32_t lastSoundTick_ = -1;
    int32_t gridSearch_ = 0;
    int32_t mapEntity_ = 0;
    int32_t entityId_ = 0;
    SvVector destination_ = {0.0f, 0.0f, 0.0f, 1.0f};
    bool killed_ = false;
};

// A vehicle repairs a map object with its hatch motion.
class SlgSysStateRepairObject : public SlgSysState {
  public:
    // Request: int 0 the map object id.
    SlgSysStateRepairObject(Task* parent, KdMessageRecord* request);
    void Phase1Begin() override;
    void Kill() override;
    void Driver();
    void Repair();

  private:
    int32_t objectId_ = 0;
};

// The acting unit works at a map object, which is then destroyed.
class SlgSysStateDestroyMapObject : public SlgSysState {
  public:
    SlgSysStateDestroyMapObject(Task* parent, KdMessageRecord* request);
    void Phase1Begin() override;
    void Kill() override;
    int32_t GetStep() const { return step_; }

  private:
    int32_t step_ = 0;
    int32_t objectId_ = 0;
};

// A unit leaves the battle.
class SlgSysStateDropOut : public SlgSysState {
  public:
    // Request: ints 0 kind, 1 second code, 2 the leaving unit's id.
    SlgSysStateDropOut(Task* parent, KdMessageRecord* request);
    void Phase1Begin() override;
    void Kill() override;
    void Driver();
    void Pause();
    void Empty();
    void Leave();
    // The sound of a drop-out kind for a character or a vehicle (-1 none).
    static int32_t LeaveSound(int32_t kind, int character);

  private:
    int32_t kind_ = 0;
    int32_t secondCode_ = 0;
    int32_t acting_ = 0;
    int32_t extended_ = 0;
    int32_t unitId_ = -1;
    int32_t bodyValues_[2] = {-1, -1};
};
