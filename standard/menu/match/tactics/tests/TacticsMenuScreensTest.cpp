/*
 * Drives the tactics main menu and one popup through their steps: make, start, run until a status
 * is reached, press pad buttons, read the decided index. The second popup and the compare card are
 * only queried, without being started. The slider test needs no screen: it calls the preset and
 * range functions on plain arrays and a zeroed manager, then checks that the squad form gives the
 * same cells for the fixture's work copy. Each test frees the screens it makes.
 */
#include "standard/menu/match/tactics/TacticsMenuScreens.h"

#include <gtest/gtest.h>

#include "standard/app/TacticsSliderCells.h"
#include "standard/menu/match/tactics/tests/TacticsScreenTestSupport.h"
#include "standard/sim/sim_lineup.h"
#include "standard/sim/sim_staff.h"
#include "standard/sys/PresetLookups.h"

namespace {

using TacticsMenusTest = TacticsScreenTest;

TEST_F(TacticsMenusTest, TheMainMenuAnswersItsRowsAndGreysTheFlaggedOnes) {
    struct Case {
        int32_t row, text, style;
    };
    // Rows above 6 answer as row 6.
    const Case cases[] = {{0, 66, 1}, {1, 65, 1}, {2, 67, 1}, {3, 68, 1}, {4, 70, 0},
                          {5, 72, 0}, {6, 69, 1}, {7, 69, 1}, {40, 69, 1}};
    for (const Case& c : cases) {
        EXPECT_EQ(TacticsMainMenuScreen::RowOf(c.row).textId, c.text) << c.row;
        EXPECT_EQ(TacticsMainMenuScreen::RowOf(c.row).style, c.style) << c.row;
        EXPECT_EQ(TacticsMainMenuScreen::RowOf(c.row).enabled, 1) << c.row;
    }
    // The value 4 in the option word means shortcuts are blocked. A new menu starts with it set,
    // and SetShortcutState(true) clears it.
    TacticsMainMenuScreen* menu = Make<TacticsMainMenuScreen>();
    EXPECT_EQ(menu->OptionWord() & 4u, 4u);
    menu->SetShortcutState(true);
    EXPECT_EQ(menu->OptionWord() & 4u, 0u);
    Start(*menu);
    ASSERT_TRUE(Until(*menu, 3));
    EXPECT_EQ(menu->control.GetEntryCount(), 7);
    for (int32_t r = 0; r < 7; ++r) {
        EXPECT_EQ(menu->GetRowValue(r), 0) << r;
    }
    // Byte 0 greys a row at once, in the open list too.
    const uint8_t flags[7] = {1, 0, 1, 1, 0, 1, 7};
    // Only a zero byte greys: rows 1 and 4 turn grey, while the 7 for row 6 counts the same as a
    // 1.
    menu->SetRowFlags(flags);
    for (int32_t r = 0; r < 7; ++r) {
        EXPECT_EQ(menu->GetRowValue(r), flags[r] == 0 ? 1 : 0) << r;
        EXPECT_EQ(menu->control.GetEntryAlternate(r), flags[r] == 0 ? 1 : 0) << r;
    }
    EXPECT_EQ(menu->control.GetFlags() & 4u, 0u);
    // Blocked shortcuts set the menu's option bit only: the rows still decide.
    menu->SetShortcutState(false);
    EXPECT_EQ(menu->OptionWord() & 4u, 4u);
    EXPECT_FALSE(menu->ShortcutsAllowed());
    EXPECT_EQ(menu->control.GetFlags() & 4u, 0u);
    // Row 0 has flag byte 1, so Circle still decides it although the shortcuts are blocked at this
    // point.
    Press(*menu, {kPadCircle});
    EXPECT_EQ(menu->GetDecidedIndex(), 0);
    menu->SetShortcutState(true);
    EXPECT_TRUE(menu->ShortcutsAllowed());
    Free(menu);
}

TEST_F(TacticsMenusTest, ThePopupsListTheirEntriesAndCancelWithSix) {
    TacticsGamePlanSwitchMenu* plans = Make<TacticsGamePlanSwitchMenu>();
    TacticsAutoSelectMenu* autos = Make<TacticsAutoSelectMenu>();
    ASSERT_EQ(plans->EntryCount(), 2);
    EXPECT_EQ(plans->GetEntry(0).textId, 76);
    EXPECT_EQ(plans->GetEntry(1).textId, 72);
    ASSERT_EQ(autos->EntryCount(), 3);
    for (int32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(autos->GetEntry(i).textId, 77 + i);
        EXPECT_EQ(autos->GetEntry(i).alignment, 0);
    }
    Start(*autos);
    ASSERT_TRUE(Until(*autos, 3));
    Press(*autos, {kPadCross});
    ASSERT_TRUE(Until(*autos, 4));
    // The cancel value lies outside the entry indices 0 to 2, so a caller can tell it from a
    // chosen entry.
    EXPECT_EQ(autos->GetDecidedIndex(), TacticsPopupMenu::kCancel);
    EXPECT_EQ(TacticsPopupMenu::kCancel, 6);
    Free(autos);
    Free(plans);
}

TEST_F(TacticsMenusTest, TheCompareCardTakesTheSecondPhotoSlot) {
    PlayerCompareCard* card = Make<PlayerCompareCard>();
    EXPECT_EQ(card->FacePhotoSlot(), 1);
    EXPECT_EQ(card->KeptChild(), 7);
    EXPECT_EQ(PlayerCompareCard::kCardKind, 8);
    Free(card);
}

TEST_F(TacticsMenusTest, SliderPresetsAndLevelStates) {
    // Group B preset 1 is read as byte 4, byte 3, byte 5.
    const uint8_t* b1 = TacticPresetValues(true, 1);
    ASSERT_NE(b1, nullptr);
    uint8_t sliders[6] = {0, 0, 0, 0, 0, 0};
    sliders[4] = b1[0];
    sliders[3] = b1[1];
    sliders[5] = b1[2];
    EXPECT_EQ(sliders[4], 3);
    EXPECT_EQ(sliders[3], 4);
    EXPECT_EQ(sliders[5], 3);
    // The lookup must invert the read above: bytes 4, 3 and 5 holding 3, 4 and 3 lead back to
    // preset 1.
    EXPECT_EQ(TacticPresetIndexB(sliders), 1);
    // No slider level equals the marker entry 0.
    EXPECT_EQ(TacticPresetValues(false, 0)[0], 254);
    EXPECT_EQ(TacticPresetValues(false, 7), nullptr);
    const uint8_t a5[6] = {2, 3, 1, 0, 0, 0};
    EXPECT_EQ(TacticPresetIndexA(a5), 5);
    const uint8_t none[6] = {4, 4, 4, 4, 4, 4};
    // Index 0 is the answer for no match. It can't be confused with a real preset, because entry 0
    // holds the marker.
    EXPECT_EQ(TacticPresetIndexA(none), 0);
    EXPECT_EQ(TacticPresetIndexB(none), 0);

    // A manager of default 2, spread 0 and trait 1 allows 1..3 on slider 0.
    ManagerMaster manager{};
    manager.ratings[0] = 2;
    manager.further_kind = 1;
    int d = 0, lo = 0, hi = 0;
    sim_manager_tactic_range(&d, &lo, &hi, 0, &manager);
    EXPECT_EQ(d, 2);
    EXPECT_EQ(lo, 1);
    EXPECT_EQ(hi, 3);
    // The states combine two questions: is the cell the current level, and is it within the
    // manager's range? Outside the range is 1, within it 2, the current level 3, and a current
    // level outside the range 4. With the range 1..3, level 2 gives 1 2 3 2 1. Level 9 counts as
    // 4, so cell 4 becomes 4.
    struct Case {
        uint8_t level;
        int32_t states[5];
    };
    // Levels past 4 count as 4.
    const Case cases[] = {{2, {1, 2, 3, 2, 1}}, {0, {4, 2, 2, 2, 1}}, {9, {1, 2, 2, 2, 4}}};
    int32_t cells[30] = {};
    for (const Case& c : cases) {
        uint8_t levels[6] = {c.level, 2, 2, 2, 2, 2};
        ASSERT_EQ(BuildTacticSliderMarks(cells, &manager, levels), 1);
        // Five cells per slider make up the 30. Only the first five are compared, since only
        // slider 0 varies.
        for (int32_t j = 0; j < 5; ++j) {
            EXPECT_EQ(cells[j], c.states[j]) << int(c.level) << " " << j;
        }
    }
    // The squad's form reads its manager and its active tactic's levels; nothing without one.
    EXPECT_EQ(TacticSliderLevelStates(cells, nullptr), 0);
    // Level 0 makes cell 0 the current one, which the last check of this test relies on.
    sim_active_tactic(work_).settings[0] = 0;
    int32_t expected[30] = {};
    BuildTacticSliderMarks(expected, sim_manager_master_of(work_.manager),
                           sim_active_tactic(work_).settings);
    ASSERT_EQ(TacticSliderLevelStates(cells, &work_), 1);
    for (int32_t k = 0; k < 30; ++k) {
        EXPECT_EQ(cells[k], expected[k]) << k;
    }
    // Which of the two it is depends on whether the squad's manager allows level 0, so both are
    // accepted.
    EXPECT_TRUE(cells[0] == 3 || cells[0] == 4);
}

}  // namespace
