#pragma once
// Copies a subtree part by part (Clone with an id offset), keeping its shape.
#include <cstdint>

#include "tarn/if/IfVisitor.h"

class IfParts;

class IfClonePass : public IfVisitor {
  public:
    explicit IfClonePass(int16_t idOffset) : idOffset_(idOffset) {}
    int Enter(IfNode* node) override;
    int Leave(IfNode* node) override;
    IfParts* GetCopy() const { return copyRoot_; }

  private:
    IfParts* copyRoot_ = nullptr;
    IfParts* copyParent_ = nullptr;
    int16_t idOffset_;
};
