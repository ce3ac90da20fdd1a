// The promotion menus on the real menu task with a scripted pad: the calendar sub-controller in
// its four modes under an owner of the test's own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "standard/menu/player/MenuCtrl_PromoCalendar.h"
#include "standard/menu/player/PlayerMenuControllers.h"
#include "standard/menu/player/PromoCalendar.h"
#include "standard/menu/player/PromoInfoScreens.h"
#include "standard/menu/player/PromoSettingScreens.h"
#include "standard/menu/player/tests/PlayerMenuTestSupport.h"
#include "standard/sim/sim_promotion.h"
#include "standard/sim/sim_schedule.h"
#include "standard/ui/MenuScreen.h"
#include "tools/simtables/PromotionTables.h"
#include "tools/stdfixtures/AppearanceFixtures.h"
#include "tools/stdfixtures/CommonScreenFixtures.h"
#include "tools/stdfixtures/PromotionFixtures.h"
#include "tools/stdfixtures/TextFixtures.h"

namespace {

// The month shared by the season date, the assignments and the Slot lookups; with a different
// month in one of them, a test would read half-weeks the menu is not showing.
constexpr int32_t kMonth = 2;

// Runs the calendar as its child 0, as the club schedule does; counts the owner hooks.
class CalendarOwner : public MenuCtrl {
  public:
    using MenuCtrl::MenuCtrl;
    // Room for the children is allocated before the child is created, and the calendar becomes
    // child 0, the index the tests pass to RunChild.
    void CreateScreens() override {
        AllocChildren(1);
        calendar = CreateChild<MenuCtrl_PromoCalendar>();
        if (calendar != nullptr) {
            // The hooks are lambdas without captures that get the owner back through the void
            // pointer, so each has to cast it to CalendarOwner, the type of the `this` stored
            // beside them.
            calendar->SetOwnerHooks(
                {this, [](void* o) { ++static_cast<CalendarOwner*>(o)->redraws; },
                 [](void* o) { static_cast<CalendarOwner*>(o)->backedOut = 1; }});
        }
    }
    // Answers 1 on the first call and 2 on each later one; the counter belongs to the owner
    // object, so a new owner starts with 1 again.
    int32_t Update() override { return ready_++ == 0 ? 1 : 2; }

    // Stays null when the child could not be created, which is why RunCalendar checks it before it
    // calls a test body.
    MenuCtrl_PromoCalendar* calendar = nullptr;
    // A running count, so tests compare it with a value taken just before the step they check.
    int32_t redraws = 0;
    // Set by the second hook and never cleared, so a test can check it once for 0 and once for 1
    // within the same run.
    int32_t backedOut = 0;

  private:
    int32_t ready_ = 0;
};

// Fixture for the promotion menus: a disc with the promotion tables and files, the controllers
// registered, and a season with known stock. The plan, loan and player fixtures further down
// derive from it and add what they need after its SetUp.
class PromoMenus : public playertest::PlayerMenuTest {
  protected:
    void SetUp() override {
        // The promotion tables go into the sample world while the disc is being written, so the
        // menus read them from the disc like the other tables.
        playertest::WritePlayerMenuDisc(
            [](simtables::World& w) { simtables::addPromotionTables(w); });
        const std::string disc = (AppRoot() / "disc").string();
        for (const auto& [id, data] : stdfix::promotionFiles()) {
            ASSERT_TRUE(stdfix::writeDiscFileById(disc, id, data));
        }
        for (const auto& [id, data] : stdfix::sampleDiscFiles()) {
            // Just these four of the sample files are added; the others are left out, and tests
            // that need more write them in their own set-up.
            if (id == 236 || id == 17 || id == 20 || id == 358) {
                ASSERT_TRUE(stdfix::writeDiscFileById(disc, id, data));
            }
        }
        // The registry is emptied first, so that controllers registered earlier do not remain; the
        // test's own owner is added last.
        ClearMenuControllers();
        RegisterPlayerMenuControllers();
        RegisterMenuController<CalendarOwner>("CalendarOwner");
    }
    // Month 2 from its first half-week, every promotion available with a stock of 2.
    static void Season() {
        // The step is derived from month, week and half, so the four fields have to be changed
        // together.
        SeasonDate& d = sim_state().date;
        d.month = kMonth;
        d.week = 0;
        d.half = 0;
        d.step = static_cast<uint8_t>(sim_step_code(kMonth, 0, 0));
        for (int32_t p = 0; p < kSimPromotions; ++p) {
            // The whole record is cleared before the two fields are set, so a player chosen for
            // the promotion earlier does not remain. Calendar slots are not touched, and
            // promotions already scheduled stay there.
            sim_schedule_item_state(p) = {};
            sim_schedule_item_state(p).available = 1;
            sim_schedule_item_state(p).stock = 2;
        }
    }
    void RunCalendar(const std::function<void(CalendarOwner&, MenuCtrl_PromoCalendar&)>& body) {
        // Season runs twice: once through the last argument, and once more at the start of the
        // body, because the set-up in between changes which promotions are available.
        Run<CalendarOwner>(
            "CalendarOwner", "SCHEDULE", 5373952u, nullptr, 0,
            [&](CalendarOwner& owner) {
                ASSERT_NE(owner.calendar, nullptr);
                // After the set-up's availability conditions.
                Season();
                body(owner, *owner.calendar);
            },
            [] { Season(); });
    }
    // A screen that does not exist yet counts as not waiting, so this can be polled from the
    // moment a controller starts. Tests wait for it before pressing a button, so the press reaches
    // a screen that takes input.
    static bool Waits(const MenuCtrl& c, int32_t handle) {
        MenuScreen* s = c.GetScreen(handle);
        return s != nullptr && s->GetStatus() == 3;
    }
    // Answers the promotion id in one slot of a half-week of kMonth, or 0 when the slot is empty.
    static int32_t Slot(int32_t week, int32_t half, int32_t slot) {
        int32_t ids[2] = {};
        PromoCalendar::Get(ids, kMonth, week, half);
        return ids[slot];
    }
};

TEST_F(PromoMenus, SettingKeepsACursorPerTabAndAsksBeforeRemoving) {
    RunCalendar([&](CalendarOwner& owner, MenuCtrl_PromoCalendar& c) {
        PromoCalendar::Assign(kMonth, 0, 1, 0, 6);
        c.ShowSetting();
        // The mode is chosen by the Show call before the child runs; RunChild then starts child 0,
        // and the loops below wait for its first screen.
        owner.RunChild(0, 0);
        const int32_t list = c.Handle(MenuCtrl_PromoCalendar::kCalendar);
        ASSERT_TRUE(Until([&] { return c.GetState() == 1 && Waits(c, list); }));
        auto* calendar = static_cast<PromoSettingListScreen*>(c.GetScreen(list));
        // Without fixtures only the off-day tab offers half-weeks: all eight.
        Press({"R", "R"});
        ASSERT_TRUE(Until([&] { return c.Tab() == 2; }));
        ASSERT_EQ(calendar->RecordCount(), 8);
        // Down: the second half-week (entries run two a row), slot 0 (promotion 6).
        Press({"DOWN"});
        ASSERT_TRUE(Until([&] { return c.ShownWeek() == 0 && c.ShownHalf() == 1; }));
        // The cursor is remembered here because the next two checks compare with it: once as the
        // value kept for tab 2 while tab 1 is shown, and once as the live cursor after returning.
        const int32_t cursor = c.GetScreenCursor(list);
        Press({"L"});
        ASSERT_TRUE(Until([&] { return c.Tab() == 1; }));
        EXPECT_EQ(c.TabCursor(2), cursor);
        Press({"R"});
        ASSERT_TRUE(Until([&] { return c.Tab() == 2; }));
        EXPECT_EQ(c.GetScreenCursor(list), cursor);
        // Deciding the occupied slot asks to remove it; no picker.
        Press({"CIRCLE"});
        ASSERT_TRUE(Until([&] { return c.GetState() == 7; }));
        // State 7 alone would not show that the picker stayed closed, so its hidden flag is
        // checked as well.
        EXPECT_TRUE(c.TestScreenFlags(c.Handle(MenuCtrl_PromoCalendar::kPickList),
                                      MenuScreen::kFlagHidden));
        ASSERT_TRUE(Until([&] { return Waits(c, c.Handle(MenuCtrl_PromoCalendar::kPrompt)); }));
        // Taken before the confirmation, so that just the redraws caused by the removal count.
        const int32_t redraws = owner.redraws;
        Press({"CIRCLE"});
        ASSERT_TRUE(Until([&] { return c.GetState() == 1; }));
        EXPECT_EQ(Slot(0, 1, 0), 0);
        // Scheduling took the stock from 2 to 1, and the removal gives that one back.
        EXPECT_EQ(sim_promotion_stock(6), 2);
        EXPECT_GT(owner.redraws, redraws);
    });
}

TEST_F(PromoMenus, AnEmptySlotIsFilledFromThePicker) {
    RunCalendar([&](CalendarOwner& owner, MenuCtrl_PromoCalendar& c) {
        c.ShowSetting();
        owner.RunChild(0, 0);
        const int32_t list = c.Handle(MenuCtrl_PromoCalendar::kCalendar);
        ASSERT_TRUE(Until([&] { return c.GetState() == 1 && Waits(c, list); }));
        Press({"R", "R"});
        ASSERT_TRUE(Until([&] { return c.Tab() == 2; }));
        // The off-day tab lists the off-day promotions (venue kind 0) in stock, by category.
        Press({"CIRCLE"});
        ASSERT_TRUE(Until([&] { return c.GetState() == 5; }));
        for (int32_t k = 0; k < 5; ++k) {
            for (int32_t i = 0; i < c.PickCount(k); ++i) {
                EXPECT_EQ(simtables::samplePromotionVenue(c.Pick(k, i).promotion), 0);
                // The pick lists are numbered from 0 and the categories from 1, so list k holds
                // category k + 1.
                EXPECT_EQ(sim_promotion_category(c.Pick(k, i).promotion), k + 1);
            }
        }
        // The promotion is read from the category the picker has open, at the top row, which is
        // the one the first press decides.
        const int32_t first = c.Pick(c.Category(), 0).promotion;
        ASSERT_NE(first, 0);
        ASSERT_TRUE(Until([&] { return Waits(c, c.Handle(MenuCtrl_PromoCalendar::kPickList)); }));
        Press({"CIRCLE"});
        ASSERT_TRUE(Until([&] { return c.GetState() == 1; }));
        EXPECT_EQ(Slot(0, 0, 0), first);
        EXPECT_EQ(sim_promotion_stock(first), 1);
        // The same promotion into the second slot: refused with message 10002.
        ASSERT_TRUE(Until([&] { return Waits(c, list); }));
        // RIGHT moves from slot 0 to slot 1 of the same half-week, where the top row of the picker
        // is still the promotion just placed.
        Press({"RIGHT", "CIRCLE"});
        ASSERT_TRUE(Until([&] { return Waits(c, c.Handle(MenuCtrl_PromoCalendar::kPickList)); }));
        Press({"CIRCLE"});
        ASSERT_TRUE(Until([&] { return Message(c) == 10002; }));
        // A refusal leaves the picker open in state 5, so the test has to cancel before it can
        // return to the calendar.
        EXPECT_EQ(c.GetState(), 5);
        EXPECT_EQ(Slot(0, 0, 1), 0);
        Press({"CROSS"});
        ASSERT_TRUE(Until([&] { return c.GetState() == 1 && Waits(c, list); }));
        // Nothing in stock: message 10001 and the calendar stays.
        for (int32_t p = 0; p < kSimPromotions; ++p) {
            // All stock is removed while the calendar is on screen, which shows that the check is
            // made when the slot is decided.
            sim_schedule_item_state(p).stock = 0;
        }
        Press({"CIRCLE"});
        ASSERT_TRUE(Until([&] { return Message(c) == 10001; }));
        EXPECT_EQ(c.GetState(), 1);
    });
}

TEST_F(PromoMenus, TheProposalCountsTheHalfWeeksOwnStockAsFree) {
    RunCalendar([&](CalendarOwner& owner, MenuCtrl_PromoCalendar& c) {
        // Two off-day promotions only, both scheduled in the first half-week with no stock
        // left: the proposal for that half-week may still take them.
        for (int32_t p = 0; p < kSimPromotions; ++p) {
            sim_schedule_item_state(p).stock = 0;
        }
        // Each of the two gets a stock of 1, and scheduling them below uses it up. Without
        // counting the half-week's own promotions as free, the proposal would find nothing.
        sim_schedule_item_state(6).stock = 1;
        sim_schedule_item_state(12).stock = 1;
        ASSERT_EQ(simtables::samplePromotionVenue(12), 0);
        PromoCalendar::Assign(kMonth, 0, 0, 0, 6);
        PromoCalendar::Assign(kMonth, 0, 0, 1, 12);
        c.ShowSetting();
        owner.RunChild(0, 0);
        const int32_t list = c.Handle(MenuCtrl_PromoCalendar::kCalendar);
        ASSERT_TRUE(Until([&] { return c.GetState() == 1 && Waits(c, list); }));
        Press({"R", "R"});
        ASSERT_TRUE(Until([&] { return c.Tab() == 2 && c.ShownWeek() == 0; }));
        const PromotionProposal p = c.Proposal();
        // Either order is accepted, since the rule under test is which promotions are proposed and
        // not which slot each one gets.
        EXPECT_TRUE((p.ids[0] == 6 && p.ids[1] == 12) || (p.ids[0] == 12 && p.ids[1] == 6));
        // The half-week's own promotions are back in place, the stock unchanged.
        EXPECT_EQ(Slot(0, 0, 0), 6);
        EXPECT_EQ(Slot(0, 0, 1), 12);
        // Working out the proposal must not change the season: the stock is back at 0, not left at
        // the 1 that was counted as free.
        EXPECT_EQ(sim_promotion_stock(6), 0);
        // The next half-week's proposal finds no stock: two empty ids, and taking it (square)
        // empties that half-week.
        PromoCalendar::Assign(kMonth, 0, 1, 0, 6);
        Press({"DOWN"});
        ASSERT_TRUE(Until([&] { return c.ShownHalf() == 1; }));
        EXPECT_EQ(c.Proposal().ids[0], 0);
        EXPECT_EQ(c.Proposal().ids[1], 0);
        Press({"SQUARE"});
        ASSERT_TRUE(Until([&] { return Slot(0, 1, 0) == 0; }));
        EXPECT_EQ(sim_promotion_stock(6), 1);
        // Square changes the half-week under the cursor alone; the first one still holds the same
        // promotion.
        EXPECT_EQ(Slot(0, 0, 0), 6);
    });
}

TEST_F(PromoMenus, CancellingOneOfTwoKeepsTheOther) {
    RunCalendar([&](CalendarOwner& owner, MenuCtrl_PromoCalendar& c) {
        PromoCalendar::Assign(kMonth, 1, 0, 0, 6);
        PromoCalendar::Assign(kMonth, 1, 0, 1, 12);
        // With two promotions in the half-week the menu opens the two-cell grid, and with one left
        // it opens kSelectOne further down. Both wait in state 11, so the tests tell them apart by
        // the screen handle.
        c.CancelInHalfWeek(1, 0);
        owner.RunChild(0, 0);
        const int32_t grid = c.Handle(MenuCtrl_PromoCalendar::kSelectTwo);
        ASSERT_TRUE(Until([&] { return c.GetState() == 11 && Waits(c, grid); }));
        // The right cell (promotion 12), yes.
        Press({"RIGHT", "CIRCLE"});
        ASSERT_TRUE(Until([&] { return c.GetState() == 12; }));
        ASSERT_TRUE(Until([&] { return Waits(c, c.Handle(MenuCtrl_PromoCalendar::kPrompt)); }));
        Press({"CIRCLE"});
        ASSERT_TRUE(Until([&] { return c.GetState() == 19; }));
        EXPECT_EQ(Slot(1, 0, 0), 6);
        EXPECT_EQ(Slot(1, 0, 1), 0);
        EXPECT_EQ(sim_promotion_stock(12), 2);
        // State 19 is reached both after a cancellation and after backing out; the owner can tell
        // the two apart by this flag alone.
        EXPECT_EQ(owner.backedOut, 0);
        // Leaving the one left without cancelling sets the owner's flag.
        c.CancelInHalfWeek(1, 0);
        owner.RunChild(0, 0);
        ASSERT_TRUE(Until([&] {
            return c.GetState() == 11 && Waits(c, c.Handle(MenuCtrl_PromoCalendar::kSelectOne));
        }));
        Press({"CROSS"});
        ASSERT_TRUE(Until([&] { return c.GetState() == 19; }));
        EXPECT_EQ(owner.backedOut, 1);
        EXPECT_EQ(Slot(1, 0, 0), 6);
    });
}

TEST_F(PromoMenus, ThePlanViewOnlyCloses) {
    RunCalendar([&](CalendarOwner& owner, MenuCtrl_PromoCalendar& c) {
        c.ShowPlan(2, 1);
        owner.RunChild(0, 0);
        const int32_t list = c.Handle(MenuCtrl_PromoCalendar::kPickList);
        ASSERT_TRUE(Until([&] { return c.GetState() == 16 && Waits(c, list); }));
        // Plan 2 at level 1 stocks promotions i with i % 5 < 2 by 2: category 1 (i % 5 == 0)
        // and 2 (i % 5 == 1).
        EXPECT_GT(c.PickCount(0), 0);
        EXPECT_GT(c.PickCount(1), 0);
        // Season gave each promotion a stock of 2, so an empty third category shows that the list
        // follows the plan and not the season's stock.
        EXPECT_EQ(c.PickCount(2), 0);
        EXPECT_EQ(c.Pick(0, 0).stock, 2);
        EXPECT_NE(c.ShownHint(), 0);
        Press({"CIRCLE"});
        ASSERT_TRUE(Until([&] { return c.GetState() == 19; }));
        for (int32_t s = 0; s < 8; ++s) {
            // The confirm button closes the view without scheduling anything: all 16 slots of the
            // month are still empty.
            EXPECT_EQ(Slot(s / 2, s % 2, 0), 0);
            EXPECT_EQ(Slot(s / 2, s % 2, 1), 0);
        }
        EXPECT_EQ(sim_promotion_stock(5), 2);
    });
}

TEST_F(PromoMenus, AHalfWeekIsShownUntilAButton) {
    RunCalendar([&](CalendarOwner& owner, MenuCtrl_PromoCalendar& c) {
        // An empty half-week is refused with 1 and nothing is opened; the child is run only after
        // the second call has answered 0.
        EXPECT_EQ(c.ShowHalfWeek(kMonth, 2, 0), 1);
        PromoCalendar::Assign(kMonth, 2, 0, 1, 7);
        ASSERT_EQ(c.ShowHalfWeek(kMonth, 2, 0), 0);
        owner.RunChild(0, 0);
        const int32_t single = c.Handle(MenuCtrl_PromoCalendar::kSingleInfo);
        ASSERT_TRUE(Until([&] { return c.GetState() == 9 && Waits(c, single); }));
        auto* info = static_cast<PromoInfoScreen*>(c.GetScreen(single));
        EXPECT_EQ(info->Promotion(), 7);
        // The stock shown is what remains after scheduling: 2 - 1 = 1.
        EXPECT_EQ(info->Stock(), 1);
        // The photo arrives some frames after the screen is ready, so PhotoShown is read once
        // nothing is pending.
        ASSERT_TRUE(Until([&] { return !info->PhotoPending(); }));
        EXPECT_EQ(info->PhotoShown(), 7);
        Press({"CROSS"});
        ASSERT_TRUE(Until([&] { return c.GetState() == 19; }));
    });
}

}  // namespace

#include "standard/app/TaskEventHuman.h"
#include "standard/menu/player/MenuCtrl_PromoPlan.h"
#include "standard/menu/player/PlanScreens.h"
#include "standard/sim/sim_funds.h"

namespace {

// The player menus' registration makes "PROMO_PLAN" the plan controller, not a stand-in.
class PromoPlan : public PromoMenus {
  protected:
    // Runs the shared set-up first, because that is what empties and refills the controller
    // registry checked here.
    void SetUp() override {
        PromoMenus::SetUp();
        ASSERT_TRUE(IsMenuControllerRegistered("MenuCtrl_PromoPlan"));
    }
    // Runs the plan menu for a given year and funds. Both are set after Season, and `before` comes
    // last, so a test can change any of it before the menu starts.
    void RunPlan(int32_t year, int32_t funds, const std::function<void(MenuCtrl_PromoPlan&)>& body,
                 const std::function<void()>& before = {}) {
        Run<MenuCtrl_PromoPlan>("MenuCtrl_PromoPlan", "PROMO_PLAN", 7340032u, nullptr, 0, body,
                                [&] {
                                    Season();
                                    sim_state().date.year_index = static_cast<uint16_t>(year);
                                    sim_state().own.funds = funds;
                                    if (before) {
                                        before();
                                    }
                                });
    }
    // Looks up task 4 and answers null when it is missing or of another type. The test that uses
    // it creates the task itself in its `before` step.
    static TaskEventHuman* People() {
        return dynamic_cast<TaskEventHuman*>(gTaskManager->GetTask(4));
    }
    // Acknowledges the introduction until the plan menu takes its choice; each message said
    // once (a press may first complete a message's text).
    void ToTheMenu(MenuCtrl_PromoPlan& c, std::vector<int32_t>* said) {
        // State 3 shows a message and state 4 is the menu. The limit of 12 presses ends the loop
        // if the introduction never does, and the wait after it then fails.
        for (int32_t n = 0; n < 12 && c.GetState() != 4; ++n) {
            ASSERT_TRUE(Until([&] { return c.GetState() == 3 || c.GetState() == 4; }));
            if (c.GetState() == 4) {
                break;
            }
            // A press may only complete the text, which leaves the same message up for another
            // round, so a message equal to the last one noted is not added again.
            if (said->empty() || said->back() != Message(c)) {
                said->push_back(Message(c));
            }
            Press({"CIRCLE"});
        }
        ASSERT_TRUE(Until(
            [&] { return c.GetState() == 4 && Waits(c, c.Handle(MenuCtrl_PromoPlan::kMenu)); }));
    }
};

TEST_F(PromoPlan, ACostEqualToTheFundsIsPaidAndTheStockReplaced) {
    // Plan 1 at level 0 costs 10 thousands: 10,000 funds units.
    ASSERT_EQ(simtables::samplePlanCost(1, 0), 10);
    RunPlan(0, 10000, [&](MenuCtrl_PromoPlan& c) {
        std::vector<int32_t> said;
        ToTheMenu(c, &said);
        // Year 0 has the long introduction of three messages; the tests that start in year 1 get
        // message 103 alone.
        EXPECT_EQ(said, (std::vector<int32_t>{100, 101, 102}));
        auto* detail =
            static_cast<PlanDetailScreen*>(c.GetScreen(c.Handle(MenuCtrl_PromoPlan::kDetail)));
        // The menu opens on plan 1. Waiting for the photo as well keeps the checks below from
        // reading a detail that is still loading.
        ASSERT_TRUE(Until([&] { return detail->Plan() == 1 && !detail->PhotoPending(); }));
        EXPECT_EQ(detail->Cost(), 10000);
        EXPECT_EQ(detail->TextId(), 3);
        EXPECT_EQ(detail->PhotoShown(), 18);
        // Promotion 5 is scheduled: buying replaces its stock too.
        PromoCalendar::Assign(kMonth, 3, 0, 0, 5);
        Press({"CIRCLE"});
        // State 5 is the question before buying; nothing has been paid until the second press
        // answers it.
        ASSERT_TRUE(Until([&] { return c.GetState() == 5; }));
        ASSERT_TRUE(Until([&] { return Waits(c, c.Handle(MenuCtrl_PromoPlan::kPrompt)); }));
        Press({"CIRCLE"});
        ASSERT_TRUE(Until([&] { return c.GetState() == 7; }));
        // The whole amount may be spent: 10000 - 10000 = 0. One unit less is refused in
        // TooLittleFundsAndLeavingWithoutAPlan.
        EXPECT_EQ(sim_state().own.funds, 0);
        EXPECT_EQ(sim_funds_category_total(20), -10000);
        for (int32_t p = 1; p < kSimPromotions; ++p) {
            // The plan's stock takes the place of the 2 that Season gave and is not added to it,
            // whether or not the promotion is scheduled.
            EXPECT_EQ(sim_promotion_stock(p), simtables::samplePlanStock(1, 0, p)) << p;
        }
        EXPECT_EQ(Slot(3, 0, 0), 5);
    });
}

TEST_F(PromoPlan, LevelsAndTotalsFollowTheCursors) {
    RunPlan(0, 1000000, [&](MenuCtrl_PromoPlan& c) {
        std::vector<int32_t> said;
        ToTheMenu(c, &said);
        auto* detail =
            static_cast<PlanDetailScreen*>(c.GetScreen(c.Handle(MenuCtrl_PromoPlan::kDetail)));
        // Down to plan 3, right to level 1: 35 thousands, text 10, level mark 8.
        Press({"DOWN", "DOWN", "RIGHT"});
        ASSERT_TRUE(Until([&] { return detail->Plan() == 3 && detail->Level() == 1; }));
        EXPECT_EQ(detail->Cost(), 35000);
        // Both text ids checked in these tests fit 3 x plan + level: 3 x 3 + 1 = 10 here, and 3 x
        // 1 + 0 = 3 for plan 1 at level 0.
        EXPECT_EQ(detail->TextId(), 10);
        EXPECT_EQ(detail->LevelMark(), 8);
        // Category c holds promotions i with 1 + i % 5 == c; plan 3 stocks i % 5 < 3 by 2.
        // An unavailable promotion does not count.
        for (int32_t p = 0; p < kSimPromotions; ++p) {
            sim_schedule_item_state(p).available = p != 5 ? 1 : 0;
        }
        // The detail is shown again by a direct call, because the totals have to be worked out
        // anew after the availability was changed behind the screen's back.
        detail->ShowPlan(3, 1, 10);
        int32_t expected[5] = {};
        for (int32_t p = 1; p < kSimPromotions; ++p) {
            if (p != 5) {
                // Categories start at 1 and the array at 0. Promotion 5 would belong to category 1
                // (1 + 5 % 5), so leaving it out lowers expected[0] by its stock of 2.
                expected[simtables::samplePromotionCategory(p) - 1] +=
                    simtables::samplePlanStock(3, 1, p);
            }
        }
        for (int32_t k = 1; k <= 5; ++k) {
            EXPECT_EQ(detail->CategoryTotal(k), expected[k - 1]) << k;
        }
        const PromoCounterDigits d = detail->Counter(1);
        // The digit pictures start at 36, so a total ending in 4 would give 40. This holds for
        // totals up to 99; above that the counter stays at 99.
        EXPECT_EQ(d.ones, 36 + expected[0] % 10);
    });
}

TEST_F(PromoPlan, TooLittleFundsAndLeavingWithoutAPlan) {
    // 9999 is one unit below the 10000 that the first plan costs, so the refusal is tested right
    // at the limit.
    RunPlan(1, 9999, [&](MenuCtrl_PromoPlan& c) {
        std::vector<int32_t> said;
        ToTheMenu(c, &said);
        EXPECT_EQ(said, (std::vector<int32_t>{103}));
        Press({"CIRCLE"});
        ASSERT_TRUE(Until([&] { return Message(c) == 10000; }));
        // After the refusal the menu is still in its choosing state and the funds are untouched,
        // so the player may pick again or leave.
        EXPECT_EQ(c.GetState(), 4);
        EXPECT_EQ(sim_state().own.funds, 9999);
        // Cancel and yes: no plan, no stock; the scheduled slot stays.
        PromoCalendar::Assign(kMonth, 1, 1, 1, 9);
        ASSERT_TRUE(Until([&] { return Waits(c, c.Handle(MenuCtrl_PromoPlan::kMenu)); }));
        Press({"CROSS"});
        ASSERT_TRUE(Until([&] { return c.GetState() == 6; }));
        ASSERT_TRUE(Until([&] { return Waits(c, c.Handle(MenuCtrl_PromoPlan::kPrompt)); }));
        Press({"CIRCLE"});
        ASSERT_TRUE(Until([&] { return c.GetState() == 7; }));
        for (int32_t p = 0; p < kSimPromotions; ++p) {
            // Leaving without a plan also replaces the stock: the 2 from Season becomes 0 for each
            // promotion, while the slot already scheduled keeps its promotion.
            EXPECT_EQ(sim_promotion_stock(p), 0) << p;
        }
        EXPECT_EQ(Slot(1, 1, 1), 9);
        EXPECT_EQ(sim_schedule_plan(), 0);
    });
}

// The secretary: the club's secretary as the one person, loaded before her first line and
// drawn (not hidden), and released with the screens.
TEST_F(PromoPlan, TheSecretaryIsLoadedAndDrawnBeforeHerFirstLine) {
    RunPlan(
        1, 0,
        [&](MenuCtrl_PromoPlan& c) {
            TaskEventHuman* people = People();
            ASSERT_NE(people, nullptr);
            ASSERT_TRUE(Until([&] { return c.GetState() == 3; }));
            EXPECT_EQ(Message(c), 103);
            // State 3 is the first message, so a person who is ready at this point was loaded
            // before it was shown.
            ASSERT_EQ(people->GetPersonState(0), TaskEventHuman::kReady);
            EXPECT_EQ(people->GetMode(), 0);
            // Scene kind 0, person type 0 (the secretary), her id.
            int32_t words[4] = {};
            // The descriptor is copied out as raw words so that it can be compared as numbers; it
            // has to be at least four int32_t long. The fourth word is copied but not compared.
            std::memcpy(words, &people->Person(0).Descriptor(), sizeof words);
            EXPECT_EQ(std::vector<int32_t>(words, words + 3), (std::vector<int32_t>{0, 0, 7}));
            EXPECT_EQ(people->GetStartParams(0).hidden, 0);
            // The count is taken first and compared with one more after a single Draw call, so
            // frames drawn earlier do not matter.
            const int32_t drawn = people->Person(0).DrawCount();
            people->Draw(4);
            EXPECT_EQ(people->Person(0).DrawCount(), drawn + 1);
            // The screens' release takes her away.
            c.ReleaseScreens();
            EXPECT_EQ(people->GetPersonState(0), TaskEventHuman::kNone);
        },
        [&] {
            // The people's body sets first (the task opens them when it starts) and the
            // appearances a person loads before she shows.
            const std::string disc = (AppRoot() / "disc").string();
            const std::vector<int32_t>& looks = stdfix::appearanceArchiveIds();
            for (const auto& [id, data] : stdfix::sampleDiscFiles()) {
                // File 34 is picked out by its id and the appearance files by their list; they
                // have to be on the disc before the task below is created and starts to load.
                if (id == 34 || std::find(looks.begin(), looks.end(), id) != looks.end()) {
                    ASSERT_TRUE(stdfix::writeDiscFileById(disc, id, data));
                }
            }
            // This is the 7 expected as the third word of the descriptor above.
            sim_state().own.secretary_index = 7;
            ASSERT_NE(gTaskManager->CreateTask(4, 0, nullptr), nullptr);
        });
}

}  // namespace

#include "standard/menu/player/MenuCtrl_LoanHoukoku.h"
#include "standard/menu/player/MenuCtrl_PromoResult.h"
#include "standard/sim/sim_personnel_lists.h"
#include "standard/sys/MessageArgSlots.h"
#include "standard/ui/TextFormat.h"

namespace {

// Turns null into an empty string, so two texts can be compared by content without a check for
// null; null and an empty text therefore count as equal.
std::u16string Text(const char16_t* t) {
    return t != nullptr ? std::u16string(t) : std::u16string();
}

// Replaces all instalment plans. The first number of a plan is the payments left and the second
// the amount. The caller must not pass more than kSimInstalmentPlans, as the second loop does not
// check it.
void SetPlans(std::initializer_list<InstalmentPlan> plans) {
    InstalmentPlan* p = sim_instalment_plans();
    // Clearing first matters when a shorter list follows a longer one: otherwise the {1, 2500} of
    // the first call in the next test would still be due after the second.
    for (int32_t i = 0; i < kSimInstalmentPlans; ++i) {
        p[i] = {0, 0};
    }
    int32_t i = 0;
    for (const InstalmentPlan& plan : plans) {
        p[i++] = plan;
    }
}

TEST_F(PromoMenus, LoanPaymentsDueAreThoseWithOneOrTwoLeft) {
    RunCalendar([&](CalendarOwner&, MenuCtrl_PromoCalendar&) {
        SetPlans({{2, 1000}, {3, 9999}, {1, 2500}, {0, 777}});
        // Due are the plans with 2 and 1 payments left, 1000 + 2500 = 3500. The one with 3 left is
        // not due yet, and the one with 0 left is paid off whatever its amount.
        EXPECT_TRUE(HasLoanPaymentDue());
        EXPECT_EQ(LoanPaymentsDue(), 3500);
        SetPlans({{3, 9999}, {0, 5}});
        EXPECT_FALSE(HasLoanPaymentDue());
        EXPECT_EQ(LoanPaymentsDue(), 0);
    });
}

class LoanReport : public PromoMenus {
  protected:
    // Adds file 441, which holds the text of the report, to the promotion menus' disc.
    void SetUp() override {
        PromoMenus::SetUp();
        const std::string disc = (AppRoot() / "disc").string();
        for (const auto& [id, data] : stdfix::sampleDiscFiles()) {
            if (id == 441) {
                ASSERT_TRUE(stdfix::writeDiscFileById(disc, id, data));
            }
        }
    }
};

TEST_F(LoanReport, TheSumDueIsToldInMessage900) {
    Run<MenuCtrl_LoanHoukoku>(
        "MenuCtrl_LoanHoukoku", "LOAN_HOUKOKU", 3145728u, nullptr, 0,
        [&](MenuCtrl_LoanHoukoku& c) {
            // 1000 + 2500 are due; the 4000 of the plan with three payments left stays out.
            EXPECT_EQ(c.TotalDue(), 3500);
            ASSERT_TRUE(Until([&] { return c.GetState() == 2; }));
            EXPECT_EQ(c.MessageShown(), 900);
            EXPECT_EQ(Message(c), 900);
            EXPECT_EQ(playertest::Shown(c),
                      stdfix::sampleText(441, 0, 900, stdfix::yearEndSequenceLines()));
            char16_t money[32] = {};
            FormatMoney(money, 32, 3500);
            // The amount reaches the message through argument slot 0. It is compared with
            // FormatMoney's own output, so this checks the sum and not the way money is written.
            EXPECT_EQ(Text(MessageArgSlots::Get(0)), Text(money));
            // Acknowledged: the top bar is asked to count down; it waits for the bar.
            ASSERT_TRUE(Until([&] { return c.GetMessageWindow()->IsTextComplete() != 0; }));
            for (int32_t n = 0; n < 4 && c.GetState() == 2; ++n) {
                Press({"CIRCLE"});
            }
            EXPECT_EQ(c.GetState(), 3);
            // The funds are still unchanged in state 3: at this point the payment has been told
            // but not taken.
            EXPECT_EQ(sim_state().own.funds, 50000);
        },
        [] {
            SetPlans({{2, 1000}, {1, 2500}, {3, 4000}});
            sim_state().own.funds = 50000;
        });
}

TEST_F(PromoMenus, ResultsByModeAndShownSlots) {
    RunCalendar([&](CalendarOwner&, MenuCtrl_PromoCalendar&) {
        // Slot 0: promotion 6 of the off day, a big success; slot 1: promotion 7 of a match
        // day, failed.
        PromoCalendar::Assign(kMonth, 0, 0, 0, 6);
        PromoCalendar::Assign(kMonth, 0, 0, 1, 7);
        CalendarStep* step = sim_calendar_step_at(sim_step_code(kMonth, 0, 0));
        // Outcomes are written after both assignments, because assigning one slot resets the
        // results of both.
        step->schedule[0].outcome = 2;
        step->schedule[1].outcome = 0;
        struct Case {
            int32_t option;
            bool off0, off1, match0, match1;
        };
        // The first argument of Reports is the mode, 0 for the off day and 1 for the match day. A
        // slot has to fit the mode and pass option 8: 0 lets both results through, 1 none, and 2
        // the big success but not the failure.
        const Case cases[] = {{0, true, false, false, true},
                              {1, false, false, false, false},
                              {2, true, false, false, false}};
        for (const Case& k : cases) {
            sim_state().options[8] = k.option;
            EXPECT_EQ(MenuCtrl_PromoResult::Reports(0, 0), k.off0) << k.option;
            EXPECT_EQ(MenuCtrl_PromoResult::Reports(0, 1), k.off1) << k.option;
            EXPECT_EQ(MenuCtrl_PromoResult::Reports(1, 0), k.match0) << k.option;
            EXPECT_EQ(MenuCtrl_PromoResult::Reports(1, 1), k.match1) << k.option;
        }
        EXPECT_EQ(MenuCtrl_PromoResult::TableOfResult(2), MenuCtrl_PromoResult::kBigSuccess);
        EXPECT_EQ(MenuCtrl_PromoResult::TableOfResult(1), MenuCtrl_PromoResult::kSucceeded);
        EXPECT_EQ(MenuCtrl_PromoResult::TableOfResult(0), MenuCtrl_PromoResult::kFailed);
        // -1 is the value a slot has before any result is written, and it takes the same table as
        // a failure.
        EXPECT_EQ(MenuCtrl_PromoResult::TableOfResult(-1), MenuCtrl_PromoResult::kFailed);
        sim_state().options[8] = 0;
    });
}

TEST_F(PromoMenus, TheMatchDayResultReportsItsPromotion) {
    // The mode is passed as a pointer and a size, so the variable has to stay alive until Run
    // returns.
    const int32_t mode = 1;
    Run<MenuCtrl_PromoResult>(
        "MenuCtrl_PromoResult", "PROMO_RESULT", 2097152u, &mode, sizeof mode,
        [&](MenuCtrl_PromoResult& c) {
            EXPECT_EQ(c.GetMode(), 1);
            ASSERT_TRUE(Until([&] { return c.GetState() == 2; }));
            EXPECT_EQ(Message(c), 1000);
            // The first press may only complete the text, so circle is pressed until the state
            // changes, four times at most.
            for (int32_t n = 0; n < 4 && c.GetState() == 2; ++n) {
                Press({"CIRCLE"});
            }
            ASSERT_TRUE(Until([&] { return c.GetState() == 4; }));
            // The off-day promotion 6 is skipped; 7 failed.
            EXPECT_EQ(c.Current(), 7);
            // The report uses the promotion's id as its message number, so promotion 7 speaks
            // message 7.
            EXPECT_EQ(Message(c), 7);
            ASSERT_NE(c.TableShown(), nullptr);
            EXPECT_EQ(playertest::Shown(c), "F381.T0.7");
            for (int32_t n = 0; n < 4 && c.GetState() == 4; ++n) {
                Press({"CIRCLE"});
            }
            ASSERT_TRUE(Until([&] { return c.GetState() == 6; }));
        },
        [] {
            Season();
            PromoCalendar::Assign(kMonth, 0, 0, 0, 6);
            PromoCalendar::Assign(kMonth, 0, 0, 1, 7);
            CalendarStep* step = sim_calendar_step_at(sim_step_code(kMonth, 0, 0));
            step->schedule[0].outcome = 2;
            step->schedule[1].outcome = 0;
        });
}

}  // namespace

#include "standard/menu/player/MenuCtrl_PromoPlayer.h"
#include "standard/sim/sim_param.h"

namespace {

class PromoPlayer : public PromoMenus {
  protected:
    // Answers null while some other controller is current, so tests can poll it until the list
    // opens and notice when it has gone.
    MenuCtrl_PromoPlayerList* List() const {
        return menu_->Current() != nullptr
                   ? dynamic_cast<MenuCtrl_PromoPlayerList*>(menu_->Current()->controller)
                   : nullptr;
    }
    // Presses circle until the state leaves `state` (a press may first complete the text).
    void Acknowledge(const MenuCtrl_PromoPlayer& c, int32_t state) {
        for (int32_t n = 0; n < 4 && c.GetState() == state; ++n) {
            Press({"CIRCLE"});
        }
    }
};

TEST_F(PromoPlayer, EachPromotionNeedingAPlayerAsksForOne) {
    // Promotions 1 and 5 both need a player (sample rule: id % 4 == 1).
    ASSERT_TRUE(simtables::samplePromotionNeedsPlayer(1) &&
                simtables::samplePromotionNeedsPlayer(5));
    Run<MenuCtrl_PromoPlayer>(
        "MenuCtrl_PromoPlayer", "PROMO_PLAYER", 4194304u, nullptr, 0,
        [&](MenuCtrl_PromoPlayer& c) {
            ASSERT_TRUE(Until([&] { return c.GetState() == 3; }));
            EXPECT_EQ(c.Current(), 1);
            EXPECT_EQ(Message(c), 200);
            Acknowledge(c, 3);
            ASSERT_TRUE(Until([&] { return c.GetState() == 4; }));
            EXPECT_EQ(playertest::Shown(c), "F374.T0.1");
            Acknowledge(c, 4);
            ASSERT_TRUE(Until([&] { return List() != nullptr && List()->GetState() == 2; }, 600));
            MenuCtrl_PromoPlayerList* list = List();
            // The first row's member is sent off: listed, refused.
            const int32_t refused = list->Entry(0).member.player_id;
            ASSERT_FALSE(sim_member_is_available(list->Entry(0).member));
            Press({"CIRCLE"});
            // The same list object has to be current again: a refusal keeps the list open and does
            // not start a new one.
            ASSERT_TRUE(Until([&] { return List() == list && list->GetState() == 2; }));
            EXPECT_EQ(c.Chosen(), 0);
            const int32_t second = list->Entry(1).member.player_id;
            Press({"DOWN", "CIRCLE"});
            // The choice leads to message 203 in state 7 and on to the yes or no prompt in state
            // 8; either may be seen first, so both are accepted.
            ASSERT_TRUE(Until([&] { return c.GetState() == 7 || c.GetState() == 8; }, 600));
            EXPECT_EQ(c.Chosen(), second);
            EXPECT_NE(c.Chosen(), refused);
            EXPECT_EQ(Message(c), 203);
            // No at the confirmation: the list again, for the same promotion.
            ASSERT_TRUE(Until([&] {
                return c.GetState() == 8 && Waits(c, c.Handle(MenuCtrl_PromoPlayer::kPrompt));
            }));
            Press({"CROSS"});
            // The pointer taken earlier belongs to the first list, so List() is asked again after
            // the answer no.
            ASSERT_TRUE(Until([&] { return List() != nullptr && List()->GetState() == 2; }, 600));
            EXPECT_EQ(c.Current(), 1);
            // One step down reaches the same second player as before, so the reopened list starts
            // on its first row again.
            Press({"DOWN", "CIRCLE"});
            ASSERT_TRUE(Until(
                [&] {
                    return c.GetState() == 8 && Waits(c, c.Handle(MenuCtrl_PromoPlayer::kPrompt));
                },
                600));
            Press({"CIRCLE"});
            ASSERT_TRUE(Until([&] { return c.GetState() == 10; }));
            EXPECT_EQ(Slot(0, 0, 0), 1);
            EXPECT_EQ(PromoCalendar::Player(kMonth, 0, 0, 0), second);
            // The player is kept in two places, with the calendar slot and with the promotion's
            // own state, and both have to agree.
            EXPECT_EQ(sim_schedule_item_state(1).player_id, second);
            // The second promotion is asked with message 202.
            Acknowledge(c, 10);
            ASSERT_TRUE(Until([&] { return c.GetState() == 3; }));
            EXPECT_EQ(c.Current(), 5);
            // Message 202 takes the place of the 200 used for the first promotion.
            EXPECT_EQ(Message(c), 202);
        },
        [] {
            Season();
            PromoCalendar::Assign(kMonth, 0, 0, 0, 1);
            PromoCalendar::Assign(kMonth, 0, 0, 1, 5);
            // The list's first row (the squad's first keeper, slot 0) is sent off.
            sim_member_set_status(sim_state().own.squad.members[0], 2);
        });
}

}  // namespace
