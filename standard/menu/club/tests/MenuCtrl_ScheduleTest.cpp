#include "standard/menu/club/MenuCtrl_Schedule.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "standard/app/MenuCtrlFactory.h"
#include "standard/app/TaskMenu.h"
#include "standard/menu/club/ClubMenuControllers.h"
#include "standard/menu/club/CompetitionInfoViews.h"
#include "standard/menu/club/MenuCtrl_ScheduleMatchDay.h"
#include "standard/menu/club/MenuCtrl_ScheduleTalk.h"
#include "standard/menu/club/MenuCtrl_ScheduleTeamList.h"
#include "standard/menu/club/ScheduleMonthScreens.h"
#include "standard/menu/club/tests/ClubMenuTestSupport.h"
#include "standard/sim/sim_booking.h"
#include "standard/sim/sim_funds.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_month_view.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_season_steps.h"
#include "standard/sim/sim_state.h"
#include "tools/simtables/SimTables.h"
#include "tools/stdfixtures/StdFixtures.h"

namespace {

class ScheduleTest : public ClubMenuTest {
  protected:
    void SetUp() override {
        RegisterClubMenuControllers();
        WriteCampDisc();
    }
    void Run(const std::function<void()>& body) {
        RunHeld([&] {
            sim_state().date = SeasonDate{1, 1, 0, 0, 8, {}, 0};
            sim_state().own.camp.open_bits = 0x3Eu;
            sim_state().own.funds = 1000000;
            body();
        });
    }
    // SCHEDULE opened from the main menu (mode 0) or the month hub (mode 1).
    MenuCtrl_Schedule* Open(int32_t mode) {
        const int32_t slot = menu_->OpenMenuSlot("SCHEDULE", 5248 * 1024, 16);
        MenuSlot* s = menu_->GetMenuSlot(slot);
        EXPECT_NE(s, nullptr);
        if (s == nullptr) {
            return nullptr;
        }
        const ScheduleArgs args = ScheduleArgsFor(mode, sim_state().date.month, false);
        MenuCtrl* ctrl = CreateMenuCtrl("MenuCtrl_Schedule", menu_, &args, sizeof args, &s->heap);
        auto* schedule = dynamic_cast<MenuCtrl_Schedule*>(ctrl);
        EXPECT_NE(schedule, nullptr);
        EXPECT_TRUE(menu_->PushScreen(ctrl, 2, 0, slot));
        menu_->CommitTransition();
        EXPECT_TRUE(Until([&] { return schedule->GetState() == 2; }));
        return schedule;
    }
    bool AtState(MenuCtrl_Schedule* c, int32_t state) {
        return Until([&] { return OnTop(c) && c->GetState() == state; });
    }
    // Moves the command menu's cursor down to the row and chooses it.
    void Choose(int32_t row) {
        MenuCtrl_Schedule* c =
            dynamic_cast<MenuCtrl_Schedule*>(menu_->Entry(menu_->Top())->controller);
        const int32_t at = c->GetScreenCursor(c->Handle(MenuCtrl_Schedule::kMenu));
        const int32_t moves = row - (at < 0 ? 0 : at);
        std::vector<std::string> keys(static_cast<size_t>(moves < 0 ? 0 : moves), "DOWN");
        keys.push_back("CIRCLE");
        Press(keys);
    }
    void Leave(MenuCtrl_Schedule* c) {
        Press({"CROSS", "CIRCLE"});
        EXPECT_TRUE(Until([&] { return !OnTop(c); }));
    }
    // Books a domestic camp from the hub's menu: the first start step, the first camp offered
    // (camp 1, 11,000) and the first club of its list.
    void BookCamp(MenuCtrl_Schedule* c) {
        Choose(MenuCtrl_Schedule::kCamp);
        ASSERT_TRUE(AtState(c, 15));
        Press({"CIRCLE"});
        ASSERT_TRUE(AtState(c, 17));
        Press({"CIRCLE"});
        // CAMP over the schedule, then back to it with the club list.
        ASSERT_TRUE(Until([&] { return !OnTop(c); }));
        ASSERT_TRUE(Until([&] { return menu_->Entry(menu_->Top())->controller->IsIdle() == 0; }));
        for (int n = 0; n < 20; ++n) {
            app_->Frame();
        }
        Press({"CIRCLE"});
        ASSERT_TRUE(AtState(c, 20));
        EXPECT_EQ(c->ChosenCamp(), 1);
        ASSERT_TRUE(Until([&] { return c->TeamList()->GetState() == 3; }));
    }
};

TEST_F(ScheduleTest, FromTheMainMenuBookingEntriesAreDisabled) {
    Run([&] {
        MenuCtrl_Schedule* c = Open(0);
        ASSERT_NE(c, nullptr);
        ScheduleMenuScreen* menu = c->Menu();
        EXPECT_EQ(menu->Mode(), 0);
        EXPECT_FALSE(menu->IsEnabled(MenuCtrl_Schedule::kFriendly));
        EXPECT_FALSE(menu->IsEnabled(MenuCtrl_Schedule::kCamp));
        EXPECT_TRUE(menu->IsEnabled(MenuCtrl_Schedule::kTalk));
        // Choosing a disabled entry reopens the menu.
        Choose(MenuCtrl_Schedule::kFriendly);
        for (int n = 0; n < 20; ++n) {
            app_->Frame();
        }
        EXPECT_EQ(c->GetState(), 2);
        EXPECT_TRUE(OnTop(c));
        Press({"CROSS"});
        EXPECT_TRUE(Until([&] { return !OnTop(c); }));
    });
}

TEST_F(ScheduleTest, ACampIsChargedWhenBookedAndRefundedWhenCancelled) {
    Run([&] {
        MenuCtrl_Schedule* c = Open(1);
        ASSERT_NE(c, nullptr);
        const int32_t funds = sim_state().own.funds;
        const int32_t category = sim_funds_category_total(18);
        BookCamp(c);
        Press({"CIRCLE"});
        ASSERT_TRUE(AtState(c, 2));
        MonthCamp camps[2];
        ASSERT_EQ(sim_month_camps(camps, 1), 1);
        EXPECT_EQ(camps[0].camp_id, 1);
        EXPECT_EQ(sim_state().own.funds, funds - 11000);
        EXPECT_EQ(sim_funds_category_total(18), category - 11000);
        EXPECT_EQ(c->Month()->Camp(0).camp, 1);
        // Cancelling: the camp's start cell, then yes.
        Choose(MenuCtrl_Schedule::kCancel);
        ASSERT_TRUE(AtState(c, 7));
        EXPECT_EQ(c->Month()->GetCursor(), 3);
        Press({"CIRCLE"});
        ASSERT_TRUE(AtState(c, 8));
        Press({"CIRCLE"});
        ASSERT_TRUE(AtState(c, 2));
        EXPECT_EQ(sim_month_camps(camps, 1), 0);
        EXPECT_EQ(sim_state().own.funds, funds);
        EXPECT_EQ(sim_funds_category_total(18), category);
        Leave(c);
    });
}

TEST_F(ScheduleTest, ARefusedCampBookingChargesNothing) {
    Run([&] {
        MenuCtrl_Schedule* c = Open(1);
        ASSERT_NE(c, nullptr);
        const int32_t funds = sim_state().own.funds;
        BookCamp(c);
        // The camp's span is taken while its club list is up: the calendar refuses it.
        ASSERT_EQ(sim_book_calendar_match(1, 1, 0, 23, kSimOwnClubAlias, 9), kSimBooked);
        Press({"CIRCLE"});
        ASSERT_TRUE(AtState(c, 2));
        MonthCamp camps[2];
        EXPECT_EQ(sim_month_camps(camps, 1), 0);
        EXPECT_EQ(sim_state().own.funds, funds);
        Leave(c);
    });
}

TEST_F(ScheduleTest, TheTalkEntryStaysDisabledUntilTheMonthsFlagClears) {
    Run([&] {
        // Three players of the world in the own squad.
        int32_t n = 0;
        for (const simtables::Player& p : simtables::defaultWorld().players) {
            if (n < 3 && p.id > 0 && p.id < 14320) {
                sim_state().own.squad.members[n++].player_id = p.id;
            }
        }
        MenuCtrl_Schedule* c = Open(1);
        ASSERT_NE(c, nullptr);
        EXPECT_TRUE(c->Menu()->IsEnabled(MenuCtrl_Schedule::kTalk));
        Choose(MenuCtrl_Schedule::kTalk);
        ASSERT_TRUE(Until([&] {
            return menu_->Top() >= 0 && dynamic_cast<MenuCtrl_ScheduleTalk*>(
                                            menu_->Entry(menu_->Top())->controller) != nullptr;
        }));
        auto* talk = dynamic_cast<MenuCtrl_ScheduleTalk*>(menu_->Entry(menu_->Top())->controller);
        ASSERT_TRUE(Until([&] { return talk->GetState() == 2; }));
        ASSERT_GT(talk->EntryCount(), 0);
        EXPECT_FALSE(sim_work_flag_test(1));
        Press({"CIRCLE"});
        ASSERT_TRUE(Until([&] { return sim_work_flag_test(1); }));
        // The talk event over, the schedule is rebuilt with entry 1 disabled this month.
        ASSERT_TRUE(Until([&] { return OnTop(c) && c->GetState() == 2; }, 600));
        EXPECT_FALSE(c->Menu()->IsEnabled(MenuCtrl_Schedule::kTalk));
        Leave(c);
        sim_month_reset_work();
        MenuCtrl_Schedule* next = Open(1);
        ASSERT_NE(next, nullptr);
        EXPECT_TRUE(next->Menu()->IsEnabled(MenuCtrl_Schedule::kTalk));
    });
}

TEST_F(ScheduleTest, AFriendlyIsBookedOnAPickedStepFromTheMatchDayMenu) {
    Run([&] {
        // The own club in the second division with clubs 10..28: the friendly candidates.
        sim_state().div2[0] = kSimOwnClubAlias;
        for (int32_t i = 1; i < 20; ++i) {
            sim_state().div2[i] = 9 + i;
        }
        MenuCtrl_Schedule* c = Open(1);
        ASSERT_NE(c, nullptr);
        MenuCtrl_ScheduleMatchDay* day = c->MatchDay();
        ASSERT_NE(day, nullptr);
        // No competition to enter this month: row 0 is greyed and refused with 10003.
        EXPECT_EQ(day->CompetitionCount(), 0);
        EXPECT_EQ(day->RowEnabled(0), 0);
        Choose(MenuCtrl_Schedule::kFriendly);
        ASSERT_TRUE(Until([&] { return day->GetState() == 2; }));
        Press({"CIRCLE"});
        for (int n = 0; n < 10; ++n) {
            app_->Frame();
        }
        EXPECT_EQ(day->GetState(), 2);
        // Row 1: the calendar picks a step (column 0 only), then the club list.
        Press({"DOWN", "CIRCLE"});
        ASSERT_TRUE(AtState(c, 13));
        ScheduleMonthScreen* month = c->Month();
        EXPECT_EQ(month->GetMode(), ScheduleMonthScreen::kStepPick);
        EXPECT_EQ(month->GetCursor(), 0);
        Press({"CIRCLE"});
        ASSERT_TRUE(AtState(c, 14));
        ASSERT_TRUE(Until([&] { return c->TeamList()->GetState() == 3; }));
        EXPECT_EQ(c->TeamList()->GetMode(), 0);
        EXPECT_EQ(c->TeamList()->ClubCount(), 8);
        Press({"CIRCLE"});
        ASSERT_TRUE(AtState(c, 2));
        int32_t competitions[8] = {};
        const FixtureRecord* fixtures[8] = {};
        sim_month_fixtures(competitions, fixtures, 1);
        ASSERT_NE(fixtures[0], nullptr);
        EXPECT_EQ(competitions[0], 23);
        EXPECT_EQ(c->Month()->View().fixtureCompetition[0], 23);
        Leave(c);
    });
}

TEST_F(ScheduleTest, MatchDayCompetitionIdsAreClampedToTheirTables) {
    Run([&] {
        MenuCtrl_Schedule* c = Open(1);
        ASSERT_NE(c, nullptr);
        MenuCtrl_ScheduleMatchDay* day = c->MatchDay();
        struct Case {
            int32_t competition, value;
        };
        const Case cases[] = {{0, 0}, {6, 6}, {23, 23}, {24, 0}, {255, 0}, {-1, 0}};
        for (const Case& k : cases) {
            day->SetModeCompetition(k.competition);
            EXPECT_EQ(day->Value(), k.value) << k.competition;
            day->SetModeMatch(k.competition, FixtureRecord{});
            EXPECT_EQ(day->Value(), k.value) << k.competition;
        }
        day->SetModeMenu();
        Leave(c);
    });
}

TEST_F(ScheduleTest, ALookAtAClubReturnsToTheSameClubList) {
    Run([&] {
        MenuCtrl_Schedule* c = Open(1);
        ASSERT_NE(c, nullptr);
        Choose(MenuCtrl_Schedule::kCamp);
        ASSERT_TRUE(AtState(c, 15));
        Press({"CIRCLE"});
        ASSERT_TRUE(AtState(c, 17));
        Press({"CIRCLE"});
        ASSERT_TRUE(Until([&] { return !OnTop(c); }));
        for (int n = 0; n < 40; ++n) {
            app_->Frame();
        }
        Press({"CIRCLE"});
        ASSERT_TRUE(AtState(c, 20));
        MenuCtrl_ScheduleTeamList* list = c->TeamList();
        ASSERT_TRUE(Until([&] { return list->GetState() == 3; }));
        const int32_t clubs = list->ClubCount();
        ASSERT_GT(clubs, 0);
        // Triangle (the detail hint) leaves the list for TEAMDETAILOTHER over the schedule
        // (a stand-in here, which closes at once); the list comes back with its rows.
        Press({"TRIANGLE"});
        ASSERT_TRUE(Until([&] { return c->GetState() == 26 || !OnTop(c); }));
        ASSERT_TRUE(AtState(c, 20));
        ASSERT_TRUE(Until([&] { return list->GetState() == 3; }));
        EXPECT_EQ(list->ClubCount(), clubs);
        EXPECT_EQ(list->GetMode(), 1);
        // Choosing now books the camp as before.
        Press({"CIRCLE"});
        ASSERT_TRUE(AtState(c, 2));
        MonthCamp camps[2];
        EXPECT_EQ(sim_month_camps(camps, 1), 1);
        Leave(c);
    });
}

TEST_F(ScheduleTest, BrowsingShowsAFixturesInformationAndThenItsPanel) {
    Run([&] {
        // A friendly (competition 23) on the month's first step.
        ASSERT_EQ(sim_book_calendar_match(1, 0, 0, 23, kSimOwnClubAlias, 9), kSimBooked);
        MenuCtrl_Schedule* c = Open(1);
        ASSERT_NE(c, nullptr);
        // The menu's choice closed the guide with its help window; browsing offers the detail
        // hint again, and triangle on the fixture's cell shows its competition's information.
        Choose(0);
        ASSERT_TRUE(AtState(c, 6));
        ASSERT_EQ(c->GetScreenCursor(c->Handle(MenuCtrl_Schedule::kMonth)), 0);
        Press({"TRIANGLE"});
        ASSERT_TRUE(AtState(c, 22));
        MenuCtrl_ScheduleMatchDay* day = c->MatchDay();
        ASSERT_TRUE(Until([&] { return day->GetState() == 6; }));
        auto* a = dynamic_cast<CompetitionInfoView*>(
            day->GetScreen(day->Handle(MenuCtrl_ScheduleMatchDay::kInfoA)));
        auto* b = dynamic_cast<CompetitionInfoView*>(
            day->GetScreen(day->Handle(MenuCtrl_ScheduleMatchDay::kInfoB)));
        ASSERT_NE(a, nullptr);
        ASSERT_NE(b, nullptr);
        // Both have the competition; the one of its kind (2 or 3: A, else B) draws.
        EXPECT_EQ(a->Competition(), 23);
        EXPECT_EQ(b->Competition(), 23);
        const CompetitionMaster* record = sim_competition_master(23);
        const bool kindA = record != nullptr && (record->format == 2 || record->format == 3);
        EXPECT_EQ(a->IsEnabled(), kindA);
        EXPECT_EQ(b->IsEnabled(), !kindA);
        // Circle is the views' (the calendar behind them takes no input): both close.
        for (int n = 0; n < 20; ++n) {
            app_->Frame();
        }
        Press({"CIRCLE"});
        ASSERT_TRUE(AtState(c, 6));
        // Circle on the cell now shows the fixture's pre-match panel, circle closes it.
        Press({"CIRCLE"});
        ASSERT_TRUE(AtState(c, 23));
        ASSERT_TRUE(Until([&] { return day->GetState() == 8; }, 600));
        EXPECT_EQ(day->ShownPanel(), day->Handle(MenuCtrl_ScheduleMatchDay::kBeforeA));
        Press({"CIRCLE"});
        ASSERT_TRUE(AtState(c, 6));
        // The views closed by the first look wait again on the second.
        Press({"TRIANGLE"});
        ASSERT_TRUE(AtState(c, 22));
        ASSERT_TRUE(Until([&] { return day->GetState() == 6; }));
        for (int n = 0; n < 20; ++n) {
            app_->Frame();
        }
        Press({"CIRCLE"});
        ASSERT_TRUE(AtState(c, 6));
        Press({"CROSS"});
        ASSERT_TRUE(AtState(c, 2));
        Leave(c);
    });
}

TEST_F(ScheduleTest, TheCalendarsFilesComeWithItsResourceSets) {
    Run([&] {
        MenuCtrl_Schedule* c = Open(1);
        ASSERT_NE(c, nullptr);
        // Set 284: packs 238 and 260, files 20, 17, 391 and 392; set 285: packs 236 and 201.
        const ResourceSetRecord* schedule = menu_->FindResourceSet(284, c->Heap());
        const ResourceSetRecord* matchDay = menu_->FindResourceSet(285, c->Heap());
        ASSERT_NE(schedule, nullptr);
        ASSERT_NE(matchDay, nullptr);
        EXPECT_EQ(schedule->memberCount, 6u);
        EXPECT_EQ(matchDay->memberCount, 2u);
        // The calendar and the month selector share the set's pack 238: one file, three
        // references.
        const ResourceRecord* pack = menu_->FindResource(238, c->Heap());
        ASSERT_NE(pack, nullptr);
        EXPECT_EQ(pack->file, schedule->members[0]);
        EXPECT_EQ(pack->count, 3);
        CHeap* heap = c->Heap();
        Leave(c);
        ASSERT_TRUE(Until([&] { return menu_->FindResourceSet(284, heap) == nullptr; }));
        EXPECT_EQ(menu_->FindResourceSet(285, heap), nullptr);
    });
}

}  // namespace
