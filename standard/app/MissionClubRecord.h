#pragma once
// MissionClubRecord (kind 16; no request selects it): the club record screen (menu 45).
#include <cstdint>

#include "standard/app/MissionMenuOnly.h"

class MissionClubRecord : public MissionMenuOnly {
  public:
    void Init() override;
    void Term() override;

  protected:
    int32_t Menu() const override { return 45; }
};
