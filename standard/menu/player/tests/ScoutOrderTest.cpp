// The scout orders on the menu task: the three tabs over a working copy of the season's
// orders, the popups, clear order, the region chooser and decide, which saves all three.
#include <gtest/gtest.h>

#include "standard/menu/player/MenuCtrl_ScoutOrder.h"
#include "standard/menu/player/PlayerMenuControllers.h"
#include "standard/menu/player/ScoutOrderScreens.h"
#include "standard/menu/player/tests/PlayerMenuTestSupport.h"
#include "standard/sim/sim_scouting.h"
#include "standard/ui/MenuScreen.h"

namespace {

class ScoutOrders : public playertest::PlayerMenuTest {
  protected:
    void SetUp() override {
        playertest::WritePlayerMenuDisc();
        ClearMenuControllers();
        RegisterPlayerMenuControllers();
    }
    static bool Waits(const MenuCtrl& c, int32_t handle) {
        return playertest::WaitsForInput(c, handle);
    }
    static bool OnTab(const MenuCtrl_ScoutOrder& c) {
        return c.GetState() == 2 && Waits(c, c.TabHandle(c.CurrentScout()));
    }
    static ScoutOrderScreen* Tab(const MenuCtrl_ScoutOrder& c, int32_t scout) {
        return dynamic_cast<ScoutOrderScreen*>(c.GetScreen(c.TabHandle(scout)));
    }
    void RunOrders(int32_t scout, const std::function<void(MenuCtrl_ScoutOrder&)>& body,
                   const std::function<void()>& before = {}) {
        scout_ = scout;
        Run<MenuCtrl_ScoutOrder>(
            "MenuCtrl_ScoutOrder", "SCOUT_ORDER", 3145728u, &scout_, sizeof scout_,
            [&](MenuCtrl_ScoutOrder& c) {
                ASSERT_TRUE(Until([&] { return OnTab(c); }));
                body(c);
            },
            [&] {
                for (int32_t s = 0; s < 3; ++s) {
                    sim_scout_order_set(ScoutOrder{}, s);
                }
                if (before) {
                    before();
                }
            });
    }
    // The current tab's cursor on `cell`, decided.
    void Decide(MenuCtrl_ScoutOrder& c, int32_t cell) {
        ASSERT_TRUE(Until([&] { return OnTab(c); }));
        c.GetScreen(c.TabHandle(c.CurrentScout()))->SetCursor(cell);
        app_->Frame();
        Press({"CIRCLE"});
    }
    // Opens the popup of the tab's cell and decides its cell `cell`.
    void InPopup(MenuCtrl_ScoutOrder& c, int32_t tabCell, int32_t row, int32_t cell) {
        Decide(c, tabCell);
        const int32_t h = c.PopupHandle(row);
        ASSERT_TRUE(Until([&] { return c.GetState() == 5 && Waits(c, h); }));
        c.GetScreen(h)->SetCursor(cell);
        app_->Frame();
        Press({"CIRCLE"});
    }
    bool Gone() const { return menu_->Current() == nullptr; }
    int32_t scout_ = 0;
};

// Edits on two tabs stay in the working copy across tab changes and reach the season data
// only through decide, all three at once; the cancel button only moves to decide.
TEST_F(ScoutOrders, TabsKeepEditsAndDecideSavesAllThree) {
    RunOrders(0, [&](MenuCtrl_ScoutOrder& c) {
        EXPECT_EQ(Message(c), 800);
        InPopup(c, 1, 1, 1);  // age class 22..31
        ASSERT_TRUE(Until([&] { return OnTab(c); }));
        EXPECT_EQ(c.WorkingOrder(0).filter, 0x08);
        EXPECT_EQ(c.WorkingOrder(0).age_class, 1);
        EXPECT_EQ(Tab(c, 0)->PanelAnimation(ScoutOrderScreen::kAge), 205);
        Press({"R"});
        Press({"R"});
        ASSERT_TRUE(Until([&] { return c.CurrentScout() == 2 && OnTab(c); }));
        InPopup(c, 0, 2, 3);  // scout 2's first cell is the area row
        ASSERT_TRUE(Until([&] { return OnTab(c); }));
        EXPECT_EQ(c.WorkingOrder(2).filter, 0x04);
        EXPECT_EQ(c.WorkingOrder(2).style_group, 3);
        Press({"L"});
        Press({"L"});
        ASSERT_TRUE(Until([&] { return c.CurrentScout() == 0 && OnTab(c); }));
        EXPECT_EQ(c.WorkingOrder(0).age_class, 1);
        EXPECT_EQ(sim_scout_order(0).filter, 0);
        EXPECT_EQ(sim_scout_order(2).filter, 0);
        Press({"CROSS"});
        app_->Frame();
        EXPECT_EQ(c.GetScreen(c.TabHandle(0))->GetCursor(), 5);
        EXPECT_EQ(c.GetState(), 2);
        Press({"CIRCLE"});
        ASSERT_TRUE(Until([&] { return Gone(); }, 80));
        EXPECT_EQ(sim_scout_order(0).filter, 0x08);
        EXPECT_EQ(sim_scout_order(0).age_class, 1);
        EXPECT_EQ(sim_scout_order(1).filter, 0);
        EXPECT_EQ(sim_scout_order(2).filter, 0x04);
        EXPECT_EQ(sim_scout_order(2).style_group, 3);
    });
}

// Up and down move along the order's rows, L and R turn the tabs and leave the rows alone.
TEST_F(ScoutOrders, UpAndDownMoveTheRowsLAndRTurnTheTabs) {
    RunOrders(0, [&](MenuCtrl_ScoutOrder& c) {
        Press({"DOWN"});
        Press({"DOWN"});
        ASSERT_TRUE(Until([&] { return c.CurrentRow() == 2 && OnTab(c); }));
        EXPECT_EQ(c.ShownRowMessage(), 802);
        EXPECT_EQ(c.CurrentScout(), 0);
        Press({"R"});
        ASSERT_TRUE(Until([&] { return c.CurrentScout() == 1 && OnTab(c); }));
        EXPECT_EQ(c.GetScreen(c.TabHandle(0))->GetCursor(), 2);
        EXPECT_EQ(c.GetScreen(c.TabHandle(1))->GetCursor(), 0);
        Press({"DOWN"});
        ASSERT_TRUE(Until([&] { return c.GetScreen(c.TabHandle(1))->GetCursor() == 1; }));
        EXPECT_EQ(c.CurrentScout(), 1);
    });
}

// Scout 0's tab has no region row (its region panel shows region 1 whatever the order says);
// clear order zeroes every field, flags included; the rows choose their popups and lines.
TEST_F(ScoutOrders, ScoutZeroHasNoRegionRowAndClearZeroesTheOrder) {
    RunOrders(
        0,
        [&](MenuCtrl_ScoutOrder& c) {
            ScoutOrderScreen* tab = Tab(c, 0);
            ASSERT_NE(tab, nullptr);
            EXPECT_EQ(tab->CellCount(), 6);
            EXPECT_EQ(tab->PanelAnimation(ScoutOrderScreen::kRegion), 216);
            EXPECT_EQ(tab->PanelAnimation(ScoutOrderScreen::kPositions), 187);
            EXPECT_EQ(tab->PositionAnimation(0), 228);
            EXPECT_EQ(tab->PositionAnimation(1), 229);
            EXPECT_EQ(tab->PanelAnimation(ScoutOrderScreen::kAge), 206);
            EXPECT_EQ(tab->PanelAnimation(ScoutOrderScreen::kKeyword), 222);
            // Cell 3 is the keyword row: its popup is drawn and line 804 shown.
            tab->SetCursor(3);
            ASSERT_TRUE(Until([&] { return c.CurrentRow() == 4; }));
            EXPECT_EQ(c.ShownRowMessage(), 804);
            EXPECT_FALSE(c.TestScreenFlags(c.PopupHandle(4), MenuScreen::kFlagNoDraw));
            EXPECT_TRUE(c.TestScreenFlags(c.PopupHandle(3), MenuScreen::kFlagNoDraw));
            Decide(c, 4);
            ASSERT_TRUE(Until([&] { return OnTab(c); }));
            const ScoutOrder& o = c.WorkingOrder(0);
            EXPECT_EQ(o.filter, 0);
            EXPECT_EQ(o.region, 0);
            EXPECT_EQ(o.position, 0);
            EXPECT_EQ(o.style_group, 0);
            EXPECT_EQ(o.age_class, 0);
            EXPECT_EQ(o.order_type, 0);
            EXPECT_EQ(tab->PanelAnimation(ScoutOrderScreen::kPositions), 188);
            EXPECT_EQ(tab->PanelAnimation(ScoutOrderScreen::kAge), 207);
            EXPECT_EQ(tab->PanelAnimation(ScoutOrderScreen::kRegion), 216);
            EXPECT_EQ(sim_scout_order(0).filter, 0x1f);
        },
        [] {
            sim_scout_order_set(ScoutOrder{0x1f, 5, 0x1, 2, 2, 3}, 0);
        });
}

// The region popup's first choice runs the chooser (scout 1's refuses area 1); a cancelled
// map clears the region condition and returns to the region popup, a chosen area sets it.
TEST_F(ScoutOrders, TheRegionChooserSetsOrClearsTheRegion) {
    RunOrders(
        1,
        [&](MenuCtrl_ScoutOrder& c) {
            ScoutRegionChooser* chooser = c.Chooser(0);
            ASSERT_NE(chooser, nullptr);
            EXPECT_FALSE(chooser->IsSelectable(1));
            EXPECT_TRUE(c.Chooser(1)->IsSelectable(1));
            InPopup(c, 3, 3, 0);
            ASSERT_TRUE(Until(
                [&] { return c.GetActiveChild() == chooser && chooser->GetState() == 2; }, 80));
            Press({"CROSS"});
            ASSERT_TRUE(Until([&] { return c.GetState() == 5 && Waits(c, c.PopupHandle(3)); }, 80));
            EXPECT_EQ(c.WorkingOrder(1).filter, 0);
            EXPECT_EQ(c.WorkingOrder(1).region, 0);
            c.GetScreen(c.PopupHandle(3))->SetCursor(0);
            app_->Frame();
            Press({"CIRCLE"});
            ASSERT_TRUE(Until(
                [&] { return c.GetActiveChild() == chooser && chooser->GetState() == 2; }, 80));
            Press({"CIRCLE"});
            ASSERT_TRUE(Until([&] { return OnTab(c); }, 80));
            const int32_t area = chooser->DecidedArea();
            EXPECT_NE(area, 0);
            EXPECT_NE(area, 1);
            EXPECT_EQ(c.WorkingOrder(1).filter, 0x01);
            EXPECT_EQ(c.WorkingOrder(1).region, area);
            EXPECT_EQ(Tab(c, 1)->PanelAnimation(ScoutOrderScreen::kRegion), 216);
        },
        [] {
            sim_scout_order_set(ScoutOrder{0x01, 4, 0, 0, 0, 0}, 1);
        });
}

}  // namespace
