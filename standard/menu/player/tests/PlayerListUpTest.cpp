// The player list-up on the menu task: its three tabs built from the scout lists and the pool,
// the card and messages of the cursor row, the offer popup by affordability, setting the
// target, and the way to the scout orders.
#include <gtest/gtest.h>

#include <cstring>

#include "standard/menu/player/ListUpScreens.h"
#include "standard/menu/player/MenuCtrl_OfferPopup.h"
#include "standard/menu/player/MenuCtrl_PlayerListUp.h"
#include "standard/menu/player/MenuCtrl_ScoutOrder.h"
#include "standard/menu/player/PlayerMenuControllers.h"
#include "standard/menu/player/tests/PlayerMenuTestSupport.h"
#include "standard/sim/sim_contract.h"
#include "standard/sim/sim_offer.h"
#include "standard/sim/sim_personnel_lists.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_search.h"
#include "standard/sim/sim_squad.h"
#include "standard/sim/sim_state.h"
#include "standard/ui/HelpScreen.h"
#include "standard/ui/MenuScreen.h"

namespace {

constexpr int32_t kClub = 9;

// Sample players 30.. (outside the own squad's first 23).
int32_t Player(int32_t k) {
    return playertest::PlayerIds()[static_cast<size_t>(30 + k)];
}

// Roster slot k of club 9 holds Player(k), with the given roster flags.
void RosterPlayer(int32_t k, uint32_t flags = 0) {
    ClubRoster& roster = sim_state().rosters[kClub];
    roster.club_id = kClub;
    sim_make_roster_entry(roster.entries[k], sim_player_master(Player(k)));
    roster.entries[k].flags = flags;
}

ScoutListEntry Listed(int32_t k, int32_t dealKind, int32_t fee) {
    return ScoutListEntry{Player(k), static_cast<uint16_t>(kClub), 16, 25, dealKind, fee, 0};
}

class PlayerListUp : public playertest::PlayerMenuTest {
  protected:
    void SetUp() override {
        playertest::WritePlayerMenuDisc();
        ClearMenuControllers();
        RegisterPlayerMenuControllers();
    }
    static bool Waits(const MenuCtrl& c, int32_t handle) {
        return playertest::WaitsForInput(c, handle);
    }
    static bool OnList(const MenuCtrl_PlayerListUp& c) {
        return c.GetState() == 1 && Waits(c, c.Handle(c.CurrentTab()));
    }
    // Clears the lists, the pool and the targets, then lets `fill` set them up.
    void RunListUp(const std::function<void()>& fill,
                   const std::function<void(MenuCtrl_PlayerListUp&)>& body) {
        const int32_t zero = 0;
        Run<MenuCtrl_PlayerListUp>(
            "MenuCtrl_PlayerListUp", "PLAYER_LISTUP", 4325376u, &zero, sizeof zero,
            [&](MenuCtrl_PlayerListUp& c) {
                ASSERT_TRUE(Until([&] { return OnList(c); }));
                body(c);
            },
            [&] {
                for (int32_t w = 0; w < 4; ++w) {
                    int32_t slots = 0;
                    ScoutListEntry* list = sim_scout_list(w, &slots);
                    std::memset(list, 0, sizeof(ScoutListEntry) * static_cast<size_t>(slots));
                }
                std::memset(sim_free_agent_list(), 0, sizeof(ScoutListEntry) * 20);
                std::memset(sim_state().free_agents, 0, sizeof sim_state().free_agents);
                std::memset(&sim_state().rosters[kClub], 0, sizeof sim_state().rosters[kClub]);
                sim_request_clear(0);
                sim_request_clear(1);
                for (int32_t i = 0; i < 5; ++i) {
                    sim_instalment_plans()[i] = {0, 0};
                }
                sim_state().own.funds = 50000;
                fill();
            });
    }
    static HelpScreen* Help(const MenuCtrl& c) { return c.GetHelpWindow(); }
};

// Tab 0 takes report list 1 and then its extra list, dropping an unlisted member; tab 2 the
// pool players as offer state 2 without club. An empty tab shows 915, hides the card and
// offers only the member list guide.
TEST_F(PlayerListUp, TabsComeFromTheScoutListsAndThePool) {
    RunListUp(
        [] {
            for (int32_t k = 0; k < 4; ++k) {
                RosterPlayer(k, k == 1 ? 0x4000u : (k == 2 ? 0x800u : 0u));
            }
            int32_t slots = 0;
            sim_scout_list(0, &slots)[0] = Listed(0, 3, 60000);
            sim_scout_list(0, &slots)[3] = Listed(1, 3, 1000);  // flag 0x4000: not listed
            sim_scout_list(0, &slots)[5] = Listed(2, 3, 1000);  // a target already
            sim_scout_list(2, &slots)[1] = Listed(3, 3, 40000);
            for (int32_t k = 0; k < 2; ++k) {
                sim_state().free_agents[k] = FreeAgentEntry{Player(10 + k), 30, {}, 0};
                sim_free_agent_list()[k] = ScoutListEntry{Player(10 + k), 0, 0, 30, 3, 0, 0};
            }
        },
        [&](MenuCtrl_PlayerListUp& c) {
            ASSERT_EQ(c.Count(0), 3);
            EXPECT_EQ(c.Count(1), 0);
            ASSERT_EQ(c.Count(2), 2);
            for (int32_t i = 0; i < 3; ++i) {
                const PlayerListEntry& e = c.Entry(0, i);
                EXPECT_NE(e.member.player_id, Player(1));
                EXPECT_EQ(e.club_id, kClub);
                EXPECT_EQ(e.unavailable, e.member.player_id == Player(2) ? 1 : 0);
            }
            for (int32_t i = 0; i < 2; ++i) {
                EXPECT_EQ(c.Entry(2, i).club_id, 0);
                EXPECT_EQ(c.Entry(2, i).offer_state, 2);
            }
            auto* list = dynamic_cast<ListUpListScreen*>(c.GetScreen(c.Handle(0)));
            ASSERT_NE(list, nullptr);
            ASSERT_EQ(list->RowCount(), 3);
            EXPECT_FALSE(list->HasScrollBar());
            EXPECT_EQ(list->FooterItem(), 47);
            // The cursor row's message follows its class: 60,000 against funds of 50,000 is
            // payable only by instalments (912); a target already shows 914.
            const int32_t first = c.Entry(0, 0).member.player_id;
            EXPECT_EQ(Message(c), first == Player(2) ? 914 : (first == Player(0) ? 912 : 913));
            EXPECT_FALSE(
                c.TestScreenFlags(c.Handle(MenuCtrl_PlayerListUp::kCard), MenuScreen::kFlagHidden));
            Press({"R"});
            ASSERT_TRUE(Until([&] { return c.CurrentTab() == 1 && OnList(c); }));
            app_->Frame();
            EXPECT_EQ(Message(c), 915);
            EXPECT_TRUE(
                c.TestScreenFlags(c.Handle(MenuCtrl_PlayerListUp::kCard), MenuScreen::kFlagHidden));
            EXPECT_TRUE(c.TestScreenFlags(c.Handle(0), MenuScreen::kFlagNoDraw));
            ASSERT_NE(Help(c), nullptr);
            EXPECT_EQ(Help(c)->GetShownHint(0), HelpScreen::HintOf(5, false));
            EXPECT_EQ(Help(c)->GetShownHint(1), -1);
            Press({"R"});
            ASSERT_TRUE(Until([&] { return c.CurrentTab() == 2 && OnList(c); }));
            app_->Frame();
            // Pool players carry no fee: at once (6), the tab's own message.
            EXPECT_EQ(Message(c), 902);
        });
}

// A full report list with its extra list gives 13 rows: 10 shown, the scroll bar, the footer
// after the tenth row; the offer marks follow the offer states.
TEST_F(PlayerListUp, ThirteenRowsScrollAndMarksFollowTheOfferState) {
    RunListUp(
        [] {
            int32_t slots = 0;
            for (int32_t k = 0; k < 13; ++k) {
                RosterPlayer(k);
                ScoutListEntry* list = sim_scout_list(k < 8 ? 0 : 2, &slots);
                list[k < 8 ? k : k - 8] = Listed(k, k % 4, 1000);
            }
        },
        [&](MenuCtrl_PlayerListUp& c) {
            ASSERT_EQ(c.Count(0), 13);
            auto* list = dynamic_cast<ListUpListScreen*>(c.GetScreen(c.Handle(0)));
            ASSERT_NE(list, nullptr);
            EXPECT_EQ(list->VisibleRows(), 10);
            EXPECT_TRUE(list->HasScrollBar());
            EXPECT_EQ(list->FooterItem(), 54);
            const int32_t marks[4] = {117, 116, 115, 117};
            for (int32_t i = 0; i < 13; ++i) {
                const int32_t state = list->GetRow(i).offerState;
                ASSERT_TRUE(state >= 0 && state < 4);
                EXPECT_EQ(ListUpListScreen::OfferMark(state), marks[state]);
            }
        });
}

// A row the funds cannot pay for (class 1) opens the popup in mode 3, which refuses its
// purchase row with the timed message; a target already cannot be decided at all.
TEST_F(PlayerListUp, UnaffordableRowOpensPopupInModeThreeAndTargetRowsAreRefused) {
    RunListUp(
        [] {
            RosterPlayer(0);
            RosterPlayer(1, 0x800u);
            int32_t slots = 0;
            sim_scout_list(0, &slots)[0] = Listed(0, 3, 900000);
            sim_scout_list(0, &slots)[1] = Listed(1, 3, 100);
        },
        [&](MenuCtrl_PlayerListUp& c) {
            ASSERT_EQ(c.Count(0), 2);
            const int32_t target = c.Entry(0, 0).member.player_id == Player(1) ? 0 : 1;
            const int32_t poor = 1 - target;
            if (target == 1) {
                Press({"DOWN"});
            }
            ASSERT_TRUE(Until([&] { return OnList(c) && Message(c) == 914; }));
            Press({"CIRCLE"});
            app_->Frame();
            EXPECT_EQ(c.GetState(), 1);
            EXPECT_EQ(c.GetActiveChild(), nullptr);
            ASSERT_TRUE(Until([&] { return OnList(c); }));
            Press({poor == 1 ? "DOWN" : "UP"});
            ASSERT_TRUE(Until([&] { return OnList(c) && Message(c) == 911; }));
            Press({"CIRCLE"});
            ASSERT_TRUE(Until([&] { return c.GetState() == 2; }));
            auto* popup = dynamic_cast<MenuCtrl_OfferPopup*>(c.GetChild(1));
            ASSERT_NE(popup, nullptr);
            EXPECT_EQ(popup->Mode(), 3);
            const int32_t menu = popup->Handle(MenuCtrl_OfferPopup::kPopup);
            ASSERT_TRUE(Until([&] { return popup->GetState() == 3 && Waits(*popup, menu); }));
            popup->GetScreen(menu)->SetCursor(0);
            app_->Frame();
            Press({"CIRCLE"});
            ASSERT_TRUE(Until([&] { return Message(c) == MenuCtrl_OfferPopup::kRefusedMessage; }));
            EXPECT_EQ(popup->GetChoice(), 3);  // still the record's own state: no offer
            EXPECT_FALSE(sim_negotiation_b_is_set());
        });
}

// The popup's choice becomes the second negotiation target: a record without offer takes the
// choice (above 3 counts as 2) and the follow-up answer, a contract offer (1) drops value and
// answer; a pool record (club 0) is kept as it is. The first target is cleared.
TEST_F(PlayerListUp, SetTargetMakesTheSecondNegotiationTarget) {
    struct Case {
        int32_t club, offerState, choice, followUp;
        int32_t wantState, wantValue, wantReserved;
    };
    const Case cases[] = {
        {kClub, 3, 2, 7, 2, 5000, 7}, {kClub, 3, 5, 1, 2, 5000, 1}, {kClub, 3, 1, 7, 1, 0, 0},
        {kClub, 1, 2, 4, 1, 5000, 4}, {0, 2, 2, 7, 2, 5000, 9},
    };
    RunInApp([&](AppSystem& app) {
        app.Frame();
        for (const Case& t : cases) {
            sim_request_clear(0);
            sim_request_clear(1);
            PlayerListEntry e{};
            const PlayerSearchResult record{static_cast<uint32_t>(Player(0)),
                                            static_cast<uint16_t>(t.club),
                                            16,
                                            25,
                                            t.offerState,
                                            5000,
                                            9};
            std::memcpy(e.reserved456, &record, sizeof record);
            PersonnelRequest first{Player(5), static_cast<uint16_t>(kClub), 16, 25, 2, {0, 0}};
            sim_set_negotiation_a(first);
            MenuCtrl_PlayerListUp::SetTarget(e, t.choice, t.followUp);
            EXPECT_FALSE(sim_negotiation_a_is_set());
            const PersonnelRequest& b = sim_request(1);
            EXPECT_EQ(b.player_id, Player(0));
            EXPECT_EQ(b.club_id, t.club);
            EXPECT_EQ(b.mode, t.wantState) << "choice " << t.choice;
            EXPECT_EQ(b.amounts[0], t.wantValue) << "choice " << t.choice;
            EXPECT_EQ(b.amounts[1], t.wantReserved) << "choice " << t.choice;
        }
    });
}

// START opens the scout orders on scout 0 over the list-up, which comes back when they close.
TEST_F(PlayerListUp, StartOpensTheScoutOrders) {
    RunListUp([] {},
              [&](MenuCtrl_PlayerListUp& c) {
                  EXPECT_EQ(Message(c), 915);
                  Press({"START"});
                  ASSERT_TRUE(Until([&] {
                      return menu_->Current() != nullptr &&
                             dynamic_cast<MenuCtrl_ScoutOrder*>(menu_->Current()->controller) !=
                                 nullptr;
                  }));
                  auto* orders = static_cast<MenuCtrl_ScoutOrder*>(menu_->Current()->controller);
                  EXPECT_EQ(orders->CurrentScout(), 0);
                  EXPECT_EQ(c.GetState(), 7);
              });
}

}  // namespace
