#pragma once
// Row accessors of the season master tables: each makes its id or index safe and returns a
// pointer into the current archive, or to a live copy for the own club, the versus sides and
// the edit players. Every accessor answers a valid record, never null.
// Module of the season data; it uses the master archive, the season state and the versus block.
#include <cstdint>

#include "standard/sim/sim_types.h"

const ClubRecord* sim_club_record(int club_id);
const uint8_t* sim_club_extra_record(int club_id);  // 320 bytes
const PlayerMaster* sim_player_master(int player_id);
// The 260-byte record of an edit player id (own club, or a versus side while a block exists).
const EditPlayerRecord* sim_edit_player_master(int player_id);
// The extension of a master row (an edit record's at its +60); an all-zero extension when a
// row's offset leaves the table.
const PlayerExtension* sim_player_extension(const PlayerMaster* master);
const ManagerMaster* sim_manager_master(int id);
const ScoutMaster* sim_scout_master(int id);
const CountryMaster* sim_country_master(int id);
const CompetitionMaster* sim_competition_master(int id);
const uint8_t* sim_growth_phase_row(int age_row);  // 46 bytes
const uint8_t* sim_play_style_master(int id);      // 44 bytes: int32 class, int32 level
int32_t sim_table32_value(int index);
int32_t sim_table33_value(int index);
const RegionMaster* sim_region_master(int id);
const TownMaster* sim_town_master(int id);
const uint8_t* sim_facility_plan_master(int id);  // 16 bytes
const uint8_t* sim_table37_row(int index);        // 24 bytes
const uint8_t* sim_master38_entry(int index);     // 56 bytes
const uint8_t* sim_sponsor_master(int id);        // 32 bytes
const uint8_t* sim_table40_row(int index);        // 12 bytes
// Round-robin pairing k of a league of n clubs: {home index, away index}.
const uint8_t* sim_schedule_pair(int n, int double_round, int k);
int sim_schedule_table(int n, int double_round);
const uint8_t* sim_facility_master(int id);  // 40 bytes
const uint8_t* sim_table55_row(int index);   // 36 bytes
int32_t sim_table56_value(int index);
const uint8_t* sim_table57_row(int index);  // 16 bytes
const uint8_t* sim_weights58(int index);    // 55 bytes each
const uint8_t* sim_weights59(int index);
const uint8_t* sim_weights60(int index);
const uint8_t* sim_weights61(int index);
const uint8_t* sim_weights62(int index);
uint16_t sim_param_table63(int value);
const uint8_t* sim_table64_row(int index);  // 8 bytes
const uint8_t* sim_table65_row(int index);  // 3 bytes
const uint8_t* sim_table67_row(int index);  // 8 bytes
uint16_t sim_exp_grade_value(int grade);
const uint8_t* sim_table70_row(int index);  // 16 bytes
const uint8_t* sim_weights71(int index);
const uint8_t* sim_weights72(int index);
int32_t sim_table73_value(int index);
const CampMaster* sim_camp_master(int id);
const uint8_t* sim_weights75(int index);
const uint8_t* sim_training_weights(int policy);    // 6 rows
const uint8_t* sim_position_weights(int group);     // 9 rows
const uint8_t* sim_edit_param_row(int index);       // 220 bytes
const uint8_t* sim_edit_style_row(int index);       // 8 bytes
const uint8_t* sim_edit_play_style_row(int index);  // 48 bytes
const uint8_t* sim_table83_row(int index);          // 20 bytes
const uint8_t* sim_table84_row(int index);          // 208 bytes
const EventTypeMaster* sim_event_type_master(int type);
const uint8_t* sim_table91_row(int index);  // 25 bytes
const uint8_t* sim_table92_row(int index);  // 12 bytes
const uint8_t* sim_table93_row(int index);  // 8 bytes
const uint8_t* sim_table94_row(int index);  // 8 bytes
// The 46-byte curve rows of the three-table families: row 0..7, kind 0..2.
const uint8_t* sim_age_curve_a(int row, int kind);
const uint8_t* sim_age_curve_b(int row, int kind);
const uint8_t* sim_growth_curve(int row, int kind);
// Tables read as a whole: the bytes after the count word.
const uint8_t* sim_table101();
const uint8_t* sim_table107();
// The 23-byte emblem design of a club (own club, or a versus side's copy).
const uint8_t* sim_club_emblem(int club_id);

// Clamps the index fields of a squad or club record that came from a save or the link.
int sim_squad_validate(SquadRecord& squad);
int sim_member_validate(SquadMember& member);
int sim_club_record_validate(ClubRecord& record);
