#pragma once
// The number part (kind 4): the sprite node codes of its digit cells and its format (digit
// count, range, format flags and scene). Its digit drawing comes with the number parts.
#include <cstdint>

#include "tarn/if/IfParts.h"

class IfPartsNumber : public IfParts {
  public:
    static constexpr int kMaxDigits = 32;

    IfPartsNumber(int16_t id, IfProduct* owner, SvSprite* sprite, SvTextureSurface* texture)
        : IfParts(id, owner, kIfKindNumber, sprite, texture) {}
    void SetDigitEntry(int32_t index, int32_t code) {
        if (index >= 0 && index < kMaxDigits) {
            digits_[index] = code;
            if (index >= digitCount_)
                digitCount_ = index + 1;
        }
    }
    void SetFormat(int32_t digits, int32_t minimum, int32_t maximum, int32_t flags, int32_t scene) {
        format_[0] = digits;
        format_[1] = minimum;
        format_[2] = maximum;
        format_[3] = flags;
        format_[4] = scene;
    }
    int32_t GetDigitEntry(int32_t index) const {
        return index >= 0 && index < kMaxDigits ? digits_[index] : 0;
    }
    int32_t GetDigitCount() const { return digitCount_; }
    int32_t GetFormat(int i) const { return i >= 0 && i < 5 ? format_[i] : 0; }

  private:
    int32_t digits_[kMaxDigits] = {};
    int32_t digitCount_ = 0;
    int32_t format_[5] = {};
};
