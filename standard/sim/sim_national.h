#pragma once
// The home country's national side: its squad lists (starters, substitutes, reserves), the
// candidate tables and scores that fill them, the reordering and roles, the own club's foreign
// call-ups and the marks on the players; and its four-season cycle of qualifiers, finals and
// knockout matches decided by strength, with the call-up reports and experience rewards.
// Module of the season simulation; it uses the season data, the scores and the dispatcher.
#include <cstdint>

#include "standard/sim/sim_types.h"

constexpr int kSimNationalSlots = 11;
constexpr int kSimNationalCandidates = 30;
constexpr int kSimNationalPositions = 13;

// A candidate of a position's table.
struct SimNationalCandidate {
    int32_t player_id;
    int32_t age;
    int32_t score;
    int32_t club;  // -1 for an own member
};

// The candidate tables of one selection: best first per position, and a cursor per position.
struct SimNationalTables {
    SimNationalCandidate table[kSimNationalPositions][kSimNationalCandidates];
    uint8_t cursor[kSimNationalPositions];
};

NationalTeam& sim_national_team();
bool sim_national_is_under23();
// The configuration row (17 words) of the team's configuration.
const int32_t* sim_national_config();
int sim_national_slot_position(int slot);

// Scoring.
int sim_national_threshold(int x);
int sim_national_score(int player_id, int age, int position);
float sim_national_bonus_factor(const SquadMember& member, int position);
int sim_national_candidate_score(const SquadMember& member, int position);
int sim_own_national_score(const SquadMember& member, int position);

// Lists and tests.
bool sim_in_national_lists(int player_id);
bool sim_in_starters(int player_id);
bool sim_in_substitutes(int player_id);
bool sim_in_reserves(int player_id);
bool sim_in_dropped_list(int player_id);
int sim_own_national_count();
int sim_own_foreign_callup_count();
bool sim_own_limit_ok();
bool sim_own_limit_keep_ok();
bool sim_foreign_callups_below_four();
bool sim_club_limit_ok(int player_id);
void sim_national_list33(int32_t* out33);
// The 33 ids of the national squad as the information pages read them (the order of
// sim_national_list33); a place without a valid player id counts as empty.
void sim_national_squad_ids(int32_t* out33);
// 1 while the national team can be viewed at the season date: not in year 0, nor in month 0 of
// year 1, nor from month 8 of a year divisible by 4 (from year 4) to month 0 of the next.
int sim_national_team_period();
int sim_own_national_duty(int32_t* out23);
int sim_count_listed_own_members();
int sim_random_own_listed(int32_t* out);
int sim_national_role_of(int player_id);
void sim_clear_national_edit_players(int id);

// Selection.
void sim_national_candidates(SimNationalTables& tables, int country, int age_limit);
// Fill the empty entries from the tables: starters and substitutes by their slot's position,
// reserves by line; `exclude` holds ids that may not be taken, `out` gets the 11 reserve ids.
void sim_fill_starters(SimNationalTables& tables);
void sim_fill_substitutes(SimNationalTables& tables);
void sim_fill_reserves(SimNationalTables& tables, int age_limit, const int32_t* exclude,
                       int excluded, int32_t* out);
void sim_national_select_new(int age_limit);
void sim_national_reselect(int age_limit, int32_t* out_reserves);
void sim_national_reselect_finals(int age_limit, int32_t* out_reserves);
void sim_national_final_squad(int age_limit);
void sim_national_reorder();
void sim_national_mark_all();
void sim_national_unmark_away();
void sim_record_foreign_callups(int age_limit, bool qualified_only);
// Clears every list entry whose player is no longer available (qualifier matchdays).
void sim_national_clear_unavailable();

// Calendar and matches.
int sim_country_strength(int country);
int sim_national_strength_base();
int sim_country_tier(int country);
int sim_country_match_strength(int country);
int sim_national_team_strength();
int sim_national_match(int country, bool knockout);
void sim_national_new_cycle();
void sim_qualifier_draw();
void sim_finals_draw();
void sim_countries_qualify();
int sim_draw_country_same_continent(int continent, int tier_lo, int tier_hi);
int sim_draw_country_other_continent(int continent, int tier_lo, int tier_hi);
void sim_national_rewards(int kind);
int sim_national_reward_points(int role, bool captain, int kind);
bool sim_national_qualified();
bool sim_national_in_knockout();
bool sim_national_advanced();
int sim_national_knockout_stage();
bool sim_national_programme_active();
bool sim_national_finals_year();
bool sim_national_team_exists();

struct SeasonState;
// Clamps the list entries, the configuration, the stage and the opponents of a loaded state.
int sim_national_validate(SeasonState& state);
