#pragma once
// The best eleven of a division as the month-end ranking and the award ceremony take it.
// Module of the season data; it uses the year-end best eleven of the league statistics (which
// raises the CPU clock while it runs).
#include <cstdint>

// The best eleven of a division: formation id 0..35, eleven slots and the index of the
// best-rated slot (the first on a tie).
struct BestElevenSlot {
    int32_t club;
    int32_t player;
    int32_t index;   // squad index of the player in his club, 0..22
    int32_t rating;  // average rating in tenths (a byte)
};
struct BestElevenBlock {
    int32_t formation;
    BestElevenSlot slots[11];
    int32_t mvp;
};
static_assert(sizeof(BestElevenBlock) == 184);
void sim_build_best_eleven(BestElevenBlock* block, int league_kind, int age_limit);
