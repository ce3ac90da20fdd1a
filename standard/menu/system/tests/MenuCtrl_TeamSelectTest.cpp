#include "standard/menu/system/MenuCtrl_TeamSelect.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/ctrl/Ctrl.h"
#include "platform/ctrl/PadScript.h"
#include "platform/display/Display.h"
#include "standard/app/MenuCtrlFactory.h"
#include "standard/app/TaskManager.h"
#include "standard/app/TaskMenu.h"
#include "standard/app/TaskPanel.h"
#include "standard/app/tests/AppRun.h"
#include "standard/core/AppGlobals.h"
#include "standard/menu/system/ClubEmblemListScreen.h"
#include "standard/menu/system/ClubMapScreen.h"
#include "standard/menu/system/ClubPanels.h"
#include "standard/menu/system/NewGameSteps.h"
#include "standard/menu/system/tests/AppMenuTestSupport.h"
#include "standard/menu/system/tests/ClubEventRecorder.h"
#include "standard/sim/sim_club.h"
#include "standard/ui/MenuScreen.h"
#include "tools/stdfixtures/ImageArchiveFixtures.h"
#include "tools/stdfixtures/LayoutFixtures.h"
#include "tools/stdfixtures/TrialMenuFixtures.h"

namespace {

struct NewGameState {
    bool existing = false;
    bool menuSeen = false;
    int32_t club = 0;
    int32_t rival = -1;
    std::vector<int32_t> missionFunds;
    std::vector<int32_t> setupFunds;
};
NewGameState gSetup;

class ClubChoice : public AppMenuTest {
  protected:
    void SetUp() override {
        FreshPlatform("4");
        const std::string disc = (AppRoot() / "disc").string();
        ASSERT_TRUE(stdfix::writeDiscFileById(disc, 248, stdfix::trialMenuPack(248)));
        ASSERT_TRUE(stdfix::writeDiscFileById(disc, 398, stdfix::startInformationTable()));
        ASSERT_TRUE(stdfix::writeDiscFileById(disc, 397, stdfix::clubStandingTable()));
        for (const stdfix::ImageArchiveKindDesc& k : stdfix::imageArchiveKinds()) {
            if (k.fileId == ClubEmblemListScreen::kEmblemFile) {
                ASSERT_TRUE(stdfix::writeDiscFileById(
                    disc, k.fileId,
                    stdfix::imageArchive(k.imageWidth, k.imageHeight, k.entries).file));
            }
        }
        gSetup = NewGameState{};
        NewGameStepHooks hooks;
        hooks.existingClub = [] { return gSetup.existing; };
        hooks.returnToSetupMenu = [] { return gSetup.menuSeen; };
        hooks.missionClub = [] { return gSetup.club; };
        hooks.setMissionClub = [](int32_t c) { gSetup.club = c; };
        hooks.setRivalClub = [](int32_t c) { gSetup.rival = c; };
        hooks.clubStartBudget = [](int32_t c) { return 1000 * c; };
        hooks.setMissionFunds = [](int32_t f) { gSetup.missionFunds.push_back(f); };
        hooks.setSetupFunds = [](int32_t f) { gSetup.setupFunds.push_back(f); };
        SetNewGameStepHooks(hooks);
    }
    void TearDown() override {
        SetNewGameStepHooks({});
        ClearMenuControllers();
    }
    template <class T>
    void Run(const char* screenId, const std::function<void()>& body) {
        RunInApp([&](AppSystem& app) {
            app_ = &app;
            app.Frame();
            panel_ = static_cast<TaskPanel*>(gTaskManager->CreateTask(13, 0, nullptr));
            PushMenu<T>(ctrl_, screenId, 0x200000, 5);
            ASSERT_TRUE(Until([&] { return ctrl_->GetStep() == 2 && ListStatus(0) == 3; }));
            body();
        });
    }
    // Status of the list of division d (-1 hidden or gone).
    int32_t ListStatus(int32_t d) const {
        MenuScreen* s = ctrl_->GetScreen(ctrl_->ScreenHandle(ClubChoiceCtrl::kList1 + d));
        return s != nullptr ? s->GetStatus() : -1;
    }
    std::string TopSlot() const {
        const MenuStackEntry* e = menu_->Entry(menu_->Top());
        const MenuSlot* s = e != nullptr ? menu_->GetMenuSlot(e->slot) : nullptr;
        return s != nullptr ? std::string(s->name) : std::string();
    }
    bool Finished() const { return gTaskManager->GetTask(1) == nullptr; }
    void Press(const std::vector<std::string>& buttons) {
        AppMenuTest::Press(buttons, [this] { return Finished(); });
    }

    ClubChoiceCtrl* ctrl_ = nullptr;
    TaskPanel* panel_ = nullptr;
};

// The name, data and strength panels follow the club under the cursor of the list shown; the
// same club again changes nothing.
TEST_F(ClubChoice, ThePanelsFollowTheCursorClubOncePerChange) {
    Run<MenuCtrl_TeamSelect>("TEAMSELECT", [&] {
        auto panel = [&](int32_t s) {
            return static_cast<ClubPanel*>(ctrl_->GetScreen(ctrl_->ScreenHandle(s)));
        };
        for (int32_t s :
             {ClubChoiceCtrl::kName, ClubChoiceCtrl::kData, ClubChoiceCtrl::kStrength}) {
            ASSERT_NE(panel(s), nullptr);
        }
        // Division 1 starts with club 21; the strength panel showed club 1 before it.
        EXPECT_EQ(panel(ClubChoiceCtrl::kName)->GetClub(), 21);
        EXPECT_EQ(panel(ClubChoiceCtrl::kName)->ShowCount(), 1);
        EXPECT_EQ(panel(ClubChoiceCtrl::kStrength)->ShowCount(), 2);
        for (int n = 0; n < 10; ++n) {
            app_->Frame();
        }
        EXPECT_EQ(panel(ClubChoiceCtrl::kData)->ShowCount(), 1);
        Press({"RIGHT"});
        auto* data = static_cast<ClubDataPanel*>(panel(ClubChoiceCtrl::kData));
        EXPECT_EQ(data->GetClub(), 1);
        EXPECT_EQ(data->ShowCount(), 2);
        EXPECT_EQ(std::u16string(data->GetText(1)), u"Standing of club 1");
        Press({"R"});
        ASSERT_TRUE(Until([&] { return panel(ClubChoiceCtrl::kName)->GetClub() == 19; }));
        // Clubs 1 (on start), 21, 1 and 19: one squad built for each.
        EXPECT_EQ(panel(ClubChoiceCtrl::kStrength)->GetClub(), 19);
        EXPECT_EQ(panel(ClubChoiceCtrl::kStrength)->ShowCount(), 4);
        // Back to division 1: its cursor stayed on club 1.
        Press({"L"});
        ASSERT_TRUE(Until([&] { return panel(ClubChoiceCtrl::kName)->GetClub() == 1; }));
    });
}

TEST(ClubMap, SpotsAndRegionsComeFromTheirTables) {
    const std::pair<int32_t, int32_t> spots[] = {{21, 27}, {31, 39}, {8, 32}, {36, 43}, {99, 27}};
    for (const auto& [club, part] : spots) {
        EXPECT_EQ(ClubMapScreen::SpotPart(club), part) << club;
    }
    const std::pair<int32_t, int32_t> regions[] = {{3, 45}, {25, 51}, {24, 52}, {47, 62}, {5, 44}};
    for (const auto& [code, part] : regions) {
        EXPECT_EQ(ClubMapScreen::RegionPart(code), part) << code;
    }
}

// A new club slides the map in ten frames to rest its spot under the cursor point (240, 136);
// the spot of club p's row lies at (10 p, 5 p) in the anchor layout.
TEST_F(ClubChoice, TheMapSlidesTheNewClubsHomeUnderTheCursor) {
    Run<MenuCtrl_TeamSelect>("TEAMSELECT", [&] {
        auto* map = static_cast<ClubMapScreen*>(
            ctrl_->GetScreen(ctrl_->ScreenHandle(ClubChoiceCtrl::kMap)));
        ASSERT_NE(map, nullptr);
        ASSERT_TRUE(Until([&] { return map->ShownClub() == 21 && !map->IsMoving(); }));
        EXPECT_FLOAT_EQ(map->MapOffset()[0], 240.0f - 270.0f);
        EXPECT_FLOAT_EQ(map->MapOffset()[1], 136.0f - 135.0f);
        host::PadScript pad;
        std::string error;
        const uint64_t at = host::vblankCount() + 2;
        ASSERT_TRUE(
            pad.parse(std::to_string(at) + " RIGHT\n" + std::to_string(at + 2) + " -\n", error))
            << error;
        host::setPadScript(pad);
        int32_t moving = 0;
        for (int n = 0; n < 60; ++n) {
            app_->Frame();
            moving += map->IsMoving() ? 1 : 0;
        }
        EXPECT_EQ(map->ShownClub(), 1);
        EXPECT_EQ(moving, 10);
        EXPECT_FLOAT_EQ(map->MapOffset()[0], 240.0f - 80.0f);
        EXPECT_FLOAT_EQ(map->MapOffset()[1], 136.0f - 40.0f);
        EXPECT_EQ(map->GetStatus(), 3);
        // Closed during a slide it reports 5 until it has landed, then 6.
        map->SetClub(2);
        map->Update();
        map->Close();
        ASSERT_TRUE(map->IsMoving());
        EXPECT_EQ(map->GetStatus(), 5);
        map->Update();
        EXPECT_EQ(map->GetStatus(), 5);
        for (int n = 0; n < 12 && map->IsMoving(); ++n) {
            map->Update();
        }
        EXPECT_EQ(map->GetStatus(), 6);
    });
}

TEST_F(ClubChoice, TheTabsSwitchListsKeepingEachCursorAndTheChoicePaysTheBudget) {
    // The event that follows is recorded by the name it is made under.
    RecordClubEvents();
    std::vector<int32_t>& variants = ClubEventsMade();
    Run<MenuCtrl_TeamSelect>("TEAMSELECT", [&] {
        // The club choice lights step 1 of the panel's set-up steps while it lives.
        ASSERT_NE(panel_, nullptr);
        EXPECT_EQ(panel_->step, 1);
        EXPECT_EQ(ctrl_->Clubs(0).count, 18);
        EXPECT_EQ(ctrl_->Clubs(1).count, 18);
        EXPECT_EQ(ctrl_->GuideIndex(), 1);
        // Division 1, two to the right; cancel and enter on the tabs do nothing.
        Press({"RIGHT", "RIGHT", "CROSS"});
        EXPECT_EQ(ctrl_->GetStep(), 2);
        Press({"R"});
        ASSERT_TRUE(Until([&] { return ctrl_->GetDivision() == 1; }));
        EXPECT_EQ(ctrl_->ActiveList(), ClubChoiceCtrl::kList2);
        Press({"RIGHT"});
        Press({"L"});
        ASSERT_TRUE(Until([&] { return ctrl_->GetDivision() == 0; }));
        // Division 1's cursor stayed on its third club: 21, 1, 2.
        Press({"CIRCLE"});
        ASSERT_TRUE(Until([&] { return Finished() || TopSlot() != "TEAMSELECT"; }));
        // Gone with the club choice.
        EXPECT_TRUE(Until([&] { return panel_->step == -1; }));
        // The panel takes the chosen club's two kit colours.
        EXPECT_EQ(panel_->content[0], sim_club_kit_color(2, 0));
        EXPECT_EQ(panel_->content[1], sim_club_kit2_color(2, 0));
    });
    EXPECT_EQ(gSetup.club, 2);
    EXPECT_EQ(gSetup.missionFunds, (std::vector<int32_t>{2000}));
    EXPECT_EQ(gSetup.setupFunds, (std::vector<int32_t>{2000}));
    // The club set-up event leading to the club editor.
    EXPECT_EQ(variants, (std::vector<int32_t>{static_cast<int32_t>(ClubEventNext::kClubEdit)}));
}

struct RivalCase {
    bool existing;
    int32_t ownClub;
    bool menuSeen;
    int32_t rights;
    int32_t rival;
    int32_t events;
};

TEST_F(ClubChoice, TheRivalLeavesOutTheOwnClubAndLeadsBackOrOn) {
    const RivalCase cases[] = {
        // Division 1 without club 1: 21, 2, 3.
        {true, 1, false, 2, 3, 1},
        // A new club: 21, 1, 2; the set-up menu seen: no event.
        {false, 5, true, 2, 2, 0},
    };
    for (const RivalCase& c : cases) {
        SCOPED_TRACE(c.rival);
        TearDown();
        SetUp();
        RecordClubEvents();
        const std::vector<int32_t>& made = ClubEventsMade();
        gSetup.existing = c.existing;
        gSetup.club = c.ownClub;
        gSetup.menuSeen = c.menuSeen;
        Run<MenuCtrl_StartRival>("STARTRIVAL", [&] {
            std::vector<std::string> keys(static_cast<size_t>(c.rights), "RIGHT");
            keys.push_back("CIRCLE");
            Press(keys);
            // With the set-up menu seen, the block's return puts that menu in place.
            ASSERT_TRUE(Until([&] {
                return c.menuSeen ? ctrl_->GetStep() == 4
                                  : (Finished() || TopSlot() != "STARTRIVAL");
            }));
        });
        EXPECT_EQ(gSetup.rival, c.rival);
        EXPECT_EQ(static_cast<int32_t>(made.size()), c.events);
        EXPECT_TRUE(gSetup.missionFunds.empty());
    }
}

}  // namespace
