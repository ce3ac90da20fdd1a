#pragma once
// MissionDataInstall (kind 21, request 6): runs the data-install task (row 18) until it has
// finished, then returns to the title hub.
#include <cstdint>

#include "standard/app/MissionBase.h"

class MissionDataInstall : public MissionBase {
  public:
    void Init() override;
    void Term() override;
    void Update() override;

    int32_t step = 0;
};
