#pragma once
// The youth squad's growth: the month update of the growth windows, the weekly training with
// its spurts and grade-ups, and the extra-training flag the menu sets.
// Module of the season simulation; it uses the season data and the training module.
#include "standard/sim/sim_types.h"

void sim_youth_month_update();
void sim_youth_training_step();
void sim_youth_extra_training_set(int youth_index, int value);
