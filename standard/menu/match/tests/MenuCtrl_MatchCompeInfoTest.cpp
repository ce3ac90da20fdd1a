#include "standard/menu/match/MenuCtrl_MatchCompeInfo.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/backend/Backend.h"
#include "platform/display/Display.h"
#include "standard/app/MenuCtrlFactory.h"
#include "standard/app/SceneManager.h"
#include "standard/app/TaskManager.h"
#include "standard/app/tests/AppRun.h"
#include "standard/core/AppGlobals.h"
#include "standard/menu/match/MatchMenuControllers.h"
#include "standard/menu/match/TaikaiInfoBracketScreen.h"
#include "standard/menu/match/TaikaiInfoFixturesScreens.h"
#include "standard/menu/match/TaikaiInfoTableScreens.h"
#include "standard/menu/match/tests/MatchMenuTestSupport.h"
#include "standard/menu/system/tests/AppMenuTestSupport.h"
#include "standard/sim/sim_state.h"
#include "standard/sys/FileKinds.h"
#include "standard/ui/QlvPart.h"
#include "tools/stdfixtures/StdFixtures.h"
#include "tools/stdfixtures/TaikaiInfoFixtures.h"

namespace {

class MatchCompeInfoProgram : public AppMenuTest {
  protected:
    void SetUp() override {
        RegisterMatchMenuControllers();
        FreshPlatform("4");
        const std::string disc = (AppRoot() / "disc").string();
        for (const auto& [id, data] : stdfix::sampleDiscFiles()) {
            ASSERT_TRUE(stdfix::writeDiscFileById(disc, id, data));
        }
    }

    // A league of 18 clubs (competition 1) after three rounds, with round 4's fixtures on the
    // current step; the previous table has clubs 1 and 2 the other way round.
    static void BuildLeague() {
        sim_state().date.step = 9;
        LeagueBlock& b = *sim_league_block_at(0);
        std::memset(&b, 0, sizeof b);
        b.competition = 1;
        b.match_days = 3;
        for (int i = 0; i < 18; ++i) {
            b.clubs[i] = 1 + i;
        }
        for (int k = 0; k < 9; ++k) {
            b.fixtures[30 + k] = MatchFixture(9, 1 + 2 * k, 2 + 2 * k, k % 3, 1, 0);
        }
        b.table.competition = 1;
        for (int i = 0; i < 18; ++i) {
            b.table.rows[i] = Standing(1 + i, 0, 0, 0);
        }
        b.table.rows[0].club = 2;
        b.table.rows[1].club = 1;
    }

    // Knockout block 0 as the 32-club competition 5 with round 0 played.
    static void BuildKnockout() {
        KnockoutBlock& k = *sim_knockout_block_at(0);
        std::memset(&k, 0, sizeof k);
        k.competition = 5;
        k.round = 1;
        for (int i = 0; i < 32; ++i) {
            k.clubs[i] = 100 + i;
        }
        for (int t = 0; t < 16; ++t) {
            k.fixtures[t] = MatchFixture(70, 100 + 2 * t, 101 + 2 * t, 2, 0, 2);
        }
    }

    // Cup group block 0 as competition 3: four groups of four after two rounds, with one
    // group's two ties on the current step.
    static void BuildGroups() {
        sim_state().date.step = 25;
        CupGroupBlock& b = *sim_cup_group_block_at(0);
        std::memset(&b, 0, sizeof b);
        b.competition = 3;
        b.match_days = 2;
        for (int g = 0; g < 4; ++g) {
            for (int k = 0; k < 4; ++k) {
                b.clubs[g][k] = 1 + 4 * g + k;
            }
        }
        b.fixtures[1][4] = MatchFixture(25, 5, 6, 2, 2);
        b.fixtures[1][5] = MatchFixture(25, 7, 8, 0, 1);
        b.fixtures[1][5].away_shootout = 0;
    }

    // The controller on a new slot; `late` > 0 enters the information pack in the slot's
    // registry to finish loading that many frames late.
    MenuCtrl_MatchCompeInfo* Open(int32_t competition, int32_t late = 0) {
        menu_ = static_cast<TaskMenu*>(gTaskManager->CreateTask(1, 0, nullptr));
        EXPECT_NE(menu_, nullptr);
        const int32_t slot = menu_->OpenMenuSlot("MATCH_COMPEINFO", 1572864, 16);
        MenuSlot* s = menu_->GetMenuSlot(slot);
        EXPECT_NE(s, nullptr);
        if (late > 0) {
            latePack_ =
                EnterLateFile<QlvPack>(menu_, &s->heap, 174, stdfix::taikaiInfoPack(), late);
        }
        const int32_t block[3] = {0, 1, competition};
        MenuCtrl* ctrl =
            CreateMenuCtrl("MenuCtrl_MatchCompeInfo", menu_, block, sizeof block, &s->heap);
        auto* info = dynamic_cast<MenuCtrl_MatchCompeInfo*>(ctrl);
        EXPECT_NE(info, nullptr);
        EXPECT_TRUE(menu_->PushScreen(ctrl, 2, TaskMenu::kCoverRelease, slot));
        menu_->CommitTransition();
        return info;
    }

    void SavePng(const char* name) {
        const std::vector<uint8_t> rgba = host::frameToRgba(host::displayedFrame());
        std::string error;
        EXPECT_TRUE(host::writePng((AppRoot() / name).string(), rgba.data(), 480, 272, &error))
            << error;
    }

    LateFile<QlvPack>* latePack_ = nullptr;

    static uint32_t Pixel(int x, int y) {
        const std::vector<uint8_t> rgba = host::frameToRgba(host::displayedFrame());
        const uint8_t* q = &rgba[static_cast<size_t>(4 * (480 * y + x))];
        return uint32_t(q[0]) << 16 | uint32_t(q[1]) << 8 | q[2];
    }
};

TEST_F(MatchCompeInfoProgram, LeagueTablePageAndFixturesThenLeaves) {
    RunInApp([&](AppSystem& app) {
        app_ = &app;
        app.Frame();
        gSceneManager->CreateScene(0);
        gSceneManager->CreateScene(6);
        BuildLeague();
        const auto before = SeasonDigest();
        MenuCtrl_MatchCompeInfo* info = Open(1);
        ASSERT_NE(info, nullptr);
        ASSERT_TRUE(Until([&] { return info->State() == 2; }));
        for (int n = 0; n < 30; ++n) {
            app.Frame();
        }
        auto* table = dynamic_cast<TaikaiInfoLeagueScreen*>(info->GetScreen(info->FirstHandle()));
        ASSERT_NE(table, nullptr);
        ASSERT_EQ(table->RowCount(), 18);
        // The live table of three rounds without results: every club on 0 points in club order;
        // clubs 1 and 2 swapped places against the stored table.
        EXPECT_EQ(table->Row(0).club, 1);
        EXPECT_EQ(table->Row(0).mark, 88);
        EXPECT_EQ(table->Row(1).mark, 89);
        EXPECT_EQ(table->Row(2).mark, 90);
        SavePng("compeinfo_table.png");
        // Row slots 9..14 of the list item (8, 60 + 30 r) hold the first six rows' quads.
        // (The sixth lies under the message window.)
        for (int r = 0; r < 5; ++r) {
            EXPECT_EQ(Pixel(452, 74 + 30 * r), stdfix::kTaikaiRowColour & 0xFFFFFFu) << r;
        }
        // R moves the tab strip to the fixtures page.
        Press({"RTRIGGER"});
        for (int n = 0; n < 10; ++n) {
            app.Frame();
        }
        auto* fixtures =
            dynamic_cast<TaikaiInfoLeagueFixturesScreen*>(info->GetScreen(info->SecondHandle()));
        ASSERT_NE(fixtures, nullptr);
        EXPECT_EQ(fixtures->RowCount(), 9);
        EXPECT_EQ(info->GetScreenCursor(info->TabHandle()), 1);
        SavePng("compeinfo_fixtures.png");
        // A decision closes the screens and pops the entry: the menu task, left with an empty
        // stack, ends.
        Press({"CIRCLE"});
        ASSERT_TRUE(Until([&] { return gTaskManager->GetTask(1) != menu_; }));
        EXPECT_EQ(SeasonDigest(), before);
    });
}

TEST_F(MatchCompeInfoProgram, ThirtyTwoClubsShowTwoBracketHalves) {
    RunInApp([&](AppSystem& app) {
        app_ = &app;
        app.Frame();
        gSceneManager->CreateScene(0);
        gSceneManager->CreateScene(6);
        BuildKnockout();
        const auto before = SeasonDigest();
        MenuCtrl_MatchCompeInfo* info = Open(5);
        ASSERT_NE(info, nullptr);
        ASSERT_TRUE(Until([&] { return info->State() == 2; }));
        for (int n = 0; n < 30; ++n) {
            app.Frame();
        }
        EXPECT_EQ(info->TwoHalves(), 1);
        auto* first = dynamic_cast<TaikaiInfoBracketScreen*>(info->GetScreen(info->FirstHandle()));
        auto* third = dynamic_cast<TaikaiInfoBracketScreen*>(info->GetScreen(info->ThirdHandle()));
        ASSERT_NE(first, nullptr);
        ASSERT_NE(third, nullptr);
        EXPECT_EQ(first->Half(), 1);
        EXPECT_EQ(third->Half(), 2);
        EXPECT_EQ(first->SlotCount(), 16);
        EXPECT_EQ(third->Slot(0).club, 116);
        EXPECT_EQ(first->PanelCount(), 16);
        // Each slot shows its club's small emblem; the logo and the half picture (577 for the
        // first half, 578 for the second) ride on the main item's parts.
        EXPECT_EQ(first->EmblemCount(), 16);
        EXPECT_EQ(third->EmblemCount(), 16);
        ASSERT_NE(first->control.PartSlotInstance(0), nullptr);
        EXPECT_EQ(first->control.PartSlotAnimation(1), 577);
        EXPECT_EQ(third->control.PartSlotAnimation(1), 578);
        SavePng("compeinfo_bracket.png");
        // Slot 0 sits at attach part 182 of the main item 176.
        const QlvPart* slot0 = first->control.FindPart(182);
        ASSERT_NE(slot0, nullptr);
        EXPECT_EQ(info->BracketFocus(), 1);
        // Club 100 won its tie: its path runs from its slot through the tie to the next round.
        EXPECT_EQ(first->Slot(0).pathLength, 4);
        EXPECT_EQ(first->Path(0).Bars().BarCount(), 3);
        EXPECT_EQ(first->Slot(1).eliminated, 1);
        EXPECT_EQ(SeasonDigest(), before);
    });
}

TEST_F(MatchCompeInfoProgram, GroupStageTablesAndFixtures) {
    RunInApp([&](AppSystem& app) {
        app_ = &app;
        app.Frame();
        gSceneManager->CreateScene(0);
        gSceneManager->CreateScene(6);
        BuildGroups();
        const auto before = SeasonDigest();
        MenuCtrl_MatchCompeInfo* info = Open(3);
        ASSERT_NE(info, nullptr);
        ASSERT_TRUE(Until([&] { return info->State() == 2; }));
        auto* table = dynamic_cast<TaikaiInfoGroupScreen*>(info->GetScreen(info->FirstHandle()));
        auto* fixtures =
            dynamic_cast<TaikaiInfoGroupFixturesScreen*>(info->GetScreen(info->SecondHandle()));
        ASSERT_NE(table, nullptr);
        ASSERT_NE(fixtures, nullptr);
        EXPECT_EQ(table->GroupCount(), 4);
        EXPECT_EQ(table->RowCount(1), 4);
        EXPECT_EQ(fixtures->GroupCount(), 4);
        EXPECT_EQ(fixtures->GroupRowCount(0), 0);
        ASSERT_EQ(fixtures->GroupRowCount(1), 2);
        EXPECT_EQ(fixtures->GroupRow(1, 0).homeGoals, 2);
        Press({"RTRIGGER"});
        for (int n = 0; n < 10; ++n) {
            app.Frame();
        }
        EXPECT_EQ(info->GetScreenCursor(info->TabHandle()), 1);
        SavePng("compeinfo_groups.png");
        EXPECT_EQ(SeasonDigest(), before);
    });
}

// The information pack arrives 20 frames late: nothing of the table is drawn before it, its
// rows' texts after; the tab move and the decision request their sounds, and nothing is
// written to the season.
TEST_F(MatchCompeInfoProgram, LatePackSoundsAndTextLayer) {
    RunInApp([&](AppSystem& app) {
        app_ = &app;
        app.Frame();
        gSceneManager->CreateScene(0);
        gSceneManager->CreateScene(6);
        BuildLeague();
        const auto before = SeasonDigest();
        SoundRequestLog sounds;
        TextLayerRecorder texts;
        MenuCtrl_MatchCompeInfo* info = Open(1, 20);
        ASSERT_NE(info, nullptr);
        for (int n = 0; n < 15; ++n) {
            app.Frame();
        }
        EXPECT_FALSE(FileBase::IsLoaded(latePack_));
        EXPECT_NE(info->State(), 2);
        EXPECT_TRUE(TextLayerRecorder::Drawn().empty());
        ASSERT_TRUE(Until([&] { return info->State() == 2; }));
        for (int n = 0; n < 30; ++n) {
            app.Frame();
        }
        texts.Clear();
        app.Frame();
        // Row r's rank at (65, 66 + 30 r), its club's name after it; the guide line below.
        const DrawnText* rank = texts.Find("1");
        ASSERT_NE(rank, nullptr);
        EXPECT_EQ(rank->x, 65);
        EXPECT_EQ(rank->y, 66);
        const DrawnText* second = texts.Find("T1-2");
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(second->x, 88);
        EXPECT_EQ(second->y, 96);
        EXPECT_TRUE(texts.Shows("office 4000"));
        Press({"RTRIGGER"});
        for (int n = 0; n < 10; ++n) {
            app.Frame();
        }
        EXPECT_EQ(info->GetScreenCursor(info->TabHandle()), 1);
        Press({"CIRCLE"});
        ASSERT_TRUE(Until([&] { return gTaskManager->GetTask(1) != menu_; }));
        // The tab move, then the decision.
        EXPECT_EQ(sounds.Effects(0), (std::vector<int32_t>{3, 0}));
        EXPECT_EQ(SeasonDigest(), before);
    });
}

}  // namespace
