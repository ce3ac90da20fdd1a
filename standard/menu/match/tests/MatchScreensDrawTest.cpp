#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/backend/Backend.h"
#include "platform/display/Display.h"
#include "standard/app/SceneManager.h"
#include "standard/app/TaskBase.h"
#include "standard/app/TaskManager.h"
#include "standard/app/tests/AppRun.h"
#include "standard/core/AppGlobals.h"
#include "standard/menu/match/GameAfterScoreScreen.h"
#include "standard/menu/match/GameBeforeScreen.h"
#include "standard/menu/match/tests/MatchMenuTestSupport.h"
#include "standard/sim/sim_squad.h"
#include "standard/sys/FileBase.h"
#include "tools/stdfixtures/MatchPackFixtures.h"
#include "tools/stdfixtures/StdFixtures.h"

namespace {

class MatchScreensDraw : public ::testing::Test {
  protected:
    void SetUp() override {
        FreshPlatform("4");
        const std::string disc = (AppRoot() / "disc").string();
        for (const auto& [id, data] : stdfix::sampleDiscFiles()) {
            ASSERT_TRUE(stdfix::writeDiscFileById(disc, id, data));
        }
    }
    void SavePng(const char* name) {
        const std::vector<uint8_t> rgba = host::frameToRgba(host::displayedFrame());
        std::string error;
        EXPECT_TRUE(host::writePng((AppRoot() / name).string(), rgba.data(), 480, 272, &error))
            << error;
    }
    static uint32_t Pixel(int x, int y) {
        const std::vector<uint8_t> rgba = host::frameToRgba(host::displayedFrame());
        const uint8_t* q = &rgba[static_cast<size_t>(4 * (480 * y + x))];
        return uint32_t(q[0]) << 16 | uint32_t(q[1]) << 8 | q[2];
    }
};

// A league match's preview: the league variant's panel with both clubs' names and the round
// line in their boxes; the season is left as it was.
TEST_F(MatchScreensDraw, PreviewShowsBothClubsOnTheLeaguePanel) {
    RunInApp([&](AppSystem& app) {
        app.Frame();
        gSceneManager->CreateScene(0);
        gSceneManager->CreateScene(6);
        const auto before = SeasonDigest();
        TextLayerRecorder texts;
        TaskBase* task = gTaskManager->CreateTask(0, 0, nullptr);
        ASSERT_NE(task, nullptr);
        task->sceneMask = 1u << 6;
        const int32_t id = task->AddNode<GameBeforeScreen>(nullptr);
        auto* screen = static_cast<GameBeforeScreen*>(task->FindNode(id));
        SquadRecord home{};
        SquadRecord away{};
        home.club_id = 1;
        away.club_id = 2;
        OwnMatchEntry day{};
        day.competition = 1;
        const GameBeforeParams params{&day, &home, &away};
        screen->ReleaseResources();
        screen->SetMatch(&params);
        screen->AcquireResources();
        for (int f = 0; f < 60 && screen->state != MenuScreen::kReady; ++f) {
            app.Frame();
        }
        ASSERT_EQ(screen->state, MenuScreen::kReady);
        EXPECT_EQ(screen->Variant(), 0);
        screen->Start();
        for (int f = 0; f < 10; ++f) {
            app.Frame();
        }
        texts.Clear();
        app.Frame();
        SavePng("game_before.png");
        // The league panel (the carrier's part 1 at (10, 20), 460 x 220) and nothing below it.
        EXPECT_EQ(Pixel(20, 30), stdfix::kGameBeforeLeagueColour & 0xFFFFFFu);
        EXPECT_EQ(Pixel(460, 230), stdfix::kGameBeforeLeagueColour & 0xFFFFFFu);
        EXPECT_NE(Pixel(240, 260), stdfix::kGameBeforeLeagueColour & 0xFFFFFFu);
        // The names centred in their boxes (70..230 and 270..430 from y 190), the round line
        // in the top box.
        const DrawnText* homeName = texts.Find("T2-1");
        const DrawnText* awayName = texts.Find("T2-2");
        ASSERT_NE(homeName, nullptr);
        ASSERT_NE(awayName, nullptr);
        EXPECT_EQ(homeName->y, 190);
        EXPECT_EQ(awayName->y, 190);
        EXPECT_GT(homeName->x, 70);
        EXPECT_LT(homeName->x, 150);
        EXPECT_GT(awayName->x, 270);
        EXPECT_LT(awayName->x, 350);
        const DrawnText* round = texts.Find("T12-1 Opening round");
        ASSERT_NE(round, nullptr);
        EXPECT_EQ(round->y, 50);
        task->DestroyNode(id);
        gTaskManager->DeleteTask(0, 0);
        app.Frame();
        EXPECT_EQ(SeasonDigest(), before);
    });
}

// A league result: 2-1 from three goals, shown as the kind-0 score panel with its two large
// digits, the event rows in the block's order with their minutes, and nothing written.
TEST_F(MatchScreensDraw, ScoreSheetListsTheResultBlocksEvents) {
    RunInApp([&](AppSystem& app) {
        app.Frame();
        gSceneManager->CreateScene(0);
        gSceneManager->CreateScene(6);
        static MatchResultBlock block;
        std::memset(&block, 0, sizeof block);
        block.sides[0].periodGoals[0] = 1;
        block.sides[0].periodGoals[1] = 1;
        block.sides[1].periodGoals[1] = 1;
        const int minutes[3] = {12, 57, 81};
        const int sides[3] = {0, 1, 0};
        for (int i = 0; i < 3; ++i) {
            block.events[i].minute = minutes[i];
            block.events[i].side = sides[i];
            block.events[i].type = 1;
            block.events[i].player = 9;
        }
        const auto before = SeasonDigest();
        TextLayerRecorder texts;
        TaskBase* task = gTaskManager->CreateTask(0, 0, nullptr);
        ASSERT_NE(task, nullptr);
        task->sceneMask = 1u << 6;
        const int32_t id = task->AddNode<GameAfterScoreScreen>(nullptr);
        auto* screen = static_cast<GameAfterScoreScreen*>(task->FindNode(id));
        screen->SetParams(1, 2, kSimFormatLeague);
        MatchResultSheet sheet{};
        sheet.block = &block;
        sheet.places[0] = 3;
        sheet.places[1] = 12;
        screen->SetSheet(sheet);
        for (int f = 0; f < 60 && screen->state != MenuScreen::kReady; ++f) {
            app.Frame();
        }
        ASSERT_EQ(screen->state, MenuScreen::kReady);
        screen->Start();
        for (int f = 0; f < 10; ++f) {
            app.Frame();
        }
        texts.Clear();
        app.Frame();
        SavePng("score_sheet.png");
        EXPECT_EQ(screen->Score().kind, 0);
        ASSERT_EQ(screen->RowCount(), 3);
        // The score panel at slot 54 (140, 20), the first row's quad at slot 49 (20, 90).
        EXPECT_EQ(Pixel(150, 50), stdfix::kGameAfterScoreColour & 0xFFFFFFu);
        EXPECT_EQ(Pixel(300, 112), stdfix::kGameAfterRowColour & 0xFFFFFFu);
        // The minutes, one row each, 30 pixels apart in the block's order.
        int32_t y[3] = {};
        for (int i = 0; i < 3; ++i) {
            const DrawnText* m = texts.Find(std::to_string(minutes[i]));
            ASSERT_NE(m, nullptr) << i;
            y[i] = m->y;
        }
        EXPECT_EQ(y[0], 94);
        EXPECT_EQ(y[1], y[0] + 30);
        EXPECT_EQ(y[2], y[1] + 30);
        task->DestroyNode(id);
        gTaskManager->DeleteTask(0, 0);
        app.Frame();
        EXPECT_EQ(SeasonDigest(), before);
    });
}

}  // namespace
