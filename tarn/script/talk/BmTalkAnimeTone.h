/*
 * Carries the seven targets together with the start and goal tones used during a run.
 */
#pragma once
// Tones an item towards seven target tone values.
#include "tarn/script/talk/BmTalkAnime.h"
#include "tarn/script/talk/BmTalkTypes.h"

class BmTalkAnimeTone : public BmTalkAnime {
  public:
    BmTalkAnimeTone();
    void SetParam(uint8_t item, const float* values, int32_t durationMs, int32_t curveNumber);
    int Start() override;
    int Update() override;
    int ModifyType() override { return kModifyTone; }
    // out needs room for seven floats, where the move and scale animes pass three.
    int CalcModifyValue(float* out) override;

    float values[7] = {};
    BmTalkTone start;
    BmTalkTone goal;
};
