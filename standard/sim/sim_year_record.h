#pragma once
// The own club's year record: what the current year gained and did (reputation and popularity
// gains, the best players who left, the last player joined or extended and manager renewed,
// stadium and breakthrough flags, the schedule items judged). Cleared at every season start
// after the conference.
// Module of the season data; it uses the season state.
#include <cstddef>
#include <cstdint>

struct YearClubRecord {
    int32_t reputation_gain;
    int32_t popularity_gain;
    int32_t best_departing;              // player id, 0 none
    int32_t best_departing_full_traits;  // player id, 0 none
    int32_t last_joined;
    uint8_t spare20;
    uint8_t stadium_rebuilt;
    uint8_t breakthrough;
    uint8_t spare23;
    int16_t items_judged;
    uint8_t kind5_judged;
    uint8_t kind5_great;
    int32_t last_extended;
    int32_t last_renewed_manager;
    uint16_t best_departing_points;  // the best departing player's level points
    uint8_t best_full_traits_class;  // the other's level class
    uint8_t spare39;
};
static_assert(sizeof(YearClubRecord) == 40);
static_assert(offsetof(YearClubRecord, popularity_gain) == 4);
static_assert(offsetof(YearClubRecord, stadium_rebuilt) == 21);
static_assert(offsetof(YearClubRecord, breakthrough) == 22);
static_assert(offsetof(YearClubRecord, items_judged) == 24);
static_assert(offsetof(YearClubRecord, kind5_judged) == 26);
static_assert(offsetof(YearClubRecord, kind5_great) == 27);

YearClubRecord& sim_year_record();
void sim_year_record_clear();
// Popularity points of the own club (0..65535).
uint16_t& sim_popularity_points();

// The season's own players sold to other clubs: six pairs {player, buying club} in the order of
// the sales, the oldest dropped for a seventh; cleared with the year record.
struct SoldPlayerPair {
    int32_t player_id;
    int32_t club_id;
};
static_assert(sizeof(SoldPlayerPair) == 8);
constexpr int kSimSoldPairs = 6;
const SoldPlayerPair* sim_sold_players();
void sim_sold_player_note(int player, int club);
// Clamps a loaded extra section's year record and sold players (player and club ids); the
// number of fields changed.
struct SeasonStateExtra;
int sim_year_record_validate(SeasonStateExtra& extra);
