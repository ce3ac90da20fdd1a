#pragma once
// MissionYearStart (kind 6, request 12): the season start on the personnel thread behind the
// loading animation with the month archive, then the conference, at most one special event and
// the promotion plan; then the month start (request 14).
#include <cstdint>

#include "standard/app/MissionBase.h"

class MissionYearStart : public MissionBase {
  public:
    void Init() override;
    void Term() override;
    void Update() override;

    int32_t step = 0;
};
