#pragma once
// MissionGameEnding (kind 23, request 24): the ending event screen (menu 76); then it loads
// sound-effect bank 5 again and returns to the week hub at entry 63.
#include <cstdint>

#include "standard/app/MissionBase.h"

class MissionGameEnding : public MissionBase {
  public:
    void Init() override;
    void Term() override;
    void Update() override;

    int32_t step = 0;
};
