/*
 * Walks the information menus that lead out into the world: a region's club list, a club's detail
 * and players, and the national team page. The first test pushes the club list directly; the
 * others start at the hub and go down by key presses, picking up each new controller once it is on
 * top. An exit word shared along the chain decides whether a page's return closes one level or
 * every level back to the hub. Each test compares a season digest from before and after the
 * browsing.
 */
#include "standard/menu/info/MenuCtrl_InformationClubList.h"

#include <gtest/gtest.h>

#include "standard/menu/info/MenuCtrl_InformationDaihyou.h"

#include "standard/menu/info/InfoMenuControllers.h"
#include "standard/menu/info/MenuCtrl_Information.h"
#include "standard/menu/info/MenuCtrl_InformationMap.h"
#include "standard/menu/info/MenuCtrl_TeamDetailOther.h"
#include "standard/menu/info/TeamDetailOtherScreen.h"
#include "standard/menu/info/tests/InformationTestSupport.h"
#include "standard/menu/player/MenuCtrl_PlayerListOtr.h"
#include "standard/menu/player/PlayerMenuControllers.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_national.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_state.h"

namespace {

// The player list of a page that ends the whole chain: its cancel sets the exit word it was
// given.
class ExitingPlayerList : public MenuCtrl_PlayerListOtr {
  public:
    using MenuCtrl_PlayerListOtr::MenuCtrl_PlayerListOtr;
    // The word is set before the base class handles the cancel, so it already holds 1 when the
    // pages below take over again. Without a result pointer this is an ordinary cancel.
    int32_t OnCancel() override {
        if (result_ != nullptr) {
            *result_ = 1;
        }
        return MenuCtrl_PlayerListOtr::OnCancel();
    }
};

// The player controllers are registered as well, because choosing a club in the list opens a
// player list that the factory makes by class name.
class InformationMap : public InformationTest {
  protected:
    void SetUp() override {
        InformationTest::SetUp();
        RegisterInfoMenuControllers();
        RegisterPlayerMenuControllers();
    }
};

TEST_F(InformationMap, ClubListShowsTheRegionsRegularClubsInIdOrder) {
    RunInApp([&](AppSystem& app) {
        Begin(app);
        // The region is the one club 228 belongs to, since that club's presence is what the flag
        // changes.
        const int32_t region = sim_club_country_group(228);
        for (const int flag : {0, 1}) {
            SCOPED_TRACE(flag);
            sim_state().extra_club_flag = static_cast<uint8_t>(flag);
            // Taken inside the loop, after the flag is written, because the flag is part of the
            // season state being set up for this round.
            const auto before = SeasonDigest();
            int32_t exitAll = 0;
            // The list receives the address of the local exit word, so that variable has to
            // outlive the list; the round ends only after the list has been closed.
            const InformationClubListParams p{&exitAll, region};
            auto* list = Push<MenuCtrl_InformationClubList>(
                "INFORMATION_CLUBLIST", 1280, "MenuCtrl_InformationClubList", &p, sizeof p);
            ASSERT_NE(list, nullptr);
            ASSERT_TRUE(Reach(list, 1));
            // The region's whole list holds club 228 only while the flag is set; the screen
            // keeps the first 50.
            int32_t n = 0;
            int32_t* ids = nullptr;
            bool has228 = false;
            // The id array is read only between the begin and end calls, so everything needed from
            // it is gathered before the end call.
            sim_club_list_begin();
            sim_clubs_of_region(&n, &ids, region);
            for (int32_t i = 0; ids != nullptr && i < n; ++i) {
                has228 = has228 || ids[i] == 228;
            }
            sim_club_list_end();
            // A region of 60 clubs would give 50 rows, one of 30 would give 30.
            EXPECT_EQ(list->ClubCount(), n < 50 ? n : 50);
            for (int32_t i = 0; i < list->ClubCount(); ++i) {
                const int32_t c = list->ClubAt(i);
                EXPECT_EQ(sim_club_country_group(c), region) << c;
                // Ids 0, 226, 227 and 230 to 237 must not appear among the rows, while 228 and 229
                // may.
                EXPECT_TRUE(c != 0 && c != 226 && c != 227 && (c < 230 || c > 237)) << c;
                // Strictly rising ids also rule out a club listed twice.
                if (i > 0) {
                    EXPECT_LT(list->ClubAt(i - 1), c);
                }
            }
            // This checks the region's whole list and not the screen's rows, where the limit of 50
            // could cut club 228 off.
            EXPECT_EQ(has228, flag == 1);
            // The detail follows the cursor while it has the input; as a child its decision
            // finishes it and the list takes input again.
            Press({"TRIANGLE"});
            // The detail is a child of the list and not a new entry in the menu stack, so it is
            // fetched from the list and the top controller stays the same.
            auto* detail = dynamic_cast<MenuCtrl_TeamDetailOther*>(list->GetChild(0));
            ASSERT_NE(detail, nullptr);
            EXPECT_EQ(list->GetActiveChild(), detail);
            EXPECT_EQ(detail->Mode(), 2);
            EXPECT_EQ(detail->Club(), list->ClubAt(0));
            EXPECT_TRUE(detail->TestScreenFlags(detail->CommentHandle(), 1));
            Press({"CIRCLE"});
            ASSERT_TRUE(Reach(list, 1));
            // The finished child is still read here, so the check relies on the list keeping the
            // object after its decision.
            EXPECT_TRUE(detail->IsFinished());
            EXPECT_EQ(Top(), list);
            EXPECT_EQ(SeasonDigest(), before);
            Press({"CROSS"});
            ASSERT_TRUE(Until([&] { return Top() == hold_; }));
            // An ordinary cancel closes only the list and leaves the exit word at 0.
            EXPECT_EQ(exitAll, 0);
        }
    });
}

TEST_F(InformationMap, TheExitWordClosesTheChainBackToTheHub) {
    RunInApp([&](AppSystem& app) {
        Begin(app);
        SetSeasonDate(1, 3, 0);
        const auto before = SeasonDigest();
        auto* hub = Push<MenuCtrl_Information>("INFORMATION", 512, "MenuCtrl_Information");
        ASSERT_NE(hub, nullptr);
        ASSERT_TRUE(Reach(hub, 2));
        // The hub's third row opens the world sub-menu, state 10, whose second row is the map.
        Press({"DOWN", "DOWN", "CIRCLE"});
        ASSERT_TRUE(Reach(hub, 10));
        Press({"DOWN", "CIRCLE"});
        MenuCtrl_InformationMap* map = nullptr;
        // The condition assigns the cast result as it tests it, so `map` is set as soon as the
        // wait succeeds.
        ASSERT_TRUE(Until([&] { return (map = dynamic_cast<MenuCtrl_InformationMap*>(Top())); }));
        ASSERT_TRUE(Reach(map, 2));
        Press({"CIRCLE"});
        MenuCtrl_InformationClubList* list = nullptr;
        ASSERT_TRUE(
            Until([&] { return (list = dynamic_cast<MenuCtrl_InformationClubList*>(Top())); }));
        ASSERT_TRUE(Reach(list, 1));
        // The area decided on the map is handed on as the region of the list.
        EXPECT_EQ(list->Region(), map->DecidedArea());
        ASSERT_GT(list->ClubCount(), 0);
        // A club opens its players, at most 23 rows of that club.
        Press({"CIRCLE"});
        MenuCtrl_PlayerListOtr* players = nullptr;
        ASSERT_TRUE(
            Until([&] { return (players = dynamic_cast<MenuCtrl_PlayerListOtr*>(Top())); }));
        EXPECT_EQ(players->ClubId(), list->ClubAt(0));
        EXPECT_LE(players->EntryCount(), 23);
        for (int32_t i = 0; i < players->EntryCount(); ++i) {
            EXPECT_EQ(players->Entry(i).club_id, list->ClubAt(0));
        }
        // Cancelling it once returns to the club list, which takes input again.
        Until([] { return false; }, 30);
        // The preceding 30 frames give the new player list time to open before it gets the key.
        Press({"CROSS"});
        ASSERT_TRUE(Reach(list, 1));
        // The plain player list has left the shared word alone, which is why only one level
        // closed.
        EXPECT_EQ(map->ExitAll(), 0);
        // A page that sets the exit word closes every level on its return, back to the hub.
        RegisterMenuController<ExitingPlayerList>("MenuCtrl_PlayerListOtr");
        // The factory now makes the exiting list under the usual class name, so the same key opens
        // the replacement without any change to the club list.
        Press({"CIRCLE"});
        ASSERT_TRUE(Until([&] { return dynamic_cast<ExitingPlayerList*>(Top()) != nullptr; }));
        Until([] { return false; }, 30);
        Press({"CROSS"});
        // Player list, club list and map have to close one after another, so this wait gets a
        // limit of 600 frames.
        ASSERT_TRUE(Until([&] { return Top() == hub; }, 600));
        // The hub resumes in the world sub-menu from which the map was opened, not in its main
        // menu.
        EXPECT_TRUE(Reach(hub, 10));
        EXPECT_EQ(SeasonDigest(), before);
    });
}

TEST_F(InformationMap, NationalTeamPageListsTheSquadFoundAndReturnsToTheWorldSubMenu) {
    RunInApp([&](AppSystem& app) {
        Begin(app);
        SetSeasonDate(1, 1, 0);
        // Two squad ids: a member of the own squad and a player of a versus club, who is not
        // found.
        NationalTeam& t = sim_national_team();
        // Clears every place of the national team, leaving only the two ids set below to be looked
        // up.
        std::memset(&t, 0, sizeof t);
        int32_t own = 1;
        // Finds the lowest player id with master data; the assertion after the loop catches a
        // search that ran to the end.
        while (own < 14320 && sim_player_master(own) == nullptr) {
            ++own;
        }
        ASSERT_LT(own, 14320);
        sim_state().own.squad.members[0].player_id = own;
        t.starters[2].player_id = own;
        const int32_t versus = 77;
        // Roster 232 lies in the range 230 to 237 that the club list leaves out too, so this
        // player is in the team but has no row on the page.
        sim_state().rosters[232].entries[0].player_id = versus;
        t.reserves[4].player_id = versus;
        const auto before = SeasonDigest();
        auto* hub = Push<MenuCtrl_Information>("INFORMATION", 512, "MenuCtrl_Information");
        ASSERT_NE(hub, nullptr);
        ASSERT_TRUE(Reach(hub, 2));
        Press({"DOWN", "DOWN", "CIRCLE"});
        ASSERT_TRUE(Reach(hub, 10));
        EXPECT_EQ(hub->LastMessage(), 30);
        Press({"CIRCLE"});
        MenuCtrl_InformationDaihyou* page = nullptr;
        ASSERT_TRUE(
            Until([&] { return (page = dynamic_cast<MenuCtrl_InformationDaihyou*>(Top())); }));
        ASSERT_TRUE(Reach(page, 2));
        // Two ids were entered and one row results: the unknown player is dropped and leaves no
        // empty row.
        ASSERT_EQ(page->RecordCount(), 1);
        EXPECT_EQ(page->Record(0).member.player_id, own);
        EXPECT_EQ(page->Record(0).club_id, sim_state().own.squad.club_id);
        // The message depends on the player's role in the national team, counted from 140.
        EXPECT_EQ(page->LastMessage(), 140 + sim_national_role_of(own));
        EXPECT_EQ(page->ShownRow(), 0);
        // Deciding a row keeps the page; cancel closes it, back to the world sub-menu.
        Press({"CIRCLE"});
        ASSERT_TRUE(Reach(page, 2));
        Press({"CROSS"});
        ASSERT_TRUE(Until([&] { return Top() == hub; }));
        ASSERT_TRUE(Reach(hub, 10));
        EXPECT_EQ(SeasonDigest(), before);
    });
}

}  // namespace
