#pragma once
// Club and player id spaces with their special values, the default and live division lists,
// the classes values, ages and levels are cut into, game options, small counters, the
// temporary id lists and the number helpers that the season database shares.
// Module of the season data; it uses the season state, the master records and the work area.
#include <cstdint>

#include "standard/sim/sim_types.h"

constexpr int kSimOwnClubAlias = 226;
constexpr int kSimPlayerRows = 14320;
constexpr int kSimTowns = 1351;
constexpr int kSimCountries = 126;

extern const int32_t kSimDefaultDiv1[18];
extern const int32_t kSimDefaultDiv2[20];
extern const int32_t kSimDefaultFurtherClubs[3];
extern const int32_t kSimDefaultRegional[3][12];

// Club ids.
bool sim_is_own_club(int id);
bool sim_is_other_club(int id);
// A club of the league world the information pages walk: an other club (not 0, 226, 227, the
// versus clubs or the own club).
bool sim_is_regular_club(int id);
bool sim_is_set_up_club(int id);
bool sim_is_versus_club(int id);
int sim_versus_side_of_club(int id);
int sim_versus_club_of_side(int side);
bool sim_is_own_club_in_match(int id);
bool sim_is_rival_club(int id);
// The club id word the related-club tests read first: the rival club's.
int sim_tracked_club_id();
// The four clubs set up at a new game as the own club's rivals (the chosen rival and the three
// further ones), which the match engine treats as special.
bool sim_is_special_club(int id);
bool sim_is_default_div1_club(int id);
bool sim_is_default_div2_club(int id);
int sim_default_div1_index(int id);
int sim_default_div2_index(int id);
bool sim_is_default_division_club(int id);
bool sim_is_club_37_to_39(int id);
bool sim_in_first_division(int id);
bool sim_in_second_division(int id);
bool sim_is_default_division_town(int town);
int sim_club_level(int id);
int sim_club_continent(int id);
int sim_club_country_group(int id);
// The club's relation byte clamped to 255, in quarters: 0..3 (0 outside 0..237).
int sim_club_mark_count(int id);
bool sim_club_country_is_regional(int id);

// Divisions and league kinds.
int sim_own_club_division();
int sim_rival_division();
int sim_own_club_lower_league();
int sim_fourth_rival_regional_league();
bool sim_is_league_kind(int kind);
int sim_league_kind_index(int kind);
bool sim_competition_kind_is_1(int id);
const uint8_t* sim_club_start_record(int id);  // 612-byte row of master table 17
// The club's start contract list: the same row (club id, 30 contract entries of 20 bytes, the
// start budget at byte 604).
const uint8_t* sim_club_start_contracts(int club);
bool sim_competition_is_live(int id);

// Player ids.
bool sim_is_edit_player_id(int id);
bool sim_is_edit_player_with_face_id(int id);
bool sim_is_valid_player_id(int id);
// A loaded player id that is neither 0 nor valid becomes 0; 1 when it was changed.
int sim_clear_invalid_player_id(int32_t& id);
int sim_edit_player_side(int id);
int sim_edit_player_id_of_side(int side);
int sim_edit_player_with_face_id_of_side(int side);
bool sim_player_is_domestic(int player, int club);
bool sim_player_in_month_list(int player);

// Classes.
int sim_age_class(int age);
int sim_value_class4(int value);
int sim_quarter_class(int value);
int sim_quarter_class_b(int value);
float sim_tenths(int value);
int sim_level_class(int level);
int sim_member_level(const SquadMember& member);
int sim_level16(int value);
int sim_level16_b(int value);
int sim_camp_duration(int camp);
int sim_area_group(int value);
int sim_areas_of_region(int32_t* out, int region);
void sim_zone_point(int* out_x, int* out_y, int cell);
void sim_zone_point_jittered(int* out_x, int* out_y, int cell, int n);
int sim_town_distance_class(int town_a, int town_b);
int sim_farthest_division_region(int kind, int region);

// Place and number helpers.
bool sim_place_within(int place, int limit, bool inclusive);
bool sim_place_beyond(int place, int limit, bool inclusive);
int sim_in_ten_thousands(int value);
int sim_round_to(int value, int step);
int sim_round_to_ten(int value);
int sim_per_fifth(int total, int value);

// Options and small counters.
void sim_option_set(int index, int value);
int sim_option_get(int index);
// The game-option preset the new-game option screen and the options menu share: 0 and 1 the
// two presets, 2 custom.
extern int32_t OptionPreset;
void sim_music_volume_set(int v);
void sim_effects_volume_set(int v);
bool sim_capped_counter_add();
int sim_capped_counter();
bool sim_capped_counter_full();
bool sim_own_manager_is_621();
bool sim_own_manager_is_622();

// Temporary id lists (two temporary blocks each, in archive slots 2 and 3).
void sim_club_list_begin();
void sim_club_list_of_country_group(int* out_count, int32_t** out_list, int group);
void sim_club_list_end();
// The regular clubs of a region (a country group) in ascending id: the list of
// sim_club_list_of_country_group, club 228 only while the season's extra-club flag is set.
void sim_clubs_of_region(int* out_count, int32_t** out_list, int region);
void sim_country_list_begin();
void sim_country_list_of_group(int* out_count, int32_t** out_list, int group);
void sim_country_list_end();
void sim_town_list_begin();
void sim_town_list_of_region(int* out_count, int32_t** out_list, int region);
void sim_town_list_end();
