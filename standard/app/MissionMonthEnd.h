#pragma once
// MissionMonthEnd (kind 10, request 16): the month-end report and the month-end operations of
// the season data; then the month start (request 14).
#include <cstdint>

#include "standard/app/MissionBase.h"
#include "standard/sim/sim_season_steps.h"

class MissionMonthEnd : public MissionBase {
  public:
    void Init() override;
    void Term() override;
    void Update() override;

    int32_t step = 0;
    uint8_t report[kSimReportRecordSize] = {};
};
