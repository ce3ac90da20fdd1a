#pragma once
// The youth squad's growth: the month update of the growth windows, the weekly training with
// its spurts and grade-ups, and the extra-training flag the menu sets; the season's rookies
// who join it as candidates and their promotion to the squad.
// Module of the season simulation; it uses the season data and the training module.
#include <cstdint>

#include "standard/sim/sim_types.h"

void sim_youth_month_update();
void sim_youth_training_step();
void sim_youth_extra_training_set(int youth_index, int value);

// Season start: up to five rookies (three of country 1 and more of any country with the wide
// facility) into the empty youth slots; their number.
int sim_rookies_draw();
// Candidates good enough for the squad (mean rating at least the weakest member's minus 15):
// their indices into out15; the count.
int sim_youth_promotable(int32_t* out15);
// Registers the promotion of candidate `index` as an agreement (1), or 0 without squad room
// or candidate.
int sim_youth_promote(int index);
constexpr uint32_t kSimYouthPromotionAgreed = 0x200000u;
