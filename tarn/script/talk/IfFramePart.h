#pragma once
// The window frame the message windows draw behind their text: one textured strip of 24
// vertices in three columns (left corner, stretched middle, mirrored right corner), each in
// three bands of 16 texel rows, sized to the window and tinted by the part's colour.
#include <cstdint>

#include "tarn/if/IfParts.h"
#include "tarn/sv/SvPrim.h"

class SvObject;

class IfFramePart : public IfParts {
  public:
    static constexpr int kVertexCount = 24;

    // `texture`: a texture surface or a texture object, drawn with its entry 0.
    IfFramePart(int16_t id, IfProduct* owner, const SvObject* texture);

    void Draw(const SvVector* colour, float alpha) override;

    void SetFrameWidth(float w) { frameWidth_ = w; }
    float GetFrameWidth() const { return frameWidth_; }
    void SetFrameHeight(float h) { frameHeight_ = h; }
    float GetFrameHeight() const { return frameHeight_; }
    void SetAlphaFactor(float f) { alphaFactor_ = f; }
    void SetBrightnessFactor(float f) { brightnessFactor_ = f; }
    const SvObject* GetTexture() const { return texture_; }
    int32_t GetTextureEntry() const { return textureEntry_; }

    // Rebuilds the strip from the size, colour and factors; the draw does this first.
    void BuildVertices();
    const SvTexturedVertex* GetVertices() const { return vertices_; }

  private:
    float frameWidth_ = 0.0f;
    float frameHeight_ = 0.0f;
    float alphaFactor_ = 1.0f;
    float brightnessFactor_ = 1.0f;
    SvTexturedVertex vertices_[kVertexCount] = {};
    const SvObject* texture_;
    int32_t textureEntry_ = 0;
};
