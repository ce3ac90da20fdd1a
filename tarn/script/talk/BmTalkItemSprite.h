#pragma once
// A sprite of a talk scene: plays a scene and motion of sprite data (from a model set, or sprite
// data with a texture), once or looping.
#include <cstdint>

#include "tarn/script/talk/BmTalkItem.h"

class SvSprite;
class SvSpriteObject;

class BmTalkItemSprite : public BmTalkItem {
  public:
    static constexpr uint32_t kLoop = 0x1u;
    static constexpr uint32_t kMotionEnded = 0x08000000u;
    // Values whose sprites the hide state does not stop.
    static constexpr uint32_t kKeepShown = 0x80400000u;
    static constexpr uint32_t kKeepShownOverlay = 0x80500000u;

    BmTalkItemSprite();
    ~BmTalkItemSprite() override;

    int Setup(uint64_t resource, uint64_t second, int32_t scene, int32_t motion, int32_t loop,
              int32_t spriteIndex);
    int Update() override;
    int Draw() override;
    void SetColor(uint32_t colour) override;
    void SetBatchDraw(int on) { batch_ = on ? 1 : 0; }
    int IsPlaying() const { return (GetFlags() & kMotionEnded) ? 0 : 1; }
    SvSpriteObject* GetSpriteObject() const { return object_; }

  private:
    uint64_t resource_ = 0;
    uint64_t second_ = 0;
    SvSpriteObject* object_ = nullptr;
    SvSprite* ownSprite_ = nullptr;
    SvTexture* ownTexture_ = nullptr;
    int32_t batch_ = 0;
};
