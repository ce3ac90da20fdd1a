#pragma once
// MemberRecord: one row of a club's member list: its kind (1 a player, 2 the manager, 3 the
// scout), its row flag, then the member's data: a player's squad member, or the 20-byte staff
// entry. The club folder groups the player records by position line.
// Module of the player management menus; it uses the season data's records.
#include <cstdint>

#include "standard/sim/sim_types.h"

struct MemberRecord {
    enum Kind : int32_t { kPlayer = 1, kManager = 2, kScout = 3 };
    int32_t kind;
    int32_t rowFlag;
    union {
        SquadMember player;
        StaffEntry staff;
    };
};
static_assert(sizeof(MemberRecord) == 448);
