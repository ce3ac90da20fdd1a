#pragma once
// The gimmick state of a build object ("GBOG"): the construction. The built bit lives in the
// data object's gimmick state word, so a construction is accepted once.
#include <cstdint>

#include "tarn/slg/map/SlgGimmickState.h"

class KdCollisionActor;

// A build object's shapes before (built false) and after its construction: attributes 200 and
// 201 (the work points) and shapes flagged 0x20 only after, attributes 800, 810 and 811 only
// before; any other shape stays as it is.
void SlgBuildObjectApplyShapes(KdCollisionActor* actor, bool built);

class SlgGimmickStateBuildObject : public SlgGimmickState {
  public:
    explicit SlgGimmickStateBuildObject(int32_t instanceId);
    // 0 without a data object; otherwise shown and switched once, and 1.
    int StartGimmickConstruct() override;
};
