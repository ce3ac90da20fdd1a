#pragma once
// A talking character's picture in a talk scene: one pose of a talk pack, with its expression
// states and blinking.
#include <cstdint>

#include "tarn/script/talk/BmTalkItem.h"

class BmTalkNcRaw;

class BmTalkItemNc : public BmTalkItem {
  public:
    BmTalkItemNc();
    ~BmTalkItemNc() override;

    // Live talk-picture items.
    static int32_t GetLiveCount();

    int Setup(uint64_t pack, int32_t pose, int32_t x, int32_t y, int32_t width, int32_t height);
    void SetStatus(int32_t part1, int32_t part2);
    void SetBlink(int32_t frame);
    void SetClipRect(const float* rect);
    int Update() override;
    int Draw() override;
    float GetWidth() override;
    float GetHeight() override;
    void SetColor(uint32_t colour) override;

    BmTalkNcRaw* GetPicture() const { return picture_; }

  private:
    BmTalkNcRaw* picture_;
};
