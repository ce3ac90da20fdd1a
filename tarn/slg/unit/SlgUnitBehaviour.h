#pragma once
// A unit's behaviour object over a unit of the behaviour manager: its requests and status
// queries go to the behaviour unit, which plays on the unit's motion controller and reads the
// unit's motion list, member id, movement source and frame step.
#include <cstddef>
#include <cstdint>

#include "tarn/slg/battle/BmBhvMotUnit.h"
#include "tarn/slg/battle/SlgBehaviour.h"

class SlgUnit;

class SlgUnitBehaviour : public SlgBehaviour, public CBmBhvOwner {
  public:
    // The behaviour unit `bhvId` of the manager, bound to the unit.
    SlgUnitBehaviour(SlgUnit* unit, int32_t bhvId);
    ~SlgUnitBehaviour() override;

    int32_t RequestMotion(int32_t motionId) override;
    int32_t GetRequestStatus(int32_t motionId) const override;
    int32_t GetCurrentMotion() const override;
    int IsBusy() const override;
    CBmBhvMotUnit* GetBhvUnit() const override { return bhv_; }
    // The root's movement over the first motion of motion set `key` (its last frame).
    int GetMotionDisplacement(int32_t key, SvVector* out) const override;
    void Update() override;
    // The root motion of the unit's motion controller, turned by the unit's yaw.
    void GetMotionVelocity(SvVector* out) const override;
    int32_t GetPlayPhase() const override;
    // The tick within the playing set (0 while a transition plays).
    float GetCurrentFrame() const override;
    float GetMotionLength(int32_t motionId) const override;
    void SetPlaySpeed(float speed) override;
    float GetPlaySpeed() const override;

    KdMotionPlayer* GetBhvController() override;
    SvMotion* GetBhvMotion(int32_t number) override;
    int IsPlayingMotion() override;
    int32_t GetBhvMemberId() override;
    int32_t GetBhvMoveSource(int32_t sideCheck) override;
    float GetBhvFrameStep() override;
    const SvModel* GetBhvModel() override;
    SvMatrix* GetBhvNodeMatrix(int32_t index) override;

  private:
    void refresh();
    SlgUnit* unit_;
    int32_t id_;
    CBmBhvMotUnit* bhv_;
};

// The behaviour object of a unit from the image of its body's behaviour file ("tn%caB%02d.bhv"),
// set as the unit's behaviour; null without a behaviour manager.
SlgUnitBehaviour* SlgCreateUnitBehaviour(SlgUnit* unit, uint8_t* image, size_t length);
