#pragma once
// How the unit states and unit classes drive a body: the posture variant of a motion id for the
// member's crouch (0x8) and prone (0x10) flags, plain motion requests, the aim pose of the
// upper body, a node's world matrix, and the sounds and dust of movement (footsteps on the
// landform, or an engine loop for members that move that way).
#include <cstdint>

#include "tarn/sv/SvMath.h"

class SlgBehaviour;
class SlgUnit;
class CBmBhvEffectInfo;
struct BmWeaponEntry;

// The member's class flags the variants read (0x8 and 0x10).
uint32_t SlgUnitClassFlags(SlgUnit* unit);
// The posture rule over (id, flag 0x8, flag 0x10); `stillInMove`: the unit's remaining move is
// zero while the battle is in its MOVE state.
int32_t SlgPostureMotion(int32_t id, int f8, int f10, int stillInMove);
int32_t SlgUnitGetPostureMotion(SlgUnit* unit, int32_t id);
// Mode 1 asks for a transition, any other mode switches directly.
int32_t SlgChangeUnitMotion(SlgBehaviour* behaviour, int32_t id, int32_t mode);
int32_t SlgPlayUnitMotion(int32_t id, int32_t* outId, SlgUnit* unit, SlgBehaviour* behaviour,
                          int32_t mode);
int32_t SlgPlayStandMotion(int32_t* outId, SlgUnit* unit, SlgBehaviour* behaviour, int32_t mode);
int32_t SlgPlayMoveMotion(int32_t* outId, SlgUnit* unit, SlgBehaviour* behaviour, int32_t mode);
int32_t SlgSetUnitAimPose(SlgUnit* unit, int32_t mode, const SvVector* direction,
                          const BmWeaponEntry* weapon);
int SlgGetUnitNodeWorldMatrix(SlgUnit* unit, SvMatrix* out, uint32_t nodeId);

// The footstep sound and dust effect of a landform code (-1: no dust).
int32_t SlgFootstepSound(int32_t landform);
int32_t SlgFootstepDust(int32_t landform);

class SlgUnitMoveSound {
  public:
    static constexpr int32_t kWatchedSets[6] = {20, 21, 23, 25, 24, 26};
    static constexpr int32_t kEngineSound = 301010;

    explicit SlgUnitMoveSound(SlgUnit* unit);
    ~SlgUnitMoveSound();
    void Update();
    // Footsteps played (for the ones that watch).
    int32_t GetStepCount() const { return steps_; }

    SlgUnit* unit;
    SlgBehaviour* behaviour;
    CBmBhvEffectInfo* watchers[6] = {};
    int32_t currentSet = -1;
    float lastTime = 0.0f;
    int32_t engineSound = -1;
    int32_t engineEffect = -1;

  private:
    void resetWatchers();
    void footstep();
    int32_t steps_ = 0;
};
