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
#include "standard/matchui/PkbResourceManager.h"
#include "standard/menu/match/GameAfterRankingScreen.h"
#include "standard/menu/match/GameAfterRatingListScreen.h"
#include "standard/menu/match/GameAfterScoreScreen.h"
#include "standard/menu/match/GameAfterStatsScreen.h"
#include "standard/menu/match/GameBeforeScreen.h"
#include "standard/menu/match/GameOptionScreen.h"
#include "standard/menu/match/InfoArticleRows.h"
#include "standard/menu/match/InfoCompetitionScreen.h"
#include "standard/menu/match/InfoProfileScreen.h"
#include "standard/menu/match/InfoScreen.h"
#include "standard/menu/match/TaikaiInfoArticleScreen.h"
#include "standard/menu/match/tests/MatchMenuTestSupport.h"
#include "standard/sim/sim_own_club.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_squad.h"
#include "standard/sys/FileBase.h"
#include "standard/sys/InputManager.h"
#include "standard/ui/DrawObjectQlvBase.h"
#include "tools/stdfixtures/MatchPackFixtures.h"
#include "tools/stdfixtures/StdFixtures.h"
#include "tools/stdfixtures/TaikaiInfoFixtures.h"
#include "tools/stdfixtures/TextFixtures.h"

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
    // One frame, then scenes 0 and 6.
    static void OpenScenes(AppSystem& app) {
        app.Frame();
        gSceneManager->CreateScene(0);
        gSceneManager->CreateScene(6);
    }
    // A task of row 0 drawing into scene 6 with one screen of kind T; null without the task.
    template <typename T>
    T* AddScreen() {
        task_ = gTaskManager->CreateTask(0, 0, nullptr);
        if (task_ == nullptr) {
            return nullptr;
        }
        task_->sceneMask = 1u << 6;
        node_ = task_->AddNode<T>(nullptr);
        return static_cast<T*>(task_->FindNode(node_));
    }
    // Frames until the screen is ready (60 at most); true when it is.
    template <typename T>
    static bool WaitReady(AppSystem& app, T* screen) {
        for (int f = 0; f < 60 && screen->state != MenuScreen::kReady; ++f) {
            app.Frame();
        }
        return screen->state == MenuScreen::kReady;
    }
    // Starts the screen, lets it settle for ten frames and records the texts of the next one.
    template <typename T>
    static void StartAndDraw(AppSystem& app, T* screen, TextLayerRecorder& texts) {
        screen->Start();
        for (int f = 0; f < 10; ++f) {
            app.Frame();
        }
        texts.Clear();
        app.Frame();
    }
    // The screen and its task taken down, and one frame.
    void RemoveScreen(AppSystem& app) {
        task_->DestroyNode(node_);
        gTaskManager->DeleteTask(0, 0);
        app.Frame();
    }

  private:
    TaskBase* task_ = nullptr;
    int32_t node_ = -1;
};

// A league match's preview: the league variant's panel with both clubs' names and the round
// line in their boxes; the season is left as it was.
TEST_F(MatchScreensDraw, PreviewShowsBothClubsOnTheLeaguePanel) {
    RunInApp([&](AppSystem& app) {
        OpenScenes(app);
        const auto before = SeasonDigest();
        TextLayerRecorder texts;
        auto* screen = AddScreen<GameBeforeScreen>();
        ASSERT_NE(screen, nullptr);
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
        ASSERT_TRUE(WaitReady(app, screen));
        EXPECT_EQ(screen->Variant(), 0);
        StartAndDraw(app, screen, texts);
        SavePng("game_before.png");
        // The league panel (the carrier's part 1 at (10, 20), 460 x 220) and nothing below it.
        EXPECT_EQ(Pixel(20, 30), stdfix::kGameBeforeLeagueColour & 0xFFFFFFu);
        EXPECT_EQ(Pixel(460, 230), stdfix::kGameBeforeLeagueColour & 0xFFFFFFu);
        EXPECT_NE(Pixel(240, 260), stdfix::kGameBeforeLeagueColour & 0xFFFFFFu);
        // Both clubs' emblems (64 x 64 at the panel's parts (100, 60) and (300, 60)).
        EXPECT_NE(Pixel(142, 112), stdfix::kGameBeforeLeagueColour & 0xFFFFFFu);
        EXPECT_NE(Pixel(342, 112), stdfix::kGameBeforeLeagueColour & 0xFFFFFFu);
        // The names centred in their boxes (70..230 and 270..430 from y 160), the round line
        // in the top box.
        const DrawnText* homeName = texts.Find("T2-1");
        const DrawnText* awayName = texts.Find("T2-2");
        ASSERT_NE(homeName, nullptr);
        ASSERT_NE(awayName, nullptr);
        EXPECT_EQ(homeName->y, 160);
        EXPECT_EQ(awayName->y, 160);
        EXPECT_GT(homeName->x, 70);
        EXPECT_LT(homeName->x, 150);
        EXPECT_GT(awayName->x, 270);
        EXPECT_LT(awayName->x, 350);
        const DrawnText* round = texts.Find("T12-1 Opening round");
        ASSERT_NE(round, nullptr);
        EXPECT_EQ(round->y, 50);
        RemoveScreen(app);
        EXPECT_EQ(SeasonDigest(), before);
    });
}

// A league result: 2-1 from three goals, shown as the kind-0 score panel with its two large
// digits, the event rows in the block's order with their minutes, and nothing written.
TEST_F(MatchScreensDraw, ScoreSheetListsTheResultBlocksEvents) {
    RunInApp([&](AppSystem& app) {
        OpenScenes(app);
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
        auto* screen = AddScreen<GameAfterScoreScreen>();
        ASSERT_NE(screen, nullptr);
        screen->SetParams(1, 2, kSimFormatLeague);
        MatchResultSheet sheet{};
        sheet.block = &block;
        sheet.places[0] = 3;
        sheet.places[1] = 12;
        screen->SetSheet(sheet);
        ASSERT_TRUE(WaitReady(app, screen));
        StartAndDraw(app, screen, texts);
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
        RemoveScreen(app);
        EXPECT_EQ(SeasonDigest(), before);
    });
}

// One club's rating list: the players who took part, each row with its rating and its comment
// from the rating text file (a hat-trick 1000, a plain 5.5 the base word's 5300).
TEST_F(MatchScreensDraw, RatingListShowsRatingsAndComments) {
    const std::string disc = (AppRoot() / "disc").string();
    ASSERT_TRUE(stdfix::writeDiscFileById(disc, 359,
                                          stdfix::labelMessageTable(359, 0, {1000, 1100, 5300})));
    RunInApp([&](AppSystem& app) {
        OpenScenes(app);
        MatchResultPlayer records[23] = {};
        int32_t lines[23] = {};
        records[0].playerId = 11;
        records[0].role = 2;
        records[0].rating = 70;
        records[0].goals = 3;
        records[0].mainPosition = 5000;
        records[3].playerId = 13;
        records[3].role = 3;
        records[3].rating = 55;
        records[3].mainPosition = 5000;
        lines[3] = 2;
        const auto before = SeasonDigest();
        TextLayerRecorder texts;
        auto* screen = AddScreen<GameAfterRatingListScreen>();
        ASSERT_NE(screen, nullptr);
        screen->SetParams({0, 0, 1, 0, 0});
        screen->SetPlayers(records, lines);
        ASSERT_TRUE(WaitReady(app, screen));
        StartAndDraw(app, screen, texts);
        SavePng("rating_list.png");
        ASSERT_EQ(screen->RowCount(), 2);
        EXPECT_EQ(Pixel(30, 50), stdfix::kGameAfterScoreColour & 0xFFFFFFu);
        EXPECT_EQ(Pixel(300, 80), stdfix::kGameAfterRowColour & 0xFFFFFFu);
        // Rows at slots 64 and 65: the ratings in their boxes, the comments after them.
        const DrawnText* first = texts.Find("7.0");
        const DrawnText* second = texts.Find("5.5");
        ASSERT_NE(first, nullptr);
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(first->y, 74);
        EXPECT_EQ(second->y, 98);
        const DrawnText* hatTrick = texts.Find("F359.T0.1000");
        const DrawnText* plain = texts.Find("F359.T0.5300");
        ASSERT_NE(hatTrick, nullptr);
        ASSERT_NE(plain, nullptr);
        EXPECT_EQ(hatTrick->y, 74);
        EXPECT_EQ(plain->y, 98);
        RemoveScreen(app);
        EXPECT_EQ(SeasonDigest(), before);
    });
}

// The result's match figures: the seven rows of the sample pack, each with both sides' values
// (the score from the period goals, the possession in the last row), side 0 left of side 1.
TEST_F(MatchScreensDraw, MatchFiguresShowBothSidesValues) {
    RunInApp([&](AppSystem& app) {
        OpenScenes(app);
        MatchResultSide sides[2] = {};
        sides[0].periodGoals[0] = 2;
        sides[0].periodGoals[1] = 1;
        sides[1].periodGoals[1] = 1;
        sides[0].possession = 57;
        sides[1].possession = 43;
        TextLayerRecorder texts;
        auto* screen = AddScreen<GameAfterStatsScreen>();
        ASSERT_NE(screen, nullptr);
        screen->SetParams(3, 4, 0, 1);
        screen->SetFigures(sides);
        ASSERT_TRUE(WaitReady(app, screen));
        StartAndDraw(app, screen, texts);
        SavePng("match_figures.png");
        EXPECT_EQ(Pixel(430, 70), stdfix::kGameAfterListRowColour & 0xFFFFFFu);
        EXPECT_EQ(Pixel(430, 40), stdfix::kGameAfterScoreColour & 0xFFFFFFu);
        const DrawnText* score0 = texts.Find("3");
        const DrawnText* score1 = texts.Find("1");
        const DrawnText* possession0 = texts.Find("57");
        const DrawnText* possession1 = texts.Find("43");
        ASSERT_NE(score0, nullptr);
        ASSERT_NE(score1, nullptr);
        ASSERT_NE(possession0, nullptr);
        ASSERT_NE(possession1, nullptr);
        EXPECT_EQ(score0->y, score1->y);
        EXPECT_LT(score0->x, score1->x);
        EXPECT_EQ(possession0->y, possession1->y);
        EXPECT_EQ(possession0->y - score0->y, 120);  // row 6, rows 20 apart
        RemoveScreen(app);
    });
}

// A league ranking on the sample pack: one row per valid entry, 24 apart; a tie shares the first
// rank of its run (70, 40, 40 rank 1, 2, 2); an entry without a valid player has no row.
TEST_F(MatchScreensDraw, RankingShowsItsRows) {
    RunInApp([&](AppSystem& app) {
        OpenScenes(app);
        RankingWork work{};
        for (RankingInput& e : work.rows) {
            e = {-1, 0, 0, 0};
        }
        for (RankingInput& e : work.previous) {
            e = {-1, 0, 0, 0};
        }
        work.rows[0] = {11, 1, 3, 70};
        work.rows[1] = {13, 2, 4, 40};
        work.rows[2] = {14, 3, 5, 40};
        TextLayerRecorder texts;
        auto* screen = AddScreen<GameAfterRanking1Screen>();
        ASSERT_NE(screen, nullptr);
        screen->SetRanking(work);
        ASSERT_TRUE(WaitReady(app, screen));
        StartAndDraw(app, screen, texts);
        SavePng("ranking.png");
        ASSERT_EQ(screen->RowCount(), 3);
        EXPECT_EQ(Pixel(300, 80), stdfix::kGameAfterListRowColour & 0xFFFFFFu);
        EXPECT_EQ(Pixel(300, 150), 0u);  // no fourth row
        // Each row's club emblem from the small emblem file covers its sub-part 305 (x 344).
        for (int y : {80, 104, 128}) {
            EXPECT_NE(Pixel(352, y), stdfix::kGameAfterListRowColour & 0xFFFFFFu) << y;
        }
        std::vector<int32_t> values;
        std::vector<int32_t> twos;
        for (const DrawnText& d : TextLayerRecorder::Drawn()) {
            if (d.text == "70" || d.text == "40") {
                values.push_back(d.y);
            } else if (d.text == "2") {
                twos.push_back(d.y);
            }
        }
        ASSERT_EQ(values.size(), 3u);
        EXPECT_EQ(values[1] - values[0], 24);
        EXPECT_EQ(values[2] - values[1], 24);
        ASSERT_EQ(twos.size(), 2u);
        EXPECT_EQ(twos[0], values[1]);
        EXPECT_TRUE(texts.Shows("1"));
        RemoveScreen(app);
    });
}

// The match report of a 3-1 home win on the sample article texts: the page, both names, the
// title of the regular type and the result class line from entry 5.
TEST_F(MatchScreensDraw, MatchReportShowsTheFixture) {
    RunInApp([&](AppSystem& app) {
        OpenScenes(app);
        static FixtureRecord fixture = MatchFixture(9, 1, 2, 3, 1);
        static MagazineArticle article{};
        article.feature = MagazineArticle::kRegular;
        article.regularType = 4;
        article.fixture = &fixture;
        gMagazineCurrentArticle = &article;
        gMagazineEdition = 0;
        TextLayerRecorder texts;
        auto* screen = AddScreen<InfoMatchScreen>();
        ASSERT_NE(screen, nullptr);
        ASSERT_TRUE(WaitReady(app, screen));
        StartAndDraw(app, screen, texts);
        SavePng("match_report.png");
        EXPECT_EQ(Pixel(40, 200), stdfix::kInfoPageColour & 0xFFFFFFu);
        // Both clubs' emblems at parts 30 and 31 (page (16, 16) + (60, 40) and + (340, 40)).
        EXPECT_NE(Pixel(16 + 60 + 12, 16 + 40 + 12), stdfix::kInfoPageColour & 0xFFFFFFu);
        EXPECT_NE(Pixel(16 + 340 + 12, 16 + 40 + 12), stdfix::kInfoPageColour & 0xFFFFFFu);
        // The page carrier at (16, 16): the title at its top, the home club (the winner) left
        // and the away club right on the names' line.
        const DrawnText* title = texts.Find("F423.T1.4");
        const DrawnText* home = texts.Find("T2-1");
        const DrawnText* away = texts.Find("T2-2");
        ASSERT_NE(title, nullptr);
        ASSERT_NE(home, nullptr);
        ASSERT_NE(away, nullptr);
        EXPECT_EQ(title->y, 20);
        EXPECT_EQ(home->y, 46);
        EXPECT_EQ(away->y, 46);
        EXPECT_LT(home->x, 196);
        EXPECT_GT(away->x, 276);
        ASSERT_EQ(screen->LineCount(), 1);
        const std::string line = "F423.T5." + std::to_string(screen->Line(0));
        const DrawnText* body = texts.Find(line);
        ASSERT_NE(body, nullptr) << line;
        EXPECT_EQ(body->y, 86);
        gMagazineCurrentArticle = nullptr;
        RemoveScreen(app);
    });
}

// The club pair page: club A's and club B's names on the names' line, and their two lines
// from entry 6 below the title.
TEST_F(MatchScreensDraw, ClubPairShowsBothClubs) {
    RunInApp([&](AppSystem& app) {
        OpenScenes(app);
        LeagueBlock& b = *sim_league_block_at(0);
        std::memset(&b, 0, sizeof b);
        b.competition = 1;
        for (int i = 0; i < 20; ++i) {
            b.table.rows[i] = Standing(1 + i, 3, 3, 0);
        }
        b.table.rows[0] = Standing(1, 7, 0, 0);
        b.table.rows[1] = Standing(2, 0, 7, 0);
        sim_state().date.step = 10;
        b.fixtures[0] = MatchFixture(9, 1, 2, 1, 0);
        static MagazineArticle article{};
        article.feature = 3;
        article.featureType = 2;
        gMagazineCurrentArticle = &article;
        const auto before = SeasonDigest();
        TextLayerRecorder texts;
        auto* screen = AddScreen<InfoClubPairScreen>();
        ASSERT_NE(screen, nullptr);
        ASSERT_TRUE(WaitReady(app, screen));
        StartAndDraw(app, screen, texts);
        SavePng("club_pair.png");
        EXPECT_EQ(Pixel(40, 200), stdfix::kInfoPageColour & 0xFFFFFFu);
        // Both clubs' emblems at their parts (page (16, 16) + (60, 40) and + (340, 40)).
        EXPECT_NE(Pixel(16 + 60 + 12, 16 + 40 + 12), stdfix::kInfoPageColour & 0xFFFFFFu);
        EXPECT_NE(Pixel(16 + 340 + 12, 16 + 40 + 12), stdfix::kInfoPageColour & 0xFFFFFFu);
        EXPECT_EQ(Pixel(16 + 200, 16 + 40 + 12), stdfix::kInfoPageColour & 0xFFFFFFu);
        const DrawnText* title = texts.Find("F423.T3.2");
        const DrawnText* clubA = texts.Find("T2-1");
        const DrawnText* clubB = texts.Find("T2-2");
        ASSERT_NE(title, nullptr);
        ASSERT_NE(clubA, nullptr);
        ASSERT_NE(clubB, nullptr);
        EXPECT_EQ(title->y, 20);
        EXPECT_EQ(clubA->y, 46);
        EXPECT_EQ(clubB->y, 46);
        EXPECT_LT(clubA->x, 196);
        EXPECT_GT(clubB->x, 276);
        // A's 1-0 at step 9: margin 1, the loser scored nothing (class 30); B lost it (120).
        ASSERT_EQ(screen->LineCount(), 2);
        const DrawnText* lineA = texts.Find("F423.T6.30");
        const DrawnText* lineB = texts.Find("F423.T6.120");
        ASSERT_NE(lineA, nullptr);
        ASSERT_NE(lineB, nullptr);
        EXPECT_EQ(lineA->y, 86);
        EXPECT_EQ(lineB->y, 102);
        gMagazineCurrentArticle = nullptr;
        RemoveScreen(app);
        EXPECT_EQ(SeasonDigest(), before);
    });
}

// The option screen opens on the season's option bytes and shows a stored choice other than 0
// and 1 as the custom column; the custom rows toggle and enter answers 2 with the shown options;
// reopening drops what was not taken; a preset column shows its options and answers its
// column; cancel keeps what the screen opened with. Nothing of it writes the season.
TEST_F(MatchScreensDraw, OptionScreenTogglesRowsAndAnswersTheColumn) {
    RunInApp([&](AppSystem& app) {
        OpenScenes(app);
        const uint8_t season[7] = {1, 0, 1, 0, 1, 0, 1};
        std::memcpy(MatchOptionBytes(), season, 7);
        SetMatchOptionChoice(5);
        PkbResourceManager::Get().ReleaseAll();
        PkbResourceManager::Get().CreateHeap(PkbResourceManager::MT_2D);
        PkbResourceManager::Get().OpenLayoutPacks(0);
        const auto before = SeasonDigest();
        SoundRequestLog sounds;
        auto* screen = AddScreen<GameOptionScreen>();
        ASSERT_NE(screen, nullptr);
        ASSERT_TRUE(WaitReady(app, screen));
        EXPECT_EQ(screen->GetStatus(), 1);
        PadState pad;
        screen->input.Attach(&pad);
        auto press = [&](int32_t button) {
            pad.pressed = 1u << button;
            app.Frame();
            pad.pressed = 0;
            app.Frame();
        };
        auto shown = [&] {
            std::vector<int> v;
            for (int32_t i = 0; i < 7; ++i) {
                v.push_back(screen->Shown(i));
            }
            return v;
        };
        auto result = [&] {
            std::vector<int> v;
            for (int32_t i = 0; i < 7; ++i) {
                v.push_back(screen->Result(i));
            }
            return v;
        };
        screen->Start();
        app.Frame();
        EXPECT_EQ(screen->GetStatus(), 3);
        EXPECT_EQ(screen->Choice(), 2);
        EXPECT_EQ(screen->GetCursorArea(), 2);
        EXPECT_EQ(shown(), (std::vector<int>{1, 0, 1, 0, 1, 0, 1}));
        EXPECT_EQ(screen->GetDecidedIndex(), -1);
        // The markers follow the shown options: on highlighted for a set option, else off.
        ASSERT_NE(screen->OnMarker(0), nullptr);
        EXPECT_EQ(screen->OnMarker(0)->GetAnimationId(), 0x10005);
        EXPECT_EQ(screen->OffMarker(0)->GetAnimationId(), 0x10001);
        EXPECT_EQ(screen->OnMarker(1)->GetAnimationId(), 0x10001);
        EXPECT_EQ(screen->OffMarker(1)->GetAnimationId(), 0x10005);
        for (int f = 0; f < 8; ++f) {
            app.Frame();
        }
        SavePng("game_option.png");
        // The background over the frame, a row at its part (40, 60 + 22 i) and the row's
        // markers beside it.
        EXPECT_EQ(Pixel(390, 225), stdfix::kGameOptionBackColour & 0xFFFFFFu);
        EXPECT_NE(Pixel(420, 225), stdfix::kGameOptionBackColour & 0xFFFFFFu);
        EXPECT_EQ(Pixel(120, 68), stdfix::kGameOptionRowColour & 0xFFFFFFu);
        EXPECT_EQ(Pixel(120, 68 + 22 * 6), stdfix::kGameOptionRowColour & 0xFFFFFFu);
        EXPECT_EQ(Pixel(270, 68), stdfix::kGameOptionOnColour & 0xFFFFFFu);
        EXPECT_EQ(Pixel(320, 68), stdfix::kGameOptionOffColour & 0xFFFFFFu);

        sounds.Clear();
        press(pad.enter);  // into the custom rows
        EXPECT_EQ(screen->GetCursorArea(), 1);
        EXPECT_EQ(screen->GetRow(), 0);
        press(kPadUp);  // the top row: nothing
        press(kPadDown);
        press(kPadRight);  // option 1 on
        press(kPadRight);  // already on: nothing
        press(kPadDown);
        press(kPadLeft);  // option 2 off
        EXPECT_EQ(screen->GetRow(), 2);
        EXPECT_EQ(shown(), (std::vector<int>{1, 1, 0, 0, 1, 0, 1}));
        EXPECT_EQ(screen->OnMarker(1)->GetAnimationId(), 0x10005);
        EXPECT_EQ(result(), (std::vector<int>{1, 0, 1, 0, 1, 0, 1}));  // not taken yet
        press(pad.enter);
        for (int f = 0; f < 10 && screen->GetStatus() != 6; ++f) {
            app.Frame();
        }
        EXPECT_EQ(screen->GetStatus(), 6);
        EXPECT_EQ(screen->GetDecidedIndex(), 2);
        EXPECT_EQ(result(), (std::vector<int>{1, 1, 0, 0, 1, 0, 1}));
        EXPECT_EQ(sounds.Effects(), (std::vector<int32_t>{0, 1, 1, 1, 1, 0}));
        screen->Close();
        EXPECT_EQ(screen->AnswerRecord()[1], 1);
        EXPECT_EQ(screen->AnswerRecord()[7], 2);

        // Reopened: the season's options again, the toggles dropped.
        screen->Open();
        app.Frame();
        EXPECT_EQ(screen->GetStatus(), 3);
        EXPECT_EQ(screen->GetDecidedIndex(), -1);
        EXPECT_EQ(shown(), (std::vector<int>{1, 0, 1, 0, 1, 0, 1}));
        EXPECT_EQ(screen->GetCursorArea(), 2);
        // Column 1 shows its preset and answers 1 with it.
        press(kPadLeft);
        EXPECT_EQ(screen->Choice(), 1);
        EXPECT_EQ(shown(), (std::vector<int>{1, 0, 1, 1, 0, 0, 0}));
        press(kPadLeft);
        EXPECT_EQ(shown(), (std::vector<int>{1, 1, 1, 1, 1, 1, 1}));
        press(kPadLeft);  // column 0: nothing further
        EXPECT_EQ(screen->Choice(), 0);
        press(kPadRight);
        press(pad.enter);
        for (int f = 0; f < 10 && screen->GetStatus() != 6; ++f) {
            app.Frame();
        }
        EXPECT_EQ(screen->GetDecidedIndex(), 1);
        EXPECT_EQ(result(), (std::vector<int>{1, 0, 1, 1, 0, 0, 0}));

        // Cancel on the choice row: what it opened with, the stored choice as the answer.
        SetMatchOptionChoice(1);
        screen->Open();
        app.Frame();
        EXPECT_EQ(screen->Choice(), 1);
        press(kPadRight);
        EXPECT_EQ(screen->Choice(), 2);
        press(pad.cancel);
        for (int f = 0; f < 10 && screen->GetStatus() != 6; ++f) {
            app.Frame();
        }
        EXPECT_EQ(screen->GetDecidedIndex(), 1);
        EXPECT_EQ(result(), (std::vector<int>{1, 0, 1, 0, 1, 0, 1}));
        SetMatchOptionChoice(5);
        EXPECT_EQ(MatchOptionChoice(), 5);
        RemoveScreen(app);
        PkbResourceManager::Get().ReleaseAll();
        EXPECT_EQ(SeasonDigest(), before);
    });
}

// The column: 19 lines, 1000 and three per weighted table (its id, 3 x grade, 100 + the record
// word of the picked club's member with the highest parameter sum), drawn as the wide page's
// body rows; the same month and club give the same column; the season is left as it was.
TEST_F(MatchScreensDraw, ColumnShowsNineteenLinesOfTheSixPicks) {
    RunInApp([&](AppSystem& app) {
        OpenScenes(app);
        LoadedArchive world;  // the default world's squads
        ASSERT_EQ(world.status, 0);
        for (int club = 68; club <= 167; ++club) {
            FillRosterFromMaster(club);
        }
        sim_state().date.month = 4;
        static MagazineArticle article{};
        article.kind = 11;
        article.feature = 6;
        article.featureType = 6;
        gMagazineCurrentArticle = &article;
        const auto before = SeasonDigest();
        int32_t lines[20];
        int32_t again[20];
        InfoColumnScreen::Star stars[6];
        const int32_t own = sim_own_club_number();
        ASSERT_EQ(InfoColumnScreen::Lines(4, own, lines, stars), 19);
        ASSERT_EQ(InfoColumnScreen::Lines(4, own, again, stars), 19);
        InfoColumnPick picks[6];
        InfoColumnPicks(4, own, picks);
        EXPECT_EQ(lines[0], 1000);
        static SquadRecord squad;
        int members = 0;
        for (int t = 0; t < 6; ++t) {
            SCOPED_TRACE(t);
            EXPECT_EQ(stars[t].club, picks[t].club);
            sim_build_squad_ex(squad, picks[t].club, nullptr);
            int best = -1;
            int bestSum = -1;
            for (int m = 0; m < kSimSquadSlots; ++m) {
                int sum = 0;
                for (int k = 0; k < 55; ++k) {
                    sum += squad.members[m].params[k];
                }
                if (squad.members[m].player_id > 0 && sum > bestSum) {
                    best = m;
                    bestSum = sum;
                }
            }
            // A club without members (the default world fills only some) gives no person
            // and record line 100.
            members += best >= 0 ? 1 : 0;
            EXPECT_EQ(stars[t].player, best >= 0 ? squad.members[best].player_id : 0);
            EXPECT_EQ(lines[1 + 3 * t], 1001 + t);
            EXPECT_EQ(lines[2 + 3 * t], 3 * picks[t].grade);
            EXPECT_EQ(lines[3 + 3 * t], 100 + (best >= 0 ? squad.members[best].growth_curve : 0));
        }
        EXPECT_GT(members, 0);
        for (int i = 0; i < 19; ++i) {
            EXPECT_EQ(again[i], lines[i]) << i;
        }
        EXPECT_EQ(SeasonDigest(), before);  // the draws leave the streams as they were
        TextLayerRecorder texts;
        auto* screen = AddScreen<InfoColumnScreen>();
        ASSERT_NE(screen, nullptr);
        ASSERT_TRUE(WaitReady(app, screen));
        StartAndDraw(app, screen, texts);
        SavePng("column.png");
        EXPECT_EQ(screen->BodyStyle(), 1);
        ASSERT_EQ(screen->LineCount(), 19);
        EXPECT_EQ(Pixel(40, 200), stdfix::kInfoPageColour & 0xFFFFFFu);
        const DrawnText* title = texts.Find("F423.T3.6");
        const DrawnText* first = texts.Find("F423.T16.1000");
        const DrawnText* table = texts.Find("F423.T16.1001");
        ASSERT_NE(title, nullptr);
        ASSERT_NE(first, nullptr);
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(title->y, 20);
        EXPECT_EQ(first->y, 86);
        EXPECT_EQ(table->y, 102);
        gMagazineCurrentArticle = nullptr;
        RemoveScreen(app);
        EXPECT_EQ(SeasonDigest(), before);
    });
}

// A manager's profile: the manager's name in box 1, no club name and no emblem, ten lines from
// entry 14 flowing down the body panel, whose nine visible lines scroll with down and up; a
// player's profile adds the club's name and emblem.
TEST_F(MatchScreensDraw, ProfileShowsThePersonAndTheClub) {
    RunInApp([&](AppSystem& app) {
        OpenScenes(app);
        LoadedArchive world;
        ASSERT_EQ(world.status, 0);
        static MagazineArticle article{};
        article.kind = 7;
        article.feature = MagazineArticle::kRegular;
        article.regularType = 9;
        article.profile = 0;
        article.subject = 3;
        gMagazineCurrentArticle = &article;
        const auto before = SeasonDigest();
        TextLayerRecorder texts;
        auto* screen = AddScreen<InfoProfileScreen>();
        ASSERT_NE(screen, nullptr);
        ASSERT_TRUE(WaitReady(app, screen));
        StartAndDraw(app, screen, texts);
        SavePng("profile_manager.png");
        const uint32_t page = stdfix::kInfoPageColour & 0xFFFFFFu;
        EXPECT_EQ(Pixel(40, 200), page);
        // No emblem at part 14 (page (16, 16) + (300, 30)).
        EXPECT_EQ(Pixel(16 + 300 + 12, 16 + 30 + 12), page);
        const DrawnText* title = texts.Find("F423.T1.9");
        const DrawnText* name = texts.Find("Manager 3");
        ASSERT_NE(title, nullptr);
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(title->y, 20);
        EXPECT_EQ(name->y, 46);
        ASSERT_EQ(screen->LineCount(), 10);
        for (int i = 0; i < 10; ++i) {
            const std::string line = "F423.T14." + std::to_string(screen->Line(i));
            const DrawnText* body = texts.Find(line);
            ASSERT_NE(body, nullptr) << line;
            EXPECT_EQ(body->y, 86 + 16 * i) << line;
        }
        // The panel's rows span 152 pixels: 9 lines of 16 show, the tenth lies below.
        EXPECT_EQ(screen->Body().GetVisibleLines(), 9);
        EXPECT_EQ(screen->Body().GetTotalLines(), 10);
        PadState pad;
        screen->input.Attach(&pad);
        const auto press = [&](int32_t button) {
            pad.pressed = 1u << button;
            app.Frame();
            pad.pressed = 0;
            texts.Clear();
            app.Frame();
        };
        press(kPadDown);
        EXPECT_EQ(screen->Body().GetOffset(), 1);
        const std::string first = "F423.T14." + std::to_string(screen->Line(0));
        ASSERT_NE(texts.Find(first), nullptr);
        EXPECT_EQ(texts.Find(first)->y, 70);
        press(kPadDown);  // the last line already shows
        EXPECT_EQ(screen->Body().GetOffset(), 1);
        press(kPadUp);
        EXPECT_EQ(screen->Body().GetOffset(), 0);
        ASSERT_NE(texts.Find(first), nullptr);
        EXPECT_EQ(texts.Find(first)->y, 86);
        screen->input.Attach(nullptr);
        RemoveScreen(app);
        EXPECT_EQ(SeasonDigest(), before);
        // The player profile of a member of club 1.
        FillRosterFromMaster(1);
        const auto filled = SeasonDigest();
        article.profile = 1;
        article.club = 1;
        // An outfield player (a keeper's position line, -1, has no text).
        for (const RosterEntry& e : sim_state().rosters[1].entries) {
            if (e.player_id > 0 && sim_player_master(e.player_id)->position > 0) {
                article.subject = e.player_id;
                break;
            }
        }
        ASSERT_GT(article.subject, 0);
        screen = AddScreen<InfoProfileScreen>();
        ASSERT_NE(screen, nullptr);
        ASSERT_TRUE(WaitReady(app, screen));
        StartAndDraw(app, screen, texts);
        SavePng("profile_player.png");
        EXPECT_NE(Pixel(16 + 300 + 12, 16 + 30 + 12), page);
        const DrawnText* club = texts.Find("T2-1");
        ASSERT_NE(club, nullptr);
        EXPECT_EQ(club->y, 46);
        EXPECT_GT(club->x, 236);
        EXPECT_GE(screen->LineCount(), 5);
        EXPECT_TRUE(texts.Shows("F423.T9." + std::to_string(screen->Line(0))));
        gMagazineCurrentArticle = nullptr;
        RemoveScreen(app);
        EXPECT_EQ(SeasonDigest(), filled);
    });
}

// The national squad report: the title, the national side's part in slot 55 and the single
// line 500 of entry 17 on the wide page's first body row when no player has a role 0..4.
TEST_F(MatchScreensDraw, CompetitionReportShowsTheNationalPart) {
    RunInApp([&](AppSystem& app) {
        OpenScenes(app);
        static MagazineArticle article{};
        article.kind = 12;
        article.feature = 10;
        article.featureType = 10;
        article.parameter = 10;
        gMagazineCurrentArticle = &article;
        const auto before = SeasonDigest();
        TextLayerRecorder texts;
        auto* screen = AddScreen<InfoCompetitionScreen>();
        ASSERT_NE(screen, nullptr);
        ASSERT_TRUE(WaitReady(app, screen));
        StartAndDraw(app, screen, texts);
        SavePng("competition_report.png");
        EXPECT_EQ(screen->BodyStyle(), 1);
        // The part of parts item 177 at part 55 (page (16, 16) + (350, 150)).
        EXPECT_EQ(Pixel(16 + 350 + 10, 16 + 150 + 10), 0x2040A0u);
        const DrawnText* title = texts.Find("F423.T3.10");
        const DrawnText* line = texts.Find("F423.T17.500");
        ASSERT_NE(title, nullptr);
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(title->y, 20);
        EXPECT_EQ(line->y, 86);
        ASSERT_EQ(screen->LineCount(), 1);
        gMagazineCurrentArticle = nullptr;
        RemoveScreen(app);
        EXPECT_EQ(SeasonDigest(), before);
    });
}

// The competition information's article view (pack 174): the strip in the tab strip's place
// with the current article's title of file 423; without an article only the strip.
TEST_F(MatchScreensDraw, ArticleViewShowsTheTitle) {
    RunInApp([&](AppSystem& app) {
        OpenScenes(app);
        static MagazineArticle article{};
        article.kind = 9;
        article.feature = 19;
        article.featureType = 19;
        gMagazineCurrentArticle = &article;
        const auto before = SeasonDigest();
        TextLayerRecorder texts;
        auto* screen = AddScreen<TaikaiInfoArticleScreen>();
        ASSERT_NE(screen, nullptr);
        ASSERT_TRUE(WaitReady(app, screen));
        StartAndDraw(app, screen, texts);
        SavePng("article_view.png");
        EXPECT_EQ(Pixel(200, 12), stdfix::kTaikaiArticleColour & 0xFFFFFFu);
        const DrawnText* title = texts.Find("F423.T3.19");
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->y, 4);
        EXPECT_EQ(screen->LineCount(), 0);
        RemoveScreen(app);
        gMagazineCurrentArticle = nullptr;
        screen = AddScreen<TaikaiInfoArticleScreen>();
        ASSERT_NE(screen, nullptr);
        ASSERT_TRUE(WaitReady(app, screen));
        StartAndDraw(app, screen, texts);
        EXPECT_EQ(Pixel(200, 12), stdfix::kTaikaiArticleColour & 0xFFFFFFu);
        EXPECT_FALSE(texts.Shows("F423.T3.19"));
        RemoveScreen(app);
        EXPECT_EQ(SeasonDigest(), before);
    });
}

}  // namespace
