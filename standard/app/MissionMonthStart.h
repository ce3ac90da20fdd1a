#pragma once
// MissionMonthStart (kind 7, request 14): the construction screen, the arrivals and free-agent
// offers, the personnel thread behind the loading animation with the month archive, the shirt
// numbers, the schedule and the discontent screen; then the week hub (entry 1). Its steps run
// in the late update, after the tasks.
#include <cstdint>

#include "standard/app/MissionBase.h"
#include "standard/sim/sim_season_steps.h"

class MissionMonthStart : public MissionBase {
  public:
    void Init() override;
    void Term() override;
    void LateUpdate() override;

    // The month's music: 30 for months 2-4, 31 for 5-7, 32 for 8-10, 33 for 0, 1 and 11.
    static int32_t MonthMusic(int32_t month);

    int32_t step = 0;
    int32_t arrivalCount = 0;
    // Free-agent screens still to show: one per offer of the first search, so an offer that
    // the screen leaves open is not shown again and again.
    int32_t offersLeft = -1;
    uint8_t arrivals[kSimArrivalEntries * kSimArrivalEntrySize] = {};

  private:
    bool RunStep();
};
