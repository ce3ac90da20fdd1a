#pragma once
// What the ending's scenes feature: the stored picks of scenes 0..7 ({player id, position}, -1
// empty), the own squad's season counters, the ending choice of scene 8 and the own side's
// starters of the last match.
// Module of the season simulation; it uses the season state and the match result.
#include <cstdint>

struct EndingStoredPick {
    int32_t player_id;
    int32_t position;
};

constexpr int kSimEndingStoredPicks = 8;

// Scene 0..7's stored pick ({-1, 0} when empty or out of range).
EndingStoredPick sim_ending_stored_pick(int scene);
void sim_ending_store_pick(int scene, int32_t player_id, int32_t position);
void sim_ending_picks_clear();
// 16-bit counter k (0..51) of own slot 0..22's season record; byte k (0..103) of it.
int sim_ending_season_counter(int slot, int k);
int sim_ending_season_byte(int slot, int k);
// Scene 8's member: the playable own slot with the largest counter 0 of its season record
// (the first found wins a tie), else slot 0.
int sim_ending_choice_slot();
// The own squad slot of the first own-side player of the last match's result with role 2
// (a starter); -1 when none is in the own squad.
int sim_ending_last_starter_slot();
