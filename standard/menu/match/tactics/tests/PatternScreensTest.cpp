/*
 * Drives the set list and the pattern list with pad input on the fixture's squad and checks which
 * lineup or tactic is active after each step. The squad, and the mode where one is used, are set
 * before a screen opens. Browsing writes the active index at once, while the take-back and the
 * commit settle which index stays. The last test compares the cell tint with the palette.
 */
#include "standard/menu/match/tactics/PatternScreens.h"

#include <gtest/gtest.h>

#include "standard/menu/match/tactics/tests/TacticsScreenTestSupport.h"
#include "standard/sim/sim_club.h"
#include "standard/sim/sim_lineup.h"
#include "standard/sys/InputManager.h"
#include "standard/ui/TextFormat.h"

namespace {

using PatternTest = TacticsScreenTest;

TEST_F(PatternTest, BrowsingTheSetsSwitchesTheActiveSetAndTheModeDecidesTheTakeBack) {
    struct Case {
        int32_t mode;
        int32_t afterTakeBack;  // the active set once the decision is taken back
        int32_t closingAfterDecide;
    };
    // Deciding set 1 in modes 0 and 1 closes on its own animation 2.
    const Case cases[] = {{0, 1, 2}, {1, 1, 2}, {2, 0, 5}, {3, 0, 3}, {4, 1, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // The cases share one squad and each ends with set 1 committed, so set 0 is put back
        // before the screen opens.
        work_.active_lineup = 0;
        PatternSetScreen* s = MakeOwned<PatternSetScreen>();
        s->SetSquad(&work_);
        s->SetMode(c.mode);
        ASSERT_TRUE(Opened(*s));
        Repeat(*s, kPadDown);
        EXPECT_EQ(work_.active_lineup, 1);
        Repeat(*s, kPadUp);
        EXPECT_EQ(work_.active_lineup, 0);
        Repeat(*s, kPadDown);
        Press(*s, {kPadCircle});
        ASSERT_TRUE(Until(*s, 4));
        EXPECT_EQ(s->GetDecidedIndex(), 1);
        EXPECT_EQ(s->control.StateAnimation(2), c.closingAfterDecide);
        s->ResetDecision();
        EXPECT_EQ(work_.active_lineup, c.afterTakeBack);
        // Commit has to bring set 1 back in modes 2 and 3, where the take-back has just restored
        // set 0; in the other modes set 1 is still active.
        s->Commit();
        EXPECT_EQ(work_.active_lineup, 1);
        if (c.mode == 3 || c.mode == 4) {
            EXPECT_EQ(s->control.StateAnimation(2), 0x10001);
        }
        Free(s);
    }
}

TEST_F(PatternTest, TheMarkStaysOnThePatternActiveAtTheLastTakeBack) {
    work_.active_lineup = 0;
    PatternScreen* s = MakeOwned<PatternScreen>();
    s->SetSquad(&work_);
    ASSERT_TRUE(Opened(*s));
    // Opening applies the pattern under the cursor; the controller then places the cursor on
    // the pattern it wants active and takes the decision back.
    EXPECT_EQ(sim_active_lineup(work_).active_tactic, 0);
    // The take-back marks the active tactic and applies the one under the cursor, so both are
    // brought to 1 before it.
    sim_active_lineup(work_).active_tactic = 1;
    s->SetCursor(1);
    s->ResetDecision();
    Press(*s, {});
    EXPECT_EQ(sim_active_lineup(work_).active_tactic, 1);
    EXPECT_EQ(s->Marked(), 1);
    EXPECT_EQ(s->MarkAnimation(1), 28);
    EXPECT_EQ(s->MarkAnimation(0), 29);
    // The cursor goes 1, 2, 1, 0 and the active tactic follows it, while pattern 1 keeps animation
    // 28 until the next take-back.
    Repeat(*s, kPadDown);
    EXPECT_EQ(sim_active_lineup(work_).active_tactic, 2);
    Repeat(*s, kPadUp);
    Repeat(*s, kPadUp);
    EXPECT_EQ(sim_active_lineup(work_).active_tactic, 0);
    EXPECT_EQ(s->MarkAnimation(1), 28);
    EXPECT_EQ(s->MarkAnimation(0), 29);
    // Taking the decision back marks the pattern now active and applies the one under the cursor.
    s->ResetDecision();
    EXPECT_EQ(s->Marked(), 0);
    EXPECT_EQ(s->MarkAnimation(0), 28);
    EXPECT_EQ(s->MarkAnimation(1), 29);
    Free(s);
}

TEST_F(PatternTest, TheCellsTakeTheClubsFirstKitColourOrWhiteWithoutASquad) {
    PatternScreen* none = MakeOwned<PatternScreen>();
    ASSERT_TRUE(Opened(*none));
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(none->Tint()[i], 255.0f);
    }
    Free(none);
    PatternSetScreen* s = MakeOwned<PatternSetScreen>();
    s->SetSquad(&work_);
    ASSERT_TRUE(Opened(*s));
    float want[4];
    // The expected colour is looked up from the squad's own club, so the check does not depend on
    // which club the fixture uses.
    GetPaletteColor(want, sim_club_kit_color(work_.club_id, 0));
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(s->Tint()[i], want[i]);
    }
    Free(s);
}

}  // namespace
