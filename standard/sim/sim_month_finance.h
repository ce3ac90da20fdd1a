#pragma once
// The month-end figures the reports show: the month's finance block (built at the month end
// before the month-end report opens), the season totals the month blocks add up to after the
// report has closed, and the ten-player rankings of the month-end ranking.
// Module of the season data; it uses the funds booking, the standings, the history ring, the
// instalment plans and the league statistics lists.
#include <cstddef>
#include <cstdint>

#include "standard/sim/sim_member_stats.h"

// Eight group totals (categories {0,1,2}, {3}, {4}, {5,6}, {7,8}, {9..13}, {14..17},
// {18..21}), then the 22 category amounts in category order.
struct FinanceDetail {
    int32_t groups[8];
    int32_t categories[22];
};
static_assert(sizeof(FinanceDetail) == 120);

// A standing of the own club: {competition id, nonzero when the club has no standing in it,
// round, rank} and two spare words.
struct FinanceStanding {
    int32_t competition;
    int32_t absent;
    int32_t round;
    int32_t rank;
    int32_t spare[2];
};
static_assert(sizeof(FinanceStanding) == 24);

// One competition of the month's match record (competition 0: an empty entry).
struct MonthMatchEntry {
    int32_t competition;
    int32_t kind;
    int32_t found;
    int32_t stage;
    int32_t value3;  // kind-3 competitions
    int32_t value4;  // kind-4 competitions
};
static_assert(sizeof(MonthMatchEntry) == 24);

struct MonthFinanceBlock {
    int32_t income;    // categories 0..8
    int32_t expenses;  // categories 9..21, negative
    int32_t supporters;
    int32_t supporter_change;
    int32_t attendance;
    int32_t attendance_change;
    FinanceStanding league;  // own league
    FinanceStanding lower;   // own lower league, when the club has one
    int32_t zero[2];
    FinanceDetail detail;
    uint8_t counts[3];  // wins, draws, losses of the month's own league matches
    uint8_t pad;
    MonthMatchEntry entries[8];
    int32_t last;
};
static_assert(sizeof(MonthFinanceBlock) == 400);
static_assert(offsetof(MonthFinanceBlock, detail) == 80);
static_assert(offsetof(MonthFinanceBlock, entries) == 204);

// Builds the month's block (the funds breakdown, supporters and attendance of the month, the
// standings, the match record) into `out` and keeps it as the current block.
void sim_month_finance_build(MonthFinanceBlock* out);
// The block built last (all zero before the first build); set puts a block back in its place
// (a test's sample month).
const MonthFinanceBlock& sim_month_finance();
void sim_month_finance_set(const MonthFinanceBlock& block);
// Whether a standing is present: a competition id and a standing in it.
bool sim_finance_standing_present(const FinanceStanding& s);

// The own club's five finance entries: an unsigned factor byte, then a 32-bit amount. They are
// the bytes of the instalment plans (the low byte of the instalments left, the amount per
// instalment): a purchase in instalments books one, the season's last month close counts it
// down.
struct FinanceEntry {
    uint8_t factor;
    uint8_t pad[3];
    int32_t amount;
};
static_assert(sizeof(FinanceEntry) == 8);
constexpr int kSimFinanceEntries = 5;
void sim_finance_entries(FinanceEntry (&out)[kSimFinanceEntries]);

// The season's accumulated figures the annual report reads. They are kept in the season data's
// 120-byte season totals record (the FinanceDetail layout, saved with the season and cleared at
// the season close); month index 0's block starts a new season. Income and expenses are the
// sums of categories 0..8 and 9..21.
struct SeasonTotals {
    int32_t income;
    int32_t expenses;
    FinanceDetail detail;
};
void sim_season_totals_add(const MonthFinanceBlock& block);
const SeasonTotals& sim_season_totals();
void sim_season_totals_clear();

// The attendance the current month record shows for the divisions' club result rows.
int32_t sim_month_record_attendance();
// The month record one month back: its attendance (0 in month index 0).
int32_t sim_previous_month_attendance();
// The current month record's 16-bit change of the supporter count.
int32_t sim_season_supporter_change();

// The ten members of the division's clubs with the highest first (stat1: goals) or second
// (stat2: assists) season count, ascending: entry 9 the best; equal values keep the first found
// higher.
using RankingEntry = LeagueStatEntry;
void sim_top_members_stat1(RankingEntry* list10, int league_kind);
void sim_top_members_stat2(RankingEntry* list10, int league_kind);
