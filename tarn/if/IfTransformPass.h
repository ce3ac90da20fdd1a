#pragma once
// Places every part on screen: parts that are dirty, playing, or under a dirty parent get their
// world position and angle; closed parts that are neither dirty nor playing, and parts hidden
// by the hide limit, are skipped with their subtree for this frame.
#include <cstdint>

#include "tarn/if/IfVisitor.h"
#include "tarn/sv/SvMath.h"

class SvEnv;

class IfTransformPass : public IfVisitor {
  public:
    IfTransformPass(const SvVector& origin, int32_t angle, SvEnv* env = nullptr)
        : env_(env), origin_(origin), rotation_(angle) {}
    int Enter(IfNode* node) override;
    int Leave(IfNode* node) override;
    SvEnv* GetEnv() const { return env_; }

  private:
    SvEnv* env_;
    SvVector origin_;
    int32_t rotation_;
};
