#pragma once
// Two small text part forms (kind 5): the strip, which keeps one size word in units of 18
// pixels and two float words, and the plate of the extended factory's text slot, with three
// float words (1.0, 0 and 10.0 at start).
#include <cstdint>

#include "tarn/if/IfPartsTextBase.h"

class IfPartsTextStrip : public IfPartsTextBase {
  public:
    using IfPartsTextBase::IfPartsTextBase;
    void SetWordA(float v) { words_[0] = v; }
    void SetWordB(float v) { words_[1] = v; }
    float GetWordA() const { return words_[0]; }
    float GetWordB() const { return words_[1]; }
    // The size in pixels, kept in units of 18.
    void SetSize(int32_t pixels) { size_ = pixels / 18; }
    int32_t GetSizeWord() const { return size_; }

  private:
    float words_[2] = {};
    int32_t size_ = 0;
};

class IfPartsTextPlate : public IfPartsTextBase {
  public:
    using IfPartsTextBase::IfPartsTextBase;
    void SetWord(int i, float v) {
        if (i >= 0 && i < 3)
            words_[i] = v;
    }
    float GetWord(int i) const { return i >= 0 && i < 3 ? words_[i] : 0.0f; }

  private:
    float words_[3] = {1.0f, 0.0f, 10.0f};
};
