#pragma once
// The gimmick state of a stronghold ("GSHG"): the change of owner. The owner lives in the
// stronghold payload of the map data object (byte 28); an area-connection point (type 2)
// passes its owner on to its partner.
#include <cstdint>

#include "tarn/slg/map/SlgGimmickState.h"

class SlgGimmickStateStronghold : public SlgGimmickState {
  public:
    explicit SlgGimmickStateStronghold(int32_t instanceId);
    // 1 once done (also when the owner is already `side`); 0 without a data object or payload.
    int StartGimmickOccupy(int32_t side) override;
};
