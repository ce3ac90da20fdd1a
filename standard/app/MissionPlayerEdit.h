#pragma once
// MissionPlayerEdit (kind 4, request 8): the player edit screen (menu 70). Holds the two work
// records the edit screens read through gPlayerEditRecord and gPlayerEditExtra, and the photo
// block (gPlayerEditPhoto) the edit publishes for the save screen to store with the player.
#include <cstdint>

#include "standard/app/MissionMenuOnly.h"

constexpr uint32_t kPlayerEditRecordSize = 260;
constexpr uint32_t kPlayerEditExtraSize = 440;
constexpr uint32_t kPlayerEditPhotoSize = 17408;
extern uint8_t* gPlayerEditRecord;
extern uint8_t* gPlayerEditExtra;
extern uint8_t* gPlayerEditPhoto;

class MissionPlayerEdit : public MissionMenuOnly {
  public:
    MissionPlayerEdit();
    ~MissionPlayerEdit() override;
    void Init() override;
    void Term() override;

    uint8_t* record = nullptr;
    uint8_t* extra = nullptr;
    uint8_t* photo = nullptr;

  protected:
    int32_t Menu() const override { return 70; }
};
