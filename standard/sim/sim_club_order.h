#pragma once
// The club order table: one ordering of all clubs (the own club as 226), set up at a new game
// and rebuilt at every season end from the season's results, with the points of the regional
// leagues' clubs over two seasons.
// Module of the season data; it uses the season state, the competitions and their standings.
#include <cstddef>
#include <cstdint>

struct ClubOrderRegionalEntry {
    int32_t club;
    uint16_t last_points;
    uint16_t points;
};
static_assert(sizeof(ClubOrderRegionalEntry) == 8);

struct ClubOrderTable {
    int32_t order[238];  // position 0 first; 0 = empty
    ClubOrderRegionalEntry regional_points[36];
};
static_assert(sizeof(ClubOrderTable) == 1240);
static_assert(offsetof(ClubOrderTable, regional_points) == 952);

ClubOrderTable& sim_club_order_table();
// The new-game table: the default order, with the own club as 226 (for a taken-over club in
// its real club's place, else in 226's and without 228).
void sim_club_order_init();
// The season end: the regional rebuild after a regional league season, else the own club and
// its three rivals move to their targets; then the own club's place word.
void sim_club_order_update();
// Position of a club (the own club's place for the own club); 238 when absent.
int sim_club_order(int club);
int sim_club_order_own();
// The smallest achievement value of the club this season; 238 when none.
int sim_club_achievement_value(int club);
// Points of a regional league's final place (kind 7, 8, 9; place index 0 first).
int sim_regional_points(int kind, int place_index);
bool sim_is_regional_club(int club);
// Larger values first.
bool sim_compare_points_desc(const ClubOrderRegionalEntry& a, const ClubOrderRegionalEntry& b);
