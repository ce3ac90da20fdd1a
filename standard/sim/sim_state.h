#pragma once
// The one season state record that saves and the versus link carry, its date and calendar
// helpers, the per-step seeds and the clear, reset and set-up of the state.
// Module of the season data; it may use the program core (random streams, memory).
#include <cstddef>
#include <cstdint>

#include "standard/sim/sim_types.h"

constexpr int kSimClubIds = 238;
constexpr int kSimStepsPerSeason = 96;
constexpr int kSimHistoryRecords = 50;
constexpr int kSimHistoryRecordSize = 1032;
constexpr int kSimRandomStateSize = 9916;  // RandomStreams::kStateSize
constexpr int kSimOptions = 10;
constexpr int kSimCalendarStepSize = 84;

// The own club and the season's progress. Byte blocks belong to the modules that give them
// fields; their sizes and places are those of the save.
struct OwnClubBlock {
    uint16_t club_name[16];
    uint16_t placeholder_e_name[16];
    int32_t funds;
    int32_t personnel_word;
    uint16_t club_order_place;
    uint8_t pad_90[2];
    int32_t personnel_words[22];
    ClubRecord club_record;
    SquadRecord squad;
    StaffEntry scout_staff;
    uint8_t club_data[320];
    int32_t club_value_a;
    int32_t club_value_b;
    int32_t personnel_counter;
    uint8_t personnel_flag;
    uint8_t pad_17921[3];
    int32_t music_choice_word;
    uint8_t history[51600];
    uint8_t history_index;
    uint8_t pad_69529[3];
    uint8_t season_stats[10932];
    uint8_t rollover_record[2];
    uint8_t pad_80466[2];
    uint8_t division_head_record[8];
    uint8_t rollover_counter;
    uint8_t season_counter_g;
    uint8_t rollover_counters_a[5];
    uint8_t rollover_counters_b[5];
    uint8_t rollover_counter_c;
    uint8_t rollover_counter_d;
    uint8_t rollover_counters_e[5];
    uint8_t rollover_counters_f[5];
    int32_t game_flags[6];
    int32_t step_notice;
    int32_t season_competitions[8];
    uint8_t personnel_records_24[72];
    uint8_t personnel_record_a[20];
    uint8_t personnel_record_b[20];
    int32_t personnel_state_a;
    int32_t personnel_state_b;
    uint8_t personnel_flag_b;
    uint8_t pad_80681[3];
    uint8_t personnel_list_a[160];
    uint8_t personnel_list_b[160];
    uint8_t personnel_list_c[400];
    uint8_t personnel_list_d[48];
    uint8_t personnel_list_e[48];
    uint8_t personnel_list_f[40];
    uint8_t personnel_list[352];
    uint8_t personnel_list_g[128];
    uint8_t personnel_records_28[84];
    uint16_t fame_points;
    uint16_t club_figure_b;
    int32_t hometown_figure;
    int32_t supporter_figure;
    int32_t supporter_twentieth;
    uint8_t club_bytes[238];
    uint8_t step_bytes[15];
    uint8_t pad_82373[3];
    int32_t step_words[12];
    int16_t facility_values[12];
    uint8_t club_management[740];
    uint8_t sponsor_record[328];
    uint8_t step_record[90];
    uint8_t pad_83606[2];
    uint8_t schedule_items[780];  // the 65 schedule item states
    TrainingRecord training;
    AwayRecord away_record;
    uint8_t step_counters[40];
    CampRecord camp;
    YouthRecord youth_record;
    EditPlayerRecord edit_player;
    uint8_t emblem[23];
    uint8_t pad_92591[1];
    int32_t secretary_index;
    uint8_t season_counter_a;
    uint8_t season_counters_b_to_e[4];
    uint8_t promotion_count;
    uint8_t pad_92602[2];
    uint8_t personnel_month[484];
    uint8_t competition_experience[276];
    CampSnapshot camp_snapshot[23];
    NationalDutyRecord national_duty[23];
    uint8_t personnel_slots[1472];
    SpecialTrainingResult special_training[3];
    StudyResult study;
    uint8_t personal_records[4600];
    uint8_t transfer_lists[96];
    int32_t spare_words[2];
    uint16_t placeholder_1_name[16];
    uint8_t year_start_ratings[6];
    uint16_t work_flags;  // the season work flag word, cleared at every month start
    uint8_t season_totals[120];
    EditPlayerRecord edit_player_2;
    int32_t season_close_word;
    int32_t last_step_notice;
    uint8_t staff_candidates[60];
    int32_t scout_event_word;
    uint8_t secretary_seasons;
    uint8_t pad_100913[3];
    uint8_t personnel_list_h[100];
    uint8_t personnel_list_i[100];
    int16_t step_word;
    uint8_t pad_101118[2];
    uint8_t personnel_records_12[24];
    uint16_t short_name[9];
    uint8_t attention_bonus;
    uint8_t attention_byte_b;
    uint8_t attention_byte_c;
    uint8_t pad_101165[3];
    int32_t condition_offset;
    int32_t staff_candidate_ages[5];
};
static_assert(sizeof(OwnClubBlock) == 101176);
static_assert(offsetof(OwnClubBlock, club_name) == 0);
static_assert(offsetof(OwnClubBlock, placeholder_e_name) == 32);
static_assert(offsetof(OwnClubBlock, funds) == 64);
static_assert(offsetof(OwnClubBlock, personnel_word) == 68);
static_assert(offsetof(OwnClubBlock, club_order_place) == 72);
static_assert(offsetof(OwnClubBlock, personnel_words) == 76);
static_assert(offsetof(OwnClubBlock, club_record) == 164);
static_assert(offsetof(OwnClubBlock, squad) == 260);
static_assert(offsetof(OwnClubBlock, scout_staff) == 17552);
static_assert(offsetof(OwnClubBlock, club_data) == 17572);
static_assert(offsetof(OwnClubBlock, club_value_a) == 17892);
static_assert(offsetof(OwnClubBlock, club_value_b) == 17896);
static_assert(offsetof(OwnClubBlock, personnel_counter) == 17900);
static_assert(offsetof(OwnClubBlock, personnel_flag) == 17904);
static_assert(offsetof(OwnClubBlock, music_choice_word) == 17908);
static_assert(offsetof(OwnClubBlock, history) == 17912);
static_assert(offsetof(OwnClubBlock, history_index) == 69512);
static_assert(offsetof(OwnClubBlock, season_stats) == 69516);
static_assert(offsetof(OwnClubBlock, rollover_record) == 80448);
static_assert(offsetof(OwnClubBlock, division_head_record) == 80452);
static_assert(offsetof(OwnClubBlock, rollover_counter) == 80460);
static_assert(offsetof(OwnClubBlock, season_counter_g) == 80461);
static_assert(offsetof(OwnClubBlock, rollover_counters_a) == 80462);
static_assert(offsetof(OwnClubBlock, rollover_counters_b) == 80467);
static_assert(offsetof(OwnClubBlock, rollover_counter_c) == 80472);
static_assert(offsetof(OwnClubBlock, rollover_counter_d) == 80473);
static_assert(offsetof(OwnClubBlock, rollover_counters_e) == 80474);
static_assert(offsetof(OwnClubBlock, rollover_counters_f) == 80479);
static_assert(offsetof(OwnClubBlock, game_flags) == 80484);
static_assert(offsetof(OwnClubBlock, step_notice) == 80508);
static_assert(offsetof(OwnClubBlock, season_competitions) == 80512);
static_assert(offsetof(OwnClubBlock, personnel_records_24) == 80544);
static_assert(offsetof(OwnClubBlock, personnel_record_a) == 80616);
static_assert(offsetof(OwnClubBlock, personnel_record_b) == 80636);
static_assert(offsetof(OwnClubBlock, personnel_state_a) == 80656);
static_assert(offsetof(OwnClubBlock, personnel_state_b) == 80660);
static_assert(offsetof(OwnClubBlock, personnel_flag_b) == 80664);
static_assert(offsetof(OwnClubBlock, personnel_list_a) == 80668);
static_assert(offsetof(OwnClubBlock, personnel_list_b) == 80828);
static_assert(offsetof(OwnClubBlock, personnel_list_c) == 80988);
static_assert(offsetof(OwnClubBlock, personnel_list_d) == 81388);
static_assert(offsetof(OwnClubBlock, personnel_list_e) == 81436);
static_assert(offsetof(OwnClubBlock, personnel_list_f) == 81484);
static_assert(offsetof(OwnClubBlock, personnel_list) == 81524);
static_assert(offsetof(OwnClubBlock, personnel_list_g) == 81876);
static_assert(offsetof(OwnClubBlock, personnel_records_28) == 82004);
static_assert(offsetof(OwnClubBlock, fame_points) == 82088);
static_assert(offsetof(OwnClubBlock, club_figure_b) == 82090);
static_assert(offsetof(OwnClubBlock, hometown_figure) == 82092);
static_assert(offsetof(OwnClubBlock, supporter_figure) == 82096);
static_assert(offsetof(OwnClubBlock, supporter_twentieth) == 82100);
static_assert(offsetof(OwnClubBlock, club_bytes) == 82104);
static_assert(offsetof(OwnClubBlock, step_bytes) == 82342);
static_assert(offsetof(OwnClubBlock, step_words) == 82360);
static_assert(offsetof(OwnClubBlock, facility_values) == 82408);
static_assert(offsetof(OwnClubBlock, club_management) == 82432);
static_assert(offsetof(OwnClubBlock, sponsor_record) == 83172);
static_assert(offsetof(OwnClubBlock, step_record) == 83500);
static_assert(offsetof(OwnClubBlock, schedule_items) == 83592);
static_assert(offsetof(OwnClubBlock, training) == 84372);
static_assert(offsetof(OwnClubBlock, away_record) == 84680);
static_assert(offsetof(OwnClubBlock, step_counters) == 85172);
static_assert(offsetof(OwnClubBlock, camp) == 85212);
static_assert(offsetof(OwnClubBlock, youth_record) == 85272);
static_assert(offsetof(OwnClubBlock, edit_player) == 92292);
static_assert(offsetof(OwnClubBlock, emblem) == 92552);
static_assert(offsetof(OwnClubBlock, secretary_index) == 92576);
static_assert(offsetof(OwnClubBlock, season_counter_a) == 92580);
static_assert(offsetof(OwnClubBlock, season_counters_b_to_e) == 92581);
static_assert(offsetof(OwnClubBlock, promotion_count) == 92585);
static_assert(offsetof(OwnClubBlock, personnel_month) == 92588);
static_assert(offsetof(OwnClubBlock, competition_experience) == 93072);
static_assert(offsetof(OwnClubBlock, camp_snapshot) == 93348);
static_assert(offsetof(OwnClubBlock, national_duty) == 93808);
static_assert(offsetof(OwnClubBlock, personnel_slots) == 93992);
static_assert(offsetof(OwnClubBlock, special_training) == 95464);
static_assert(offsetof(OwnClubBlock, study) == 95680);
static_assert(offsetof(OwnClubBlock, personal_records) == 95700);
static_assert(offsetof(OwnClubBlock, transfer_lists) == 100300);
static_assert(offsetof(OwnClubBlock, spare_words) == 100396);
static_assert(offsetof(OwnClubBlock, placeholder_1_name) == 100404);
static_assert(offsetof(OwnClubBlock, year_start_ratings) == 100436);
static_assert(offsetof(OwnClubBlock, season_totals) == 100444);
static_assert(offsetof(OwnClubBlock, edit_player_2) == 100564);
static_assert(offsetof(OwnClubBlock, season_close_word) == 100824);
static_assert(offsetof(OwnClubBlock, last_step_notice) == 100828);
static_assert(offsetof(OwnClubBlock, staff_candidates) == 100832);
static_assert(offsetof(OwnClubBlock, scout_event_word) == 100892);
static_assert(offsetof(OwnClubBlock, secretary_seasons) == 100896);
static_assert(offsetof(OwnClubBlock, personnel_list_h) == 100900);
static_assert(offsetof(OwnClubBlock, personnel_list_i) == 101000);
static_assert(offsetof(OwnClubBlock, step_word) == 101100);
static_assert(offsetof(OwnClubBlock, personnel_records_12) == 101104);
static_assert(offsetof(OwnClubBlock, short_name) == 101128);
static_assert(offsetof(OwnClubBlock, attention_bonus) == 101146);
static_assert(offsetof(OwnClubBlock, attention_byte_b) == 101147);
static_assert(offsetof(OwnClubBlock, attention_byte_c) == 101148);
static_assert(offsetof(OwnClubBlock, condition_offset) == 101152);
static_assert(offsetof(OwnClubBlock, staff_candidate_ages) == 101156);

// Everything a saved game knows about the season.
struct SeasonState {
    SeasonDate date;
    uint8_t extra_club_flag;
    uint8_t pad_13[3];
    OwnClubBlock own;
    int32_t rival_club_id;
    ClubRoster rosters[238];
    FreeAgentEntry free_agents[500];
    uint8_t personnel_records_8[8000];
    int32_t competition_entries[4];
    uint8_t league_blocks[82760];
    uint8_t cup_group_blocks[16112];
    uint8_t knockout_blocks[49760];
    uint8_t league_tables[2420];
    uint8_t group_tables[1552];
    uint8_t knockout_places[1716];
    int32_t div1[18];
    int32_t div2[20];
    int32_t regional_a[12];
    int32_t regional_b[12];
    int32_t regional_c[12];
    int32_t division_heads[5];
    int32_t competition_club_words[238];
    SimEventState event_state;
    uint8_t report_queue[704];
    uint8_t calendar[8064];
    uint32_t step_seed;
    uint32_t week_seed;
    uint32_t month_seed;
    uint32_t season_seed;
    uint8_t random_state[9916];
    uint32_t spare_word;
    int32_t options[10];
    uint8_t own_club_plays;
    uint8_t pad_392389[3];
    int32_t rival_story_stage;
    int32_t rival_club_2;
    int32_t rival_club_3;
    int32_t rival_club_4;
    int32_t own_division;
    int32_t rival_division;
    uint8_t match_settings[20];
    NationalTeam national_team;
    // The edit players' member records while they are offered: the first (ids 0xffff and
    // 55532), then the second with the face image (55535).
    SquadMember edit_member;
    SquadMember edit_member_2;
    uint8_t pad_394472[8];
    uint8_t edit_face[46080];
    uint8_t club_order[1240];
    int32_t rival_boost_flags;
    int32_t secretary_word;
    uint8_t music_volume;
    uint8_t effects_volume;
    uint8_t pad_441810[2];
    int32_t regional_placeholder;
    int32_t magazine_word;
    int32_t presentation_flags;
    uint8_t capped_counter;
    uint8_t pad_441825[3];
    uint32_t system_word;
    uint8_t league_stat_lists[960];
    uint8_t menu_record[6];
    uint16_t club228_name[16];
    uint16_t club228_short_name[9];
    uint16_t club229_name[16];
    uint16_t club229_short_name[9];
    uint8_t pad_442898[2];
    int32_t club228_town;
    int32_t club229_town;
    int32_t report_queue_word;
    int32_t start_menu_word;
    int32_t own_match_crowd;
    uint8_t pad_442920[8];
};
static_assert(sizeof(SeasonState) == 442928);
static_assert(offsetof(SeasonState, date) == 0);
static_assert(offsetof(SeasonState, extra_club_flag) == 12);
static_assert(offsetof(SeasonState, own) == 16);
static_assert(offsetof(SeasonState, rival_club_id) == 101192);
static_assert(offsetof(SeasonState, rosters) == 101196);
static_assert(offsetof(SeasonState, free_agents) == 196396);
static_assert(offsetof(SeasonState, personnel_records_8) == 202396);
static_assert(offsetof(SeasonState, competition_entries) == 210396);
static_assert(offsetof(SeasonState, league_blocks) == 210412);
static_assert(offsetof(SeasonState, cup_group_blocks) == 293172);
static_assert(offsetof(SeasonState, knockout_blocks) == 309284);
static_assert(offsetof(SeasonState, league_tables) == 359044);
static_assert(offsetof(SeasonState, group_tables) == 361464);
static_assert(offsetof(SeasonState, knockout_places) == 363016);
static_assert(offsetof(SeasonState, div1) == 364732);
static_assert(offsetof(SeasonState, div2) == 364804);
static_assert(offsetof(SeasonState, regional_a) == 364884);
static_assert(offsetof(SeasonState, regional_b) == 364932);
static_assert(offsetof(SeasonState, regional_c) == 364980);
static_assert(offsetof(SeasonState, division_heads) == 365028);
static_assert(offsetof(SeasonState, competition_club_words) == 365048);
static_assert(offsetof(SeasonState, event_state) == 366000);
static_assert(offsetof(SeasonState, report_queue) == 373644);
static_assert(offsetof(SeasonState, calendar) == 374348);
static_assert(offsetof(SeasonState, step_seed) == 382412);
static_assert(offsetof(SeasonState, week_seed) == 382416);
static_assert(offsetof(SeasonState, month_seed) == 382420);
static_assert(offsetof(SeasonState, season_seed) == 382424);
static_assert(offsetof(SeasonState, random_state) == 382428);
static_assert(offsetof(SeasonState, spare_word) == 392344);
static_assert(offsetof(SeasonState, options) == 392348);
static_assert(offsetof(SeasonState, own_club_plays) == 392388);
static_assert(offsetof(SeasonState, rival_story_stage) == 392392);
static_assert(offsetof(SeasonState, rival_club_2) == 392396);
static_assert(offsetof(SeasonState, rival_club_3) == 392400);
static_assert(offsetof(SeasonState, rival_club_4) == 392404);
static_assert(offsetof(SeasonState, own_division) == 392408);
static_assert(offsetof(SeasonState, rival_division) == 392412);
static_assert(offsetof(SeasonState, match_settings) == 392416);
static_assert(offsetof(SeasonState, national_team) == 392436);
static_assert(offsetof(SeasonState, edit_member) == 393592);
static_assert(offsetof(SeasonState, edit_member_2) == 394032);
static_assert(offsetof(SeasonState, edit_face) == 394480);
static_assert(offsetof(SeasonState, club_order) == 440560);
static_assert(offsetof(SeasonState, rival_boost_flags) == 441800);
static_assert(offsetof(SeasonState, secretary_word) == 441804);
static_assert(offsetof(SeasonState, music_volume) == 441808);
static_assert(offsetof(SeasonState, effects_volume) == 441809);
static_assert(offsetof(SeasonState, regional_placeholder) == 441812);
static_assert(offsetof(SeasonState, magazine_word) == 441816);
static_assert(offsetof(SeasonState, presentation_flags) == 441820);
static_assert(offsetof(SeasonState, capped_counter) == 441824);
static_assert(offsetof(SeasonState, system_word) == 441828);
static_assert(offsetof(SeasonState, league_stat_lists) == 441832);
static_assert(offsetof(SeasonState, menu_record) == 442792);
static_assert(offsetof(SeasonState, club228_name) == 442798);
static_assert(offsetof(SeasonState, club228_short_name) == 442830);
static_assert(offsetof(SeasonState, club229_name) == 442848);
static_assert(offsetof(SeasonState, club229_short_name) == 442880);
static_assert(offsetof(SeasonState, club228_town) == 442900);
static_assert(offsetof(SeasonState, club229_town) == 442904);
static_assert(offsetof(SeasonState, report_queue_word) == 442908);
static_assert(offsetof(SeasonState, start_menu_word) == 442912);
static_assert(offsetof(SeasonState, own_match_crowd) == 442916);

// The one season state.
SeasonState& sim_state();

// Season data that the state record has no place for, kept beside it: saves carry it in a
// section of its own after the state's fields, and the state's clear and reset clear it too.
// Its words: the all-time counters (0..67), the partner bits (68..97), the year's club record
// (100..139), the schedule plan words (140..155) and the sold players (160..207).
constexpr int kSimStateExtraBytes = 208;
struct SeasonStateExtra {
    uint8_t words[kSimStateExtraBytes];
};
SeasonStateExtra& sim_state_extra();
// Makes a loaded extra section safe to index; returns the number of fields changed.
int sim_state_extra_validate(SeasonStateExtra& extra);
// The 52-byte record that the save and load tasks share.
uint8_t* sim_save_load_record();
constexpr int kSimSaveLoadRecordSize = 52;

// Date.
void sim_date_advance();
int sim_year_index();
int sim_calendar_year();
int sim_step_index();
bool sim_is_first_season();
bool sim_is_last_step();
bool sim_is_month_start();
bool sim_is_month_end();
bool sim_is_first_half();
bool sim_is_second_half();
bool sim_is_step_45_or_85();
uint32_t sim_step_seed();
uint32_t sim_month_seed();
int sim_step_code(int month, int week, int half);
void sim_step_split(int code, int* out_month, int* out_week, int* out_half);
// The 84-byte calendar record of a step / the first of a month.
uint8_t* sim_calendar_step(int month, int week, int half);
uint8_t* sim_calendar_month(int month);
void sim_draw_step_seeds();
void sim_date_step();
void sim_draw_match_day_condition();

// Hook of the personnel steps run after the match-day condition is drawn; none by default.
void sim_set_personnel_weekly_hook(void (*hook)());

// State.
void sim_state_setup();
void sim_state_reset();
// The random streams travel in the state's 9,916-byte record: store them there just before the
// state is saved or sent, and take them back once a loaded or received state has been
// validated. A refused record leaves the streams as they were (false, with a log line).
void sim_state_store_streams();
bool sim_state_load_streams();
// Makes a loaded or received state safe to index: clamps every index field that the season
// database reads and terminates the names. Returns the number of fields it had to change.
int sim_state_validate(SeasonState& state);

// Saved bit widths of the state's fields, for the save packer. Fields whose owner module has
// not yet given them inner fields are listed as whole byte blocks.
struct SimSaveField {
    uint32_t offset;
    uint32_t element_size;  // 1, 2 or 4
    uint32_t count;
    uint8_t saved_bits;  // 0 = all bits of the element
    uint8_t is_signed;
};
const SimSaveField* sim_state_save_fields(int* out_count);
// The same for the extra section, offsets from the start of `SeasonStateExtra`.
const SimSaveField* sim_state_extra_save_fields(int* out_count);

// Record-of helpers (each takes a record whose first word is an id).
const PlayerMaster* sim_player_master_of(const void* record);
const ClubRecord* sim_club_record_of(const void* record);
const ScoutMaster* sim_scout_master_of(const void* record);

void sim_static_init();
