#pragma once
// The missions of the application frame itself: the start mission that ends the boot loop and
// the idle mission. The other kinds bind their classes with MissionManager::BindKind.
#include <cstdint>

#include "standard/app/MissionBase.h"

// Kind 0: start-up. Queues the resident data files (kept loaded for the life of the program
// on the preload list) and sets the boot-done flag once they and its own loads have finished.
class MissionStart : public MissionBase {
  public:
    void Init() override;
    void Update() override;

    // The resident data files loaded so far: file 298, the season master archive that the
    // volatile heap unpacks at every fill.
    static constexpr int32_t kResidentFiles[] = {298};

  private:
    bool residentQueued_ = false;
};

// Kind 25: no behaviour of its own.
class MissionIdle : public MissionBase {};
