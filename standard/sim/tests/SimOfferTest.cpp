#include <gtest/gtest.h>

#include "standard/sim/sim_offer.h"
#include "standard/sim/sim_state.h"
#include "standard/sim/sim_work.h"

namespace {

// The three 28-byte offer entries sit at season state offset 82020; an entry counts when its
// player id is valid and its answer (fifth word) is 0.
TEST(SimOffer, OpenOffersAreCountedFromTheSeasonState) {
    const struct {
        int32_t player[3];
        int32_t answer[3];
        int32_t count;
    } cases[] = {
        {{0, 0, 0}, {0, 0, 0}, 0},
        {{100, 0, 0}, {0, 0, 0}, 1},
        {{100, 200, 300}, {0, 2, 0}, 2},
        {{14320, -1, 300}, {0, 0, 1}, 0},
    };
    for (const auto& c : cases) {
        sim_state_clear();
        auto* state = reinterpret_cast<uint8_t*>(&sim_state());
        for (int32_t i = 0; i < 3; ++i) {
            auto* entry = reinterpret_cast<int32_t*>(state + 82020 + 28 * i);
            entry[0] = c.player[i];
            entry[4] = c.answer[i];
        }
        EXPECT_EQ(CheckOfferPendingCount(), c.count) << c.player[0];
    }
    EXPECT_EQ(&sim_offer_entry(7), &sim_offer_entry(2));
    sim_state_clear();
}

}  // namespace
