/*
 * Keeps the year record and the sold players' list as typed views of fixed byte ranges in the
 * season state's extra section, so neither has storage of its own. The accessors work on the live
 * state, while the validation takes a section handed in by the caller and reads it through the
 * same offsets. One clear empties both ranges.
 */
#include "standard/sim/sim_year_record.h"

#include <cstring>
#include <initializer_list>

#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_range.h"
#include "standard/sim/sim_state.h"

namespace {

// Bytes 100..139 of the extra section, after the all-time words and the partner bits.
constexpr int kYearRecord = 100;
// The views are made by casts, so these checks keep each range inside the section and aligned for
// its type: 100 + 40 ends at 140, before the sold list.
static_assert(kYearRecord + sizeof(YearClubRecord) <= kSimStateExtraBytes);
static_assert(kYearRecord % alignof(YearClubRecord) == 0);
// Bytes 160..207: the sold players, after the schedule plan words.
constexpr int kSoldPlayers = 160;
static_assert(kSoldPlayers + kSimSoldPairs * sizeof(SoldPlayerPair) <= kSimStateExtraBytes);
static_assert(kSoldPlayers % alignof(SoldPlayerPair) == 0);

SoldPlayerPair* soldPlayers() {
    return reinterpret_cast<SoldPlayerPair*>(sim_state_extra().words + kSoldPlayers);
}

}  // namespace

YearClubRecord& sim_year_record() {
    return *reinterpret_cast<YearClubRecord*>(sim_state_extra().words + kYearRecord);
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
    // A player id of 0 marks the first free pair. With six pairs taken the first is shifted out,
    // so A to F plus a sale of G leaves B to G.
    while (n < kSimSoldPairs && list[n].player_id != 0) {
        ++n;
    }
    if (n == kSimSoldPairs) {
        std::memmove(list, list + 1, (kSimSoldPairs - 1) * sizeof(SoldPlayerPair));
        n = kSimSoldPairs - 1;
    }
    list[n] = {player, club};
}

int sim_year_record_validate(SeasonStateExtra& extra) {
    int changed = 0;
    auto& y = *reinterpret_cast<YearClubRecord*>(extra.words + kYearRecord);
    for (int32_t* id :
         {&y.best_departing, &y.best_departing_full_traits, &y.last_joined, &y.last_extended}) {
        changed += sim_clear_invalid_player_id(*id);
    }
    auto* sold = reinterpret_cast<SoldPlayerPair*>(extra.words + kSoldPlayers);
    for (int i = 0; i < kSimSoldPairs; ++i) {
        changed += sim_clear_invalid_player_id(sold[i].player_id);
        changed += sim_clamp_field(sold[i].club_id, 0, kSimClubIds);
    }
    return changed;
}

uint16_t& sim_popularity_points() {
    return sim_state().own.club_figure_b;
}
