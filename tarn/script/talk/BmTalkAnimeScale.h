/*
 * Keeps the target factors apart from the start and goal vectors, which are filled when the run
 * starts.
 */
#pragma once
// Scales an item to (x, y), its z scale kept.
#include "tarn/script/talk/BmTalkAnime.h"
#include "tarn/sv/SvMath.h"

class BmTalkAnimeScale : public BmTalkAnime {
  public:
    BmTalkAnimeScale();
    void SetParam(uint8_t item, float sx, float sy, int32_t durationMs, int32_t curveNumber);
    int Start() override;
    int Update() override;
    int ModifyType() override { return kModifyScale; }
    int CalcModifyValue(float* out) override;

    // Absolute factors, not multipliers of the current scale: 2 ends at 2 even from 1.5.
    float x = 0.0f;
    float y = 0.0f;
    SvVector start{1.0f, 1.0f, 1.0f, 1.0f};
    SvVector goal{1.0f, 1.0f, 1.0f, 1.0f};
};
