#pragma once
// The own scout's reports: twice a month a domestic and a foreign list of computer clubs'
// players found under the scout orders and within the scout's eye, with their marks, the
// regional knowledge they move and their notice.
// Module of the season simulation; it uses the rosters, the personnel lists and the offers.
#include <cstdint>

// The scout order of slot 0 (domestic), 1 (foreign) or 2.
struct ScoutOrder {
    int32_t filter;  // 1 region, 2 position, 4 style group, 8 age class, 0x10 order type
    int32_t region;
    int32_t position;
    int32_t style_group;
    int32_t age_class;
    int32_t order_type;
};
static_assert(sizeof(ScoutOrder) == 24);
ScoutOrder& sim_scout_order(int slot);
// Stores an order (slot out of 0..2: nothing).
void sim_scout_order_set(const ScoutOrder& order, int slot);

// Fills the domestic (d) or foreign scout list; answers the count and the best level class.
int sim_scout_report(int* out_best_class, bool domestic);
// A scouted player at random: an eligible roster player of a domestic (or foreign) computer club
// in a region the own scouting reaches (a scouting level above 0), of a level class from the
// scout's level B up to min(B + 2, 13) (up to 5 when B is 2 or less); up to 1,000 draws on
// stream 1. 1 with the player and his club written, else 0 and both 0.
int sim_scout_random_player(int32_t* out_player, int32_t* out_club, bool domestic);
// Both reports with their marks, the regional knowledge and the notice (weeks 0 and 2 and each
// season start).
void sim_scout_month_step();
