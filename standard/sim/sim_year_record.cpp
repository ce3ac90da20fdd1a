#include "standard/sim/sim_year_record.h"

#include <cstring>

#include "standard/sim/sim_state.h"

namespace {

// Bytes 100..139 of the season-step records, after the all-time words and the partner bits.
constexpr int kYearRecord = 100;
static_assert(kYearRecord + sizeof(YearClubRecord) <= sizeof(OwnClubBlock::step_records));
static_assert((offsetof(OwnClubBlock, step_records) + kYearRecord) % alignof(YearClubRecord) == 0);
// Bytes 160..207: the sold players, after the schedule plan words.
constexpr int kSoldPlayers = 160;
static_assert(kSoldPlayers + kSimSoldPairs * sizeof(SoldPlayerPair) <=
              sizeof(OwnClubBlock::step_records));
static_assert((offsetof(OwnClubBlock, step_records) + kSoldPlayers) % alignof(SoldPlayerPair) == 0);

SoldPlayerPair* soldPlayers() {
    return reinterpret_cast<SoldPlayerPair*>(sim_state().own.step_records + kSoldPlayers);
}

}  // namespace

YearClubRecord& sim_year_record() {
    return *reinterpret_cast<YearClubRecord*>(sim_state().own.step_records + kYearRecord);
}

void sim_year_record_clear() {
    std::memset(&sim_year_record(), 0, sizeof(YearClubRecord));
    std::memset(soldPlayers(), 0, kSimSoldPairs * sizeof(SoldPlayerPair));
}

const SoldPlayerPair* sim_sold_players() {
    return soldPlayers();
}

void sim_sold_player_note(int player, int club) {
    SoldPlayerPair* list = soldPlayers();
    int n = 0;
    while (n < kSimSoldPairs && list[n].player_id != 0) {
        ++n;
    }
    if (n == kSimSoldPairs) {
        std::memmove(list, list + 1, (kSimSoldPairs - 1) * sizeof(SoldPlayerPair));
        n = kSimSoldPairs - 1;
    }
    list[n] = {player, club};
}

uint16_t& sim_popularity_points() {
    return sim_state().own.club_figure_b;
}
