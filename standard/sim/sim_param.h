/*
 * Offers stateless helpers in two families: those taking a PlayerMaster or player id start from
 * master data, those taking a SquadMember start from the member's own current values. Arrays are
 * passed as bare pointers and no length is checked, so the number in a name such as out55, out9 or
 * before5 is the element count the caller must provide. Growth classes have to be filled before
 * the growth and decline factors are asked for.
 */
#pragma once
// Parameter math of players and squad members: sub-ratings and line ratings, aptitudes,
// current parameters from the growth curves, traits and play styles, availability and
// condition, and the small updates of fatigue, rest, experience, mood and bookings.
// Module of the season data; it uses the master records, positions and the season state.
#include <cstdint>

#include "standard/sim/sim_types.h"

// Within the 55 bytes, 28 to 40 are the position aptitudes, 41 to 46 the values weighed by tactic
// settings and 47 to 54 the formation values.
constexpr int kSimParams = 55;

// Ratings.
int sim_player_ratings(uint8_t* out, const uint8_t* params, int position, const SquadRecord* squad);
// out takes six bytes, or null when the mean is all that is wanted.
int sim_member_ratings(uint8_t* out, const SquadMember& member, const SquadRecord* squad);
int sim_member_line_rating(const SquadMember& member, int line);

// Positions and aptitudes.
bool sim_player_position_fits(const PlayerMaster* master, uint32_t mask);
// In these masks bit k stands for position k.
bool sim_player_plays_any(const uint8_t* params, int position, int natural_position, uint32_t mask);
bool sim_member_plays_any(const SquadMember& member, uint32_t mask);
int sim_member_position_aptitude(const SquadMember& member, int position);
int sim_member_aptitude_groups(const SquadMember& member, uint8_t* out9);
int sim_member_formation_param(const SquadMember& member, int formation);
int sim_member_formation_skill(const SquadMember& member, int template_id);
bool sim_is_strong_aptitude(const SquadMember& member, int param);

// Growth.
int sim_param_growth_class(int param);
// Fills the array that both factor functions below take as classes; one result serves any number
// of members, since it does not depend on the player.
void sim_param_growth_classes(uint8_t* out55);
void sim_current_params(uint8_t* out55, const uint8_t* base55, int curve, int age);
void sim_master_current_params(uint8_t* out55, int player_id, int age);
int sim_member_growth_phase(int* out, const SquadMember& member);
float sim_member_growth_factor(const SquadMember& member);
void sim_member_growth_factors(float* out55, const SquadMember& member, const uint8_t* classes);
void sim_member_decline_factors(float* out55, const SquadMember& member, const uint8_t* classes);

// Traits and styles.
bool sim_player_has_trait(const PlayerMaster* master, int code);
bool sim_player_has_full_traits(const PlayerMaster* master);
bool sim_extension_has_full_traits(const PlayerExtension* extension);
bool sim_member_has_full_traits(const SquadMember& member);
int sim_full_traits_level_points(const PlayerMaster* master);
bool sim_member_has_style(const SquadMember& member, int kind, int level);
bool sim_member_knows_style(const SquadMember& member, int style);
// The two arrays pair up by slot: where a style was upgraded they hold its old and new id,
// elsewhere 0.
int sim_member_learn_style(SquadMember& member, int32_t* before5, int32_t* after5, int type,
                           int bonus);

// Availability and condition.
bool sim_member_is_available(const SquadMember& member);
bool sim_member_is_fit(const SquadMember& member);
bool sim_member_has_status(const SquadMember& member);
bool sim_member_status_is_1(const SquadMember& member);
bool sim_member_is_sent_off(const SquadMember& member);
void sim_member_set_status(SquadMember& member, int value);
int sim_member_condition(const SquadMember& member);
int sim_condition_class(int condition);
int sim_member_condition_class(const SquadMember& member);
bool sim_member_is_tired(const SquadMember& member);
void sim_member_fatigue_add(SquadMember& member, int delta);
void sim_member_rest_add(SquadMember& member, int delta);
// The sim_flags functions take the bare flag word, so they also work on a copy held outside a
// member.
bool sim_flags_bit18(uint32_t flags);
bool sim_flags_bit27(uint32_t flags);
bool sim_flags_bit18_or_27(uint32_t flags);
bool sim_flags_bit20(uint32_t flags);
bool sim_flags_bit30(uint32_t flags);
bool sim_flags_clear_26b80(uint32_t flags);
bool sim_flags_clear_3eb80(uint32_t flags);
bool sim_flags_clear_07800(uint32_t flags);
bool sim_flags_clear_3ff80_below_43(uint32_t flags, int second);
int sim_flags_decode1(uint32_t flags);
int sim_flags_decode2(uint32_t flags);
int sim_flags_decode3(uint32_t flags);
bool sim_member_flags_clear_for_event(const SquadMember& member);
bool sim_count_class(int first, int second);

// Experience and mood.
int sim_member_add_experience(SquadMember& member, int points, bool quiet);
// Codes 1 to 4 mean -2, -1, +1 and +2; any other code counts as neutral.
int sim_mood_delta(int mood);
void sim_member_add_mood(SquadMember& member, int step, int weeks);

// Match bookings.
void sim_member_add_booking(SquadMember& member);
void sim_member_set_sent_off(SquadMember& member);

// Nationality.
bool sim_member_is_foreign(const SquadMember& member, int club);
bool sim_player_is_foreign(int player, int club);
bool sim_player_is_regional_foreigner(const SquadMember& member);
bool sim_master_is_regional(const PlayerMaster* master);
bool sim_player_is_special_status(const SquadMember& member, int club);
