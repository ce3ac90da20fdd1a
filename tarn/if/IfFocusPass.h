#pragma once
// Moves the debug focus mark (0x20) from the first part that carries it: 2 to its first child,
// 1 to the next sibling, -1 to the previous sibling (the first child wraps to the last), -2 to
// the parent. The search ends at the old focus whether it moved or not.
#include <cstdint>

#include "tarn/if/IfVisitor.h"

class IfParts;

class IfFocusPass : public IfVisitor {
  public:
    explicit IfFocusPass(int32_t direction) : direction_(direction) {}
    int Enter(IfNode* node) override;
    IfParts* GetFocus() const { return focus_; }
    int IsDone() const { return done_; }

  private:
    int32_t direction_;
    int32_t done_ = 0;
    IfParts* focus_ = nullptr;
};
