#include "standard/ui/PlayerMarkIcon.h"

#include <gtest/gtest.h>

#include "standard/sim/sim_state.h"
#include "standard/sim/sim_types.h"

namespace {

TEST(PlayerMarkIcon, StatusFlagsTirednessThenConditionByMood) {
    sim_state().own.condition_offset = 0;
    // Condition = bonus - fatigue + 50 (no squad modifier): classes 4 (>= 90), 3 (65..89),
    // 0 (35..64), 2 (10..34), 1 (below 10); bit 18 makes it 0.
    const struct {
        int32_t status;
        uint32_t flags;
        uint8_t fatigue, bonus;
        int32_t mood;
        int32_t ignoreFlags;
        int32_t mark;
    } cases[] = {
        {2, 1u << 18, 0, 0, 0, 0, 9},   // out before everything
        {1, 1u << 27, 0, 0, 0, 0, 8},   // the lesser status
        {0, 1u << 18, 0, 0, 0, 0, 5},   // peak
        {0, 1u << 27, 80, 0, 0, 0, 6},  // slump before tiredness
        {0, 0, 75, 50, 0, 0, 7},        // tired: fatigue above 74
        {0, 0, 74, 50, 0, 0, 3},        // 74 is not tired: condition 26, class 2
        {0, 0, 75, 50, 0, 1, 3},        // ignored flags: condition 25, class 2
        {0, 1u << 18, 0, 0, 0, 1, 4},   // bit 18 still zeroes the condition: class 1
        {0, 0, 0, 40, 0, 0, 0},         // condition 90: class 4
        {0, 0, 0, 15, 0, 0, 1},         // condition 65: class 3
        {0, 0, 0, 0, 0, 0, 2},          // condition 50: class 0
        {0, 0, 0, 40, 1, 0, 0},         // bad mood, class 4
        {0, 0, 0, 15, 2, 0, 1},         // bad mood, class 3
        {0, 0, 0, 0, 1, 0, 13},         // bad mood, class 0
        {0, 0, 45, 0, 2, 0, 15},        // bad mood, condition 5: class 1
        {0, 0, 30, 0, 2, 0, 14},        // bad mood, condition 20: class 2
        {0, 0, 0, 40, 3, 0, 10},        // good mood, class 4
        {0, 0, 0, 15, 4, 0, 11},        // good mood, class 3
        {0, 0, 0, 0, 3, 0, 12},         // good mood, class 0
        {0, 0, 30, 0, 4, 0, 3},         // good mood, class 2
        {0, 0, 0, 0, 5, 0, 2},          // mood 5 and more: the neutral table
        {0, 0, 0, 0, -1, 0, 2},         // and below 0
    };
    int n = 0;
    for (const auto& c : cases) {
        SquadMember m{};
        m.player_id = 100;
        m.status = c.status;
        m.flags = c.flags;
        m.fatigue = c.fatigue;
        m.condition_bonus = c.bonus;
        m.mood = c.mood;
        EXPECT_EQ(PlayerMarkIcon(&m, 0, c.ignoreFlags, 0), c.mark) << "case " << n;
        ++n;
    }
    // No member reads as the all-zero one (condition 50); the line-up check changes nothing.
    EXPECT_EQ(PlayerMarkIcon(nullptr, 0, 0, 1), 2);
}

}  // namespace
