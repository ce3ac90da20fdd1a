#pragma once
// StaffOffer: an entry of the staff offer lists (28 bytes): the kind (0 a manager, 1 a scout),
// the whole cost of the contract (years x yearly salary) and the offered contract entry.
// Module of the staff screens of the club management menus; it uses the season data's types.
#include <cstdint>

#include "standard/sim/sim_types.h"

struct StaffOffer {
    int32_t kind;
    int32_t cost;
    StaffEntry staff;
};
static_assert(sizeof(StaffOffer) == 28);
