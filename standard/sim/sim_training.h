#pragma once
// The own squad's training: the growth model that moves values by their points, the rest
// schedule, the training levels of the eight categories, the training step with its fatigue,
// accidents, gains, familiarity and decline, the week roll-over of schedule and injuries, and
// the training screen's preview.
// Module of the season simulation; it uses the season data and the event dispatcher.
#include <cstdint>

#include "standard/sim/sim_types.h"

struct TrainingCategory {
    uint8_t coach;
    uint8_t facility;
    uint8_t total;  // at most 3
    uint8_t overflow;
};
static_assert(sizeof(TrainingCategory) == 4);

TrainingRecord& sim_training_record();

// Whether parameter j of the member in own slot `slot` takes part in training and decline.
bool sim_param_trainable(const SquadRecord& squad, int slot, int param);
void sim_member_values_normalise(SquadMember& member);
// Writes the member's schedule byte; a player outside the own squad changes nothing.
void sim_member_rest_set(int player_id, int week, int half, int value);
void sim_training_levels(TrainingCategory* out8);
void sim_training_step(bool first_month);
void sim_week_rollover();
void sim_training_preview(TrainingCategory* levels8, int32_t* averages6);
int sim_scale_by_class(int value, int cls, bool twice);
