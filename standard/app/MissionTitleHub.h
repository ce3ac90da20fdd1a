#pragma once
// MissionTitleHub (kind 2, request 3): the start menu (menu 1) over the resident background;
// once the screen is covered it issues the request of the player's choice. While the start
// menu is open, random streams 5 and 1 each move one draw a frame.
#include <cstdint>

#include "standard/app/MissionBase.h"

class MissionTitleHub : public MissionBase {
  public:
    static constexpr int32_t kStartMenu = 1;

    void Init() override;
    void Term() override;
    void Update() override;

    // Called by the start menu's controller just before it closes.
    void SetSelection(int32_t value) { selection = value; }
    // The request of a selection (new-game flag in `newGameFlag`, return flag in `returnFlag`,
    // -1 where the call sets none).
    static int32_t RequestOf(int32_t selection, int32_t* newGameFlag, int32_t* returnFlag);

    int32_t step = 0;
    int32_t selection = 0;
};
