// The stadium side of construction and the construction top on the menu task: orders paid
// under categories 14 and 15 with the funds exactly enough, the notices of works under way and
// of empty lists, the gauges' previews, and the top grid pushing either side.
#include "standard/menu/club/MenuCtrl_Construction.h"

#include <gtest/gtest.h>

#include "standard/core/AppGlobals.h"
#include "standard/menu/club/ConstructionLists.h"
#include "standard/menu/club/FacilityPictureScreen.h"
#include "standard/menu/club/MenuCtrl_ClubFacility.h"
#include "standard/menu/club/MenuCtrl_ConstructionTop.h"
#include "standard/menu/club/tests/ConstructionTestSupport.h"
#include "standard/sim/sim_construction.h"
#include "standard/sim/sim_funds.h"
#include "standard/sim/sim_game_flags.h"
#include "standard/sys/TutorialTrigger.h"
#include "standard/ui/HelpScreen.h"

namespace {

using constructiontest::ConstructionTest;

// The fixture holds the walk that the stadium tests share: open the controller, choose a board
// row, confirm the order. Choose and Yes both rely on the state the step before them left.
class StadiumSideTest : public ConstructionTest {
  protected:
    // Null means the open failed. Otherwise the controller is at its board, state 4, with the
    // board screen at status 3, unless the recorded EXPECT failed.
    MenuCtrl_Construction* OpenReady() {
        auto* c = Open<MenuCtrl_Construction>("MenuCtrl_Construction");
        if (c == nullptr) {
            return nullptr;
        }
        EXPECT_TRUE(Until([&] {
            return c->GetState() == 4 &&
                   c->IsScreenStatus(c->Handle(MenuCtrl_Construction::kBoard), 3);
        }));
        return c;
    }
    StadiumOverviewScreen* Overview(MenuCtrl_Construction* c) {
        return dynamic_cast<StadiumOverviewScreen*>(c->ScreenOf(MenuCtrl_Construction::kOverview));
    }
    // The list of a list state (none for the others).
    static MenuCtrl_Construction::Screen ListOf(int32_t state) {
        // The state numbers belong to this controller and differ from the clubhouse side, where 6
        // is the expansion list and 9 the notice.
        switch (state) {
            case 6:
                return MenuCtrl_Construction::kNewList;
            case 7:
                return MenuCtrl_Construction::kBuildList;
            case 8:
                return MenuCtrl_Construction::kRemoveList;
            case 9:
                return MenuCtrl_Construction::kExpansionList;
            // kScreens serves as "no list", and Choose tests for it. The notice state 10 ends up
            // here.
            default:
                return MenuCtrl_Construction::kScreens;
        }
    }
    // Board row `row` decided; the controller's state after it, with its list waiting.
    void Choose(MenuCtrl_Construction* c, int32_t row, int32_t state) {
        std::vector<std::string> keys(static_cast<size_t>(row), "DOWN");
        keys.push_back("CIRCLE");
        Hold(keys, [&] { return c->GetState() == state; });
        ASSERT_TRUE(Until([&] { return c->GetState() == state; }));
        // A list can still be opening when the state has changed, and a key sent too early could
        // miss it. A notice has no list, so nothing more is waited for.
        const MenuCtrl_Construction::Screen list = ListOf(state);
        if (list != MenuCtrl_Construction::kScreens) {
            ASSERT_TRUE(Until([&] { return Waiting(c, c->Handle(list)); }));
        }
    }
    // This starts from a list that is waiting: the first CIRCLE takes the row under the cursor,
    // the second answers the question. It ends on the board, and callers check the money only
    // after that.
    void Yes(MenuCtrl_Construction* c) {
        Hold({"CIRCLE"});
        ASSERT_TRUE(Until([&] { return Waiting(c, c->PromptHandle()); }));
        Hold({"CIRCLE"}, [&] { return c->GetState() == 4; });
        // These details are printed only on failure, to tell a prompt that ignores its input from
        // a notice that came up instead.
        ASSERT_TRUE(Until([&] { return c->GetState() == 4; }))
            << c->GetState() << " notice " << c->LastNotice() << " prompt "
            << c->GetScreen(c->PromptHandle())->GetStatus() << " flags "
            << c->GetScreen(c->PromptHandle())->screenFlags << " input "
            << (c->GetScreen(c->PromptHandle())->Input()->GetState() != nullptr) << " e "
            << c->GetScreen(c->PromptHandle())->Input()->Enabled1()
            << c->GetScreen(c->PromptHandle())->Input()->Enabled2();
    }
};

TEST_F(StadiumSideTest, WorksUnderWayAndEmptyListsAreRefused) {
    struct Case {
        const char* what;
        int32_t row;
        int32_t notice;
        MenuCtrl_Construction::Screen progress;  // kScreens for none
        // Lambdas without captures convert to this plain pointer, so a case can reach global state
        // such as sim_works() but no locals of the test.
        void (*prepare)();
    };
    const Case cases[] = {
        {"new stadium building", 0, 700, MenuCtrl_Construction::kStadiumProgress,
         [] {
             // The works share one countdown. What is being built follows from the other fields:
             // here a rebuild target, below a stage target or the finishing flag.
             sim_works().rebuild_target = 2;
             sim_works().works_countdown = 3;
         }},
        {"expansion building", 1, 701, MenuCtrl_Construction::kExpansionProgress,
         [] {
             // An expansion is under way when the target stage is above the present stage, here 1
             // over 0.
             sim_works().target_stage = 1;
             sim_works().works_countdown = 3;
         }},
        {"roof building", 0, 701, MenuCtrl_Construction::kRoofProgress,
         [] {
             // Stage and target are equal, so no expansion is left and the running finishing work
             // makes this a roof. The notice is the expansion's 701, but the progress panel is the
             // roof's.
             sim_works().expansion_stage = 1;
             sim_works().target_stage = 1;
             sim_works().finishing_running = 1;
             sim_works().works_countdown = 2;
         }},
        // The candidates' progress flags are clear: no candidate is offered.
        {"no candidate", 0, 800, MenuCtrl_Construction::kScreens, [] {}},
        {"top level with a roof", 1, 804, MenuCtrl_Construction::kScreens,
         [] {
             // Both conditions are set: the last stage reached and the roof done. This leaves row
             // 1 with nothing to offer.
             sim_works().expansion_stage = 3;
             sim_works().target_stage = 3;
             sim_works().finishing_done = 1;
         }},
        // Every open type listed, the others locked.
        {"nothing to build", 2, 808, MenuCtrl_Construction::kScreens,
         [] {
             int32_t slot = 0;
             // Slots 0 to 18 receive types 1 to 19, one of each, which empties the build list.
             for (int32_t t = 1; t <= 19; ++t) {
                 sim_works().stadium[slot++].item_id = t;
             }
         }},
        {"nothing to remove", 3, 812, MenuCtrl_Construction::kScreens, [] {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // The large sum rules out money as the reason for a refusal.
        Run(1000000, [&] {
            k.prepare();
            MenuCtrl_Construction* c = OpenReady();
            ASSERT_NE(c, nullptr);
            // Choosing the row leads straight to the notice, without passing through a list state.
            Choose(c, k.row, 10);
            EXPECT_EQ(c->LastNotice(), k.notice);
            if (k.progress != MenuCtrl_Construction::kScreens) {
                EXPECT_FALSE(c->TestScreenFlags(c->Handle(k.progress), MenuScreen::kFlagHidden));
            }
            // The notice closes without a key and returns to the board, since no list was open
            // behind it.
            ASSERT_TRUE(Until([&] { return c->GetState() == 4; }, 200));
            EXPECT_EQ(sim_state().own.funds, 1000000);
        });
    }
}

// Each case starts with exactly its price, so an order must be accepted when funds and cost are
// equal and must leave 0.
TEST_F(StadiumSideTest, OrdersWithTheFundsExactlyEnoughArePaidUnderTheirCategory) {
    struct Case {
        const char* what;
        int32_t row;
        int32_t listState;
        int32_t cost;
        int32_t category;
        void (*prepare)();
    };
    const Case cases[] = {
        {"new stadium", 0, 6, 100000, 14, [] { sim_game_flag_set(24); }},
        {"expansion", 1, 9, 20000, 14, [] {}},
        {"facility", 2, 7, 8000, 15, [] {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Run(k.cost, [&] {
            // The set-up runs inside Run and before the controller opens, so the board and its
            // lists are built from the prepared state.
            k.prepare();
            MenuCtrl_Construction* c = OpenReady();
            ASSERT_NE(c, nullptr);
            Choose(c, k.row, k.listState);
            Yes(c);
            EXPECT_EQ(sim_state().own.funds, 0);
            // The cost is booked as a negative amount. New stadium and expansion share category
            // 14, while facilities have 15.
            EXPECT_EQ(sim_funds_category_total(k.category), -k.cost);
            EXPECT_EQ(c->LastSound(), 0);
        });
    }
    // What the orders left: a new stadium, an expansion and a facility under way.
    Run(100000, [&] {
        sim_game_flag_set(24);
        MenuCtrl_Construction* c = OpenReady();
        ASSERT_NE(c, nullptr);
        Choose(c, 0, 6);
        Yes(c);
        EXPECT_TRUE(sim_new_stadium_in_progress());
        // The candidate offered through flag 24 is stadium 2, and it becomes the one being built.
        EXPECT_EQ(sim_new_stadium_id(), 2);
        EXPECT_EQ(sim_stadium_work_remaining(), 4);
    });
}

TEST_F(StadiumSideTest, TooLittleMoneyIsRefusedBeforeTheQuestion) {
    struct Case {
        int32_t row, listState, funds, notice;
    };
    // Each sum is 1 below the price used in the test above: 100,000, 20,000 and 8,000.
    const Case cases[] = {{0, 6, 99999, 600}, {1, 9, 19999, 601}, {2, 7, 7999, 602}};
    for (const Case& k : cases) {
        Run(k.funds, [&] {
            sim_game_flag_set(24);  // candidate 2 is offered
            MenuCtrl_Construction* c = OpenReady();
            ASSERT_NE(c, nullptr);
            Choose(c, k.row, k.listState);
            // One press is enough, because the money is checked when the row is taken. The
            // question never opens.
            Hold({"CIRCLE"}, [&] { return c->GetState() == 10; });
            // (the list waits before the question)
            ASSERT_TRUE(Until([&] { return c->GetState() == 10; }));
            EXPECT_EQ(c->LastNotice(), k.notice);
            // The way back leads to the list the order came from, not to the board.
            ASSERT_TRUE(Until([&] { return c->GetState() == k.listState; }, 200));
            EXPECT_EQ(sim_state().own.funds, k.funds);
        });
    }
}

TEST_F(StadiumSideTest, TheOverviewPreviewsTheChoiceAndRemovalsPayNothing) {
    Run(0, [&] {
        // Two complete facilities and one building: totals 2, 2, 2; used space 3.
        List(sim_works().stadium, {{1, 0}, {2, 0}, {3, 2}});
        MenuCtrl_Construction* c = OpenReady();
        ASSERT_NE(c, nullptr);
        StadiumOverviewScreen* o = Overview(c);
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->EntryCount(), 3);
        EXPECT_EQ(o->Total(0), 2);
        EXPECT_EQ(o->UsedSpace(), 3);
        EXPECT_EQ(o->BadgeAnimation(), 76);
        // Less remaining first: the building site last.
        EXPECT_EQ(o->Entry(2).item_id, 3);
        EXPECT_EQ(o->Icon(2), 40);
        auto* picture =
            dynamic_cast<FacilityPictureScreen*>(c->ScreenOf(MenuCtrl_Construction::kPicture));
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->Mode(), 1);
        EXPECT_EQ(picture->PieceCount(), 8);
        // Removing a complete facility previews the loss of its effects.
        Choose(c, 3, 8);
        // The gauge spans the total after and before the choice. Taking away one of two complete
        // facilities moves it from 2 to 1, so low is 1 and high is 2.
        EXPECT_EQ(o->Gauge(0).low, 1);
        EXPECT_EQ(o->Gauge(0).high, 2);
        Hold({"DOWN", "DOWN"});
        // The cursor is now on the unfinished facility 3. It never counted towards the total, so
        // removing it would leave 2.
        EXPECT_EQ(o->Gauge(0).low, 2);  // the building slot previews nothing
        // The cursor is still on that third row, so facility 3 is removed and two entries remain.
        Yes(c);
        EXPECT_EQ(c->LastSound(), 1);
        EXPECT_EQ(o->EntryCount(), 2);
        // The removal is accepted with no money at all, so it costs nothing as well as paying
        // nothing.
        EXPECT_EQ(sim_state().own.funds, 0);
        // Square browses the built facilities.
        Hold({"SQUARE"});
        // Two facilities are left, which is what lets square open the browsing state.
        ASSERT_TRUE(Until([&] { return c->GetState() == 5; }));
        Hold({"CROSS"});
        ASSERT_TRUE(Until([&] { return c->GetState() == 4; }));
    });
}

TEST_F(StadiumSideTest, TheStripScrollsFromFifteenFacilitiesOn) {
    struct Case {
        int32_t facilities;
        int32_t rows;
        bool right;
    };
    // The strip has 14 places, so the case with 14 is the last to fit without an arrow. With 16
    // the row count stays at 14 and the right arrow appears.
    const Case cases[] = {{0, 0, false}, {13, 13, false}, {14, 14, false}, {16, 14, true}};
    for (const Case& k : cases) {
        Run(0, [&] {
            for (int32_t i = 0; i < k.facilities; ++i) {
                sim_works().stadium[i].item_id = 1 + i;
            }
            MenuCtrl_Construction* c = OpenReady();
            ASSERT_NE(c, nullptr);
            StadiumOverviewScreen* o = Overview(c);
            ASSERT_NE(o, nullptr);
            EXPECT_EQ(o->EntryCount(), k.facilities);
            EXPECT_EQ(o->Places().rows, k.rows);
            // Type 9 takes no space, so from nine facilities on the count is one lower: 13
            // facilities use 12 spaces and 16 use 15.
            EXPECT_EQ(o->UsedSpace(), k.facilities - (k.facilities >= 9 ? 1 : 0));  // 9: size 0
            // The strip opens at its first entry, so there is nothing to the left even when it can
            // scroll.
            EXPECT_FALSE(o->LeftArrowShown());
            EXPECT_EQ(o->RightArrowShown(), k.right);
            if (k.facilities == 13) {
                EXPECT_STREQ(o->Places().name, "pos_construction_icon_odd");
                // Thirteen entries take places 2 to 14, centred on place 8 like the single entry
                // on the clubhouse side.
                EXPECT_EQ(o->Places().first + 1, 2);
            }
        });
    }
}

TEST_F(StadiumSideTest, TheBoardsGuideFollowsItsCursorAndSquareNeedsFacilities) {
    Run(0, [&] {
        MenuCtrl_Construction* c = OpenReady();
        ASSERT_NE(c, nullptr);
        // The guide id is 200 plus the board's row, so rows 0 to 3 give 200 to 203.
        EXPECT_EQ(c->GuideId(), 200);
        for (int32_t row = 1; row <= 3; ++row) {
            Hold({"DOWN"});
            EXPECT_EQ(c->GuideSource(), 1);
            EXPECT_EQ(c->GuideId(), 200 + row);
        }
        // No facility: square does nothing and the help offers only hint 19.
        auto* help = dynamic_cast<HelpScreen*>(c->ScreenOf(MenuCtrl_Construction::kHelp));
        ASSERT_NE(help, nullptr);
        // The help has two hint places. At least one must be empty, and neither may hold button 16
        // in either of its two forms.
        const int32_t shown[2] = {help->GetShownHint(0), help->GetShownHint(1)};
        EXPECT_TRUE(shown[0] == -1 || shown[1] == -1);
        for (int32_t h : shown) {
            EXPECT_NE(h, HelpScreen::HintOf(16, false));
            EXPECT_NE(h, HelpScreen::HintOf(16, true));
        }
        Hold({"SQUARE"});
        // The state is read straight after the key, since there is no change to wait for.
        EXPECT_EQ(c->GetState(), 4);
        // Triangle shows the current stadium in full; cross goes back.
        Hold({"TRIANGLE"});
        ASSERT_TRUE(Until([&] { return c->GetState() == 11; }));
        Hold({"CROSS"});
        ASSERT_TRUE(Until([&] { return c->GetState() == 4; }));
    });
}

// The top needs no helper of its own; a separate fixture name keeps its test in its own suite.
class ConstructionTopTest : public ConstructionTest {};

TEST_F(ConstructionTopTest, TheGridPushesEitherSideAndComesBackToTheCellChosen) {
    Run(0, [&] {
        ASSERT_NE(gTutorialTrigger, nullptr);
        // Tutorial counter 2 is armed on its date, the second half of February's first week.
        TutorialTrigger::SetShownMask(0);
        gTutorialTrigger->UpdateByDate(0, 1, 0, 1);
        // Both values are read before the menu opens, because opening the top uses the tutorial
        // up. They are checked further down.
        const bool due = gTutorialTrigger->IsDue(2, 0);
        const int32_t before = gTutorialTrigger->Counter(2);
        // The slot is opened by hand, without the fixture's Open, so that the controller can be
        // changed between its creation and its push. Its heap is 3 MiB, and the controller is
        // created on it.
        const int32_t slot = menu_->OpenMenuSlot("CONSTRUCTION_TOP", 3072 * 1024, 16);
        MenuSlot* s = menu_->GetMenuSlot(slot);
        ASSERT_NE(s, nullptr);
        MenuCtrl* made = CreateMenuCtrl("MenuCtrl_ConstructionTop", menu_, nullptr, 0, &s->heap);
        auto* top = dynamic_cast<MenuCtrl_ConstructionTop*>(made);
        ASSERT_NE(top, nullptr);
        EXPECT_EQ(top->musicId, 23);
        EXPECT_EQ(top->voiceId, 6);
        // This has to come before PushScreen. The ids were checked first because they are lost
        // here.
        top->musicId = top->voiceId = -1;  // no sound to wait for here
        ASSERT_TRUE(menu_->PushScreen(made, 0, 1, slot));
        // The push is a pending transition until it is committed.
        menu_->CommitTransition();
        ASSERT_TRUE(Until([&] { return top->GetState() == 1 && top->GuideId() == 100; }));
        // Tutorial 22 was opened over the menu and its counter counted once.
        EXPECT_TRUE(due);
        EXPECT_NE(before, -1);
        // Counter 2 has bit 2 of the mask: a mask of 4 shifted right by 2 gives 1.
        EXPECT_EQ((TutorialTrigger::ShownMask() >> 2) & 1u, 1u);
        // The tutorial (a stand-in here) closes; the grid is back.
        ASSERT_TRUE(Until([&] { return OnTop(top) && top->GetState() == 1; }));
        EXPECT_FALSE(gTutorialTrigger->IsDue(2, 0));
        Hold({"RIGHT"});
        // The guide id is 100 plus the cell, so 101 is the clubhouse cell.
        EXPECT_EQ(top->GuideId(), 101);
        Hold({"CIRCLE"});
        // Top() is an index that can be negative when there is no entry, so it is tested before
        // the controller on top is compared.
        ASSERT_TRUE(Until([&] { return menu_->Top() >= 0 && !OnTop(top); }));
        // The cast confirms which side was pushed: any controller but the clubhouse's gives null.
        auto* side = dynamic_cast<MenuCtrl_ClubFacility*>(menu_->Entry(menu_->Top())->controller);
        ASSERT_NE(side, nullptr);
        const MenuSlot* sideSlot = menu_->GetMenuSlot(menu_->Entry(menu_->Top())->slot);
        ASSERT_NE(sideSlot, nullptr);
        // The side runs in a slot of its own, apart from the top's CONSTRUCTION_TOP.
        EXPECT_STREQ(sideSlot->name, "CONSTRUCTION");
        // The side must be at its menu before CROSS is sent, or the cancel could arrive while it
        // is still opening.
        ASSERT_TRUE(Until([&] { return side->GetState() == 4; }));
        // Cancel leaves the clubhouse side; the top comes back on the clubhouse cell.
        Hold({"CROSS"}, [&] { return OnTop(top); });
        ASSERT_TRUE(Until([&] { return OnTop(top) && top->GetState() == 1; }, 400));
        // The cursor is 1 and not the initial 0, so the grid has kept the cell that was chosen
        // before the side was pushed.
        EXPECT_EQ(top->GetScreenCursor(top->GridHandle()), 1);
        EXPECT_EQ(top->LastDecision(), 1);
    });
}

}  // namespace
