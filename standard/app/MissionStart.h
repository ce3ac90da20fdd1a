#pragma once
// MissionStart (kind 0): runs inside the boot loop. Loads the common layout pack and the six
// resident data files (kept on the file manager's preload list for the life of the program)
// under the framed loading animation, starts the sound system with sound-effect banks 0 and
// 5, and sets the boot-done flag in the frame in which both banks are bound.
#include <cstdint>

#include "standard/app/MissionBase.h"

class FileBase;

class MissionStart : public MissionBase {
  public:
    static constexpr int32_t kCorePack = 155;
    // Season master archive, person names, static texts, font data, picture palettes,
    // resident palettes.
    static constexpr int32_t kResidentFiles[6] = {298, 438, 434, 82, 21, 46};
    static constexpr int32_t kResidentBanks[2] = {0, 5};

    MissionStart() = default;
    void Init() override;
    void Term() override;
    void Update() override;

    int32_t step = 0;
    FileBase* corePack = nullptr;
    FileBase* residentFiles[6] = {};
};
