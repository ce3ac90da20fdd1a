#pragma once
// The season event handlers of types 0..329 and what they share. A handler takes its event-type
// row, reads only the type word, builds each event zero-filled and posts it; a full queue drops
// the event but never the state change. Draws come from stream 1.
// Module of the season simulation; it uses the event queue, the squad and the season date.
#include <cstdint>

#include "standard/sim/sim_dispatch.h"
#include "standard/sim/sim_types.h"

// Fills entries 0..329 of a 614-entry handler table with the program's handlers.
void sim_event_handlers_fill_0_329(SimEventHandler* table);
// The same for entries 330..613; the types without a handler keep their entry.
void sim_event_handlers_fill_330_613(SimEventHandler* table);

// Shared by the handlers.
// Stream 1, low 16 bits modulo m.
int sim_event_draw(int m);
SquadRecord& sim_event_own_squad();
// Word n (0..16) of an event: 0 the type, 1 the subject, then the arguments.
int32_t& sim_event_word(SimEvent& event, int n);
// A zero-filled event of the type and subject.
SimEvent sim_event_make(int type, int subject);
void sim_event_post(int type, int subject);
// Adds experience to the member of an own slot: word 2 takes the points added, word 4 the
// points before.
void sim_event_add_experience(SimEvent& event, int slot, int points);
// The same, packed into word 7: low half the points added, high half the points before.
void sim_event_add_experience_packed(SimEvent& event, int slot, int points);
// The own club has a match in the step.
bool sim_event_match_day();
bool sim_event_date_is(int month, int week, int half);
// A competition-end notice of the step for the competition that the own club took part in.
bool sim_event_competition_ended_with_own_club(int competition);

// The competition-start notices of the step: {competition id, own club takes part, label}.
struct SimStartNotice {
    int32_t competition;
    int32_t takes_part;
    int32_t label;
};
int sim_event_start_notice_count();
SimStartNotice sim_event_start_notice(int index);

// The step's match: the result block, the own club's side (0 or 1) and its outcome.
struct MatchResultBlock;
MatchResultBlock* sim_event_result();
int sim_event_own_side();
bool sim_event_own_club_won();
bool sim_event_own_club_lost();
bool sim_event_match_drawn();
// The fixture of the current entry of the own club's match list (null when none), and the
// entry's competition (0 when none).
struct FixtureRecord;
const FixtureRecord* sim_event_fixture();
int sim_event_match_competition();

// The own slot holding a valid player id, -1 when none; the same when he can also play.
int sim_event_slot_of(int player_id);
int sim_event_available_slot(int player_id);

// The member-bit family.
int32_t sim_member_bit_event(const EventTypeMaster* record, int bit, int step, int duration,
                             int lead);
int32_t sim_member_bit_event_absence(int bit);
void sim_post_pairing_followup();

// Sudden growth: the facility credited for a parameter group (0 none), and the common body of
// the one-parameter jumps; 1 when a member jumped.
int sim_growth_facility(int group, int parameter);
int32_t sim_growth_event(const EventTypeMaster* record, int group, int parameter);

// Titles: the follow-up fan of a title type, and whether the fourth rival club stands ahead of
// the own club for lower league kind 7, 8 or 9 (0 or 1).
void sim_post_title_followups(int type);
int sim_rival_ahead(int kind);

// The handler-table fill of each family.
void sim_event_handlers_fill_member_bits(SimEventHandler* table);
void sim_event_handlers_fill_growth(SimEventHandler* table);
void sim_event_handlers_fill_titles(SimEventHandler* table);
void sim_event_handlers_fill_fame(SimEventHandler* table);
void sim_event_handlers_fill_stories(SimEventHandler* table);
void sim_event_handlers_fill_news(SimEventHandler* table);
void sim_event_handlers_fill_traits(SimEventHandler* table);
void sim_event_handlers_fill_member_stories(SimEventHandler* table);
void sim_event_handlers_fill_camps(SimEventHandler* table);

// Camps: the camp whose booking begins in this step (0 none), and the arrival event of a camp.
int sim_camp_begun_this_step();
int32_t sim_camp_event(const EventTypeMaster* record, int camp);

// Season queries of the handlers.
// The valid ids of the national side's starters who can play in the own squad with a national
// role below 5, in order; their number (at most 11).
int sim_national_starters_in_squad(int32_t* out11);
// The fixture is on the league's schedule and the side (0 home, 1 away) holds its home club.
bool sim_is_league_home_side(int competition, const FixtureRecord* fixture, int side);
// The fixture (by step, home and away) is on the league's schedule.
bool sim_is_league_fixture(int competition, const FixtureRecord* fixture);
// The fixture (by step, home and away) is of the competition's first round.
bool sim_is_first_match_day(int competition, const FixtureRecord* fixture);
// The supporter figure over the stadium's capacity, in single precision.
float sim_supporter_ratio();
// The own club's total attention level, 0..32: the club's level from its fame and the squad's
// mean level above 3, each with the attention bonus and capped at 15.
int sim_club_attention_total();
// The own club's place in the competition in the history record n seasons back (0 none).
int sim_history_place(int seasons_back, int competition);
// A competition-end notice of the step that the own club took part in and won.
bool sim_event_competition_won(int competition);
// The rival boosts: bit 1 (level cap 22) and bit 2 (cap 31) of the boost word, raising the
// rival's roster level to at least the own club's level + 2 within the cap.
void sim_rival_boost_main_on();
void sim_rival_boost_main_max_on();
void sim_rival_level_at_least(int cap);
// Young players of trait 4 (aged 30 or less): the available own members plus the personnel
// list's entries, into count; the last such list entry into player; 1 when a list entry counted.
int sim_count_trait4_young(int* count, int* player);
// The player id of entry 0..7 of the own club's personnel list.
int sim_personnel_list_player(int index);
// A player of another club's roster for a scouting entry: of country-1 clubs when home is 1,
// of other countries when 0; {player id, club id} into the entry. 1 when found, 0 when no club
// holds a candidate.
struct ScoutListEntry;
int sim_scout_find_player(ScoutListEntry* entry, int home);
// Signs a random new player of at least the level for the club (of country 1 when home_only is
// 1, else of other countries); the player id into word 0 of the 20-byte output. 1 when signed.
int sim_sign_player_for_club(int32_t* out5, int club, int level, int home_only);
void sim_event_handlers_fill_secretaries(SimEventHandler* table);
void sim_event_handlers_fill_milestones(SimEventHandler* table);
void sim_event_handlers_fill_rivals(SimEventHandler* table);
