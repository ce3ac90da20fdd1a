#pragma once
// The gimmick state of a sandbag wall ("GSBG"): a break or a repair, each run as a message of
// the state's own client. The busy mark of the data object's work word keeps one wall to one
// change at a time; the broken and repairable bits of its state flags are the wall's state.
#include <cstdint>

#include "tarn/slg/map/SlgGimmickState.h"

class KdCollisionActor;

// The wall's shape sets: a shape flagged 8 is on while intact; one flagged 0x40 (and not 8)
// is on while broken exactly when its attribute 1 is 102, and on while intact otherwise.
void SlgSandbagApplyShapes(KdCollisionActor* actor, bool broken);

class SlgGimmickStateSandbag : public SlgGimmickState {
  public:
    static constexpr int32_t kMessageBreak = 10000;
    static constexpr int32_t kMessageRepair = 10001;
    // The data object's state flags: broken and repairable.
    static constexpr uint16_t kBroken = 0x8000;
    static constexpr uint16_t kRepairable = 0x100;
    // Frame units between a break's request and its collision change.
    static constexpr float kCollisionDelay = 12.0f;

    explicit SlgGimmickStateSandbag(int32_t instanceId);

    int StartGimmickBreak() override { return PostOwnMessage(kMessageBreak) ? 1 : 0; }
    int StartGimmickRepair() override { return PostOwnMessage(kMessageRepair) ? 1 : 0; }

    int _processBreak(KdMessageRecord* m);
    int _processRepair(KdMessageRecord* m);

  private:
    KdCollisionActor* actor() const;
    float timer_ = 0.0f;
};
