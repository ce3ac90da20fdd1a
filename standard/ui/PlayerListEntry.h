#pragma once
// The row record of the player lists (496 bytes): a copy of the player's squad member, his club
// id, the offer state and value the other-club lists read, the unavailable flag (non-zero: the
// row is shown unavailable and a decision on it is refused) and the row's tint colour.
// Module of the screen framework; the member layout is the season data's.
#include <cstddef>
#include <cstdint>

#include "standard/sim/sim_types.h"

struct PlayerListEntry {
    SquadMember member;
    int32_t club_id;
    int32_t offer_state;
    int32_t value;
    int32_t reserved452;
    uint8_t reserved456[20];
    int32_t unavailable;
    float tint[4];
};
static_assert(sizeof(PlayerListEntry) == 496);
static_assert(offsetof(PlayerListEntry, club_id) == 440);
static_assert(offsetof(PlayerListEntry, unavailable) == 476);
static_assert(offsetof(PlayerListEntry, tint) == 480);
