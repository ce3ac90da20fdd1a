#pragma once
// The own club's season history: the ring of 50 season records that advances once a season,
// the season statistics with the competition history counters, the knockout round of an exit
// and the title counts of a season.
// Module of the season data; it uses the season state and the competitions.
#include <cstddef>
#include <cstdint>

#include "standard/sim/sim_state.h"

// One own squad slot's entry of a season: the player and 20 bytes of season counts.
struct SeasonHistoryEntry {
    int32_t player_id;
    uint8_t counts[20];
};
static_assert(sizeof(SeasonHistoryEntry) == 24);

// The history record of one season of the own club.
struct SeasonHistoryRecord {
    uint8_t header[14];     // club figures of the season
    uint8_t blocks[5][14];  // the same for five competition blocks
    SeasonHistoryEntry entries[23];
    uint8_t edit_name_1[36];  // zero-terminated; the word after it is the record's own
    int32_t edit_word_1;
    uint8_t starters[11];
    uint8_t bench[12];
    uint8_t formation;
    uint8_t cells[11][2];  // column and row of the formation entries
    uint8_t place_map[11];
    uint8_t starter_shirts[11];
    uint8_t bench_shirts[12];
    uint8_t edit_name_2[36];
    int32_t edit_word_2;
    uint8_t club_level;
    uint8_t reserved797;
    uint16_t ranking;
    int32_t division;        // 1 or 2; 0 none
    int32_t regional_kind;   // 7, 8, 9; 0 none
    uint8_t results[24][2];  // per competition id: result byte, round byte
    int32_t season_words[6];
    uint32_t flags;
    uint8_t further[128];
    int32_t summary_code;
    int32_t best_player;
    uint8_t best_list;
    uint8_t best_rank;
    uint8_t reserved1022[2];
    int32_t further_words[2];  // the season's seed and year index (from the season close)
};
static_assert(sizeof(SeasonHistoryRecord) == 1032);
static_assert(offsetof(SeasonHistoryRecord, blocks) == 14);
static_assert(offsetof(SeasonHistoryRecord, entries) == 84);
static_assert(offsetof(SeasonHistoryRecord, edit_name_1) == 636);
static_assert(offsetof(SeasonHistoryRecord, edit_word_1) == 672);
static_assert(offsetof(SeasonHistoryRecord, starters) == 676);
static_assert(offsetof(SeasonHistoryRecord, bench) == 687);
static_assert(offsetof(SeasonHistoryRecord, formation) == 699);
static_assert(offsetof(SeasonHistoryRecord, cells) == 700);
static_assert(offsetof(SeasonHistoryRecord, place_map) == 722);
static_assert(offsetof(SeasonHistoryRecord, starter_shirts) == 733);
static_assert(offsetof(SeasonHistoryRecord, bench_shirts) == 744);
static_assert(offsetof(SeasonHistoryRecord, edit_name_2) == 756);
static_assert(offsetof(SeasonHistoryRecord, edit_word_2) == 792);
static_assert(offsetof(SeasonHistoryRecord, club_level) == 796);
static_assert(offsetof(SeasonHistoryRecord, ranking) == 798);
static_assert(offsetof(SeasonHistoryRecord, division) == 800);
static_assert(offsetof(SeasonHistoryRecord, regional_kind) == 804);
static_assert(offsetof(SeasonHistoryRecord, results) == 808);
static_assert(offsetof(SeasonHistoryRecord, season_words) == 856);
static_assert(offsetof(SeasonHistoryRecord, flags) == 880);
static_assert(offsetof(SeasonHistoryRecord, further) == 884);
static_assert(offsetof(SeasonHistoryRecord, summary_code) == 1012);
static_assert(offsetof(SeasonHistoryRecord, best_player) == 1016);
static_assert(offsetof(SeasonHistoryRecord, best_list) == 1020);
static_assert(offsetof(SeasonHistoryRecord, further_words) == 1024);
constexpr int kSimEditNameBytes = 36;

// A best record of a set of club figures: the totals of every closed season (home games, away
// games, home wins, away wins, draws, losses, goals for, goals against), two best ratios and six
// maxima, each with its year.
struct SimBestRecord {
    uint32_t totals[8];
    uint16_t ratios[2];
    uint16_t ratio_years[2];
    uint16_t maxima[6][2];  // value, year
};
static_assert(sizeof(SimBestRecord) == 64);

// The own squad's statistics of the game.
struct SeasonStats {
    uint8_t members[23][104];  // one season record per own slot
    SimBestRecord block_bests[5];
    uint8_t competition_history[24][8];  // titles, entries, first title year, best result
    uint8_t player_history[50][24];
    uint8_t ranked_lists[13][520];
    SimBestRecord header_best;
    uint16_t best_ranking;  // the own club's place in the club order at the new game
    uint16_t best_ranking_year;
};
static_assert(sizeof(SeasonStats) == 10932);
static_assert(offsetof(SeasonStats, block_bests) == 2392);
static_assert(offsetof(SeasonStats, competition_history) == 2712);
static_assert(offsetof(SeasonStats, player_history) == 2904);
static_assert(offsetof(SeasonStats, ranked_lists) == 4104);
static_assert(offsetof(SeasonStats, header_best) == 10864);
static_assert(offsetof(SeasonStats, best_ranking) == 10928);
static_assert(offsetof(SeasonStats, best_ranking_year) == 10930);

SeasonStats& sim_season_stats();

// The ring.
uint8_t* sim_current_history_record();
// n clamped into 0..49; 0 the current season.
SeasonHistoryRecord* sim_history_record_ago(int n);
// The season end: the next record becomes current (zeroed), the season counters and the
// division head record restart and every finished competition block is zeroed.
void sim_history_record_rollover();

void sim_history_flag_set(uint32_t flag);
bool sim_history_flag_test(uint32_t flag);

// Competition history of the own club: titles and completed entries of a competition id.
int sim_competition_history_wins(int id);
int sim_competition_history_entries(int id);
// Records a completed entry with its result byte (and round byte for a knockout exit): the
// entry count, a title with its first year, the title's flags and notices, the marks and event
// bits of the own members who led its scorers and its ratings, and the best result.
void sim_competition_history_add(int id, int result, int round);
// Adds a competition id to the first free entry of the season's eight-entry list unless it is
// listed already.
void sim_season_competition_note(int id);
// Player history entries 0..49 (index clamped): written from an own member's shirt number and
// season record with the year index and the value (game flag 17 set); read back when its
// player id is valid (else zeroed, false).
void sim_player_history_write(int player, int value, int index);
bool sim_player_history_read(uint8_t* out24, int index);
// A title in the record n seasons back: a league won, or another competition of grade 3 or more.
bool sim_season_has_title(int n);
// Titles of competitions 1, 4, 5, 7, 11 and 12.
int sim_club_title_total();

// The round (1 = the first) in which a club of a knockout of n clubs went out: the number of
// the block of n / 2, n / 4, ... entries of the placings that holds it; 0 when none does.
int sim_knockout_exit_round(const int32_t* entries, int clubs, int club);

// Result bytes equal to 1 among competitions 4, 5, 11 and 12 of a season record, plus
// competition 1 when `all` or season flag 1024, plus 7 when `all` or season flag 2048.
int sim_season_title_count(const SeasonHistoryRecord* record, bool all);

// The season verdict of the own club for its level: 1 good, 2 bad, 0 neither; 0 in the first
// season before month 6. Up to month 6 it judges last season's record by the level it ended
// with, from month 7 the current record by the current level.
int sim_season_verdict();
// The same for any club: another club is judged by last season's final standings up to month
// 6 and by the live standings of the running competitions from month 7.
int sim_club_season_verdict(int club);

// The season record of the chronicle: the record n seasons back (n clamped into 0..49).
using MonthRecord = SeasonHistoryRecord;
inline const MonthRecord* sim_month_record_ago(int n) {
    return sim_history_record_ago(n);
}

// The own club's history in one competition (an entry of SeasonStats::competition_history).
struct CompetitionHistory {
    uint16_t titles;
    uint16_t entries;
    uint16_t title_season;
    uint8_t best_result;  // 1 = winner
    uint8_t best_detail;
};
static_assert(sizeof(CompetitionHistory) == 8);
static_assert(offsetof(CompetitionHistory, best_result) == 6);
// The record of a competition id (clamped into 0..23).
const CompetitionHistory& sim_competition_history(int id);

// One hall-of-fame member (an entry of SeasonStats::player_history).
struct HallOfFameEntry {
    uint32_t player_id;  // 0 ends the list
    uint8_t figure1;
    uint8_t reserved5;
    uint16_t first_season;
    uint16_t last_season;
    uint16_t figure5;
    uint16_t figure6;
    uint8_t rating;  // tenths
    uint8_t reserved15;
    uint16_t figure4;
    uint8_t reserved18[2];
    int32_t reason;
};
static_assert(sizeof(HallOfFameEntry) == 24);
static_assert(offsetof(HallOfFameEntry, first_season) == 6);
static_assert(offsetof(HallOfFameEntry, rating) == 14);
static_assert(offsetof(HallOfFameEntry, figure4) == 16);
static_assert(offsetof(HallOfFameEntry, reason) == 20);
const HallOfFameEntry& sim_hall_of_fame_entry(int index);  // index clamped into 0..49

// A row of the club's ranking tables (13 tables of 10 in SeasonStats::ranked_lists).
struct RankingTableEntry {
    uint32_t player_id;  // 0 = empty row
    int32_t position;
    char16_t name[18];
    uint32_t value;
    int32_t club;
};
static_assert(sizeof(RankingTableEntry) == 52);
static_assert(offsetof(RankingTableEntry, value) == 44);
// Row `row` (clamped into 0..9) of table `table` (clamped into 0..12).
const RankingTableEntry& sim_ranking_table_entry(int table, int row);

// The own club's league totals of a league kind (0..4) and over all leagues (5): the season
// statistics' block bests and header best seen as totals records.
struct LeagueTotals {
    uint32_t home_games;
    uint32_t away_games;
    uint32_t home_wins;
    uint32_t away_wins;
    uint32_t draws;
    uint32_t losses;
    uint32_t figure_a;
    uint32_t figure_b;
    uint16_t rate_a;  // thousandths
    uint16_t rate_b;
    uint16_t place_a;  // a place - 1
    uint16_t places[6][2];
    uint16_t place_b;
};
static_assert(sizeof(LeagueTotals) == 64);
static_assert(offsetof(LeagueTotals, rate_a) == 32);
static_assert(offsetof(LeagueTotals, places) == 38);
static_assert(offsetof(LeagueTotals, place_b) == 62);
const LeagueTotals& sim_league_totals(int page);  // page clamped into 0..5
