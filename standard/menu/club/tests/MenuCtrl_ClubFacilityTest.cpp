// The clubhouse side of construction on the menu task: orders paid under category 17 with the
// funds exactly enough, the refusals as timed notices that return to the list, removals with
// their upgrades, the menu's notices and the grounds' rows.
#include "standard/menu/club/MenuCtrl_ClubFacility.h"

#include <gtest/gtest.h>

#include "standard/menu/club/ConstructionLists.h"
#include "standard/menu/club/FacilityInfoViews.h"
#include "standard/menu/club/FacilityListScreens.h"
#include "standard/menu/club/FacilityPictureScreen.h"
#include "standard/menu/club/tests/ConstructionTestSupport.h"
#include "standard/sim/sim_construction.h"
#include "standard/sim/sim_funds.h"
#include "standard/ui/TextFormat.h"
#include "tools/stdfixtures/ImageArchiveFixtures.h"

namespace {

using constructiontest::ConstructionTest;

// The fixture adds typed access to this controller's screens. The key presses, waiting and game
// set-up come from ConstructionTest, and the tests work on the shared sim state inside Run.
class ClubFacilityTest : public ConstructionTest {
  protected:
    // A failed open gives null, so each caller asserts on the result before using it. The wait is
    // an EXPECT because gtest's ASSERT macros need a function returning void; a timeout is
    // therefore recorded and the controller is still returned.
    MenuCtrl_ClubFacility* OpenReady() {
        auto* c = Open<MenuCtrl_ClubFacility>("MenuCtrl_ClubFacility");
        if (c == nullptr) {
            return nullptr;
        }
        // Both conditions count: state 4 is the controller at its menu, and status 3 is the menu
        // screen itself. The tests send keys right after this call.
        EXPECT_TRUE(Until([&] {
            return c->GetState() == 4 &&
                   c->IsScreenStatus(c->Handle(MenuCtrl_ClubFacility::kMenu), 3);
        }));
        return c;
    }
    // The cast gives null if the screen under kList is of another type.
    FacilityListScreen* Grounds(MenuCtrl_ClubFacility* c) {
        return dynamic_cast<FacilityListScreen*>(c->ScreenOf(MenuCtrl_ClubFacility::kList));
    }
    // The build and remove lists share one class, so the caller says which of them it wants. What
    // Item() holds differs between them: a type id in the build list, a slot index in the remove
    // list.
    ConstructionItemList* ItemList(MenuCtrl_ClubFacility* c, MenuCtrl_ClubFacility::Screen s) {
        return dynamic_cast<ConstructionItemList*>(c->ScreenOf(s));
    }
};

// The price of type 1 equals the funds, so this is the boundary where an order must still be
// accepted: 50,000 - 50,000 leaves 0.
TEST_F(ClubFacilityTest, AnOrderWithTheFundsExactlyEnoughIsPaidUnderCategory17) {
    Run(50000, [&] {
        MenuCtrl_ClubFacility* c = OpenReady();
        ASSERT_NE(c, nullptr);
        auto* picture =
            dynamic_cast<FacilityPictureScreen*>(c->ScreenOf(MenuCtrl_ClubFacility::kPicture));
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->Mode(), 0);
        EXPECT_EQ(picture->PieceCount(), 5);
        EXPECT_EQ(picture->Piece(2).part, 5);  // grounds e = 0
        EXPECT_TRUE(picture->PieceBuilt(0));
        // The guide's source tells where its text comes from: 1 while the menu has the cursor, 2
        // for a facility type in a list, 3 during a notice.
        EXPECT_EQ(c->GuideSource(), 1);
        EXPECT_EQ(c->GuideId(), 10200);
        // The build list starts with type 1 (type 0 is a free slot, 2 and 3 need a larger
        // clubhouse).
        ConstructionItemList* build = ItemList(c, MenuCtrl_ClubFacility::kBuildList);
        ASSERT_NE(build, nullptr);
        ASSERT_GT(build->RowCount(), 2);
        EXPECT_EQ(build->Item(0), 1);
        EXPECT_EQ(build->Item(1), 4);
        // The cursor starts on row 0 with guide 10200, so one step down gives 10201, the build
        // row.
        Press({"DOWN"});
        EXPECT_EQ(c->GuideId(), 10201);
        Press({"CIRCLE"});
        ASSERT_TRUE(Until([&] { return c->GetState() == 7; }));
        // This press picks the list's first row. The payment waits for the question, so the prompt
        // must reach status 3 before the next press can answer it.
        Press({"CIRCLE"});
        ASSERT_TRUE(Until([&] { return c->IsScreenStatus(c->PromptHandle(), 3); }));
        auto* type =
            dynamic_cast<ClubhouseFacilityView*>(c->ScreenOf(MenuCtrl_ClubFacility::kType));
        ASSERT_NE(type, nullptr);
        EXPECT_EQ(type->ShownType(), 1);
        EXPECT_EQ(c->GuideSource(), 2);
        // With source 2 the id is the facility type under the cursor, here type 1, and no longer a
        // menu row's text.
        EXPECT_EQ(c->GuideId(), 1);
        Press({"CIRCLE"}, [&] { return c->GetState() == 4; });
        ASSERT_TRUE(Until([&] { return c->GetState() == 4; }));
        // An order ends with sound 0; a removal ends with sound 1.
        EXPECT_EQ(c->LastSound(), 0);
        EXPECT_EQ(sim_state().own.funds, 0);
        // Spending is booked as a negative total. Category 14 is checked too because it takes
        // clubhouse expansions, and a facility must not end up there.
        EXPECT_EQ(sim_funds_category_total(17), -50000);
        EXPECT_EQ(sim_funds_category_total(14), 0);
        EXPECT_EQ(sim_works().clubhouse[0].item_id, 1);
        // Countdowns run in half-weeks, so 4 is two weeks of building.
        EXPECT_EQ(sim_works().clubhouse[0].countdown, 4);
        // The grounds show the building site of one space at the middle place.
        FacilityListScreen* grounds = Grounds(c);
        ASSERT_EQ(grounds->EntryCount(), 1);
        EXPECT_EQ(grounds->Icon(0), 35);
        // `first` is zero-based, hence the + 1. An odd count is centred on place 8: one entry sits
        // on 8 itself, and thirteen would run from 2 to 14.
        EXPECT_EQ(grounds->Places().first + 1, 8);
        EXPECT_STREQ(grounds->Places().name, "pos_construction_icon_odd");
        EXPECT_EQ(grounds->UsedSpaces(), 1);
        EXPECT_EQ(grounds->OnesAnimation(), 96);
        // A used space count of 1 has no tens digit, and -1 stands for no animation there.
        EXPECT_EQ(grounds->TensAnimation(), -1);
        EXPECT_EQ(grounds->BadgeAnimation(), 92);
        // Type 1 is no longer offered.
        EXPECT_EQ(build->Item(0), 4);
    });
}

// Each case leaves one reason to refuse: the first has free spaces but is 1 short of 50,000, the
// second has money enough but no space left.
TEST_F(ClubFacilityTest, RefusedOrdersShowTheirNoticeAndReturnToTheList) {
    struct Case {
        int32_t funds;
        int32_t filled;  // one-space facilities already listed
        int32_t notice;
    };
    // 14 spaces: 13 used leave room, 14 used do not; 49,999 is too little.
    const Case cases[] = {{49999, 0, 602}, {100000, 14, 603}};
    // A failed ASSERT leaves just the lambda it stands in, so the remaining cases still run.
    for (const Case& k : cases) {
        Run(k.funds, [&] {
            // The ids run from 4 to 17. Listed types drop out of the build list, so its second row
            // is type 4 in the first case and another type in the second.
            for (int32_t i = 0; i < k.filled; ++i) {
                sim_works().clubhouse[i].item_id = 4 + i;
            }
            MenuCtrl_ClubFacility* c = OpenReady();
            ASSERT_NE(c, nullptr);
            Press({"DOWN", "CIRCLE"});
            ASSERT_TRUE(Until([&] { return c->GetState() == 7; }));
            // The extra step down puts the list's cursor on row 1. That makes the later cursor
            // check meaningful, since a list reset to its top would show 0.
            Press({"DOWN", "CIRCLE"}, [&] { return c->GetState() == 9; });
            ASSERT_TRUE(Until([&] { return c->GetState() == 9; }));
            EXPECT_EQ(c->LastNotice(), k.notice);
            EXPECT_EQ(c->GuideSource(), 3);
            // No key is pressed here: the notice has to close by itself and lead back to the build
            // list, state 7, not to the menu.
            ASSERT_TRUE(Until([&] { return c->GetState() == 7; }, 200));
            // The list's cursor stayed on the second row and nothing was paid.
            EXPECT_EQ(c->GetScreenCursor(c->Handle(MenuCtrl_ClubFacility::kBuildList)), 1);
            EXPECT_EQ(sim_state().own.funds, k.funds);
            EXPECT_EQ(sim_funds_category_total(17), 0);
        });
    }
}

TEST_F(ClubFacilityTest, RemovingABuildingTakesItsUpgradeAndTheClubhouseStays) {
    Run(100000, [&] {
        // The pairs are item id and remaining half-weeks, in slot order. 23 is the upgrade of 22,
        // and 25, still building, is the upgrade of 24.
        List(sim_works().clubhouse, {{20, 0}, {22, 0}, {23, 0}, {4, 0}, {24, 0}, {25, 2}});
        MenuCtrl_ClubFacility* c = OpenReady();
        ASSERT_NE(c, nullptr);
        ConstructionItemList* remove = ItemList(c, MenuCtrl_ClubFacility::kRemoveList);
        ASSERT_NE(remove, nullptr);
        // Slots of 22, 23, 4, 24 and 25; never the clubhouse's 20.
        ASSERT_EQ(remove->RowCount(), 5);
        // The remove list holds slot indices, not type ids: the first row is slot 1, which
        // contains facility 22, and the last is slot 5, which contains 25.
        EXPECT_EQ(remove->Item(0), 1);
        EXPECT_EQ(remove->Item(4), 5);
        // Grounds: 20 (upgrade 21 not listed), 22 with 23 complete, 4, 24 with 25 building.
        FacilityListScreen* grounds = Grounds(c);
        // Six slots give four entries because an upgrade is folded into the facility it belongs
        // to. A complete upgrade lends its icon, as 23 does for 22, while one still building turns
        // the entry into a building site.
        ASSERT_EQ(grounds->EntryCount(), 4);
        EXPECT_EQ(grounds->Icon(0), 20);
        EXPECT_EQ(grounds->Icon(1), 23);
        EXPECT_EQ(grounds->Icon(3), 36);
        EXPECT_STREQ(grounds->Places().name, "pos_construction_icon_even");
        // An even count has its own layout: four entries take places 6 to 9 of the 14.
        EXPECT_EQ(grounds->Places().first + 1, 6);
        Press({"DOWN", "DOWN", "CIRCLE"});
        ASSERT_TRUE(Until([&] { return c->GetState() == 8; }));
        // The cursor is on the first row, slot 1, so the question is about facility 22.
        Press({"CIRCLE"});
        ASSERT_TRUE(Until([&] { return c->IsScreenStatus(c->PromptHandle(), 3); }));
        Press({"CIRCLE"}, [&] { return c->GetState() == 4; });
        ASSERT_TRUE(Until([&] { return c->GetState() == 4; }));
        EXPECT_EQ(c->LastSound(), 1);
        EXPECT_FALSE(sim_clubhouse_facility_is_removable(22));
        // Nobody picked 23: it goes because its base facility goes. That is why the list falls by
        // two rows, from 5 to 3.
        EXPECT_FALSE(sim_clubhouse_facility_is_removable(23));
        EXPECT_TRUE(sim_clubhouse_facility_is_removable(24));
        EXPECT_EQ(sim_works().clubhouse[0].item_id, 20);
        EXPECT_EQ(remove->RowCount(), 3);
        EXPECT_EQ(sim_state().own.funds, 100000);  // a removal pays nothing back
    });
}

// The funds are ample in all cases, so no refusal here can come from money.
TEST_F(ClubFacilityTest, TheMenuRefusesWhatCannotBeDone) {
    struct Case {
        int32_t level;
        int32_t expansion;  // remaining half-weeks of an expansion under way
        int32_t row;
        int32_t notice;
        bool progressShown;
    };
    const Case cases[] = {
        {0, 3, 0, 10700, true},   // an expansion under way
        {2, 0, 0, 10800, false},  // the top level: nothing to expand to
        {0, 0, 2, 10802, false},  // nothing to remove
    };
    for (const Case& k : cases) {
        Run(1000000, [&] {
            sim_works().clubhouse_level = k.level;
            // The target is one above the level in each case, even with nothing under way. The
            // countdown decides: with 0 the second case gives 10800 and not 10700.
            sim_works().clubhouse_target = k.level + 1;
            sim_works().clubhouse_countdown = static_cast<uint8_t>(k.expansion);
            MenuCtrl_ClubFacility* c = OpenReady();
            ASSERT_NE(c, nullptr);
            // Row 0 needs no step and gives CIRCLE alone; row 2 gives DOWN, DOWN, CIRCLE.
            std::vector<std::string> keys(static_cast<size_t>(k.row), "DOWN");
            keys.push_back("CIRCLE");
            Press(keys, [&] { return c->GetState() == 9; });
            ASSERT_TRUE(Until([&] { return c->GetState() == 9; }));
            EXPECT_EQ(c->LastNotice(), k.notice);
            const int32_t progress = c->Handle(MenuCtrl_ClubFacility::kProgress);
            // The flag means hidden, so it is negated to compare with progressShown. The panel
            // belongs to the expansion notice and must stay hidden for the other two.
            EXPECT_EQ(!c->TestScreenFlags(progress, MenuScreen::kFlagHidden), k.progressShown);
            if (k.progressShown) {
                auto* v = dynamic_cast<ClubhouseLevelView*>(c->GetScreen(progress));
                ASSERT_NE(v, nullptr);
                EXPECT_EQ(v->Level(), 1);  // the level being built
            }
            // These notices were raised from the menu, so they return to state 4; a notice raised
            // from a list returns to that list.
            ASSERT_TRUE(Until([&] { return c->GetState() == 4; }, 200));
        });
    }
}

// The funds are 1 short of the 200,000 that level 1 costs.
TEST_F(ClubFacilityTest, AnExpansionBeyondTheFundsIsRefused) {
    Run(199999, [&] {
        MenuCtrl_ClubFacility* c = OpenReady();
        ASSERT_NE(c, nullptr);
        Press({"CIRCLE"});
        ASSERT_TRUE(Until([&] { return c->GetState() == 6; }));
        // State 6 can be reached before the list takes input, so the list itself is waited for
        // before the next press.
        ASSERT_TRUE(
            Until([&] { return Waiting(c, c->Handle(MenuCtrl_ClubFacility::kExpansionList)); }));
        Press({"CIRCLE"}, [&] { return c->GetState() == 9; });
        ASSERT_TRUE(Until([&] { return c->GetState() == 9; }));
        EXPECT_EQ(c->LastNotice(), 10600);
        ASSERT_TRUE(Until([&] { return c->GetState() == 6; }, 200));
        EXPECT_EQ(sim_state().own.funds, 199999);
        // The refusal must leave the works untouched as well as the funds.
        EXPECT_FALSE(sim_clubhouse_expansion_in_progress());
    });
}

TEST_F(ClubFacilityTest, AnExpansionIsPaidUnderCategory14AndThenUnderWay) {
    // Level 1's record: 200,000 and 2 weeks.
    Run(200000, [&] {
        MenuCtrl_ClubFacility* c = OpenReady();
        ASSERT_NE(c, nullptr);
        Press({"CIRCLE"});
        ASSERT_TRUE(Until([&] { return c->GetState() == 6; }));
        auto* exp =
            dynamic_cast<ClubhouseLevelView*>(c->ScreenOf(MenuCtrl_ClubFacility::kExpansion));
        ASSERT_NE(exp, nullptr);
        Press({"CIRCLE"});
        ASSERT_TRUE(Until([&] { return c->IsScreenStatus(c->PromptHandle(), 3); }));
        // The view shows the level to be built, 1, while the clubhouse is still on level 0.
        EXPECT_EQ(exp->Level(), 1);
        Press({"CIRCLE"}, [&] { return c->GetState() == 4; });
        // The streamed text is evaluated only when the assertion fails. It tells whether the
        // prompt, the list or a notice held the controller back.
        ASSERT_TRUE(Until([&] { return c->GetState() == 4; }))
            << c->GetState() << " prompt " << c->GetScreen(c->PromptHandle())->GetStatus()
            << " list "
            << c->GetScreen(c->Handle(MenuCtrl_ClubFacility::kExpansionList))->GetStatus()
            << " notice " << c->LastNotice();
        EXPECT_EQ(sim_funds_category_total(14), -200000);
        EXPECT_EQ(sim_state().own.funds, 0);
        EXPECT_TRUE(sim_clubhouse_expansion_in_progress());
        // The remaining time is in half-weeks, so the record's 2 weeks read as 4.
        EXPECT_EQ(sim_clubhouse_expansion_remaining(), 4);
        EXPECT_EQ(c->LastSound(), 0);
        // Row 0 now tells the expansion is under way.
        Press({"CIRCLE"}, [&] { return c->GetState() == 9; });
        ASSERT_TRUE(Until([&] { return c->GetState() == 9; }));
        EXPECT_EQ(c->LastNotice(), 10700);
    });
}

TEST_F(ClubFacilityTest, TwentyFacilitiesFillTheLayoutsPlacesAndScroll) {
    Run(0, [&] {
        // Level 0 has 14 spaces, so a higher level is set for the 20 facilities before the menu
        // opens.
        sim_works().clubhouse_level = 1;
        for (int32_t i = 0; i < 20; ++i) {
            sim_works().clubhouse[i].item_id = i + 1;
        }
        MenuCtrl_ClubFacility* c = OpenReady();
        ASSERT_NE(c, nullptr);
        FacilityListScreen* grounds = Grounds(c);
        ASSERT_EQ(grounds->EntryCount(), 20);
        // With more entries than places the layout is full: all 14 rows are used from index 0, and
        // the other 6 entries are reached by scrolling.
        EXPECT_EQ(grounds->Places().rows, 14);
        EXPECT_EQ(grounds->Places().first, 0);
        // Browsing reaches the last entry through the 14 rows.
        Press({"SQUARE"});
        ASSERT_TRUE(Until([&] { return c->GetState() == 5; }));
        // Nineteen steps lead from entry 0 to entry 19, which holds id 20 because slot i was given
        // id i + 1.
        std::vector<std::string> right(19, "RIGHT");
        Press(right);
        EXPECT_EQ(grounds->GetCurrentEntry().item_id, 20);
        auto* built =
            dynamic_cast<ClubhouseFacilityView*>(c->ScreenOf(MenuCtrl_ClubFacility::kBuilt));
        ASSERT_NE(built, nullptr);
        // The facility view has to follow the browsing cursor past the last visible row.
        EXPECT_EQ(built->ShownType(), 20);
        Press({"CROSS"});
        ASSERT_TRUE(Until([&] { return c->GetState() == 4; }));
    });
}

TEST_F(ClubFacilityTest, StarsCountCompleteFacilitiesOnly) {
    Run(0, [&] {
        // Type 5 (category 5, complete) and type 6 (category 6, building).
        List(sim_works().clubhouse, {{5, 0}, {6, 3}});
        MenuCtrl_ClubFacility* c = OpenReady();
        ASSERT_NE(c, nullptr);
        FacilityListScreen* grounds = Grounds(c);
        FacilityEffectLevel levels[8];
        sim_facility_effect_levels(levels);
        // The effect levels are indexed one above the category, so category 5 is levels[6] and
        // category 6 is levels[7].
        const int32_t base5 = levels[6].base;
        // The star tested is the one at the base level's index. With a base of 1, Star(5, 1) must
        // be 2, gained from the complete facility, and Star(6, 1) must be 0 because that facility
        // is still being built.
        EXPECT_EQ(grounds->Star(5, base5), base5 < 3 ? 2 : 1);
        EXPECT_EQ(grounds->Star(6, levels[7].base), levels[7].base < 3 ? 0 : 1);
        // Space is counted differently from stars: the facility under construction already takes
        // its place.
        EXPECT_EQ(grounds->UsedSpaces(), 2);
    });
}

}  // namespace

namespace {

TEST_F(ClubFacilityTest, TheFacilityViewsPictureUpgradesAndCountWholeWeeks) {
    Run(0, [&] {
        List(sim_works().clubhouse, {{22, 0}, {23, 3}});
        MenuCtrl_ClubFacility* c = OpenReady();
        ASSERT_NE(c, nullptr);
        auto* type =
            dynamic_cast<ClubhouseFacilityView*>(c->ScreenOf(MenuCtrl_ClubFacility::kType));
        auto* built = dynamic_cast<BuiltFacilityView*>(c->ScreenOf(MenuCtrl_ClubFacility::kBuilt));
        ASSERT_NE(type, nullptr);
        ASSERT_NE(built, nullptr);
        // Type 11 (category 2) first; showing it again refreshes nothing.
        EXPECT_EQ(type->ShownType(), 11);
        EXPECT_EQ(type->MarkCategory(0), 2);
        EXPECT_EQ(type->MarkCategory(1), -1);
        EXPECT_EQ(type->MarkAnimation(0), 41);
        // The count is taken so that the repeated ShowType can be seen to do nothing. ShowSlot
        // behaves differently and refreshes on each call, even for the same slot.
        const int32_t refreshes = type->Refreshes();
        type->ShowType(11, -1);
        EXPECT_EQ(type->Refreshes(), refreshes);
        // 22 with its upgrade listed pictures 23 under 22's name; 20,000 x 2 spaces.
        type->ShowType(22, 0);
        EXPECT_EQ(type->PictureType(), 23);
        EXPECT_EQ(std::u16string(type->Text(0)), u"F432.T2.22");
        EXPECT_EQ(type->SizeAnimation(), 45);
        // The browsed slot: the upgrade's 3 half-weeks read as 2 weeks; the picture refills.
        const int32_t before = built->Refreshes();
        // Slot 0 holds 22, which is complete. The time and the picture shown come from its upgrade
        // 23 in slot 1.
        built->ShowSlot(sim_works().clubhouse[0]);
        built->ShowSlot(sim_works().clubhouse[0]);
        EXPECT_EQ(built->Refreshes(), before + 2);
        EXPECT_EQ(built->PictureType(), 23);
        char16_t weeks[32];
        // Half-weeks are rounded up, 3 giving 2 weeks. The expected text is built by the
        // formatter, so the test does not depend on its wording.
        FormatPrefixedCount10OrNone(weeks, 32, 2);
        EXPECT_EQ(std::u16string(built->Text(2)), std::u16string(weeks));
        ASSERT_NE(built->Picture(), nullptr);
        // The first pixel is compared with the fixture archive's image 23, which shows that the
        // upgrade's picture was really loaded and not just its id recorded.
        EXPECT_EQ(built->Picture()->Pixels()[0], stdfix::imageArchivePixel(23, 0, 0));
    });
}

}  // namespace
