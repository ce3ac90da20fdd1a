/*
 * Checks the club score menu in two parts: the list of competition results built from the season
 * history, and the popup with its three pages. The first calls BuildClubResult directly on history
 * data it writes itself. The second opens the menu over a squad of five and drives it by key
 * presses, following the controller's state number from popup to list to player card and back.
 * Both work on the global season state, and the second compares its digest to show that browsing
 * changes nothing.
 */
#include "standard/menu/info/MenuCtrl_InformationClubScore.h"

#include <gtest/gtest.h>

#include <cstring>

#include "standard/menu/info/InfoMenuControllers.h"
#include "standard/menu/info/tests/InformationTestSupport.h"
#include "standard/menu/player/PlayerMenuControllers.h"
#include "standard/menu/player/PlayerScoreListScreen.h"
#include "standard/sim/sim_history.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_master.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_state.h"
#include "standard/ui/MenuCtrl_PlayerCard.h"

namespace {

class InformationClubScore : public InformationTest {
  protected:
    void SetUp() override {
        InformationTest::SetUp();
        // Registered before the menu is pushed by its class name; the lists go on to open a child
        // menu as well.
        RegisterInfoMenuControllers();
        RegisterPlayerMenuControllers();
    }
    MenuCtrl_InformationClubScore* Open() {
        auto* c = Push<MenuCtrl_InformationClubScore>("INFORMATION_CLUBSCORE", 5 * 1024,
                                                      "MenuCtrl_InformationClubScore");
        EXPECT_TRUE(Reach(c, 2));
        return c;
    }
    // Five valid members in places 0, 3, 7, 9 and 12; the rest empty.
    static void FewerMembers() {
        for (SquadMember& m : sim_state().own.squad.members) {
            m.player_id = 0;
        }
        const int32_t members[][3] = {
            {0, 11, 12}, {3, 12, 5}, {7, 13, 0}, {9, 14, 11}, {12, 15, 2}};
        for (const auto& m : members) {
            sim_state().own.squad.members[m[0]].player_id = m[1];
            sim_state().own.squad.members[m[0]].position = m[2];
        }
    }
    // The flag means "not drawn", so a set flag is a hidden screen.
    bool Shown(MenuCtrl* c, int32_t h) { return !c->TestScreenFlags(h, MenuScreen::kFlagNoDraw); }
};

TEST_F(InformationClubScore, TheResultListsTheCompetitionsEnteredButNotStagesOfAListedParent) {
    RunInApp([&](AppSystem& app) {
        Begin(app);
        SeasonHistoryRecord* now = sim_history_record_ago(0);
        // Results already in the record would add entries of their own to the list.
        std::memset(now->results, 0, sizeof now->results);
        // Competition 5 a stage of 4, which has a result, and 7 a stage of 8, which has none.
        ASSERT_GE(sim_master_count(22), 10);
        // Gives a writable reference into the shared master table, so a changed link stays in
        // force for later users until it is put back.
        auto parentOf = [](int32_t id) -> int32_t& {
            return const_cast<CompetitionMaster*>(sim_competition_master(id))->linked_competition;
        };
        // The old links are kept here and restored before the first ASSERT that follows, since a
        // failing ASSERT leaves the lambda at once.
        const int32_t saved[2] = {parentOf(5), parentOf(7)};
        parentOf(5) = 4;
        parentOf(7) = 8;
        // {competition, result byte, round byte}
        const uint8_t results[][3] = {{1, 2, 5}, {4, 3, 4}, {5, 1, 1}, {7, 2, 7}, {9, 6, 0}};
        // Competition 9 has round byte 0 and is still expected in the list, so a zero round does
        // not mean "not entered".
        for (const auto& r : results) {
            now->results[r[0]][0] = r[1];
            now->results[r[0]][1] = r[2];
        }
        const int32_t league = sim_own_club_division();
        uint8_t* row = now->blocks[sim_league_kind_index(league)];
        row[2] = 9;
        row[3] = 4;
        row[4] = 6;
        row[5] = 2;
        ClubResultYearParams p{};
        ClubResultYearEntry list[24];
        const int32_t n = MenuCtrl_InformationClubScore::BuildClubResult(p, list);
        EXPECT_EQ(p.leagueKind, league);
        // Points-table values: bytes 2 + 3, then 5, then 4 of the division's row.
        EXPECT_EQ(p.counts[0], 13);
        EXPECT_EQ(p.counts[1], 2);
        EXPECT_EQ(p.counts[2], 6);
        EXPECT_EQ(std::memcmp(&p.date, &sim_state().date, 12), 0);
        parentOf(5) = saved[0];
        parentOf(7) = saved[1];
        // {competition, result byte, round byte}, in id order; 5 is left out.
        const int32_t expected[][3] = {{1, 2, 5}, {4, 3, 4}, {7, 2, 7}, {9, 6, 0}};
        ASSERT_EQ(n, 4);
        for (int32_t i = 0; i < n; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(list[i].competition, expected[i][0]);
            EXPECT_EQ(list[i].stage, expected[i][1]);
            EXPECT_EQ(list[i].extra, expected[i][2]);
        }
        // The entry after the last one has competition 0.
        EXPECT_EQ(list[4].competition, 0);
        // The parameters point at the caller's array and hold no copy, so the array has to live as
        // long as they are used.
        EXPECT_EQ(p.entries, list);
    });
}

TEST_F(InformationClubScore, ThePopupShowsThePageOfItsCursorAndTheListsOpenTheCard) {
    RunInApp([&](AppSystem& app) {
        Begin(app);
        FewerMembers();
        // Taken after the squad is changed, so only the menu's own writes could alter the digest.
        const auto before = SeasonDigest();
        MenuCtrl_InformationClubScore* c = Open();
        ASSERT_NE(c, nullptr);
        ASSERT_EQ(c->RecordCount(), 5);
        // Ordered by position: keeper, defender, midfielder, then the two attackers.
        const int32_t order[5] = {13, 15, 12, 11, 14};
        for (int32_t i = 0; i < 5; ++i) {
            EXPECT_EQ(c->Record(i).member.player_id, order[i]);
        }
        for (int32_t h : {c->LeagueHandle(), c->TotalsHandle()}) {
            auto* list = dynamic_cast<PlayerScoreListScreen*>(c->GetScreen(h));
            ASSERT_NE(list, nullptr);
            ASSERT_EQ(list->RowCount(), 5);
            EXPECT_EQ(list->GetRow(0).playerId, 13);
            EXPECT_EQ(list->GetRow(4).playerId, 14);
        }
        // {keys, message, page shown}: the page follows the popup cursor.
        const struct {
            const char* key;
            int32_t message;
            int32_t page;
        } steps[] = {
            {nullptr, 130, 0}, {"DOWN", 131, 1}, {"DOWN", 132, 2}, {"UP", 131, 1}, {"UP", 130, 0}};
        for (const auto& s : steps) {
            SCOPED_TRACE(s.message);
            if (s.key != nullptr) {
                Press({s.key});
            }
            EXPECT_EQ(c->LastMessage(), s.message);
            const int32_t pages[3] = {c->ResultHandle(), c->LeagueHandle(), c->TotalsHandle()};
            for (int32_t i = 0; i < 3; ++i) {
                // Exactly one of the three pages may be drawn at a time.
                EXPECT_EQ(Shown(c, pages[i]), i == s.page) << i;
            }
        }
        // The club result takes no input: deciding it opens the popup again.
        Press({"CIRCLE"});
        ASSERT_TRUE(Reach(c, 2));
        // Each list: deciding a row opens it again, the help button opens the card of the
        // cursor's row, cancel returns to the popup.
        const struct {
            std::vector<std::string> keys;
            int32_t base;
        } lists[] = {{{"DOWN", "CIRCLE"}, 5}, {{"DOWN", "CIRCLE"}, 13}};
        for (const auto& l : lists) {
            SCOPED_TRACE(l.base);
            Press(l.keys);
            // A list reads input at base + 1 and has the card open at base + 5: states 6 and 10
            // for the first list, 14 and 18 for the second.
            ASSERT_TRUE(Reach(c, l.base + 1));
            Press({"DOWN", "CIRCLE"});
            ASSERT_TRUE(Reach(c, l.base + 1));
            Press({"TRIANGLE"});
            ASSERT_TRUE(Until([&] { return c->GetState() == l.base + 5; }));
            EXPECT_NE(c->GetActiveChild(), nullptr);
            // One DOWN from row 0 gives row 1, and reopening the list after CIRCLE has kept the
            // cursor there.
            EXPECT_EQ(c->CardRecord(), 1);
            Press({"CROSS"});
            ASSERT_TRUE(Reach(c, l.base + 1));
            // The first CROSS closed the card and returned to the list; this one returns to the
            // popup.
            Press({"CROSS"});
            ASSERT_TRUE(Reach(c, 2));
        }
        Press({"CROSS"});
        ASSERT_TRUE(Until([&] { return Top() == hold_; }));
        EXPECT_EQ(SeasonDigest(), before);
    });
}

}  // namespace
