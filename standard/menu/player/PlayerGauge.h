#pragma once
// The level gauge of a player: where his grade points stand between the thresholds of his grade
// (master table 68), for the cards that show a level bar.
// Module of the player management screens; it reads the season's master tables.
#include <cstdint>

// Span and progress of grade `level` 0..15 for `points`: grade 15 reads thresholds 14 and 15,
// the others their own and the next; span = upper - lower, progress = points - lower held to
// 0..span. A grade of 16 or more gives -1 for both; a negative grade reads grade 0.
void CalcLevelGauge(int16_t* span, int16_t* progress, int32_t level, int32_t points);
