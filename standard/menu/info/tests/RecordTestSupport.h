#pragma once
// The club history the records tests build: season records in the ring, the competition
// history, the hall of fame, the ranking tables and the league totals, written into the
// season state as the season data lays them out.
#include <cstring>

#include "standard/sim/sim_history.h"
#include "standard/sim/sim_state.h"

// The season date with its stored step.
inline void SetSeasonDate(int year, int month, int week, int half = 0) {
    SeasonDate& d = sim_state().date;
    d.year_index = static_cast<uint16_t>(year);
    d.month = static_cast<uint8_t>(month);
    d.week = static_cast<uint8_t>(week);
    d.half = static_cast<uint8_t>(half);
    d.step = static_cast<uint8_t>(month * 8 + week * 2 + half);
}

// The season record n back (0 the running one), cleared.
inline SeasonHistoryRecord& FreshRecord(int n) {
    SeasonHistoryRecord& r = *sim_history_record_ago(n);
    std::memset(&r, 0, sizeof r);
    std::memset(r.starters, 255, sizeof r.starters);
    std::memset(r.bench, 255, sizeof r.bench);
    return r;
}

// Snapshot entry i: a player with games, goals, assists and a rating in tenths.
inline void SetMember(SeasonHistoryRecord& r, int i, int player, int games, int goals = 0,
                      int assists = 0, int rating = 0) {
    r.entries[i].player_id = player;
    r.entries[i].counts[1] = static_cast<uint8_t>(games);
    r.entries[i].counts[2] = static_cast<uint8_t>(goals);
    r.entries[i].counts[3] = static_cast<uint8_t>(assists);
    r.entries[i].counts[4] = static_cast<uint8_t>(rating);
}

inline void SetHistory(int competition, int titles, int entries, int titleSeason = 0, int best = 0,
                       int detail = 0) {
    uint8_t* h = sim_season_stats().competition_history[competition];
    const uint16_t w[3] = {static_cast<uint16_t>(titles), static_cast<uint16_t>(entries),
                           static_cast<uint16_t>(titleSeason)};
    std::memcpy(h, w, 6);
    h[6] = static_cast<uint8_t>(best);
    h[7] = static_cast<uint8_t>(detail);
}

inline void SetHallOfFame(int i, int player, int reason = 0) {
    HallOfFameEntry e{};
    e.player_id = static_cast<uint32_t>(player);
    e.reason = reason;
    std::memcpy(sim_season_stats().player_history[i], &e, sizeof e);
}

inline void SetRanking(int table, int row, int player, uint32_t value, int club) {
    RankingTableEntry e{};
    e.player_id = static_cast<uint32_t>(player);
    e.value = value;
    e.club = club;
    e.name[0] = u'P';
    e.name[1] = static_cast<char16_t>(u'0' + row);
    std::memcpy(sim_season_stats().ranked_lists[table] + 52 * row, &e, sizeof e);
}

inline LeagueTotals& TotalsOf(int page) {
    SeasonStats& s = sim_season_stats();
    return *reinterpret_cast<LeagueTotals*>(page == 5 ? &s.header_best : &s.block_bests[page]);
}
