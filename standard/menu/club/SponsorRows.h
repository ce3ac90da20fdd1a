#pragma once
// The sponsor screen's reading of the sponsor master rows (table 39: a row-count word, then
// rows of 32 bytes): a candidate record from a row, and the row's extra flag, the first nonzero
// word that one of its three self-relative references (at +20, +24, +28) names. A reference is
// followed only when the word it names lies in the table after the row's own 32 bytes; any
// other reference counts as none.
// Module of the club management menus; it uses the season data's master tables.
#include <cstdint>

#include "standard/menu/club/SponsorScreens.h"

// The extra flag of the row at byte `rowAt` of a table of `size` bytes; 0 for a row that does
// not lie inside the table.
int32_t SponsorRowExtra(const uint8_t* table, uint32_t size, uint32_t rowAt);
// The same for sponsor `id` of the current master table 39 (0 for an id outside its rows).
int32_t SponsorExtraOf(int32_t id);
// The candidate record of a master row (money, selected and kept 0; an id outside the table's
// rows gives the record of row 0 under the id, as the clamped master lookup does).
SponsorCandidate SponsorCandidateOf(int32_t id);
