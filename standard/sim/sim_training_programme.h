#pragma once
// Special training and study abroad: starting a programme or a trip, the per-step points, the
// end of a programme (style, position change, recovery, experience) and of a trip (grade-up and
// raised caps), and the training combinations that the players of the three places can form.
// Module of the season simulation; it uses the season data, training and the report queue.
#include <cstddef>
#include <cstdint>

#include "standard/sim/sim_links.h"
#include "standard/sim/sim_types.h"

constexpr int kSimCombinations = 35;

// Up to three player ids of a combination that holds.
struct SimCombinationIds {
    int32_t ids[3];
};

void sim_special_training_start(int slot, int player_id, int programme);
bool sim_programme_is_training(int programme);
int sim_special_training_duration(int programme);
void sim_study_start(int slot, int player_id, int destination);
bool sim_training_combination_refresh();
// A combination's priority and tier (the combination table, master table 66).
int sim_combination_priority(int combination);
int sim_combination_tier(int combination);
// Whether combination c holds over the three places now, and the ids that form it.
bool sim_combination_test(int combination, SimCombinationIds& out);
// Draws one of the combinations of the highest priority that hold, gives its tier to the
// places of its players (every other place's tier becomes 0) and returns its id (0 = none).
int sim_training_combination_evaluate();
// Pairs (member, partner) of two places in programme `programme` where trunc(member's value x
// 1.5) is below the partner's value and that is at least 70; the values are parameter `param`
// or, with `member_by_rating` / `partner_by_rating`, sub-rating `param`. One pair is drawn into
// `out`; the count found is returned.
int sim_combination_mentor_test(SimCombinationIds& out, int programme, int param,
                                bool member_by_rating, bool partner_by_rating);
// The training's combination block as the combination report reads it: the three
// special-training places (an entry counts when its player and its tier, the fourth word, are
// set), then the combination.
struct TrainingComboRecord {
    SpecialTrainingSlot entries[3];
    int32_t type;
};
static_assert(sizeof(TrainingComboRecord) == 52);
static_assert(offsetof(TrainingComboRecord, type) == 48);
TrainingComboRecord sim_training_combo_record();
// Whether the manager of the own squad has a specialty.
bool sim_manager_has_specialty(int specialty);

// Programme types 0..30.
constexpr int kSimProgrammeTypes = 31;
struct SeasonState;
// Clamps the places' player ids, programme types, tiers and the combination id of a loaded
// state; the number of fields changed.
int sim_special_training_validate(SeasonState& state);
