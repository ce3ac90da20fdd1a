#pragma once
// Counts down the timers of every part of a subtree.
#include "tarn/if/IfVisitor.h"

class IfTimerPass : public IfVisitor {
  public:
    int Enter(IfNode* node) override;
};
