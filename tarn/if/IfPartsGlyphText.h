#pragma once
// The text part drawn from a 16-bit string rendered once with the system font into a texture
// of its own (20 pixels a character, 18 high); the same string again renders nothing new.
#include <cstdint>

#include "tarn/if/IfPartsTextBase.h"

class IfPartsGlyphText : public IfPartsTextBase {
  public:
    using IfPartsTextBase::IfPartsTextBase;
    ~IfPartsGlyphText() override;
    void UpdateTransform(const SvVector* parentWorldPosition, int32_t parentWorldAngle) override;
    void Draw(const SvVector* colour, float alpha) override;
    // An empty or null text does nothing.
    void SetWideText(const uint16_t* text);
    const uint16_t* GetWideText() const { return wide_; }
    void SetFontSize(float size) { scale_ = size / 18.0f; }
    // The two style words.
    void SetAlpha(float a) override { style_[0] = a; }
    void SetColourScale(float s) override { style_[1] = s; }
    float GetStyle(int i) const { return style_[i & 1]; }
    int32_t GetTextWidth() const { return textWidth_; }
    int32_t GetTextHeight() const { return textHeight_; }
    const SvTextureSurface* GetTextTexture() const { return texture_; }
    // How many textures the part has rendered.
    int32_t GetRenderCount() const { return renders_; }

  private:
    void releaseTexture();
    float style_[2] = {1.0f, 0.0f};
    float scale_ = 2.0f / 3.0f;
    float anchor_[2] = {};
    SvTextureSurface* texture_ = nullptr;
    SvTexturedVertex* vertices_ = nullptr;
    int32_t textWidth_ = 0;
    int32_t textHeight_ = 0;
    uint16_t* wide_ = nullptr;
    int32_t length_ = 0;
    int32_t renders_ = 0;
};
