/*
 * Keeps relation bytes in the own club's state and reads them back as four coarse levels.
 */
#include "standard/sim/sim_relation.h"

#include <algorithm>
#include <cstdint>

#include "standard/sim/sim_range.h"
#include "standard/sim/sim_state.h"

// A bad id is ignored, while the readers below clamp it.
void sim_club_relation_add(int club_id, int amount) {
    if (!sim_is_index(club_id, kSimClubIds)) {
        return;
    }
    uint8_t& b = sim_state().own.club_bytes[club_id];
    // The sum is an int, so 250 + 10 is cut to 255 and does not wrap.
    b = static_cast<uint8_t>(std::clamp(b + amount, 0, 255));
}

int sim_club_relation_state(int club_id) {
    return sim_state().own.club_bytes[sim_clamped_index(club_id, kSimClubIds)] / 64;
}

int sim_country_relation_level(int slot) {
    return sim_state().own.step_bytes[sim_clamped_index(slot, 15)] / 64;
}
