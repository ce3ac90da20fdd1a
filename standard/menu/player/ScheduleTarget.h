#pragma once
// The rows of players put up as possible negotiation targets (the list-up's tabs, the club
// area's listed players): the affordability class of a record and the list entry built for it.
// Module of the player management menus; it uses the season data's rosters, pool and funds.
#include <cstdint>

#include "standard/sim/sim_search.h"
#include "standard/ui/PlayerListEntry.h"

// Affordability classes (funds F, value V of the record).
constexpr int32_t kTargetNever = 1;            // cannot be paid for
constexpr int32_t kTargetInstalmentsOnly = 2;  // only by instalments
constexpr int32_t kTargetEither = 3;           // at once or by instalments
constexpr int32_t kTargetAtOnceOnly = 6;       // only at once
constexpr uint32_t kTargetMemberFlag = 0x800;  // already a negotiation target

// With instalments possible for V (sim_instalment_allowed): 3 when F >= V, else 2; otherwise 6
// when F >= V, else 1.
int32_t ScheduleTargetClass(const PlayerSearchResult& record);
// Builds the entry for the record: the member from the unattached pool (club 0) or from the
// record's club's roster, the record's offer state, value and reserved word in the entry's three
// ints, the whole record after them. Unavailable when the class is 1 and the offer state 2, or
// when the member is already a target. False, with the entry cleared, when the member is not
// to be listed (flags 0x1000, 0x2000, 0x4000 or 0x10000000 without 0x800).
bool ScheduleTargetEntry(PlayerListEntry& entry, const PlayerSearchResult& record, bool fromPool);
