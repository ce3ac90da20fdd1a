#pragma once
// Gives every part of a subtree a colour scale and an alpha (transitions fade whole screens).
#include "tarn/if/IfVisitor.h"

class IfColourPass : public IfVisitor {
  public:
    IfColourPass(float scale, float alpha) : scale_(scale), alpha_(alpha) {}
    int Enter(IfNode* node) override;

  private:
    float scale_;
    float alpha_;
};
