#pragma once
// MissionGameOver (kind 24, request 25): the game-over screen (menu 77) with its own
// switchable sound-effect bank 10, then the title hub.
#include <cstdint>

#include "standard/app/MissionMenuOnly.h"

class MissionGameOver : public MissionMenuOnly {
  public:
    void Init() override;
    void Term() override;

  protected:
    bool Ready() const override;
    int32_t Menu() const override { return 77; }
};
