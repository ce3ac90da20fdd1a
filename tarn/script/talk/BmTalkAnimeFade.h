#pragma once
// Fades an item's colour to (red, green, blue, alpha); TALK_VALUE_KEEP keeps a channel.
#include "tarn/script/talk/BmTalkAnime.h"

class BmTalkAnimeFade : public BmTalkAnime {
  public:
    BmTalkAnimeFade();
    void SetParam(uint8_t item, int32_t r, int32_t g, int32_t b, int32_t a, int32_t durationMs,
                  int32_t curveNumber);
    int Start() override;
    int Update() override;
    int ModifyType() override { return kModifyColour; }
    int CalcModifyValue(float* out) override;

    int32_t channels[4] = {};
    uint32_t startColour = 0;
    uint32_t goalColour = 0;
};

// Each channel of `base` plus the difference, truncated and clamped to 0-255.
uint32_t BmTalkAddColour(uint32_t base, const float* diff);
