#pragma once
// Part modifiers that force one property of the part they are bound to at every update: its
// colour, its picture, or its scale.
// Module of the screen framework.
#include <cstdint>

#include "standard/ui/PartModifier.h"
#include "standard/ui/QlvPart.h"

class QlvPartColorModifier : public PartModifier {
  public:
    void SetColor(const float* rgba4) {
        for (int32_t i = 0; i < 4; ++i) {
            colour_[i] = rgba4[i];
        }
    }
    void Apply(QlvPart* part) override { part->SetColourProperty(QlvPart::kColour, colour_); }

  private:
    float colour_[4] = {0, 0, 0, 0};
};

class QlvPartPatternModifier : public PartModifier {
  public:
    void SetPattern(int32_t n) { pattern_ = n; }
    void Apply(QlvPart* part) override { part->SetIntProperty(QlvPart::kPicture, pattern_); }

  private:
    int32_t pattern_ = 0;
};

class QlvPartScaleModifier : public PartModifier {
  public:
    // scale = b / a, 0 when a is 0.
    void SetScaleXRatio(float a, float b) { scaleX_ = a != 0 ? b / a : 0; }
    void SetScaleYRatio(float a, float b) { scaleY_ = a != 0 ? b / a : 0; }
    float GetScaleX() const { return scaleX_; }
    float GetScaleY() const { return scaleY_; }
    void Apply(QlvPart* part) override {
        part->SetFloatProperty(QlvPart::kScaleX, scaleX_);
        part->SetFloatProperty(QlvPart::kScaleY, scaleY_);
    }

  private:
    float scaleX_ = 1;
    float scaleY_ = 1;
};
