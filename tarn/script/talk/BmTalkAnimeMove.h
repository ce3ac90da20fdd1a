/*
 * Holds the script's integer target and the start and goal vectors that Start derives from it for
 * Update.
 */
#pragma once
// Moves an item's translation to (x, y); TALK_VALUE_KEEP keeps that coordinate.
#include "tarn/script/talk/BmTalkAnime.h"
#include "tarn/sv/SvMath.h"

class BmTalkAnimeMove : public BmTalkAnime {
  public:
    BmTalkAnimeMove();
    void SetParam(uint8_t item, int32_t px, int32_t py, int32_t durationMs, int32_t curveNumber);
    int Start() override;
    int Update() override;
    int ModifyType() override { return kModifyTranslate; }
    int CalcModifyValue(float* out) override;

    // Raw parameters, possibly the keep marker; goal holds the resolved values once Start has run.
    int32_t x = 0;
    int32_t y = 0;
    SvVector start{0.0f, 0.0f, 0.0f, 1.0f};
    SvVector goal{0.0f, 0.0f, 0.0f, 1.0f};
};
