#pragma once
// The national squad as the national team page lists it: the players of the 33 squad ids found
// in the own squad and in the rosters of the regular clubs, each with his club, grouped by the
// line of his position.
// Module of the information and records menus; it uses the season data.
#include <cstdint>

#include "standard/menu/info/InfoPlayerRecord.h"

constexpr int32_t kNationalSquadIds = 33;

// Fills at most 33 records (cleared first) for the valid ids of `ids`, the own club's members
// first, then the regular clubs in id order, and groups them by position; the count.
int32_t CollectNationalSquad(const int32_t ids[kNationalSquadIds],
                             InfoPlayerRecord out[kNationalSquadIds]);
