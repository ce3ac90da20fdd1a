#pragma once
// MissionLogo (kind 1, request 2): the logo screen (menu 78), then the title hub (request 3).
// No fade runs around the logo.
#include <cstdint>

#include "standard/app/MissionBase.h"

class MissionLogo : public MissionBase {
  public:
    static constexpr int32_t kLogoMenu = 78;

    void Init() override;
    void Term() override;
    void Update() override;

    int32_t step = 0;
};
