#pragma once
// Live competitions of the season state: the league, cup group and knockout blocks with their
// fixtures, player records and stored standings, the archives of final standings, the entry
// list and the calendar of 96 steps, with the lookups every competition caller shares.
// Module of the season data; it uses the season state and the master records.
#include <cstddef>
#include <cstdint>

struct FixtureRecord {
    uint8_t step;
    uint8_t reserved1[3];
    int32_t outcome;  // 0 not played, 1 draw, 2 home win, 3 away win
    int32_t home;
    uint8_t home_goals[4];  // first half, second half, extra time halves
    uint8_t home_shootout;
    uint8_t reserved17[3];
    int32_t away;
    uint8_t away_goals[4];
    uint8_t away_shootout;
    uint8_t reserved29[3];
    uint8_t flags;  // 2 extra time, 4 shoot-out
    uint8_t reserved33[3];
};
static_assert(sizeof(FixtureRecord) == 36);
static_assert(offsetof(FixtureRecord, home) == 8);
static_assert(offsetof(FixtureRecord, home_shootout) == 16);
static_assert(offsetof(FixtureRecord, away) == 20);
static_assert(offsetof(FixtureRecord, away_shootout) == 28);
static_assert(offsetof(FixtureRecord, flags) == 32);

constexpr uint8_t kFixtureExtraTime = 2;
constexpr uint8_t kFixtureShootout = 4;

struct PlayerCompetitionRecord {
    uint8_t matches;
    uint8_t goals;
    uint8_t assists;
    uint8_t rating;
    uint8_t discipline;  // bits 0-6 yellow count, bit 7 suspended
};
static_assert(sizeof(PlayerCompetitionRecord) == 5);

struct StandingsRow {
    int32_t club;
    int32_t wins;
    int32_t losses;
    int32_t draws;
    int32_t goals_for;
    int32_t goals_against;
};
static_assert(sizeof(StandingsRow) == 24);

struct LeagueTable {
    int32_t competition;
    StandingsRow rows[20];
};
static_assert(sizeof(LeagueTable) == 484);

struct GroupTables {
    int32_t competition;
    StandingsRow rows[4][4];
};
static_assert(sizeof(GroupTables) == 388);

struct KnockoutPlaces {
    int32_t competition;
    int32_t clubs[32];  // entry n winner, n-1 runner-up (entries counted from 1)
};
static_assert(sizeof(KnockoutPlaces) == 132);

struct LeagueBlock {
    int32_t competition;
    uint8_t finished;
    uint8_t match_days;
    uint8_t reserved6[2];
    int32_t clubs[20];
    FixtureRecord fixtures[380];  // round r slot k at r * 10 + k
    PlayerCompetitionRecord records[20][23];
    LeagueTable table;
};
static_assert(sizeof(LeagueBlock) == 16552);
static_assert(offsetof(LeagueBlock, fixtures) == 88);
static_assert(offsetof(LeagueBlock, records) == 13768);
static_assert(offsetof(LeagueBlock, table) == 16068);

struct CupGroupBlock {
    int32_t competition;
    uint8_t finished;
    uint8_t match_days;
    uint8_t reserved6[2];
    int32_t clubs[4][4];
    FixtureRecord fixtures[4][12];  // group g, round r slot k at [g][r * 2 + k]
    PlayerCompetitionRecord records[4][4][23];
    GroupTables tables;
};
static_assert(sizeof(CupGroupBlock) == 4028);
static_assert(offsetof(CupGroupBlock, fixtures) == 72);
static_assert(offsetof(CupGroupBlock, records) == 1800);
static_assert(offsetof(CupGroupBlock, tables) == 3640);

struct KnockoutBlock {
    int32_t competition;
    uint8_t finished;
    uint8_t round;  // rounds completed
    uint8_t reserved6[2];
    int32_t leg_state;  // 1 while second legs are due
    int32_t clubs[32];
    FixtureRecord fixtures[62];
    FixtureRecord third_place;
    PlayerCompetitionRecord records[32][23];
    KnockoutPlaces places;
};
static_assert(sizeof(KnockoutBlock) == 6220);
static_assert(offsetof(KnockoutBlock, clubs) == 12);
static_assert(offsetof(KnockoutBlock, fixtures) == 140);
static_assert(offsetof(KnockoutBlock, third_place) == 2372);
static_assert(offsetof(KnockoutBlock, records) == 2408);
static_assert(offsetof(KnockoutBlock, places) == 6088);

struct CalendarScheduleEntry {
    int32_t item;
    int32_t outcome;
    int32_t player_id;
};

struct CalendarStep {
    int32_t income_value;
    CalendarScheduleEntry schedule[2];
    int32_t competition;
    int32_t home;
    int32_t away;
    FixtureRecord match;
    int32_t camp;
    int32_t tournament;
};
static_assert(sizeof(CalendarStep) == 84);
static_assert(offsetof(CalendarStep, competition) == 28);
static_assert(offsetof(CalendarStep, match) == 40);
static_assert(offsetof(CalendarStep, camp) == 76);
static_assert(offsetof(CalendarStep, tournament) == 80);

constexpr int kSimLeagueBlocks = 5;
constexpr int kSimCupGroupBlocks = 4;
constexpr int kSimKnockoutBlocks = 8;
constexpr int kSimFinalLeagueTables = 5;
constexpr int kSimFinalGroupTables = 4;
constexpr int kSimFinalKnockoutPlaces = 13;
constexpr int kSimCompetitions = 24;

// Competition formats.
constexpr int kSimFormatCalendarMatch = 1;
constexpr int kSimFormatLeague = 2;
constexpr int kSimFormatCupGroups = 3;
constexpr int kSimFormatKnockout = 4;

// Pools (the state's own blocks).
LeagueBlock* sim_league_block_at(int index);
CupGroupBlock* sim_cup_group_block_at(int index);
KnockoutBlock* sim_knockout_block_at(int index);
CalendarStep* sim_calendar_step_at(int step);

// Block of a competition id: the first block carrying it, else the first of the pool.
LeagueBlock* sim_league_block(int id);
CupGroupBlock* sim_cup_group_block(int id);
KnockoutBlock* sim_knockout_block(int id);
LeagueTable* sim_final_league_table(int id);
GroupTables* sim_final_group_tables(int id);
KnockoutPlaces* sim_final_knockout_places(int id);

// Competition record fields.
int sim_competition_format(int id);
int sim_competition_rule_byte(int id, int n);  // 0 when the offset leaves the table
int sim_competition_club_count(int id);

// Fixture slots (indexes clamped). A knockout slot is null when the round has no tie.
FixtureRecord* sim_league_fixture(LeagueBlock* block, int round, int slot);
FixtureRecord* sim_cup_group_fixture(CupGroupBlock* block, int round, int group, int slot);
FixtureRecord* sim_knockout_fixture(KnockoutBlock* block, int round, int tie, int second_leg);

// Counts.
int sim_legs(int two_legs_byte);
int sim_log2_floor(int n);
int sim_knockout_ties_in_round(int clubs, int round);
int sim_league_club_count(const LeagueBlock* block);
int sim_cup_group_club_count(const CupGroupBlock* block);
int sim_knockout_club_count(const KnockoutBlock* block);
int sim_league_round_count(const LeagueBlock* block);
int sim_league_round_count_of(int id);
int sim_cup_group_round_count(const CupGroupBlock* block);
int sim_knockout_round_count(const KnockoutBlock* block);

// Goals of a side (the four period bytes, modulo 256).
int sim_side_goals(const uint8_t goals[4]);

// Own-club tests on a fixture.
bool sim_fixture_has_two_clubs(const FixtureRecord* f);
bool sim_fixture_has_own_club(const FixtureRecord* f);
int sim_fixture_own_side(const FixtureRecord* f);
int sim_fixture_other_side(const FixtureRecord* f);
bool sim_same_pair(int a, int b, int c, int d);

// Membership and the entry list.
bool sim_competition_has_club(int id, int club);
bool sim_league_has_own_club(const LeagueBlock* block);
bool sim_cup_groups_have_own_club(const CupGroupBlock* block, int* group);
bool sim_knockout_has_own_club(const KnockoutBlock* block);
bool sim_entry_list_contains(int id);
void sim_entry_list_add(int id);
void sim_entry_list_remove(int id);
int sim_entry_list_get(int32_t out[4]);

// Calendar table codes of the 24 competitions at a step (0 nothing, 2 opening, 3 closing).
void sim_calendar_codes(int step, int32_t out[24]);
int sim_calendar_code(int id, int step);

// The fixture (matched by step code, home and away) lies on the competition's last round:
// the last league or group round, or the knockout final's first slot.
bool sim_is_last_match_day(int id, const FixtureRecord* f);

// Season turnover of the blocks: every finished block is zeroed (a running one survives).
void sim_competitions_rollover();

struct SeasonState;
// Clamps the competition ids, counters, club ids and fixture fields of the blocks, archives,
// entry list and calendar of a loaded state; returns the number of fields changed.
int sim_competitions_validate(SeasonState& s);
