#pragma once
// MissionBoot (kind 17, request 1): the club game's boot. Shows the boot messages of the
// in-game dialog, loads the system data file through the save/load task (with the icon and
// picture of the save data), checks whether the installed data copy is on the memory stick,
// and then issues request 2 (the logo).
#include <cstdint>

#include "standard/app/MissionBase.h"

class FileBase;

class MissionBoot : public MissionBase {
  public:
    static constexpr int32_t kIconFile = 88;
    static constexpr int32_t kPictureFile = 92;
    static constexpr uint32_t kIconBufferSize = 32768;
    static constexpr uint32_t kPictureBufferSize = 262144;

    ~MissionBoot() override;
    void Init() override;
    void Term() override;
    void Update() override;

    int32_t step = 0;
    uint8_t systemDataMissing = 0;
    float messageTime = 0.0f;
    FileBase* iconFile = nullptr;
    FileBase* pictureFile = nullptr;
    uint8_t* iconImage = nullptr;
    uint8_t* pictureImage = nullptr;
    int32_t iconSize = 0;
    int32_t pictureSize = 0;

  private:
    void FreeImages();
};
