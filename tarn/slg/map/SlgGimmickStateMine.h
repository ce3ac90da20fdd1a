#pragma once
// The gimmick state of a preset mine ("GMIG"). The mine's contact and explosion reactions
// belong to the mines; until they override them, both finish at once.
#include <cstdint>

#include "tarn/slg/map/SlgGimmickState.h"

class SlgGimmickStateMine : public SlgGimmickState {
  public:
    explicit SlgGimmickStateMine(int32_t instanceId);
};
