#pragma once
// Draws every visible part: hidden, closed and hide-limited parts are skipped with their
// subtree; a part pinned to a node of its parent's sprite takes that node's colour, and the
// node's alpha multiplies down the subtree (alpha 0 hides it).
#include <cstdint>

#include "tarn/if/IfVisitor.h"

class IfParts;

class IfDrawPass : public IfVisitor {
  public:
    int Enter(IfNode* node) override;
    int Leave(IfNode* node) override;
    virtual int Accepts(IfParts*) { return 1; }
    float GetAlpha() const { return alpha_; }

  protected:
    float alpha_ = 1.0f;

  private:
    // The colour of the parent's sprite node the part is pinned to; 0 when not pinned.
    static int nodeColour(IfParts* part, uint32_t* colour);
};
