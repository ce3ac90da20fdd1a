#pragma once
// The missions of the application frame itself: the start mission that ends the boot loop and
// the idle mission. The other kinds bind their classes with MissionManager::BindKind.
#include "standard/app/MissionBase.h"

// Kind 0: start-up. Sets the boot-done flag once the start-up loads it queued have finished.
class MissionStart : public MissionBase {
  public:
    void Init() override;
    void Update() override;
};

// Kind 25: no behaviour of its own.
class MissionIdle : public MissionBase {};
