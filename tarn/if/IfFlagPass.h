#pragma once
// Sets flags = (flags & keep) | set on every part of a subtree.
#include <cstdint>

#include "tarn/if/IfVisitor.h"

class IfFlagPass : public IfVisitor {
  public:
    IfFlagPass(uint32_t keepMask, uint32_t setBits) : keep_(keepMask), set_(setBits) {}
    int Enter(IfNode* node) override;

  private:
    uint32_t keep_;
    uint32_t set_;
};
