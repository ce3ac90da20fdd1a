#pragma once
// MissionVersusEdit: the base of the two missions that edit the data of versus play, the
// players (kind 19, menu 74) and the club (kind 20, menu 75). While their menus run they hold
// one versus side image and a block of 50 edit-player packages on "MODE", then return to the
// title hub.
#include <cstdint>

#include "standard/app/MissionBase.h"
#include "standard/sim/sim_vsmatch.h"

class MissionVersusEdit : public MissionBase {
  public:
    static constexpr int32_t kPackages = 50;
    static constexpr uint32_t kPackageSize = 64192;

    MissionVersusEdit();
    ~MissionVersusEdit() override;
    void Init() override;
    void Term() override;
    void Update() override;
    virtual int32_t OpenFirstMenu() = 0;  // the menu of the first menu step

    VersusSideImage* GetSideImage() { return &sideImage; }
    void SetSideImage(const void* source);
    void GetEditPlayerSlots(uint8_t** out);
    void SetEditPlayerSlots(const uint8_t* const* sources);
    // Frees the package block once; later calls do nothing.
    void ReleaseEditPlayers();

    int32_t step = 0;
    VersusSideImage sideImage;
    uint8_t* editPlayers = nullptr;
    int32_t editPlayersReleased = 0;
};

class MissionVersusEditPlayers : public MissionVersusEdit {
  public:
    int32_t OpenFirstMenu() override { return 74; }
};

class MissionVersusEditClub : public MissionVersusEdit {
  public:
    int32_t OpenFirstMenu() override { return 75; }
};
