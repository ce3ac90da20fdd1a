#pragma once
// The own members' statistics of a match: the 24-byte month entry of the current history
// record, the 104-byte season record, the keeper's minutes without conceding, the club's
// ranked player lists, and the league statistics lists of the competitions.
// Module of the season data; it uses the squads, the competitions and the history ring.
#include <cstdint>

#include "standard/sim/sim_match_result.h"
#include "standard/sim/sim_types.h"

// Month entry of an own slot (24 bytes at 84 + 24 x slot of the current history record).
enum SimMonthEntryByte {
    kSimMonthPlayer = 0,  // int32
    kSimMonthListed = 4,
    kSimMonthAppearances = 5,
    kSimMonthGoals = 6,
    kSimMonthAssists = 7,
    kSimMonthRating = 8,  // running mean over the appearances in counting competitions
    kSimMonthCountA = 9,  // sums of the two further counts (yellow and red cards)
    kSimMonthCountB = 10,
    kSimMonthLeagueListed = 13,
    kSimMonthCountingListed = 14,
    kSimMonthCountingAppearances = 15,
    kSimMonthAveraged = 16,  // 4 bytes
};

// Season record of an own slot (104 bytes of the season statistics), kept from the day the
// player joined the club: 16-bit counts unless noted.
enum SimSeasonRecordByte {
    kSimSeasonPlayer = 0,  // int32
    kSimSeasonYear = 4,
    kSimSeasonClubSeasons = 6,  // uint8, seasons with the club
    kSimSeasonLevelUps = 7,     // uint8
    kSimSeasonAppearances = 8,
    kSimSeasonAppearanceRun = 10,
    kSimSeasonLongestAppearanceRun = 12,
    kSimSeasonCountA = 14,
    kSimSeasonGoals = 16,
    kSimSeasonScoringRun = 18,
    kSimSeasonLongestScoringRun = 20,
    kSimSeasonAssists = 22,
    kSimSeasonRating = 24,  // uint8
    kSimSeasonCountB = 26,
    kSimSeasonInjuries = 28,
    kSimSeasonMonthsInSquad = 30,
    kSimSeasonPeaks = 32,        // 55 bytes, the best value of each parameter
    kSimSeasonMajorTitles = 87,  // uint8
    kSimSeasonKeeperRun = 88,
    kSimSeasonOtherTitles = 90,     // uint8
    kSimSeasonLeague7Titles = 103,  // uint8
    kSimSeasonKeeperBest = 92,
    kSimSeasonGroups = 94,  // 9 bytes, one per position group
};

uint8_t* sim_current_season_entry(int slot);
// b / max(a, b), at most 1; the divisor is 1 when that maximum is not positive.
float sim_ratio(int a, int b);
uint16_t sim_stat16(const uint8_t* record, int offset);

// Ranked player lists of the season statistics: 13 lists of 10 entries, entry 9 the best.
struct RankedListEntry {
    int32_t player_id;
    int32_t value;
    uint16_t name[18];
    uint32_t key;
    uint16_t year;
    uint8_t pad[2];
};
static_assert(sizeof(RankedListEntry) == 52);
constexpr int kSimRankedLists = 13;
constexpr int kSimRankedEntries = 10;
RankedListEntry* sim_ranked_list(int list);
// Where the ranked lists take a player's name (null: no name, and nothing is entered).
void sim_set_person_name_source(const uint16_t* (*source)(int32_t person));
void sim_ranked_list_add(int list, int player, int value, uint32_t key, bool larger_is_better);

// The lists the match recording keeps, by figure of the season record.
enum SimRecordList {
    kSimListGoals = 0,
    kSimListScoringRun = 1,
    kSimListAssists = 2,
    kSimListRating = 3,
    kSimListAppearances = 4,
    kSimListAppearanceRun = 5,
    kSimListCountB = 6,
    kSimListKeeperMinutes = 7,
    kSimListInjuries = 9,  // list 8 is the year start's
};

// The keeper's minutes without conceding from a match's event list: his run grows, or the
// longest stretch is answered and the run restarts after the last goal against (at most 9,999).
// Answers the stretch to record (the run itself when nothing was conceded).
int sim_keeper_clean_minutes(uint16_t& run, const MatchResultBlock* result, int side, int index);

// One listed own member's month entry and season record after a match (player record `index`
// of side `own_side`); counting: a competition whose record has kind 1.
void sim_match_member_stats(int slot, const MatchResultBlock* result, int own_side, int index,
                            int competition, bool counting);
// An injury of a match in the member's season record and its ranked list.
void sim_match_injury_count(int slot);

// League statistics lists: 10 entries of {club, player, slot, value}, ascending, entry 9 the
// leader; a value not above entry 0's is not entered.
struct LeagueStatEntry {
    int32_t club;
    int32_t player;
    int32_t slot;
    uint8_t value;
    uint8_t pad[3];
};
static_assert(sizeof(LeagueStatEntry) == 16);
LeagueStatEntry* sim_league_stat_list(int n);  // 0..5 of the season state
void sim_league_stat_insert(LeagueStatEntry* list, int count, const LeagueStatEntry& entry);
void sim_league_top_scorers(LeagueStatEntry* list, int competition);
void sim_league_top_assists(LeagueStatEntry* list, int competition);
void sim_knockout_top_scorers(LeagueStatEntry* list, int competition);
int sim_knockout_top_list(LeagueStatEntry* list, int count, int competition, int by_position,
                          int position);
// Average ratings of a league's players: with `filter` only natural position `code`, only ages
// up to `age_limit`; after 10 rounds only players with two thirds of the rounds.
int sim_league_rating_list(LeagueStatEntry* list, int count, int competition, int filter, int code,
                           int age_limit);
void sim_league_top_ratings(LeagueStatEntry* list, int competition, int filter, int code,
                            int age_limit);
// sim_league_top_scorers, sim_league_top_assists and sim_league_top_ratings (every position,
// ages up to 45) of one league in one walk of its clubs.
void sim_league_top_lists(LeagueStatEntry* scorers, LeagueStatEntry* assists,
                          LeagueStatEntry* ratings, int competition);
// The own club's three lists of a league (first three for its division, last three for its
// regional league); nothing for another competition.
void sim_league_stat_lists_refresh(int competition);

// Parameter points of the own members who played more than 14 minutes with a rating, by the
// position group they played.
void sim_match_experience_apply(const MatchResultBlock* result);

// Distinction 1 for every filled own slot listed 20 times and playing 10 times in counting
// competitions this season (member event bit 0 when newly given), then event phase 27.
void sim_regular_distinction_update();
