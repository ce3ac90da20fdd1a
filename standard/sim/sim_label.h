#pragma once
// What a pairing of two clubs is (a rival match, a classic, a local or regional derby) and
// where a match is played under its competition's venue rule.
// Module of the season data; it uses the club and town records and the season state.
#include <cstdint>

#include "standard/sim/sim_competition.h"
#include "standard/sim/sim_types.h"

struct MatchVenue {
    int32_t kind;  // 0 none, 1 neutral ground, 2 the own club hosts, 3 another club hosts
    int32_t town;
    int32_t stadium;
    int32_t capacity;
    int32_t population;
    uint8_t own_hosts;
};

int sim_town_group(int number);
bool sim_same_town_group(const TownMaster* a, const TownMaster* b);
int sim_match_label(int club_a, int club_b, const ClubRecord* a, const ClubRecord* b);
int sim_match_label_of(const ClubRecord* a, const ClubRecord* b);
// The label of a fixture of the own club (named by its alias or its real id), else 0.
int sim_fixture_label(const FixtureRecord* f);
// The own club's stadium capacity (its stadium item's capacity byte x 1000).
int sim_own_stadium_capacity();
void sim_match_venue(MatchVenue* out, int competition, int final, const void* home_squad,
                     const void* away_squad);
