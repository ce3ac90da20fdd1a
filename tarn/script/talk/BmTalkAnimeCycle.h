#pragma once
// Replays its chain over and over: each member in turn, with the delays it had when the cycle
// started, until the cycle is deleted or its played anime disappears.
#include "tarn/script/talk/BmTalkAnime.h"

class BmTalkAnimeCycle : public BmTalkAnime {
  public:
    BmTalkAnimeCycle();
    int Start() override;
    int Update() override;

    uint8_t playing = 0;
    float savedStartDelay = 0.0f;
    float savedEndDelay = 0.0f;
};
