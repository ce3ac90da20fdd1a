#pragma once
// Deletes the parts marked released: a released part leaves the tree and goes with its whole
// subtree (unvisited); a product root tells its product (message 13) and gives back its block
// of cache slots.
#include "tarn/if/IfVisitor.h"

class IfReapPass : public IfVisitor {
  public:
    int Enter(IfNode* node) override;
    int Leave(IfNode* node) override;
};
