#pragma once
// Short person names: a full UTF-16 name cut at its separators to at most four units.
// Module of the season data; it uses nothing else.
#include <cstdint>

// Writes at most four units of the short name and a terminating 0 (five units) to `out`.
void sim_short_name(uint16_t* out, const uint16_t* name);
// Zeroes 18 units of `out`, copies the first four units of `name` when it has at least three,
// the first two when it has one or two; returns out.
uint16_t* sim_name_head(uint16_t* out, const uint16_t* name);
