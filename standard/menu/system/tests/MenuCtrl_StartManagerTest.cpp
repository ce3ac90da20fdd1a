#include "standard/menu/system/MenuCtrl_StartManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/backend/Backend.h"
#include "platform/ctrl/Ctrl.h"
#include "platform/ctrl/PadScript.h"
#include "platform/display/Display.h"
#include "standard/app/MissionSteps.h"
#include "standard/app/SceneManager.h"
#include "standard/app/TaskManager.h"
#include "standard/app/TaskMenu.h"
#include "standard/app/TaskMenuResident.h"
#include "standard/app/tests/AppRun.h"
#include "standard/core/AppGlobals.h"
#include "standard/menu/club/ClubMenuControllers.h"
#include "standard/menu/club/MenuCtrl_ManagerCard.h"
#include "standard/menu/club/MenuCtrl_ScoutCard.h"
#include "standard/menu/club/ScoutDetailScreen.h"
#include "standard/menu/club/StaffDetailScreen.h"
#include "standard/menu/club/StaffListScreen.h"
#include "standard/menu/system/NewGameSteps.h"
#include "standard/menu/system/tests/AppMenuTestSupport.h"
#include "standard/sys/FileBase.h"
#include "standard/ui/MenuScreen.h"
#include "standard/ui/QlvManager.h"
#include "standard/ui/TopBar.h"
#include "tools/simtables/SimTables.h"
#include "tools/stdfixtures/LayoutFixtures.h"
#include "tools/stdfixtures/ScoutPackFixtures.h"
#include "tools/stdfixtures/StaffPackFixtures.h"
#include "tools/stdfixtures/StaffStepFixtures.h"
#include "tools/stdfixtures/TrialMenuFixtures.h"

namespace {

std::vector<int32_t> gRows;
std::vector<int32_t> gScoutRows;
std::vector<int32_t> gFunds;

std::vector<uint8_t> Row(const std::vector<int32_t>& words) {
    std::vector<uint8_t> b;
    for (int32_t w : words) {
        for (int i = 0; i < 4; ++i) {
            b.push_back(static_cast<uint8_t>(static_cast<uint32_t>(w) >> (8 * i)));
        }
    }
    return b;
}

class StaffStep : public AppMenuTest {
  protected:
    void SetUp() override {
        // Managers: 3 (2 years x 400), an invalid id, 5 (3 x 250), 7 (10 x 1000), 9 (5 x 1000).
        simtables::World w = simtables::defaultWorld();
        w.raw[15] = {16,
                     {Row({9, 3, 2, 400}), Row({9, 0, 1, 100}), Row({9, 5, 3, 250}),
                      Row({9, 7, 10, 1000}), Row({9, 9, 5, 1000})}};
        // Scouts: 4 (1 year x 300), an invalid id, 6 (2 x 200).
        w.raw[16] = {12, {Row({4, 1, 300}), Row({308, 1, 1}), Row({6, 2, 200})}};
        FreshPlatform("4", simtables::buildArchive(w));
        const std::string disc = (AppRoot() / "disc").string();
        // The step's resource set holds its packs and texts; nothing else is on the disc.
        ASSERT_TRUE(stdfix::writeDiscFileById(
            disc, 290,
            stdfix::staffStepSetPack({{200, stdfix::trialMenuPack(200)},
                                      {204, stdfix::managerDetailPack()},
                                      {260, stdfix::trialMenuPack(260)},
                                      {398, stdfix::startInformationTable()}})));
        ASSERT_TRUE(stdfix::writeDiscFileById(
            disc, 292,
            stdfix::staffStepSetPack({{200, stdfix::trialMenuPack(200)},
                                      {239, stdfix::scoutDetailPack()},
                                      {260, stdfix::trialMenuPack(260)},
                                      {398, stdfix::startInformationTable()}})));
        for (const auto& [id, data] : stdfix::scoutCardFiles()) {
            ASSERT_TRUE(stdfix::writeDiscFileById(disc, id, data));
        }
        // The common pack with the message window's layouts (loaded as the start mission does),
        // the card's files and the small flags.
        for (const auto& [id, data] : stdfix::sampleDiscFiles()) {
            if (id == 155 || id == 5 || id == 19) {
                ASSERT_TRUE(stdfix::writeDiscFileById(disc, id, data));
            }
        }
        for (const auto& [id, data] : stdfix::staffPackFiles()) {
            ASSERT_TRUE(stdfix::writeDiscFileById(disc, id, data));
        }
        // The cards the steps make.
        RegisterClubMenuControllers();
        gRows.clear();
        gScoutRows.clear();
        gFunds.clear();
        NewGameStepHooks hooks;
        hooks.setScoutRow = [](int32_t r) { gScoutRows.push_back(r); };
        hooks.returnToSetupMenu = [] { return true; };
        hooks.missionFunds = [] { return 5000; };
        hooks.setManagerRow = [](int32_t r) { gRows.push_back(r); };
        hooks.setMissionFunds = [](int32_t f) { gFunds.push_back(f); };
        SetNewGameStepHooks(hooks);
    }
    void TearDown() override { SetNewGameStepHooks({}); }
    // `before` runs once the step is made, before its screens start.
    // The manager step, or the scout step.
    void Run(const std::function<void()>& body, const std::function<void()>& before = {},
             bool scout = false) {
        RunInApp([&](AppSystem& app) {
            app_ = &app;
            app.Frame();
            FileBase* common = QlvManager::LoadPack(nullptr, 155, MemRootHeap(kHeapInstance), 0);
            ASSERT_NE(common, nullptr);
            ASSERT_TRUE(Until([&] { return FileBase::IsLoaded(common); }));
            if (scout) {
                PushMenu<MenuCtrl_StartScout>(ctrl_, "STARTSCOUT", 0x200000, 5);
            } else {
                PushMenu<MenuCtrl_StartManager>(ctrl_, "STARTMANAGER", 0x400000, 5);
            }
            if (before) {
                before();
            }
            ASSERT_TRUE(Until([&] { return ctrl_->GetState() == 2 && ListStatus() == 3; }));
            body();
            FileRelease(common);
        });
    }
    int32_t ListStatus() const {
        MenuScreen* s = ctrl_->GetScreen(ctrl_->ListHandle());
        return s != nullptr ? s->GetStatus() : -1;
    }
    int32_t PromptStatus() const {
        MenuScreen* p = ctrl_->GetScreen(ctrl_->PromptHandle());
        return (p == nullptr || p->TestFlags(MenuScreen::kFlagHidden)) ? -1 : p->GetStatus();
    }
    int32_t Message() const {
        MessageWindow* w = ctrl_->GetMessageWindow();
        return w != nullptr ? w->GetMessage().messageId : -1;
    }

    StaffHireCtrl* ctrl_ = nullptr;
};

TEST_F(StaffStep, ACandidateAboveTheBudgetGetsTheNoticeAndTheListAgain) {
    Run([&] {
        // The step's packs and texts come through its resource set, in order.
        const ResourceSetRecord* set = menu_->FindResourceSet(290, ctrl_->Heap());
        ASSERT_NE(set, nullptr);
        ASSERT_EQ(set->memberCount, 4u);
        const int32_t members[] = {200, 204, 260, 398};
        for (uint32_t k = 0; k < 4; ++k) {
            const ResourceRecord* r = menu_->FindResource(members[k], ctrl_->Heap());
            ASSERT_NE(r, nullptr) << members[k];
            EXPECT_EQ(set->members[k], r->file) << members[k];
            EXPECT_TRUE(FileBase::IsLoaded(r->file)) << members[k];
        }
        ASSERT_EQ(ctrl_->CandidateCount(), 4);
        EXPECT_EQ(ctrl_->Candidate(2).cost, 10000);
        EXPECT_EQ(ctrl_->GetBudget(), 5000);
        EXPECT_EQ(Message(), 100);
        Press({"DOWN", "DOWN", "CIRCLE"});
        ASSERT_TRUE(Until([&] { return Message() == 10000; }));
        EXPECT_EQ(ctrl_->GetChosen(), 2);
        ASSERT_TRUE(Until([&] { return ctrl_->GetState() == 2 && ListStatus() == 3; }));
        // The notice goes after its 60 frames; nothing was paid or stored.
        ASSERT_TRUE(Until([&] { return Message() == 100; }, 120));
        EXPECT_EQ(ctrl_->GetBudget(), 5000);
        EXPECT_EQ(ctrl_->Confirmations(), 0);
        EXPECT_TRUE(gRows.empty());
        EXPECT_TRUE(gFunds.empty());
    });
}

// The step's list ignores cancel; a list that answers it (kind 1) leads to the first
// candidate, and a "no" on the prompt stores nothing.
TEST_F(StaffStep, CancelPicksTheFirstCandidateAndANoStoresNothing) {
    Run([&] {
        Press({"DOWN", "CROSS"});
        for (int n = 0; n < 30; ++n) {
            app_->Frame();
        }
        EXPECT_EQ(ctrl_->GetState(), 2);
        EXPECT_EQ(ctrl_->Confirmations(), 0);
    });
    Run(
        [&] {
            Press({"DOWN", "CROSS"});
            ASSERT_TRUE(Until([&] { return PromptStatus() == 3; }));
            Press({"RIGHT", "CIRCLE"});
            ASSERT_TRUE(Until([&] { return ctrl_->GetState() == 2 && ListStatus() == 3; }));
            EXPECT_EQ(ctrl_->Confirmations(), 1);
            EXPECT_EQ(ctrl_->GetScreenCursor(ctrl_->ListHandle()), 1);
            EXPECT_EQ(ctrl_->GetChosen(), 0);
            EXPECT_EQ(ctrl_->GetBudget(), 5000);
            EXPECT_TRUE(gRows.empty());
            EXPECT_TRUE(gFunds.empty());
        },
        [&] {
            static_cast<StaffListScreen*>(ctrl_->GetScreen(ctrl_->ListHandle()))->SetMode(1, 0);
        });
}

// Yes pays the contract and stores the candidate's table row: the second candidate came from
// row 2, since row 1's id is out of range. The scout step follows in a slot of its own.
TEST_F(StaffStep, YesPaysTheContractStoresTheTableRowAndOpensTheScoutStep) {
    Run([&] {
        Press({"DOWN", "CIRCLE"});
        ASSERT_TRUE(Until([&] { return PromptStatus() == 3; }));
        Press({"CIRCLE"});
        const MenuStackEntry* top = nullptr;
        ASSERT_TRUE(Until([&] {
            // Committed: the new entry took the replaced one's place.
            top = menu_->Entry(menu_->Top());
            return menu_->Top() == 0 && top != nullptr && top->controller != ctrl_;
        }));
        EXPECT_NE(dynamic_cast<MenuCtrl_StartScout*>(top->controller), nullptr);
        EXPECT_STREQ(menu_->GetMenuSlot(top->slot)->name, "STARTSCOUT");
        EXPECT_EQ(menu_->Top(), 0);
    });
    EXPECT_EQ(gRows, (std::vector<int32_t>{2}));
    EXPECT_EQ(gFunds, (std::vector<int32_t>{5000 - 750}));
}

}  // namespace

namespace {

// A cost equal to the budget is paid and leaves 0; the step waits for the top bar to count down
// before it leads on.
TEST_F(StaffStep, ACostEqualToTheBudgetLeavesNothingAfterTheTopBarCount) {
    Run(
        [&] {
            EXPECT_EQ(ctrl_->Candidate(3).cost, 5000);
            Press({"DOWN", "DOWN", "DOWN", "CIRCLE"});
            ASSERT_TRUE(Until([&] { return PromptStatus() == 3; }));
            Press({"CIRCLE"});
            ASSERT_TRUE(Until([&] { return ctrl_->GetState() == 11; }));
            TopBar* bar = GetMenuResidentTask()->GetTopBar();
            ASSERT_NE(bar, nullptr);
            EXPECT_EQ(bar->GetTargetFunds(), 0);
            EXPECT_NE(bar->GetShownFunds(), 0);
            // Still counting: the step has not closed its screens.
            app_->Frame();
            EXPECT_EQ(ctrl_->GetState(), 11);
            ASSERT_TRUE(Until([&] { return ctrl_->GetState() == 8; }));
            EXPECT_EQ(bar->GetShownFunds(), 0);
            EXPECT_EQ(GetMenuResidentTask()->GetTopBarStatus(), 4);
        },
        [&] {
            MissionResidentCreate(0, true);
            ASSERT_TRUE(Until([] { return MissionResidentReady(); }));
            GetMenuResidentTask()->SetTopBarFunds(5000, 0, 0);
        });
    EXPECT_EQ(gRows, (std::vector<int32_t>{4}));
    EXPECT_EQ(gFunds, (std::vector<int32_t>{0}));
}

}  // namespace

namespace {

// The help button (triangle) opens the card, which follows the list cursor while it runs; the
// list decides nothing meanwhile. Closing the card gives the list its decisions back.
TEST_F(StaffStep, TheHelpButtonOpensTheCardThatFollowsTheCursor) {
    Run([&] {
        auto* detail = static_cast<StaffDetailScreen*>(ctrl_->GetScreen(ctrl_->DetailHandle()));
        ASSERT_NE(detail, nullptr);
        EXPECT_EQ(detail->GetStaffId(), 3);
        Press({"DOWN"});
        EXPECT_EQ(detail->GetStaffId(), 5);
        Press({"TRIANGLE"});
        ASSERT_TRUE(Until([&] { return ctrl_->GetState() == 6; }));
        auto* card = dynamic_cast<MenuCtrl_ManagerCard*>(ctrl_->GetChild(0));
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(ctrl_->GetActiveChild(), card);
        ASSERT_TRUE(Until([&] { return card->GetState() == 1; }));
        EXPECT_EQ(card->Entry().staff_id, 5);
        EXPECT_EQ(card->PhotoSlot(), 0);
        EXPECT_TRUE(ctrl_->TestScreenFlags(ctrl_->ListHandle(), 0x10));
        Press({"DOWN"});
        EXPECT_EQ(ctrl_->CardShown(), 2);
        EXPECT_EQ(card->Entry().staff_id, 7);
        EXPECT_EQ(detail->GetStaffId(), 7);
        // Enter goes to the card, which closes on it, not to the list.
        Press({"CIRCLE"});
        EXPECT_EQ(ctrl_->Confirmations(), 0);
        EXPECT_EQ(ctrl_->GetScreenDecision(ctrl_->ListHandle()), -1);
        ASSERT_TRUE(Until([&] { return ctrl_->GetState() == 2; }));
        // The help window waits again: a while on, the card has not come back.
        for (int n = 0; n < 20; ++n) {
            app_->Frame();
        }
        EXPECT_EQ(ctrl_->GetState(), 2);
        EXPECT_EQ(ctrl_->GetActiveChild(), nullptr);
        EXPECT_FALSE(ctrl_->TestScreenFlags(ctrl_->ListHandle(), 0x10));
        // The list decides again: candidate 2 costs more than the budget.
        Press({"CIRCLE"});
        EXPECT_EQ(ctrl_->GetChosen(), 2);
        EXPECT_EQ(Message(), 10000);
    });
}

}  // namespace

namespace {

// The scout step: its own table, first message 200 and detail screen; the help button opens
// the scout card; "yes" stores the table row (row 1's id is out of range) and leads back to the
// club set-up menu once it has been seen.
TEST_F(StaffStep, TheScoutStepHiresFromItsOwnTable) {
    Run(
        [&] {
            EXPECT_EQ(ctrl_->ResourceSetId(), 292);
            ASSERT_EQ(ctrl_->CandidateCount(), 2);
            EXPECT_EQ(ctrl_->Candidate(1).kind, 1);
            EXPECT_EQ(ctrl_->Candidate(1).cost, 400);
            EXPECT_EQ(Message(), 200);
            auto* detail =
                dynamic_cast<ScoutDetailScreen*>(ctrl_->GetScreen(ctrl_->DetailHandle()));
            ASSERT_NE(detail, nullptr);
            EXPECT_EQ(detail->GetStaffId(), 4);
            Press({"DOWN", "TRIANGLE"});
            ASSERT_TRUE(Until([&] { return ctrl_->GetState() == 6; }));
            auto* card = dynamic_cast<MenuCtrl_ScoutCard*>(ctrl_->GetActiveChild());
            ASSERT_NE(card, nullptr);
            EXPECT_EQ(card->Entry().staff_id, 6);
            ASSERT_TRUE(Until([&] { return card->GetState() == 1; }));
            Press({"CROSS"});
            ASSERT_TRUE(Until([&] { return ctrl_->GetState() == 2; }));
            Press({"CIRCLE"});
            ASSERT_TRUE(Until([&] { return PromptStatus() == 3; }));
            Press({"CIRCLE"});
            ASSERT_TRUE(Until([&] { return !gScoutRows.empty(); }));
        },
        {}, true);
    EXPECT_EQ(gScoutRows, (std::vector<int32_t>{2}));
    EXPECT_TRUE(gRows.empty());
    EXPECT_EQ(gFunds, (std::vector<int32_t>{5000 - 400}));
}

}  // namespace

namespace {

// The manager step drawn through the GE: the candidate list and, in mode 0, the detail panel of
// pack 204 with the candidate under the cursor.
TEST_F(StaffStep, TheManagerStepDrawsItsListAndDetailPanel) {
    Run([&] {
        for (int32_t scene : {0, 4, 6, 1}) {
            gSceneManager->CreateScene(scene);
        }
        for (int n = 0; n < 10; ++n) {
            app_->Frame();
        }
        std::vector<uint8_t> rgba = host::frameToRgba(host::displayedFrame());
        auto px = [&](int x, int y) {
            const uint8_t* q = &rgba[static_cast<size_t>(4 * (y * 480 + x))];
            return static_cast<uint32_t>(q[0] << 16 | q[1] << 8 | q[2]);
        };
        // The panel (200 x 80, colour 0x304050 in pack 204) rides on part 6 of the carrier at
        // (20, 40) in mode 0, under its own darker child parts; the list (0xE8ECF0) shows
        // around it.
        for (auto [x, y] : {std::pair{100, 114}, {25, 115}, {219, 119}, {200, 114}}) {
            EXPECT_EQ(px(x, y), 0x304050u) << x << ", " << y;
        }
        // The radar chart (yellow to orange, tinted by the panel) at its anchor, part 125 of
        // the panel at (170, 80).
        EXPECT_LT(px(170, 84) & 0xFFu, 0x30u);
        EXPECT_GE(px(170, 84) >> 16, 0x30u);
        EXPECT_EQ(px(176, 84), 0x304050u);
        for (auto [x, y] : {std::pair{221, 119}, {100, 121}, {300, 150}}) {
            EXPECT_EQ(px(x, y), 0xE8ECF0u) << x << ", " << y;
        }
    });
}

}  // namespace
