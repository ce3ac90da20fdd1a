#pragma once
// Missions that show one screen between the title hub and the seasons: wait for the resident
// menu layer, one menu step, then back to the title hub (request 3). The player edit screen
// (kind 4, menu 70) and the club record screen (kind 16, menu 45).
#include <cstdint>

#include "standard/app/MissionBase.h"

class MissionMenuOnly : public MissionBase {
  public:
    void Update() override;

    int32_t step = 0;

  protected:
    // True while the first step must wait (the resident layer, and what a mission adds).
    virtual bool Ready() const;
    virtual int32_t Menu() const = 0;
};
