#pragma once
// Finds the first part of a subtree with a given id.
#include <cstdint>

#include "tarn/if/IfVisitor.h"

class IfParts;

class IfFindPass : public IfVisitor {
  public:
    explicit IfFindPass(int16_t id) : id_(id) {}
    int Enter(IfNode* node) override;
    IfParts* GetFound() const { return found_; }

  private:
    int16_t id_;
    int32_t done_ = 0;
    IfParts* found_ = nullptr;
};
