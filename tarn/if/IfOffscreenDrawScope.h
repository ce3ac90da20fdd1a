#pragma once
// The off-screen redraw of a part subtree: an IfDrawScope (identity matrix, priority 20 down,
// the environment current, a primitive batch on layer 2, parts flagged 0x40000 not drawn) with
// the battle draw mode on, so every part goes into the batch. The destructor closes the batch
// and renders the environment into the target texture (with the depth target, when given),
// then gives the draws back to the screen and restores the mode.
#include <cstdint>

#include "tarn/if/IfDrawScope.h"

class SvEnv;
class SvObject;

class IfOffscreenDrawScope : public IfDrawScope {
  public:
    IfOffscreenDrawScope(SvEnv* env, const SvObject* target, const SvObject* depthTarget = nullptr);
    ~IfOffscreenDrawScope() override;

  private:
    int32_t savedSlg_ = 0;
    int32_t savedKinds_ = 0;
    const SvObject* target_;
    const SvObject* depthTarget_;
};
