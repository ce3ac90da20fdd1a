#pragma once
// Drives every member of its chain at once on one item and adds their effects to the item's
// values as they were when the combine started.
#include "tarn/script/talk/BmTalkAnime.h"
#include "tarn/script/talk/BmTalkTypes.h"
#include "tarn/sv/SvMath.h"

class BmTalkAnimeCombine : public BmTalkAnime {
  public:
    BmTalkAnimeCombine();
    void SetParam(uint8_t item) { target = item; }
    int Start() override;
    int Update() override;

    SvVector baseTranslate{0.0f, 0.0f, 0.0f, 1.0f};
    SvVector baseScale{1.0f, 1.0f, 1.0f, 1.0f};
    uint32_t baseColour = 0xFFFFFFFFu;
    BmTalkTone baseTone;

  private:
    // The member's difference into `buffer`; its IsRunning, or 0 on failure.
    int doMember(BmTalkAnime* member, float* buffer);
    void fold(int kind, const float* buffer);
};
