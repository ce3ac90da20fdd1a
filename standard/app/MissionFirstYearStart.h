#pragma once
// The first season of a new game: MissionFirstYearStart (kind 5, request 11) runs the
// first-season set-up with the personnel thread's season body and the month archive, then the
// introduction and the sponsor screens, and issues request 13; MissionFirstYearFirstMonthStart
// (kind 8) starts the first month (competitions, month work, the thread's month body) and shows
// the promotion plan before the week hub (entry 1).
#include <cstdint>

#include "standard/app/MissionBase.h"

class MissionFirstYearStart : public MissionBase {
  public:
    void Init() override;
    void Term() override;
    void Update() override;

    int32_t step = 0;
};

class MissionFirstYearFirstMonthStart : public MissionBase {
  public:
    void Init() override;
    void Term() override;
    void LateUpdate() override;

    int32_t step = 0;
};
