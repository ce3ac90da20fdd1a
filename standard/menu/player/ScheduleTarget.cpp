/*
 * Rates a player record by whether the club's own funds, at once or by instalments, cover its
 * value, and builds the list row for it. ScheduleTargetEntry fills a zeroed entry from the pool or
 * the club roster, then asks ScheduleTargetClass whether the row can be chosen. The member's flags
 * decide last whether the row is kept.
 */
#include "standard/menu/player/ScheduleTarget.h"

#include <cstring>

#include "standard/sim/sim_contract.h"
#include "standard/sim/sim_squad.h"
#include "standard/sim/sim_state.h"

namespace {

constexpr uint32_t kFlagsNotListed = 0x1000 | 0x2000 | 0x4000 | 0x10000000;

}  // namespace

int32_t ScheduleTargetClass(const PlayerSearchResult& record) {
    const int32_t funds = sim_state().own.funds;
    // With funds 300 and value 500 the class is 2 when instalments are allowed, else 1. Funds of
    // exactly 500 count as enough and give 3 or 6.
    if (sim_instalment_allowed(record.value)) {
        return funds >= record.value ? kTargetEither : kTargetInstalmentsOnly;
    }
    return funds >= record.value ? kTargetAtOnceOnly : kTargetNever;
}

bool ScheduleTargetEntry(PlayerListEntry& entry, const PlayerSearchResult& record, bool fromPool) {
    static_assert(sizeof entry.reserved456 == sizeof record);
    std::memset(static_cast<void*>(&entry), 0, sizeof entry);
    const int32_t id = static_cast<int32_t>(record.player_id);
    if (fromPool) {
        if (const FreeAgentEntry* pool = sim_free_agent_entry(id)) {
            sim_build_member_from_pool(entry.member, *pool);
        }
    } else {
        entry.club_id = record.club_id;
        if (const RosterEntry* roster = sim_club_roster_entry(record.club_id, id)) {
            sim_build_member_from_roster(entry.member, record.club_id, *roster);
        }
    }
    entry.offer_state = record.offer_state;
    entry.value = record.value;
    entry.reserved452 = record.reserved;
    std::memcpy(entry.reserved456, &record, sizeof record);
    entry.unavailable =
        ScheduleTargetClass(record) == kTargetNever && record.offer_state == 2 ? 1 : 0;
    // Tested before kFlagsNotListed, so an existing target stays in the list, greyed, even when it
    // also carries one of those flags.
    if ((entry.member.flags & kTargetMemberFlag) != 0) {
        entry.unavailable = 1;
        return true;
    }
    if ((entry.member.flags & kFlagsNotListed) == 0) {
        return true;
    }
    std::memset(static_cast<void*>(&entry), 0, sizeof entry);
    return false;
}
