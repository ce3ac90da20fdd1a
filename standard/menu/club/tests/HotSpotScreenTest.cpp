/*
 * Checks the cursor, decision and re-arming rules of HotSpotScreen through a small subclass with a
 * row of spots. A screen opens at status 2, waits for input at 3, holds a decision at 4, closes at
 * 5 and is closed at 6. Open() starts the next round from either end, and its result depends on
 * whether the screen was decided or closed.
 */
#include "standard/menu/club/HotSpotScreen.h"

#include <gtest/gtest.h>

#include <vector>

#include "standard/menu/club/tests/ClubScreenTestSupport.h"

namespace {

// Three spots in a row (0 1 2) and a fixed spot; spot 1 may be vetoed.
class RowSpots : public HotSpotScreen {
  public:
    using HotSpotScreen::HotSpotScreen;
    void OnStart() override {
        control.Create(nullptr, nullptr, Input(), 0, 0, 10000, heap);
        control.AllocEntries(4);
        // The last two numbers are the neighbours to the left and right, -1 for none, so the
        // cursor stops at both ends of the row.
        control.AddSpot(0, nullptr, 0, -1, -1, -1, 1);
        control.AddSpot(1, nullptr, 1, -1, -1, 0, 2);
        control.AddSpot(2, nullptr, 2, -1, -1, 1, -1);
        control.AddFixedSpot(3, nullptr);
    }
    void ReleaseResources() override { control.Release(); }
    // Counts its calls, so a test can tell that one press asks once and not again on the frames
    // after it.
    bool CanDecide(int32_t spot) override {
        ++asked;
        return !(vetoOne && spot == 1);
    }
    void OnCursorMoved(int32_t spot) override { moves.push_back(spot); }
    bool vetoOne = false;
    int32_t asked = 0;
    std::vector<int32_t> moves;
};

class HotSpotScreenTest : public ClubScreenTest {
  protected:
    RowSpots* Open() {
        RowSpots* s = Make<RowSpots>();
        Start(*s);
        EXPECT_EQ(s->GetStatus(), 2);
        EXPECT_TRUE(Until(*s, 3));
        return s;
    }
};

TEST_F(HotSpotScreenTest, CursorMovesAreReportedAndADecisionIsHeld) {
    RowSpots* s = Open();
    Press(*s, {kPadRight});
    Press(*s, {kPadRight});
    Press(*s, {});
    EXPECT_EQ(s->GetCursor(), 2);
    // Two presses give three reports, as the starting spot is reported too.
    EXPECT_EQ(s->moves, (std::vector<int32_t>{0, 1, 2}));
    Press(*s, {kPadCircle});
    EXPECT_TRUE(Until(*s, 4));
    EXPECT_EQ(s->GetDecidedIndex(), 2);
    // Re-arming a decided screen keeps it open and clears the decision.
    s->Open();
    EXPECT_EQ(s->GetStatus(), 3);
    EXPECT_EQ(s->GetDecidedIndex(), -1);
    Press(*s, {kPadLeft});
    Press(*s, {kPadCircle});
    EXPECT_TRUE(Until(*s, 4));
    EXPECT_EQ(s->GetDecidedIndex(), 1);
    Free(s);
}

TEST_F(HotSpotScreenTest, AVetoedDecisionLeavesTheScreenOpen) {
    RowSpots* s = Open();
    s->vetoOne = true;
    Press(*s, {kPadRight});
    for (int round = 0; round < 3; ++round) {
        Press(*s, {kPadCircle});
        for (int n = 0; n < 5; ++n) {
            Press(*s, {});
            EXPECT_NE(s->GetStatus(), 4);
        }
        EXPECT_EQ(s->GetStatus(), 3);
        EXPECT_EQ(s->GetDecidedIndex(), -1);
    }
    EXPECT_EQ(s->asked, 3);
    // The veto holds for spot 1 only.
    Press(*s, {kPadRight});
    Press(*s, {kPadCircle});
    EXPECT_TRUE(Until(*s, 4));
    EXPECT_EQ(s->GetDecidedIndex(), 2);
    Free(s);
}

TEST_F(HotSpotScreenTest, CancelDecidesItsAnswerAndAClosedScreenReArmsToIdle) {
    RowSpots* s = Open();
    Press(*s, {kPadCross});
    EXPECT_TRUE(Until(*s, 4));
    // Cancel is a decision as well, with 10000, the number OnStart passes to Create, in place of a
    // spot.
    EXPECT_EQ(s->GetDecidedIndex(), 10000);
    s->Close();
    EXPECT_EQ(s->GetStatus(), 5);
    EXPECT_TRUE(Until(*s, 6));
    // From closed, Open() goes through status 2 again; from a held decision it returns straight to
    // 3.
    s->Open();
    EXPECT_EQ(s->GetStatus(), 2);
    EXPECT_EQ(s->GetDecidedIndex(), -1);
    EXPECT_TRUE(Until(*s, 3));
    Free(s);
}

// The flag stops the circle press from deciding, but a cursor set by code stays where it was put.
TEST_F(HotSpotScreenTest, AnInactiveCursorIsSetFromOutsideAndDecidesNothing) {
    RowSpots* s = Open();
    s->SetCursor(2);
    s->SetFlags(MenuScreen::kFlagCursorInactive);
    Press(*s, {kPadCircle});
    Press(*s, {});
    EXPECT_EQ(s->GetCursor(), 2);
    EXPECT_EQ(s->GetStatus(), 3);
    Free(s);
}

}  // namespace
