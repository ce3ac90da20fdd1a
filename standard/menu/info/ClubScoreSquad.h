#pragma once
// The own squad as the club score page lists it: every member with a valid player id, with
// the own club id, grouped by the line of his position.
// Module of the information and records menus; it uses the season data.
#include <cstdint>

#include "standard/menu/info/InfoPlayerRecord.h"

constexpr int32_t kClubScoreRecords = 23;

// Fills the records (cleared first); the count.
int32_t CollectClubScoreSquad(InfoPlayerRecord out[kClubScoreRecords]);
