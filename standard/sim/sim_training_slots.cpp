/*
 * Presents the season's training places and its study place as slots of the training office,
 * forwarding each call to the season functions. Indices of the three training places are clamped
 * first, while the study functions ignore theirs because they use place 0.
 */
#include "standard/sim/sim_training_slots.h"

#include "standard/core/ByteOrder.h"
#include "standard/sim/sim_links.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_state.h"
#include "standard/sim/sim_training_programme.h"

namespace {

// For n = 3, -1 becomes 0 and 5 becomes 2, so an index out of range acts on an end slot, also when
// clearing.
int Clamp(int i, int n) {
    return i < 0 ? 0 : (i >= n ? n - 1 : i);
}

}  // namespace

TrainingEntryView sim_training_entry(int i) {
    const SpecialTrainingSlot& s = sim_special_training_slot(Clamp(i, 3));
    return {s.player_id, s.programme, s.steps_left, s.tier};
}

bool sim_training_entry_valid(int i) {
    return sim_special_training_slot_used(Clamp(i, 3));
}

// The combination id is read after the slot is cleared, so the result describes the places that
// remain.
bool sim_training_clear(int i) {
    sim_special_training_slot_clear(Clamp(i, 3));
    return sim_state().own.training.combination_id != 0;
}

void sim_training_assign(int i, int player_id, int kind) {
    sim_special_training_start(Clamp(i, 3), player_id, kind);
}

int sim_training_duration(int kind) {
    return sim_special_training_duration(kind);
}

// A study place has no tier, so the bonus is 0.
TrainingEntryView sim_special_training_entry(int) {
    const StudySlot& s = sim_study_slot(0);
    return {s.player_id, s.destination, s.steps_left, 0};
}

bool sim_special_training_entry_valid(int) {
    return sim_study_slot_used(0);
}

void sim_special_training_clear(int) {
    sim_study_slot_clear(0);
}

void sim_special_training_assign(int, int player_id, int kind) {
    sim_study_start(0, player_id, kind);
}

int sim_special_training_master(int kind) {
    return LeI32(sim_table64_row(kind) + 4);
}
