#include "standard/sim/sim_offer.h"

#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_squad.h"
#include "standard/sim/sim_state.h"

static_assert(sizeof(OwnClubBlock::personnel_records_28) == sizeof(OfferEntry) * kOfferEntries);

OfferEntry& sim_offer_entry(int32_t i) {
    const int32_t n = i < 0 ? 0 : (i >= kOfferEntries ? kOfferEntries - 1 : i);
    return reinterpret_cast<OfferEntry*>(sim_state().own.personnel_records_28)[n];
}

int32_t CheckOfferPendingCount() {
    int32_t count = 0;
    for (int32_t i = 0; i < kOfferEntries; ++i) {
        const OfferEntry& e = sim_offer_entry(i);
        if (!sim_is_valid_player_id(e.player) || e.answer != 0) {
            continue;
        }
        const SquadMember* m = sim_own_member_by_player(e.player);
        if (m == nullptr || (m->flags & 0x2000u) == 0) {
            ++count;
        }
    }
    return count;
}
