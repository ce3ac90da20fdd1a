#pragma once
// Turns an item about its z axis by an angle in degrees (65536 units a turn).
#include "tarn/script/talk/BmTalkAnime.h"

class BmTalkAnimeRotate : public BmTalkAnime {
  public:
    BmTalkAnimeRotate();
    void SetParam(uint8_t item, int32_t degrees, int32_t durationMs, int32_t curveNumber);
    int Start() override;
    int Update() override;
    int ModifyType() override { return kModifyRotate; }
    int CalcModifyValue(float* out) override;

    int32_t angle = 0;
    int32_t start[4] = {};
    int32_t goal[4] = {};
};
