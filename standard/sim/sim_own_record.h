#pragma once
// The own members' form meters after a match: slump and peak meters of the personal records
// and the match rating bands that move them.
// Module of the season data; it uses the own squad and its personal records.
#include <cstdint>

// Adds to a running slump (flags 0x8000000) / peak (flags 0x40000) of an own slot that can
// play; the meter stays within 0..100.
void sim_member_slump_meter_add(int slot, int amount);
void sim_member_peak_meter_add(int slot, int amount);
// The meters and marks that a member's match rating gives him.
void sim_match_rating_bands(int slot, int rating);
