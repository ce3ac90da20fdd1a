#pragma once
// The wipe anime: holds one value over its duration and changes nothing on the item.
#include "tarn/script/talk/BmTalkAnime.h"

class BmTalkAnimeWipe : public BmTalkAnime {
  public:
    BmTalkAnimeWipe();
    void SetParam(uint8_t item, int32_t v, int32_t durationMs, int32_t curveNumber);
    int Start() override { return Item() ? 1 : 0; }
    int Update() override;

    int32_t value = 0;
};
