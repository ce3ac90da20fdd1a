#pragma once
// A picture cut out of a texture of a texture set (or an untextured rectangle), drawn as one
// strip of at most 256-pixel wide columns, optionally clipped to a window.
#include <cstdint>

#include "tarn/script/talk/BmTalkItem.h"
#include "tarn/sv/SvPrim.h"

class BmTalkItemImage : public BmTalkItem {
  public:
    BmTalkItemImage();
    ~BmTalkItemImage() override;

    int Setup(uint64_t textureSet, int32_t index, int32_t x, int32_t y, int32_t width,
              int32_t height);
    // A copy added to the item manager (0 when it was refused).
    uint8_t Clone();
    void SetClip(const float* window);
    int Update() override;
    int Draw() override;
    float GetWidth() override;
    float GetHeight() override;
    void SetColor(uint32_t colour) override;

    int32_t GetCapacity() const { return capacity_; }
    int32_t GetUsed() const { return used_; }
    const SvTexturedVertex* GetVertices() const { return vertices_; }
    bool IsTextured() const { return texture_ != nullptr; }

  private:
    void buildStrips();

    uint64_t resource_ = 0;
    float rect_[4] = {};
    int32_t capacity_ = 0;
    int32_t used_ = 0;
    SvTexturedVertex* vertices_ = nullptr;
    SvTexture* texture_ = nullptr;
    int32_t index_ = 0;
    int32_t clip_ = 0;
    float window_[4] = {};
    int32_t setupArgs_[5] = {};
};
