#pragma once
// The year-end awards of the leagues: the players' line lists by line score, the league best
// eleven with its most valuable player, and the award record of the five leagues (top
// scorer, top assist maker, the first division's best young player and the best eleven).
// Module of the season data; it uses the competitions, the squads, the league statistics
// lists, the formation templates and the power service's clock.
#include <cstddef>
#include <cstdint>

#include "standard/sim/sim_competition.h"
#include "standard/sim/sim_member_stats.h"

struct BestElevenEntry {
    int16_t club;
    uint8_t reserved2[2];
    int32_t player;
    int32_t slot;
    uint8_t rating;
    uint8_t reserved13[3];
};
static_assert(sizeof(BestElevenEntry) == 16);

struct BestEleven {
    int32_t template_id;
    BestElevenEntry entries[11];
    int32_t most_valuable;  // index 0..10
};
static_assert(sizeof(BestEleven) == 184);

struct AwardWinner {
    int32_t club;
    int32_t player;
    PlayerCompetitionRecord record;
    uint8_t reserved13[3];
};
static_assert(sizeof(AwardWinner) == 16);

// The awards of the first division; the other leagues' blocks have no young player.
struct AwardBlockFirst {
    AwardWinner scorer;
    AwardWinner assists;
    AwardWinner young;
    BestEleven eleven;
};
struct AwardBlock {
    AwardWinner scorer;
    AwardWinner assists;
    BestEleven eleven;
};
static_assert(sizeof(AwardBlockFirst) == 232);
static_assert(sizeof(AwardBlock) == 216);

// Blocks of the league kinds 2, 1, 7, 8 and 9, in that order.
struct AwardRecord {
    AwardBlock second;
    AwardBlockFirst first;
    AwardBlock regional[3];
};
static_assert(sizeof(AwardRecord) == 1096);
static_assert(offsetof(AwardRecord, first) == 216);
static_assert(offsetof(AwardRecord, regional) == 448);

// A 10-entry list of the league's players of the code's line by line score (its keys in
// `keys`, entry 9 the best); answers the number of insertions.
int sim_league_line_list(LeagueStatEntry* list, int32_t* keys, int kind, int code, int age_limit);
void sim_league_best_eleven(BestEleven* out, int kind, int age_limit);
constexpr int kSimYearAwardRecordSize = 1096;
// Fills the 1096 bytes of an award record (an AwardRecord).
void sim_year_awards(uint8_t* record);
