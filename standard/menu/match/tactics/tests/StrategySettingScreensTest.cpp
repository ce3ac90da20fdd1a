/*
 * Exercises the screens that edit or show the six slider bytes of the active tactic. The two
 * preset lists write three bytes each as the cursor moves, the info screen turns the bytes back
 * into preset numbers, and the detail screen changes one byte by one level at a time. All of them
 * work on the same live bytes, so a test can write the sliders itself and then call Refresh to see
 * how a screen reads them.
 */
#include "standard/menu/match/tactics/StrategySettingScreens.h"

#include <gtest/gtest.h>

#include <string>

#include "standard/menu/match/tactics/tests/TacticsScreenTestSupport.h"
#include "standard/sim/sim_lineup.h"
#include "standard/sys/InputManager.h"
#include "standard/sys/PresetLookups.h"
#include "tools/stdfixtures/StaffPackFixtures.h"
#include "tools/stdfixtures/TextFixtures.h"

namespace {

class StrategySettingTest : public TacticsScreenTest {
  protected:
    void SetUp() override {
        TacticsScreenTest::SetUp();
        AddLoadedFile(241, stdfix::tacticsSliderPack(), true);
        // Table 0 serves group A and table 1 group B. A row's label is the row plus one, so row 5
        // needs label 6, the last one here.
        texts_ = AddLoadedFile(
            900, stdfix::labelMessagePack(900, {{0, 1, 2, 3, 4, 5, 6}, {0, 1, 2, 3, 4, 5, 6}}),
            false);
    }
    // Points into the live tactic record, so writes through it are what the screens read, and
    // their writes show up here.
    uint8_t* Sliders() { return sim_active_tactic(work_).settings; }
    // Fills the bytes from slider 0 upwards; the callers pass six values, one for each slider.
    void SetSliders(std::initializer_list<uint8_t> v) {
        int i = 0;
        for (uint8_t b : v) {
            Sliders()[i++] = b;
        }
    }
    FileBase* texts_ = nullptr;
};

TEST_F(StrategySettingTest, BrowsingAPresetListWritesItsValuesAndMarksTheMatchingRow) {
    struct Case {
        bool groupB;
        int32_t row;
        uint8_t want[6];
    };
    // Sliders start at 0 0 0 0 0 0; group A writes bytes 0-2, group B bytes 4, 3, 5.
    const Case cases[] = {{false, 0, {1, 2, 4, 0, 0, 0}},
                          {false, 3, {3, 2, 0, 0, 0, 0}},
                          {true, 0, {0, 0, 0, 4, 3, 3}},
                          {true, 1, {0, 0, 0, 2, 2, 3}},
                          {true, 5, {0, 0, 0, 0, 1, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        // Each screen writes only its own three bytes, so the other three must still be 0
        // afterwards for the comparison to hold.
        SetSliders({0, 0, 0, 0, 0, 0});
        // The two list types do not convert to each other, so one branch is cast to the base class
        // to give the conditional a common type.
        SimpleSettingChoiceScreen* s =
            c.groupB
                ? static_cast<SimpleSettingChoiceScreen*>(MakeOwned<SimpleSettingChoiceScreenB>())
                : MakeOwned<SimpleSettingChoiceScreenA>();
        s->SetSquads(&work_, &work_);
        s->SetTexts(texts_);
        Start(*s);
        ASSERT_TRUE(Until(*s, 3));
        // For row 0 no key is pressed at all, so these cases also prove that opening the list
        // writes the first preset.
        for (int32_t r = 0; r < c.row; ++r) {
            Repeat(*s, kPadDown);
        }
        EXPECT_EQ(s->control.GetCursor(), c.row);
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(Sliders()[i], c.want[i]) << i;
        }
        // Preset numbers start at 1, since 0 means that the sliders match no preset; row 3
        // therefore reads as 4.
        const int32_t index =
            c.groupB ? TacticPresetIndexB(Sliders()) : TacticPresetIndexA(Sliders());
        EXPECT_EQ(index, c.row + 1);
        s->Refresh();
        for (int32_t r = 0; r < 6; ++r) {
            EXPECT_EQ(s->RowMarked(r), r == c.row) << r;
        }
        EXPECT_EQ(std::u16string(s->RowText(c.row)),
                  stdfix::u16(stdfix::messageLabel(900, c.groupB ? 1 : 0, c.row + 1)));
        Free(s);
    }
}

TEST_F(StrategySettingTest, TakingADecisionBackWritesThePresetUnderTheCursorAgain) {
    SimpleSettingChoiceScreenA* s = MakeOwned<SimpleSettingChoiceScreenA>();
    s->SetSquads(&work_, &work_);
    Start(*s);
    ASSERT_TRUE(Until(*s, 3));
    Repeat(*s, kPadDown);
    Press(*s, {kPadCircle});
    ASSERT_TRUE(Until(*s, 4));
    EXPECT_EQ(s->GetDecidedIndex(), 1);
    // Setting each byte to 4 shows what the take-back writes: bytes 0-2 become row 1's preset 2,
    // 3, 3, while bytes 3-5 belong to group B and stay 4.
    SetSliders({4, 4, 4, 4, 4, 4});
    s->ResetDecision();
    Press(*s, {});
    const uint8_t want[6] = {2, 3, 3, 4, 4, 4};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(Sliders()[i], want[i]) << i;
    }
    // Sliders matching no preset mark no row.
    SetSliders({0, 0, 0, 0, 0, 0});
    s->Refresh();
    for (int32_t r = 0; r < 6; ++r) {
        EXPECT_FALSE(s->RowMarked(r));
    }
    Free(s);
}

TEST_F(StrategySettingTest, TheInfoScreenFollowsTheSlidersPresets) {
    SimpleSettingInfoScreen* s = MakeOwned<SimpleSettingInfoScreen>();
    SetSliders({2, 1, 2, 2, 2, 4});
    s->SetSquad(&work_);
    s->SetTexts(texts_);
    Start(*s);
    Press(*s, {});
    EXPECT_EQ(s->IndexA(), 3);
    EXPECT_EQ(s->IndexB(), 3);
    SetSliders({0, 0, 0, 0, 0, 0});
    s->Refresh();
    EXPECT_EQ(s->IndexA(), 0);
    EXPECT_EQ(s->IndexB(), 0);
    // Without a squad the indexes stay.
    s->SetSquad(nullptr);
    // These values gave index 3 above, so an index still at 0 shows that Refresh did not read the
    // sliders without a squad.
    SetSliders({2, 1, 2, 2, 2, 4});
    s->Refresh();
    EXPECT_EQ(s->IndexA(), 0);
    Free(s);
}

TEST_F(StrategySettingTest, HoldingRightMovesOneLevelPerIndicatorRun) {
    DetailSettingScreen* s = MakeOwned<DetailSettingScreen>();
    SetSliders({0, 2, 2, 2, 2, 2});
    s->SetSquad(&work_);
    Start(*s);
    ASSERT_TRUE(Until(*s, 3));
    ASSERT_EQ(s->control.GetCursor(), 0);
    // Left at level 0 changes nothing.
    Repeat(*s, kPadLeft);
    EXPECT_FALSE(s->Changed());
    EXPECT_EQ(Sliders()[0], 0);
    int changes = 0;
    int frames = 0;
    // Starting well below frame 0 keeps the first change, which has no earlier one to be measured
    // from, from counting as a short gap.
    int lastChange = -10;
    int shortestGap = 1000;
    // The frame limit ends the loop if the level never reaches 4; the check after it then fails
    // instead of the test hanging.
    while (Sliders()[0] < 4 && frames < 200) {
        Repeat(*s, kPadRight);
        if (s->Changed()) {
            ++changes;
            shortestGap = std::min(shortestGap, frames - lastChange);
            lastChange = frames;
            EXPECT_FALSE(s->Ready());
        }
        ++frames;
    }
    EXPECT_EQ(Sliders()[0], 4);
    EXPECT_EQ(changes, 4);
    // A gap above 1 means that no two neighbouring frames both changed the level, although right
    // was held on each of them.
    EXPECT_GT(shortestGap, 1);
    // Right at level 4 changes nothing, however long it is held.
    for (int n = 0; n < 20; ++n) {
        Repeat(*s, kPadRight);
        EXPECT_FALSE(s->Changed());
    }
    EXPECT_EQ(Sliders()[0], 4);
    // Moving to another row makes the screen ready at once: its left acts on the next frame.
    Repeat(*s, kPadDown);
    EXPECT_EQ(s->control.GetCursor(), 1);
    EXPECT_TRUE(s->Ready());
    Repeat(*s, kPadLeft);
    EXPECT_TRUE(s->Changed());
    EXPECT_EQ(Sliders()[1], 1);
    // Only the slider bytes change.
    EXPECT_EQ(Sliders()[2], 2);
    Free(s);
}

}  // namespace
