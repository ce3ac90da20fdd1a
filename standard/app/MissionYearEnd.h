#pragma once
// MissionYearEnd (kind 11, request 17): the year-end screens one after another (reports,
// awards, retirements, hall of fame, loans, the annual report, the secretary, sponsors,
// transfers, staff changes) with the season data's year-end steps between them; ends with the
// game-over request (25) or the year start (12).
#include <cstdint>

#include "standard/app/MissionBase.h"
#include "standard/sim/sim_season_steps.h"
#include "standard/sim/sim_year_awards.h"

class MissionYearEnd : public MissionBase {
  public:
    void Init() override;
    void Term() override;
    void Update() override;

    // Event flag 395 set and 396 clear, a secretary available, the third season or later and
    // the season's last step; sets game flag 18 when it holds.
    bool SecretaryOfferDue();
    // Event flag 396 set and 397 clear, a secretary available and none engaged, the fourth
    // season or later and the season's last step.
    bool SecretaryOfferDueAgain() const;

    int32_t step = 0;
    uint8_t awardRecord[kSimYearAwardRecordSize] = {};
    uint8_t summary[kSimReportRecordSize] = {};

  private:
    bool RunStep();
};
