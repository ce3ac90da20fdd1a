#pragma once
// Shakes an item around where it stood by a random offset within an amplitude that grows along
// the curve; runs until ended, which puts the item back.
#include "tarn/script/talk/BmTalkAnime.h"
#include "tarn/sv/SvMath.h"

class BmTalkAnimeVibrate : public BmTalkAnime {
  public:
    BmTalkAnimeVibrate();
    void SetParam(uint8_t item, int32_t ax, int32_t ay, int32_t durationMs, int32_t curveNumber);
    int Start() override;
    int Update() override;
    int End() override;
    int IsRunning() override { return 1; }
    int ModifyType() override { return kModifyTranslate; }
    int CalcModifyValue(float* out) override;

    SvVector start{0.0f, 0.0f, 0.0f, 1.0f};
    SvVector amplitude{0.0f, 0.0f, 0.0f, 1.0f};
};
