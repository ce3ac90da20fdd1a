#pragma once
// MissionWebPage (kind 22, request 23): runs the web page viewer task (row 21) with the "MODE"
// heap's memory handed over to it, then returns where the request's return flag says (the
// title hub or the week hub at entry 82).
#include <cstdint>

#include "standard/app/MissionBase.h"

class MissionWebPage : public MissionBase {
  public:
    void Init() override;
    void Term() override;
    void Update() override;

    int32_t step = 0;
};
