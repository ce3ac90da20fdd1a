#pragma once
// The rows of the competition statistics list: per listed player his id, six values
// (appearances, rating in tenths, statistic 1, statistic 2, yellow count, suspended flag) and
// his position line, and the text of the rating column.
// Module of the player menus.
#include <cstddef>
#include <cstdint>

#include "standard/ui/PlayerListEntry.h"

struct CompetitionStatsRow {
    int32_t playerId;
    int32_t values[6];
    int32_t line;
};

constexpr int32_t kCompetitionStatsMaxRows = 23;

// Rows from at most min(count, 23) entries in competition `id`; entries without a valid
// player id are skipped. A club whose result in the competition has its flag set keeps the
// six values 0. Returns the row count.
int32_t BuildCompetitionStatsRows(CompetitionStatsRow out[kCompetitionStatsMaxRows],
                                  const PlayerListEntry* entries, int32_t count, int32_t id);

// The rating column: value 2 / 10 with one decimal, or unit word 31 without appearances.
void FormatCompetitionRating(char16_t* out, size_t capacity, const CompetitionStatsRow& row);
