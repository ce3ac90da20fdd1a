#pragma once
// Forms of the picture parts (kind 3): an image part with four float fields of its own, one
// with a three-float colour factor (1, 1, 1 at start) and a four-float colour, and the sprite
// part with a four-word record.
#include <cstdint>

#include "tarn/if/IfPartsSprite.h"

class IfPartsImageQuad : public IfPartsTexSprite {
  public:
    using IfPartsTexSprite::IfPartsTexSprite;
    void SetField(int i, float v) {
        if (i >= 0 && i < 4)
            fields_[i] = v;
    }
    float GetField(int i) const { return i >= 0 && i < 4 ? fields_[i] : 0.0f; }

  private:
    float fields_[4] = {};
};

class IfPartsImageTint : public IfPartsTexSprite {
  public:
    using IfPartsTexSprite::IfPartsTexSprite;
    const float* GetFactor() const { return factor_; }
    void SetFactor(float r, float g, float b) {
        factor_[0] = r;
        factor_[1] = g;
        factor_[2] = b;
    }
    void SetTint(const float colour[4]) {
        for (int i = 0; i < 4; ++i)
            tint_[i] = colour[i];
    }
    const float* GetTint() const { return tint_; }

  private:
    float factor_[3] = {1.0f, 1.0f, 1.0f};
    float tint_[4] = {1.0f, 1.0f, 1.0f, 1.0f};
};

class IfPartsSpriteRect : public IfPartsSprite {
  public:
    using IfPartsSprite::IfPartsSprite;
    void SetRecord(const int32_t record[4]) {
        for (int i = 0; i < 4; ++i)
            record_[i] = record[i];
    }
    const int32_t* GetRecord() const { return record_; }

  private:
    int32_t record_[4] = {};
};
