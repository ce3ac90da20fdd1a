#pragma once
// MissionTrialInstaller (mission kind 26, request 26): the delivered first mission. It shows the
// trial installer menu (79, "TRIAL_INSTALLER") over the trial installer task and then idles
// with the screen covered until the player leaves through the system's exit.
// Module of the application frame.
#include <cstdint>

#include "standard/app/MissionBase.h"

class MissionTrialInstaller : public MissionBase {
  public:
    static constexpr int32_t kMenu = 79;

    void Init() override;
    void Term() override;
    void Update() override;

    int32_t step = 0;
};

// Binds task row 26 to TaskTrialInstaller and mission kind 26 to MissionTrialInstaller.
void BindTrialInstaller();
