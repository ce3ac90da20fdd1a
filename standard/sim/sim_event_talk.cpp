#include "standard/sim/sim_event_talk.h"

#include <cstdint>

#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_state.h"

int32_t sim_member_remaining_pay(int slot) {
    if (slot < 0 || slot >= kSimSquadSlots) {
        return 0;
    }
    const SquadMember& m = sim_state().own.squad.members[slot];
    if (!sim_is_valid_player_id(m.player_id)) {
        return 0;
    }
    const int64_t v = static_cast<int64_t>(m.salary) * m.contract_years_left;
    return static_cast<int32_t>(v > INT32_MAX ? INT32_MAX : v < 0 ? 0 : v);
}
