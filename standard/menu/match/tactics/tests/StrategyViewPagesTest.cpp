/*
 * Checks that the pitch page turns the active tactic's sliders into indicator animations and the
 * starters' grid cells into marker positions. The first test writes slider bytes and calls Refresh
 * before reading the indicators; the second runs a few frames and then compares each marker with a
 * place computed from two layout parts.
 */
#include "standard/menu/match/tactics/StrategyViewPages.h"

#include <gtest/gtest.h>

#include "standard/menu/match/tactics/tests/TacticsScreenTestSupport.h"
#include "standard/sim/sim_lineup.h"
#include "standard/sim/sim_position.h"
#include "standard/sim/sim_query.h"
#include "standard/ui/DrawObjectQlvBase.h"
#include "standard/ui/QlvPart.h"

namespace {

using StrategyViewTest = TacticsScreenTest;

TEST_F(StrategyViewTest, ThePitchPagesIndicatorsFollowTheSliders) {
    SimpleSettingPitchScreen* s = MakeOwned<SimpleSettingPitchScreen>();
    s->SetSquad(&work_);
    Start(*s);
    uint8_t* sliders = sim_active_tactic(work_).settings;
    struct Case {
        uint8_t levels[6];
        // Slots 0, 1 and 2 are 35 - byte 2, 37 + byte 3 and 43 + byte 4. Slots 4 and 6 are 57 + 6b
        // + byte 0, with b as byte 1, and slot 5 uses 4 - b instead: for bytes 4 and 1 that is 57
        // + 6 + 4 = 67 and 57 + 18 + 4 = 79.
        int32_t slots[7];  // the animations of part slots 0..6 (slot 3 has its own: -1)
        // The part is 11 minus byte 5, so level 2 gives part 9.
        int32_t anchor;
    };
    // Bytes 2, 3, 4 pick the animations of items 30, 36, 42; byte 5 moves the line from part
    // 11 up to part 7; byte 0 picks the animation within the rows byte 1 gives (b, 4 - b, b).
    // A stored 9 reads as 4.
    const Case cases[] = {{{0, 0, 0, 0, 0, 0}, {35, 37, 43, -1, 57, 81, 57}, 11},
                          {{2, 4, 4, 4, 4, 4}, {31, 41, 47, -1, 83, 59, 83}, 7},
                          {{4, 1, 2, 3, 1, 2}, {33, 40, 44, -1, 67, 79, 67}, 9},
                          {{9, 9, 9, 9, 9, 9}, {31, 41, 47, -1, 85, 61, 85}, 7}};
    for (const Case& c : cases) {
        for (int i = 0; i < 6; ++i) {
            sliders[i] = c.levels[i];
        }
        s->Refresh();
        for (int32_t k = 0; k < 7; ++k) {
            if (k != 3) {
                EXPECT_EQ(s->SlotAnimation(k), c.slots[k]) << int(c.levels[0]) << " slot " << k;
            }
        }
        EXPECT_EQ(s->LineAnchor(), c.anchor);
    }
    Free(s);
}

TEST_F(StrategyViewTest, ThePitchMarkersSitAtTheStartersCellsByLine) {
    SimpleSettingPitchScreen* s = MakeOwned<SimpleSettingPitchScreen>();
    s->SetSquad(&work_);
    Start(*s);
    for (int n = 0; n < 3; ++n) {
        Press(*s, {});
    }
    const QlvPart* p2 = s->control.FindPart(2);
    const QlvPart* p3 = s->control.FindPart(3);
    ASSERT_NE(p2, nullptr);
    ASSERT_NE(p3, nullptr);
    float x2, y2, x3, y3;
    p2->GetPosition(&x2, &y2);
    p3->GetPosition(&x3, &y3);
    // With equal x values each marker would be expected at x2 whatever its column, and the check
    // below would prove nothing.
    ASSERT_NE(x2, x3);
    for (int32_t i = 0; i < 11; ++i) {
        uint8_t cell[2];
        sim_starter_grid_cell(cell, work_, i);
        const auto& m = s->Marker(i);
        EXPECT_FLOAT_EQ(m.x, x2 + (x3 - x2) * cell[0] / 20.0f) << i;
        EXPECT_FLOAT_EQ(m.y, y2 + (y3 - y2) * cell[1] / 17.0f) << i;
        // An empty place has no member whose position could give a line, so only its coordinates
        // are checked.
        if (!sim_lineup_starter_empty(work_, i)) {
            const int32_t line = sim_position_line(
                sim_squad_member(work_, sim_lineup_starter_slot(work_, i)).position);
            EXPECT_EQ(m.object->GetAnimationId(), 51 + line) << i;
        }
    }
    Free(s);
}

}  // namespace
