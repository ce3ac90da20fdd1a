/*
 * Walks the club records menu from end to end over a made-up history and checks that viewing it
 * changes no season data. The controller's state number tells where the walk is: 4 is the top
 * menu, 5 and 14 the chronicle's start page and list, 12 the hall of fame, 6 and 7 the rankings, 9
 * and 11 the competition records. Each section is entered from the top menu and left with CROSS,
 * one level at a time. A digest of the season taken before opening is compared at several stages
 * and once more after the controller has gone.
 */
#include "standard/menu/info/MenuCtrl_ClubRecord.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "standard/app/SceneManager.h"
#include "standard/app/TaskClubNenpyouPhoto.h"
#include "standard/app/TaskManager.h"
#include "standard/app/TaskMenu.h"
#include "standard/menu/event/DendouScreens.h"
#include "standard/menu/info/InfoMenuControllers.h"
#include "standard/menu/info/NenpyouScreens.h"
#include "standard/menu/info/RecordPageScreens.h"
#include "standard/menu/info/tests/RecordTestSupport.h"
#include "standard/menu/match/tests/MatchMenuTestSupport.h"
#include "standard/menu/match/tests/MatchProgramTestSupport.h"

namespace {

// Adds the info menu controllers to the match program fixture, so that the controller can be
// pushed by its class name.
class ClubRecordProgram : public MatchProgramTest {
  protected:
    void SetUp() override {
        MatchProgramTest::SetUp();
        RegisterInfoMenuControllers();
    }
    // Three completed seasons: the latest with a squad snapshot and a league line.
    static void BuildHistory() {
        sim_state().date.year_index = 3;
        // The argument counts seasons back: 0 is the running season and 1 to 3 are the completed
        // ones, which gives the chronicle its three season rows.
        for (int32_t n = 0; n <= 3; ++n) {
            FreshRecord(n);
        }
        SeasonHistoryRecord& r = FreshRecord(1);
        r.division = 1;
        r.summary_code = 12;
        // Two competitions get a result, 1 and 4, so the result page lists two and shows logos 1
        // and 4.
        r.results[1][0] = 3;
        r.results[4][0] = 1;
        SetMember(r, 0, 101, 30, 12, 3, 72);
        SetMember(r, 1, 102, 28, 2, 9, 65);
        // Member 103 has the highest last figure, 80 against 72, but only 10 against 30 in the
        // first one. The season player must still be member 0, so this entry checks that a high
        // rating alone does not win.
        SetMember(r, 2, 103, 10, 0, 0, 80);
        r.starters[0] = 0;
        r.starters[1] = 1;
        r.starters[2] = 40;  // outside the snapshot: an empty place
        r.bench[0] = 2;
        uint8_t* league = r.blocks[0];
        // The figures agree with each other: 17 + 17 is 34 matches, and 10 + 6 wins, 10 draws and
        // 8 losses also make 34. The page joins the two win counts, hence "16-10-8".
        league[0] = league[1] = 17;
        league[2] = 10;
        league[3] = 6;
        league[4] = 8;   // losses
        league[5] = 10;  // draws
        SetHistory(1, 0, 3, 0, 3, 0);
        SetHistory(3, 0, 1, 0, 4, 0);
        // Fifty members fill the hall of fame to its limit, which makes five full pages of ten.
        for (int32_t i = 0; i < 50; ++i) {
            SetHallOfFame(i, 101 + i, i % 6);
        }
        // Only rows 0 to 2 are filled, with 20, 19 and 18, so the remaining seven of the ten rows
        // test the empty display.
        for (int32_t row = 0; row < 3; ++row) {
            SetRanking(0, row, 101 + row, 20 - row, 226);
        }
    }
    // Status 3 is an open screen. The controller's state and its screen's status are waited for
    // separately, since reaching a state does not by itself show that the screen is ready for
    // keys.
    static bool IsScreenOpen(MenuCtrl_ClubRecord* c, int32_t s) {
        MenuScreen* m = c->ScreenAt(s);
        return m != nullptr && m->GetStatus() == 3;
    }
    // Gives null for a missing screen and for one of another type, so callers assert the result
    // before using it.
    template <class T>
    T* Screen(MenuCtrl_ClubRecord* c, int32_t s) {
        return dynamic_cast<T*>(c->ScreenAt(s));
    }
};

TEST_F(ClubRecordProgram, WalksTheSectionsAndLeavesTheSeasonDataAsItWas) {
    RunInApp([&](AppSystem& app) {
        OpenScenes(app);
        BuildHistory();
        // The first five frames let the scenes settle before the digest is taken. The next five
        // show that idle frames leave it alone, so a later difference can be put down to the menu.
        for (int32_t n = 0; n < 5; ++n) {
            app.Frame();
        }
        const auto before = SeasonDigest();
        for (int32_t n = 0; n < 5; ++n) {
            app.Frame();
        }
        EXPECT_EQ(SeasonDigest(), before) << "frames alone";

        MenuCtrl_ClubRecord* c = nullptr;
        PushMenu<MenuCtrl_ClubRecord>(c, "CLUB_RECORD", 4 * 1024 * 1024, 0);
        ASSERT_NE(c, nullptr);
        EXPECT_NE(gSceneManager->GetScene(1), nullptr);
        const bool started = Until([&] { return c->State() == 4 && c->Guide() == 500; });
        // Prints every screen's status before the assertion ends the test, so that a start which
        // hangs shows which screen it waits for; -9 marks a screen that does not exist.
        if (!started) {
            for (int32_t i = 0; i < MenuCtrl_ClubRecord::kScreens; ++i) {
                MenuScreen* m = c->ScreenAt(i);
                std::fprintf(stderr, "screen %d: %d ready %d files %d\n", i,
                             m != nullptr ? m->GetStatus() : -9, m != nullptr ? m->IsReady() : -9,
                             m != nullptr ? m->AreResourcesLoaded() : -9);
            }
            std::fprintf(stderr, "state %d guide %d loaded %d\n", c->State(), c->Guide(),
                         c->AreResourcesLoaded());
        }
        ASSERT_TRUE(started);
        ASSERT_TRUE(Until([&] { return IsScreenOpen(c, MenuCtrl_ClubRecord::kTop); }));
        // The text after each digest check names the stage, which narrows down where a change was
        // made.
        EXPECT_EQ(SeasonDigest(), before) << "open";

        for (int32_t n = 0; n < 10; ++n) {
            app.Frame();
        }
        SavePng("club_record_top.png");
        // The chronicle: the start page offers one block, the list the overview and 3 seasons.
        Press({"CIRCLE"}, [&] { return c->State() == 5; });
        ASSERT_TRUE(Until([&] { return c->State() == 5 && c->Guide() == 550; }));
        auto* def = Screen<NenpyouDefScreen>(c, MenuCtrl_ClubRecord::kNenpyouDef);
        ASSERT_NE(def, nullptr);
        // Three completed seasons fit in a single block.
        EXPECT_EQ(def->Blocks().cells, 1);
        ASSERT_TRUE(Until([&] { return IsScreenOpen(c, MenuCtrl_ClubRecord::kNenpyouDef); }));
        Press({"CIRCLE"}, [&] { return c->State() == 14; });
        ASSERT_TRUE(Until([&] { return c->State() == 14; }));
        auto* list = Screen<NenpyouListScreen>(c, MenuCtrl_ClubRecord::kNenpyouList);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->RowCount(), 4);
        EXPECT_EQ(c->ChronicleTab(), 3);
        // The start page and the list are both on the stack; back at the top menu the depth must
        // be 0 again.
        EXPECT_EQ(c->Stack().Depth(), 2);
        // Row 3 is the latest completed season: offset 1.
        ASSERT_TRUE(Until([&] { return IsScreenOpen(c, MenuCtrl_ClubRecord::kNenpyouList); }));
        // The cursor starts on the overview in row 0, so three steps reach row 3. The squad,
        // result and season screens are read only after the controller reports the new season.
        Press({"DOWN", "DOWN", "DOWN"});
        ASSERT_TRUE(Until([&] { return c->ChronicleSeason() == 1; }));
        auto* squad = Screen<NenpyouSquadScreen>(c, MenuCtrl_ClubRecord::kNenpyouSquad);
        ASSERT_NE(squad, nullptr);
        EXPECT_EQ(squad->SeasonPlayer(), 0);   // 101: the best rated regular
        EXPECT_EQ(squad->StartersShown(), 2);  // index 40 is an empty place
        EXPECT_EQ(squad->BenchShown(), 1);
        auto* results = Screen<NenpyouResultScreen>(c, MenuCtrl_ClubRecord::kNenpyouResult);
        ASSERT_NE(results, nullptr);
        EXPECT_EQ(results->ListedCount(), 2);
        EXPECT_EQ(std::u16string(results->Text(17)), u"16-10-8");  // wins, draws, losses
        // Each listed competition shows its small logo; the other places none.
        EXPECT_EQ(results->LogoShown(0), 1);
        EXPECT_EQ(results->LogoShown(1), 4);
        EXPECT_EQ(results->LogoShown(2), -1);
        auto* season = Screen<NenpyouSeasonScreen>(c, MenuCtrl_ClubRecord::kNenpyouSeason);
        ASSERT_NE(season, nullptr);
        EXPECT_TRUE(season->HasPhoto());  // theme 12 has photo 16
        EXPECT_TRUE(season->PhotoAttached());
        // Gives the photo task frames to finish its render before its done flag is checked below.
        for (int32_t n = 0; n < 10; ++n) {
            app.Frame();
        }
        EXPECT_EQ(SeasonDigest(), before) << "chronicle";
        // The photo's draw finished its render: the page shows the posed photo.
        auto* photo = dynamic_cast<TaskClubNenpyouPhoto*>(gTaskManager->GetTask(15));
        ASSERT_NE(photo, nullptr);
        EXPECT_EQ(photo->photo.GetPhoto(), 16);
        EXPECT_EQ(photo->photo.IsDone(), 1);
        SavePng("club_record_chronicle.png");
        // Back to the start page, then to the top menu.
        Press({"CROSS"}, [&] { return c->State() == 5; });
        ASSERT_TRUE(Until([&] { return c->State() == 5; }));
        ASSERT_TRUE(Until([&] { return IsScreenOpen(c, MenuCtrl_ClubRecord::kNenpyouDef); }));
        Press({"CROSS"}, [&] { return c->State() == 4; });
        ASSERT_TRUE(Until([&] { return c->State() == 4; }));
        EXPECT_EQ(c->Stack().Depth(), 0);
        // The hall of fame: 50 members in five pages; R stops at the last.
        ASSERT_TRUE(Until([&] { return IsScreenOpen(c, MenuCtrl_ClubRecord::kTop); }));
        for (int32_t n = 0; n < 20; ++n) {
            app.Frame();
        }
        Press({"RIGHT", "CIRCLE"}, [&] { return c->State() == 12; });
        // The outcome is kept so that the cursor and status can be printed first; they tell a
        // wrong menu choice from a key that was not taken.
        const bool fameOpen = Until([&] { return c->State() == 12; });
        if (!fameOpen) {
            std::fprintf(stderr, "state %d cursor %d status %d\n", c->State(),
                         c->ScreenAt(0)->GetCursor(), c->ScreenAt(0)->GetStatus());
        }
        ASSERT_TRUE(fameOpen);
        auto* fame = Screen<DendouListScreen>(c, MenuCtrl_ClubRecord::kDendouList);
        ASSERT_NE(fame, nullptr);
        EXPECT_EQ(fame->PageCount(), 5);
        ASSERT_TRUE(Until([&] { return IsScreenOpen(c, MenuCtrl_ClubRecord::kDendouList); }));
        int32_t mostTaken = 0;
        // Four presses lead from page 0 to page 4; the fifth must change nothing, which shows that
        // the pages do not wrap.
        for (int32_t n = 0; n < 5; ++n) {
            Press({"R"});
            mostTaken = std::max(mostTaken, fame->PhotosTakenLastFrame());
        }
        EXPECT_EQ(fame->Page(), 4);
        EXPECT_EQ(std::u16string(fame->Counter()), u"5/5");
        // The last page's ten faces come one a frame, each into its own row's texture.
        ASSERT_TRUE(Until([&] {
            // Sampled inside the wait as well as after each press, so that a frame which takes two
            // photos while the last page fills is caught too.
            mostTaken = std::max(mostTaken, fame->PhotosTakenLastFrame());
            return fame->PhotosTaken() == 10;
        }));
        EXPECT_LE(mostTaken, 1);
        EXPECT_GE(fame->RowPhoto(0), 0);
        // The first and last rows must not share a photo, which would show the same face twice.
        EXPECT_NE(fame->RowPhoto(0), fame->RowPhoto(9));
        Press({"CROSS"}, [&] { return c->State() == 4; });
        ASSERT_TRUE(Until([&] { return c->State() == 4; }));
        // The rankings: the first popup's first category, three entries and dashes below.
        ASSERT_TRUE(Until([&] { return IsScreenOpen(c, MenuCtrl_ClubRecord::kTop); }));
        for (int32_t n = 0; n < 20; ++n) {
            app.Frame();
        }
        Press({"DOWN", "CIRCLE"}, [&] { return c->State() == 6; });
        ASSERT_TRUE(Until([&] { return c->State() == 6; }));
        ASSERT_TRUE(Until([&] { return IsScreenOpen(c, MenuCtrl_ClubRecord::kRankingMenu); }));
        EXPECT_EQ(c->Guide(), 600);
        Press({"CIRCLE"}, [&] { return c->State() == 7; });
        ASSERT_TRUE(Until([&] { return c->State() == 7; }));
        auto* ranking = Screen<RankingListScreen>(c, MenuCtrl_ClubRecord::kRankingList);
        ASSERT_NE(ranking, nullptr);
        // Ten frames on the unchanged category give the list the chance to rebuild; the build
        // count must still be 1.
        for (int32_t n = 0; n < 10; ++n) {
            app.Frame();
        }
        EXPECT_EQ(ranking->ShownCategory(), 0);
        EXPECT_EQ(ranking->Builds(), 1);  // the same category is not built again
        EXPECT_EQ(c->Guide(), 610);
        EXPECT_EQ(std::u16string(ranking->RowText(0, 0)), u"P0");
        EXPECT_TRUE(ranking->OwnMark(0));
        // Both the first and the second column must show the dash, not a blank or an earlier row's
        // text.
        for (int32_t row = 3; row < 10; ++row) {
            EXPECT_EQ(std::u16string(ranking->RowText(row, 0)), u"-") << row;
            EXPECT_EQ(std::u16string(ranking->RowText(row, 1)), u"-") << row;
        }
        // Leaving takes two steps, from the list to the popup and from there to the top menu, and
        // the popup must be open again before the second CROSS.
        Press({"CROSS"}, [&] { return c->State() == 6; });
        ASSERT_TRUE(Until([&] { return c->State() == 6; }));
        ASSERT_TRUE(Until([&] { return IsScreenOpen(c, MenuCtrl_ClubRecord::kRankingMenu); }));
        Press({"CROSS"}, [&] { return c->State() == 4; });
        ASSERT_TRUE(Until([&] { return c->State() == 4; }));
        // The competition records: only the first list holds a history, so it shows no L/R
        // sign; the pair (4, 3) entered through its preliminary shows message 707.
        auto* first = Screen<CompeListScreen>(c, MenuCtrl_ClubRecord::kCompeList1);
        // The list can be examined from the top menu, before its section has been entered.
        ASSERT_NE(first, nullptr);
        EXPECT_TRUE(first->SwitchSignHidden());
        ASSERT_TRUE(Until([&] { return IsScreenOpen(c, MenuCtrl_ClubRecord::kTop); }));
        for (int32_t n = 0; n < 20; ++n) {
            app.Frame();
        }
        Press({"LEFT", "CIRCLE"}, [&] { return c->State() == 9; });
        ASSERT_TRUE(Until([&] { return c->State() == 9; }));
        ASSERT_TRUE(Until([&] { return IsScreenOpen(c, MenuCtrl_ClubRecord::kRecordMenu); }));
        Press({"DOWN", "CIRCLE"}, [&] { return c->State() == 11; });
        ASSERT_TRUE(Until([&] { return c->State() == 11; }));
        ASSERT_TRUE(Until([&] { return IsScreenOpen(c, MenuCtrl_ClubRecord::kCompeList1); }));
        Press({"DOWN", "DOWN"});
        auto* detail = Screen<CompeDetailScreen>(c, MenuCtrl_ClubRecord::kCompeDetail);
        ASSERT_NE(detail, nullptr);
        // The detail page follows the list's cursor, so the test waits for competition 4 to appear
        // there before it reads the text.
        ASSERT_TRUE(Until([&] { return detail->ShownCompetition() == 4; }));
        EXPECT_EQ(std::u16string(detail->Text(3)), u"F335.T0.707");
        EXPECT_FALSE(detail->Won());
        Press({"CROSS"}, [&] { return c->State() == 9; });
        ASSERT_TRUE(Until([&] { return c->State() == 9; }));
        ASSERT_TRUE(Until([&] { return IsScreenOpen(c, MenuCtrl_ClubRecord::kRecordMenu); }));
        Press({"CROSS"}, [&] { return c->State() == 4; });
        ASSERT_TRUE(Until([&] { return c->State() == 4; }));
        // Leaving the top menu ends the controller.
        ASSERT_TRUE(Until([&] { return IsScreenOpen(c, MenuCtrl_ClubRecord::kTop); }));
        // Once the controller has left the top of the menu stack it may be gone, so from here on c
        // is only compared and not dereferenced.
        Press({"CROSS"}, [&] { return Top() != c; });
        ASSERT_TRUE(Until([&] { return Top() != c; }));
        // Covers the whole walk, including closing the controller.
        EXPECT_EQ(SeasonDigest(), before);
    });
}

}  // namespace
