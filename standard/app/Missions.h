#pragma once
// The missions of the application frame itself: the start mission that ends the boot loop and
// the idle mission. The other kinds bind their classes with MissionManager::BindKind.
#include <cstdint>

#include "standard/app/MissionBase.h"

// Kind 0: start-up. Queues the resident data files (kept loaded for the life of the program
// on the preload list), starts the sound system with its resident banks 0 and 5, and sets the
// boot-done flag once the files have loaded and both banks are bound.
class MissionStart : public MissionBase {
  public:
    void Init() override;
    void Update() override;

    // The resident data files: the season master archive (298) that the volatile heap unpacks
    // at every fill, the system font's data (82), the static text pack (434) and the person
    // name pack (438).
    static constexpr int32_t kResidentFiles[] = {298, 82, 434, 438, 21, 46};
    static constexpr int32_t kResidentBanks[] = {0, 5};

  private:
    bool residentQueued_ = false;
    bool banksBound_ = false;
    bool palettesSet_ = false;
};

// Kind 25: no behaviour of its own.
class MissionIdle : public MissionBase {};
