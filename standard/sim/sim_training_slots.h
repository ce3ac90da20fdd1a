#pragma once
// The training office's view of the training places: the three individual training entries
// (the season's training places with their programme and combination tier) and the one special
// training entry (the study place with its destination), read, cleared and assigned as the
// office's slots. The individual kinds are the programmes 1..30, the special kinds the
// destinations 1..7.
// Module of the season simulation; it uses the training programmes and the season data.
#include <cstdint>

#include "standard/sim/sim_types.h"

// {player id, kind, remaining half-weeks, combination bonus} of entry i (clamped to 0..2).
struct TrainingEntryView {
    int32_t player_id;
    int32_t kind;
    int32_t remaining;
    int32_t bonus;
};

TrainingEntryView sim_training_entry(int i);
bool sim_training_entry_valid(int i);
// Zeroes entry i and evaluates the combinations again; whether one was found.
bool sim_training_clear(int i);
// Nothing unless the player is valid and in the own squad, the kind is not 0 and entry i is
// free; then the course starts (its duration, the ratings snapshot, the combinations).
void sim_training_assign(int i, int player_id, int kind);
// The course's length in half-weeks (the manager's specialties may shorten it).
int sim_training_duration(int kind);

TrainingEntryView sim_special_training_entry(int i);
bool sim_special_training_entry_valid(int i);
void sim_special_training_clear(int i);
// As the individual assignment; the remaining count is twice the kind's base duration.
void sim_special_training_assign(int i, int player_id, int kind);
// The kind's base duration in weeks (its master record).
int sim_special_training_master(int kind);
