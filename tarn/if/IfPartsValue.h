#pragma once
// The value part (kind 7) of the basic factory: keeps the user value it is given.
#include <cstdint>

#include "tarn/if/IfParts.h"

class IfPartsValue : public IfParts {
  public:
    IfPartsValue(int16_t id, IfProduct* owner, SvSprite* sprite, SvTextureSurface* texture)
        : IfParts(id, owner, kIfKindGauge, sprite, texture) {}
    void SetUserValue(int32_t value) override { value_ = value; }
    int32_t GetUserValue() override { return value_; }
    int32_t GetWord() const { return word_; }

  private:
    int32_t value_ = 0;
    int32_t word_ = 1;  // the kind's second own word
};
