/*
 * Plays the contract step of a new game through its menu with pad presses, checking messages,
 * budget, list rows and the squad handed over at the end. SetUp builds simulation tables around a
 * known club list, writes the disc files and installs hooks that supply the club and funds and
 * record results in file-level variables. Run starts the app, pushes the menu and calls the test's
 * body once the top menu waits for input. A body alternates presses with waits for a state. The
 * recorded results outlive the menu, so tests can check them after Run returns.
 */
#include "standard/menu/system/MenuCtrl_StartPlayer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/ctrl/Ctrl.h"
#include "platform/ctrl/PadScript.h"
#include "platform/display/Display.h"
#include "standard/app/TaskManager.h"
#include "standard/app/TaskMenu.h"
#include "standard/app/tests/AppRun.h"
#include "standard/core/AppGlobals.h"
#include "standard/menu/player/PlayerListScreen.h"
#include "standard/menu/system/ContractSummaryScreen.h"
#include "standard/menu/system/NewGameSteps.h"
#include "standard/menu/system/tests/AppMenuTestSupport.h"
#include "standard/sim/sim_ids.h"
#include "standard/sys/FileBase.h"
#include "standard/ui/MenuScreen.h"
#include "standard/ui/QlvManager.h"
#include "tools/simtables/SimTables.h"
#include "tools/stdfixtures/LayoutFixtures.h"
#include "tools/stdfixtures/StdFixtures.h"
#include "tools/stdfixtures/TrialMenuFixtures.h"

namespace {

using Ctrl = MenuCtrl_StartPlayer;

constexpr int32_t kClub = 5;
// Exactly the price of all 24 cheap players plus the 2 x 500 one: 24 x 100 + 1000 = 3400. The
// budget test relies on this to reach 0.
constexpr int32_t kBudget = 3400;
// The club's list: 24 players at 1 year x 100, one at 2 x 500 (1000) and one at 10 x 500
// (5000, above the budget), then an invalid id.
constexpr int32_t kCheap = 24;

// What the setFirstSquad hook received. A count of -1 means the hook was not called, which an
// empty squad (0) would not show.
struct Squad {
    int32_t count = -1;
    std::vector<int32_t> ids;
    std::vector<int32_t> years;
    std::vector<int32_t> ages;
};
Squad gSquad;
// One element per setMissionFunds call, so comparing the whole vector also catches a repeated
// write.
std::vector<int32_t> gFunds;
// gIds and gAges run in parallel and are indexed by contract entry, not by list row; RowOf
// converts between the two.
std::vector<int32_t> gIds;
std::vector<int32_t> gAges;
bool gSetupMenuSeen = false;

void Put32(std::vector<uint8_t>& b, size_t at, int32_t v) {
    std::memcpy(&b[at], &v, 4);
}

class ContractStep : public AppMenuTest {
  protected:
    void SetUp() override {
        simtables::World w = simtables::defaultWorld();
        gIds.clear();
        gAges.clear();
        for (const simtables::Player& p : w.players) {
            // Takes the first 26 players with ids from 1 to 14319. The bound matches the id 14320
            // written below as the entry that must be dropped.
            if (gIds.size() < kCheap + 2 && p.id > 0 && p.id < 14320) {
                gIds.push_back(p.id);
                gAges.push_back(p.age);
            }
        }
        ASSERT_EQ(gIds.size(), size_t{kCheap + 2});
        std::vector<uint8_t> row(612, 0);
        Put32(row, 0, kClub);
        for (int32_t k = 0; k < kCheap + 3; ++k) {
            // Entries are 20 bytes each after a 4-byte club id. Entry 24, for example, starts at 4
            // + 480 = 484, with its years at 488 and its salary at 492.
            const size_t at = 4 + 20 * static_cast<size_t>(k);
            const bool cheap = k < kCheap;
            Put32(row, at, k < kCheap + 2 ? gIds[static_cast<size_t>(k)] : 14320);
            row[at + 4] = static_cast<uint8_t>(cheap ? 1 : (k == kCheap ? 2 : 10));
            Put32(row, at + 8, cheap ? 100 : 500);
        }
        // Lies beyond the last entry written, which starts at 4 + 20 x 26 = 524. The value differs
        // from kBudget, so a test expecting kBudget cannot pass by reading this one.
        Put32(row, 604, 9999);
        std::vector<uint8_t> first(612, 0);
        w.raw[17] = {612, {first, row}};
        // Salaries 300 + age and contract years age % 3 + 1, the same for every class.
        simtables::RawTable salaries{46 * 4, {}};
        simtables::RawTable years{46, {}};
        // All 16 rows are identical, so the expected figures depend on age alone and the tests
        // need not know a player's class.
        for (int32_t grade = 0; grade < 16; ++grade) {
            std::vector<uint8_t> s(46 * 4, 0);
            std::vector<uint8_t> y(46, 0);
            for (int32_t age = 0; age < 46; ++age) {
                // Columns cover ages 0 to 45. Age 20 gives a salary of 320 and 20 % 3 + 1 = 3
                // years, a whole cost of 960.
                Put32(s, 4 * static_cast<size_t>(age), 300 + age);
                y[static_cast<size_t>(age)] = static_cast<uint8_t>(age % 3 + 1);
            }
            salaries.rows.push_back(s);
            years.rows.push_back(y);
        }
        w.raw[109] = salaries;
        w.raw[110] = years;
        FreshPlatform("4", simtables::buildArchive(w));
        const std::string disc = (AppRoot() / "disc").string();
        for (int32_t id : {200, 248}) {
            ASSERT_TRUE(stdfix::writeDiscFileById(disc, id, stdfix::trialMenuPack(id)));
        }
        for (const auto& [id, data] : stdfix::sampleDiscFiles()) {
            if (id == 155 || id == 230) {
                ASSERT_TRUE(stdfix::writeDiscFileById(disc, id, data));
            }
        }
        ASSERT_TRUE(stdfix::writeDiscFileById(disc, 398, stdfix::startInformationTable()));
        // These variables outlive the fixture object, which is made anew for each test, so they
        // have to be reset here.
        gSquad = Squad{};
        gFunds.clear();
        NewGameStepHooks hooks;
        hooks.missionClub = [] { return kClub; };
        hooks.missionFunds = [] { return kBudget; };
        hooks.setMissionFunds = [](int32_t f) { gFunds.push_back(f); };
        hooks.existingClub = [] { return true; };
        gSetupMenuSeen = false;
        // Reads the variable when called, so a test can still change the answer after SetUp has
        // installed the hooks.
        hooks.setupMenuSeen = [] { return gSetupMenuSeen; };
        hooks.setFirstSquad = [](int32_t count, const uint8_t* entries, const int32_t* ages) {
            gSquad.count = count;
            for (int32_t i = 0; i < count; ++i) {
                StartContractEntry e;
                // The entries arrive as raw bytes with a stride of 20, while the ages are a
                // separate array with the same index. Copying the values out lets the checks run
                // after the menu has gone.
                std::memcpy(&e, entries + 20 * i, sizeof e);
                gSquad.ids.push_back(e.playerId);
                gSquad.years.push_back(e.years);
                gSquad.ages.push_back(ages[i]);
            }
        };
        SetNewGameStepHooks(hooks);
    }
    void TearDown() override { SetNewGameStepHooks({}); }
    void Run(const std::function<void()>& body) {
        RunInApp([&](AppSystem& app) {
            app_ = &app;
            app.Frame();
            // Runs after the app's first frame but before the menu is pushed, so an option set
            // here is already in force when the controller builds its list.
            if (before_) {
                before_();
            }
            // Pack 155 has to be loaded before the menu is pushed and is held until the body has
            // finished.
            FileBase* common = QlvManager::LoadPack(nullptr, 155, MemRootHeap(kHeapInstance), 0);
            ASSERT_NE(common, nullptr);
            ASSERT_TRUE(Until([&] { return FileBase::IsLoaded(common); }));
            PushMenu<Ctrl>(ctrl_, "STARTPLAYER", 5760 * 1024, 5);
            ASSERT_TRUE(Until([&] { return TopMenuWaits(); }));
            body();
            FileRelease(common);
        });
    }
    // Gives -1 for a missing screen as well as a hidden one, so a comparison with 3 also implies
    // that the screen is shown.
    int32_t Status(Ctrl::Screen s) const {
        MenuScreen* screen = ctrl_->GetScreen(ctrl_->Handle(s));
        return (screen == nullptr || screen->TestFlags(MenuScreen::kFlagHidden))
                   ? -1
                   : screen->GetStatus();
    }
    // Checks the controller's state as well as the screen's status, so a wait does not end while
    // the controller is still between steps.
    bool TopMenuWaits() const { return ctrl_->GetState() == 2 && Status(Ctrl::kTopMenu) == 3; }
    bool ListWaits() const { return ctrl_->GetState() == 5 && Status(Ctrl::kList) == 3; }
    int32_t Message() const {
        MessageWindow* w = ctrl_->GetMessageWindow();
        return w != nullptr ? w->GetMessage().messageId : -1;
    }
    // The list row of a contract entry's player.
    int32_t RowOf(int32_t k) const {
        // The list may order players differently from the contract entries, so the row is found by
        // player id. For example, RowOf(kCheap) finds the 2 x 500 player wherever he stands.
        for (int32_t i = 0; i < ctrl_->MemberCount(); ++i) {
            if (ctrl_->Member(i).member.player_id == gIds[static_cast<size_t>(k)]) {
                return i;
            }
        }
        return -1;
    }
    // From the top menu (its cursor on the first entry, or on "done" when `fromDone`) into the
    // list.
    void EnterList(bool fromDone = false) {
        // Done leaves the top menu's cursor on the second entry. After a refused "done" the list
        // entry is therefore one UP away, and a plain CIRCLE would choose "done" again.
        Press(fromDone ? std::vector<std::string>{"UP", "CIRCLE"}
                       : std::vector<std::string>{"CIRCLE"});
        ASSERT_TRUE(Until([&] { return ListWaits(); }));
    }
    // Moves the list cursor to the row and decides it; back to the list afterwards.
    void Toggle(int32_t row) {
        // The presses are counted from the current cursor, which stays where the last choice left
        // it. From row 5 to row 3 this gives UP, UP, CIRCLE; on the same row, CIRCLE alone.
        const int32_t cursor = ctrl_->GetScreenCursor(ctrl_->Handle(Ctrl::kList));
        std::vector<std::string> presses(
            static_cast<size_t>(row > cursor ? row - cursor : cursor - row),
            row > cursor ? "DOWN" : "UP");
        presses.push_back("CIRCLE");
        Press(presses);
        ASSERT_TRUE(Until([&] { return ListWaits(); }));
    }
    // From the list back to the top menu, then "done".
    void Done() {
        Press({"CROSS"});
        ASSERT_TRUE(Until([&] { return TopMenuWaits(); }));
        // Does not wait for an outcome: the menu may show a notice and stay, or hand over to the
        // next step, so each caller waits for what it expects.
        Press({"DOWN", "CIRCLE"});
    }

    Ctrl* ctrl_ = nullptr;
    std::function<void()> before_;
};

TEST_F(ContractStep, TheListHoldsTheValidPlayersWithTheirWholeCost) {
    Run([&] {
        // The invalid id is left out; every contract entry keeps the club list's order.
        ASSERT_EQ(ctrl_->MemberCount(), kCheap + 2);
        EXPECT_EQ(ctrl_->GetBudget(), kBudget);
        EXPECT_EQ(ctrl_->Member(RowOf(0)).member.salary, 100);
        // The list's salary is the cost of the whole contract, 2 x 500, and not the yearly figure.
        EXPECT_EQ(ctrl_->Member(RowOf(kCheap)).member.salary, 1000);
        EXPECT_EQ(ctrl_->Member(RowOf(kCheap + 1)).member.salary, 5000);
        EXPECT_EQ(ctrl_->Member(RowOf(kCheap)).club_id, kClub);
        for (int32_t k = 0; k < kCheap + 2; ++k) {
            EXPECT_EQ(ctrl_->Contract(k).playerId, gIds[static_cast<size_t>(k)]);
        }
        auto* list = static_cast<PlayerListScreen*>(ctrl_->GetScreen(ctrl_->Handle(Ctrl::kList)));
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->RowCount(), kCheap + 2);
        EXPECT_EQ(list->GetRow(RowOf(kCheap)).years, 2);
        EXPECT_EQ(list->GetRow(RowOf(kCheap)).salary, 1000);
        EXPECT_EQ(Message(), 50);
    });
}

// Generated ages (option 1): each player's age is drawn anew and his salary and years are those
// of his class at that age; the contract entries keep the club list's order.
TEST_F(ContractStep, GeneratedAgesTakeTheSalaryAndYearsOfTheirAge) {
    before_ = [] { sim_option_set(1, 1); };
    Run([&] {
        ASSERT_EQ(ctrl_->MemberCount(), kCheap + 2);
        int32_t changed = 0;
        for (int32_t k = 0; k < kCheap + 2; ++k) {
            SCOPED_TRACE(k);
            const StartContractEntry& c = ctrl_->Contract(k);
            EXPECT_EQ(c.playerId, gIds[static_cast<size_t>(k)]);
            const SquadMember& m = ctrl_->Member(RowOf(k)).member;
            EXPECT_GE(m.age, 18);
            EXPECT_LE(m.age, 34);
            EXPECT_EQ(c.years, m.age % 3 + 1);
            EXPECT_EQ(c.salary, 300 + m.age);
            EXPECT_EQ(m.contract_years_left, c.years);
            EXPECT_EQ(m.salary, c.salary * c.years);
            // A newly drawn age can equal the old one, so only the total is checked, not each
            // player.
            changed += m.age != gAges[static_cast<size_t>(k)] ? 1 : 0;
        }
        EXPECT_GT(changed, 0);
    });
    // TearDown resets only the hooks, so the option is put back here. A failed ASSERT in the body
    // leaves just the lambda, and this line still runs.
    sim_option_set(1, 0);
}

// Above the budget: notice 10000, nothing changes; a cost equal to what is left is accepted;
// choosing a chosen player again refunds him. The summary shows cost / years.
TEST_F(ContractStep, BudgetDecidesAChoiceAndASecondChoiceRefunds) {
    Run([&] {
        EnterList();
        EXPECT_EQ(Message(), 53);
        // 5000 is more than the 3400 available, so the player stays unchosen and the budget is
        // untouched.
        Toggle(RowOf(kCheap + 1));
        EXPECT_FALSE(ctrl_->IsChosen(kCheap + 1));
        EXPECT_EQ(ctrl_->GetBudget(), kBudget);
        Toggle(RowOf(kCheap));
        EXPECT_TRUE(ctrl_->IsChosen(kCheap));
        EXPECT_EQ(ctrl_->GetBudget(), kBudget - 1000);
        auto* summary =
            static_cast<ContractSummaryScreen*>(ctrl_->GetScreen(ctrl_->Handle(Ctrl::kSummary)));
        ASSERT_NE(summary, nullptr);
        // Figure 0 is the cost per year, 1000 / 2 = 500. Figure 5 follows the number chosen, 1
        // here and 0 after the refund.
        EXPECT_EQ(summary->Figure(0), 500);
        EXPECT_EQ(summary->Figure(5), 1);
        Toggle(RowOf(kCheap));
        EXPECT_FALSE(ctrl_->IsChosen(kCheap));
        EXPECT_EQ(ctrl_->GetBudget(), kBudget);
        EXPECT_EQ(summary->Figure(5), 0);
        // 24 chosen at 100: "done" gives notice 10110 and stays.
        for (int32_t k = 0; k < kCheap; ++k) {
            Toggle(RowOf(k));
        }
        EXPECT_EQ(ctrl_->CountChosen(), kCheap);
        Done();
        ASSERT_TRUE(Until([&] { return Message() == 10110; }));
        ASSERT_TRUE(Until([&] { return TopMenuWaits(); }));
        // They leave 1000: the 2 x 500 player still fits, leaving 0.
        EnterList(true);
        Toggle(RowOf(kCheap));
        EXPECT_TRUE(ctrl_->IsChosen(kCheap));
        EXPECT_EQ(ctrl_->GetBudget(), 0);
        // Neither funds nor squad have reached the hooks: choices and a refused "done" change only
        // the menu's own budget.
        EXPECT_TRUE(gFunds.empty());
        EXPECT_EQ(gSquad.count, -1);
    });
}

TEST_F(ContractStep, DoneNeedsEightPlayersAndWritesThemInListOrder) {
    Run([&] {
        EnterList();
        // Chosen out of list order: the last cheap ones first.
        for (int32_t k = 7; k >= 1; --k) {
            Toggle(RowOf(k));
        }
        Done();
        ASSERT_TRUE(Until([&] { return Message() == 10100; }));
        ASSERT_TRUE(Until([&] { return TopMenuWaits(); }));
        EnterList(true);
        // The eighth player. His entry, 24, comes after the seven others in the club list.
        Toggle(RowOf(kCheap));
        Done();
        const MenuStackEntry* top = nullptr;
        // Another controller on top of the menu stack shows that the step was accepted and the
        // next one pushed.
        ASSERT_TRUE(Until([&] {
            top = menu_->Entry(menu_->Top());
            return top != nullptr && top->controller != ctrl_;
        }));
        // The slot keeps the first 15 characters of "EVENT_CLIB_EDIT_END".
        EXPECT_STREQ(menu_->GetMenuSlot(top->slot)->name, "EVENT_CLIB_EDIT");
    });
    EXPECT_EQ(gFunds, (std::vector<int32_t>{kBudget - 700 - 1000}));
    ASSERT_EQ(gSquad.count, 8);
    // Entries 1 to 7 in club list order, although they were chosen from 7 down to 1. Entry 0 was
    // never chosen.
    const std::vector<int32_t> ids(gIds.begin() + 1, gIds.begin() + 8);
    std::vector<int32_t> expected = ids;
    expected.push_back(gIds[kCheap]);
    EXPECT_EQ(gSquad.ids, expected);
    EXPECT_EQ(gSquad.years, (std::vector<int32_t>{1, 1, 1, 1, 1, 1, 1, 2}));
    // Option 1 is not set in this test, so the ages handed over are those of the player table.
    std::vector<int32_t> ages(gAges.begin() + 1, gAges.begin() + 8);
    ages.push_back(gAges[kCheap]);
    EXPECT_EQ(gSquad.ages, ages);
}

// Once the club set-up menu has been seen, the manager step follows at once in its own slot.
TEST_F(ContractStep, AfterTheSetupMenuTheManagerStepFollowsDirectly) {
    // Has to be set here, since SetUp clears it, and before Run, so that it holds when "done" is
    // accepted.
    gSetupMenuSeen = true;
    Run([&] {
        EnterList();
        for (int32_t k = 0; k < 8; ++k) {
            Toggle(RowOf(k));
        }
        Done();
        const MenuStackEntry* top = nullptr;
        ASSERT_TRUE(Until([&] {
            top = menu_->Entry(menu_->Top());
            return top != nullptr && top->controller != ctrl_;
        }));
        EXPECT_STREQ(menu_->GetMenuSlot(top->slot)->name, "STARTMANAGER");
    });
    EXPECT_EQ(gSquad.count, 8);
}

}  // namespace
