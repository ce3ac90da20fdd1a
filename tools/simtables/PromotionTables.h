#pragma once
// Sample promotion tables of our own: master table 38 (65 promotions of 56 bytes: id +0,
// category +4, initial availability +8, needs a player +13, venue kind +16) and the plan table
// 92 (six rows of three int offsets from the table start, then per plan and level one cost
// byte in thousands and 65 stock bytes). Tool module; it uses the world description.
#include <cstdint>

#include "tools/simtables/SimTables.h"

namespace simtables {

// Promotion i (1..64): category 1 + i % 5, venue kind kPromotionVenues[i % 6], a player
// taking part when i % 4 == 1, initially available; row 0 is empty.
constexpr int kPromotionVenues[6] = {0, 2, 1, 0, 3, 4};
int samplePromotionCategory(int promotion);
int samplePromotionVenue(int promotion);
bool samplePromotionNeedsPlayer(int promotion);
// Plan p (1..5) at level l (0..2) costs 10 x p + 5 x l thousands and stocks promotion i with
// l + 1 when i % 5 < p; plan 0 costs nothing and stocks nothing.
int samplePlanCost(int plan, int level);
int samplePlanStock(int plan, int level, int promotion);

// Writes both tables into the world (replacing what it held for 38 and 92).
void addPromotionTables(World& w);

}  // namespace simtables
