#pragma once
// What the talks read of the season data beyond the member records: the pay still due on a
// member's contract, the tutorial-talk counter, the registered players in the squad and the
// small squad readings behind the locker-room talk topics.
// Module of the season data; it uses the own squad, its line-up and the club bytes.
#include <cstdint>

struct SquadRecord;

// 0 for a slot outside 0..22 or without a player; else the contract's remaining value.
int32_t sim_member_remaining_pay(int slot);

// The tutorial-talk counter 0..25 (kept in the first spare word of the own club block).
constexpr int kSimTutorialTalkLimit = 25;
int sim_tutorial_talk_count();
// Counts it up, stopping at 25.
void sim_tutorial_talk_count_up();

// The talks' two season values, kept in the second spare word of the own club block: the
// answer flag of the two-choice grid (bit 0) and the talk toggle (bit 1).
bool sim_talk_answer_flag();
void sim_talk_answer_flag_set(bool set);
bool sim_talk_toggle();
void sim_talk_toggle_flip();

// The registered players of the own club (the own members on national duty): up to 23 player
// ids into out23; their count.
int sim_registered_players(int32_t* out23);
// True when a valid player of the own squad is among the registered players.
bool sim_registered_player_in_squad();

// Readings of a squad's line-up for the talk topics; a starter counts when his position is
// filled and he can play.
// The team's condition: 0 poor, 1 fair, 2 good (the starters' mean condition below 35, below
// 65, else); 1 without starters.
int sim_talk_team_condition(const SquadRecord& squad);
// The starters' lowest fit for a tactic (their parameter of its formation, 0..99); 0 without
// starters. Tactics 0..2 of the active line-up, others read tactic 0.
int sim_talk_tactic_fit(const SquadRecord& squad, int tactic);
// Their mean fit for it; 0 without starters.
int sim_talk_tactic_mean(const SquadRecord& squad, int tactic);
// The tactic 0..2 with the best mean fit (the first of equals).
int sim_talk_best_tactic(const SquadRecord& squad);
// The form of the starters: 1 good (mean mood at least 0, or no starters), 0 poor.
int sim_talk_match_form(const SquadRecord& squad);
// The depth of a line 0..3 (keeper, defence, midfield, attack): the members whose natural
// position is in it beyond the starters placed in it, 0..2.
int sim_talk_line_strength(const SquadRecord& squad, int line);

// The growth record of an own squad slot (64 bytes; the loan report of the slot): the player,
// his six sub-ratings and map coordinates before the growth, the grade points gained, the event
// code, the club of the record and the growth amount (the expected share of play).
struct GrowthRecord {
    int32_t player_id;
    uint8_t ratings[6];
    uint16_t position[2];
    uint16_t points_gained;
    int32_t event_code;
    uint8_t reserved20[36];
    int32_t club_id;
    int32_t amount;
};
static_assert(sizeof(GrowthRecord) == 64);
// Slot clamped into 0..22.
GrowthRecord sim_member_growth_record(int slot);
