// The transfer menus on a real menu task with a scripted pad: the offers received, the offer
// popup in its four modes, other clubs' lists and their negotiation targets, the renewal list,
// the release list, the loaned-in purchase list and the club member list. The checks are the
// season data they leave (offers, member flags, targets, incoming list, loans), the screens
// they open and the messages they send.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "standard/app/MenuCtrlFactory.h"
#include "standard/app/MenuCtrlStandIn.h"
#include "standard/menu/player/MenuCtrl_BuyRental.h"
#include "standard/menu/player/MenuCtrl_CheckOffer.h"
#include "standard/menu/player/MenuCtrl_ClubMemList.h"
#include "standard/menu/player/MenuCtrl_FormationBoard.h"
#include "standard/menu/player/MenuCtrl_JinjiFa.h"
#include "standard/menu/player/MenuCtrl_OfferPopup.h"
#include "standard/menu/player/MenuCtrl_PlayerListOtr.h"
#include "standard/menu/player/MenuCtrl_RenewalSalary.h"
#include "standard/menu/player/OfferListScreen.h"
#include "standard/menu/player/OfferMenuScreens.h"
#include "standard/menu/player/PlayerListScreen.h"
#include "standard/menu/player/PlayerMenuControllers.h"
#include "standard/menu/player/tests/PlayerMenuTestSupport.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_offer.h"
#include "standard/sim/sim_param.h"
#include "standard/sim/sim_personnel_lists.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_roster.h"
#include "standard/sim/sim_squad.h"
#include "standard/sim/sim_state.h"
#include "standard/sys/Font.h"
#include "standard/ui/MenuScreen.h"
#include "standard/ui/TextFormat.h"
#include "standard/ui/YesNoPrompt.h"
#include "tools/stdfixtures/CommonScreenFixtures.h"
#include "tools/stdfixtures/TextFixtures.h"

namespace {

// The other club of the tests and its roster: sample players 30..52.
constexpr int32_t kOtherClub = 9;

void FillOtherRoster() {
    ClubRoster& roster = sim_state().rosters[kOtherClub];
    std::memset(static_cast<void*>(&roster.entries), 0, sizeof roster.entries);
    roster.club_id = kOtherClub;
    roster.manager_id = 7;
    for (int32_t i = 0; i < 23; ++i) {
        RosterEntry& e = roster.entries[i];
        e.player_id = playertest::PlayerIds()[static_cast<size_t>(30 + i)];
        e.age = static_cast<uint8_t>(22 + i % 8);
        e.contract_years_left = 2;
        e.shirt_number = static_cast<uint8_t>(i + 1);
    }
    // The club is willing: a good relation and scouting in every region.
    std::memset(sim_state().own.club_bytes, 200, sizeof sim_state().own.club_bytes);
    std::memset(sim_state().own.step_bytes, 64, sizeof sim_state().own.step_bytes);
}

// Records the class names the controllers open (stand-ins that close at once).
std::vector<std::string> gOpened;

void RegisterRecorder(const char* name) {
    RegisterMenuController(
        name,
        [](TaskBase* owner, CHeap* heap) -> MenuCtrl* {
            return new MenuCtrlStandIn(owner, heap, "recorded");
        },
        nullptr);
}

class TransferMenus : public playertest::PlayerMenuTest {
  protected:
    void SetUp() override {
        playertest::WritePlayerMenuDisc();
        ClearMenuControllers();
        RegisterPlayerMenuControllers();
        RegisterRecorder("MenuCtrl_EvTransfer");
        gOpened.clear();
    }
    static int32_t Status(const MenuCtrl& c, int32_t handle) {
        MenuScreen* s = c.GetScreen(handle);
        return s == nullptr ? -1 : s->GetStatus();
    }
    static int32_t PromptText(const MenuCtrl& c, int32_t handle) {
        auto* p = static_cast<YesNoPrompt*>(c.GetScreen(handle));
        return p != nullptr ? p->GetMessageId() : -1;
    }
};

// ---- "CHECKOFFER" ----

void PutOffer(int32_t i, int32_t slot, int32_t club, int32_t fee, int32_t answer) {
    OfferEntry& e = sim_offer_entry(i);
    e = {};
    e.player = sim_state().own.squad.members[slot].player_id;
    e.club = club;
    e.weeks = 4;
    e.fee = fee;
    e.answer = answer;
}

bool OfferListWaits(const MenuCtrl_CheckOffer& c) {
    MenuScreen* s = c.GetScreen(c.Handle(MenuCtrl_CheckOffer::kList));
    return c.GetState() == 1 && s != nullptr && s->GetStatus() == 3;
}

// Answered offers and players already leaving (0x2000) are not listed; a fee of 0 shows the
// money placeholder. Accepting asks 39 with more than 8 players, 41 with 8 or fewer; yes
// records the answer (0x4000 on the member) and leaves; refusing asks 40.
TEST_F(TransferMenus, OffersReceivedListOpenOnesAndRecordTheAnswer) {
    const struct {
        int32_t players;
        int32_t row;  // popup row: 0 accept, 1 refuse
        int32_t question;
        int32_t answer;
    } cases[] = {{23, 0, 39, 2}, {8, 0, 41, 2}, {23, 1, 40, 1}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.players * 10 + k.row);
        Run<MenuCtrl_CheckOffer>(
            "MenuCtrl_CheckOffer", "CHECKOFFER", 4608 * 1024, nullptr, 0,
            [&](MenuCtrl_CheckOffer& c) {
                ASSERT_EQ(c.OfferCount(), 1);
                EXPECT_EQ(c.Offer(0).index, 2);
                auto* list = static_cast<OfferListScreen*>(
                    c.GetScreen(c.Handle(MenuCtrl_CheckOffer::kList)));
                ASSERT_NE(list, nullptr);
                ASSERT_TRUE(Until([&] { return OfferListWaits(c); }));
                ASSERT_EQ(list->RowCount(), 1);
                EXPECT_EQ(list->GetRow(0).fee, 0);
                EXPECT_EQ(list->GetRow(0).club, 11);
                char16_t none[24];
                FormatMoneyOrNone(none, 24, 0);
                char16_t some[24];
                FormatMoneyOrNone(some, 24, 120);
                ASSERT_NE(list->RowPart(0).TextBoxFont(3), nullptr);
                EXPECT_EQ(std::u16string(list->RowPart(0).TextBoxFont(3)->GetText()),
                          std::u16string(none));
                EXPECT_NE(std::u16string(none), std::u16string(some));
                EXPECT_EQ(Message(c), 1000);
                std::vector<std::string> keys(static_cast<size_t>(k.row), "DOWN");
                Press({"CIRCLE"});
                ASSERT_TRUE(Until([&] { return c.GetState() == 5; }));
                Press(keys);
                Press({"CIRCLE"});
                ASSERT_TRUE(Until([&] { return c.GetState() == 9; }));
                EXPECT_EQ(PromptText(c, c.Handle(MenuCtrl_CheckOffer::kPrompt)), k.question);
                // No returns to the popup on the same offer.
                Press({"RIGHT", "CIRCLE"});
                ASSERT_TRUE(Until([&] { return c.GetState() == 5; }));
                EXPECT_EQ(sim_offer_entry(2).answer, 0);
                Press({"CIRCLE"});  // the popup keeps its row
                ASSERT_TRUE(Until([&] { return c.GetState() == 9; }));
                Press({"CIRCLE"});
                ASSERT_TRUE(Until([&] { return !Top(&c); }));
                EXPECT_EQ(sim_offer_entry(2).answer, k.answer);
                const SquadMember* m = sim_own_member_by_player(sim_offer_entry(2).player);
                EXPECT_EQ((m->flags & 0x4000u) != 0, k.answer == 2);
                EXPECT_EQ(sim_offer_entry(0).answer, 1);  // untouched
            },
            [&] {
                playertest::FillOwnSquad(k.players);
                PutOffer(0, 0, 10, 500, 1);  // answered
                PutOffer(1, 1, 10, 500, 0);  // the player is leaving
                sim_state().own.squad.members[1].flags |= 0x2000u;
                PutOffer(2, 2, 11, 0, 0);
            });
        SetUp();
    }
}

// ---- "PLAYERLIST_OTR" and the offer popup ----

// The test owner of the popup: the other-club list with the popup in the mode of its own.
int32_t gPopupMode = 0;
class ModeList : public MenuCtrl_PlayerListOtrEx {
  public:
    using MenuCtrl_PlayerListOtrEx::MenuCtrl_PlayerListOtrEx;
    int32_t PopupMode() const override { return gPopupMode; }
};

struct OtrRun {
    std::vector<PlayerListEntry> entries = std::vector<PlayerListEntry>(50);
    int32_t result = 0;
    OtherClubListParams params{};
};

bool OtrWaits(const MenuCtrl_PlayerListOtr& c) {
    MenuScreen* s = c.GetScreen(c.Handle(MenuCtrl_PlayerList::kList));
    return c.GetState() == 2 && s != nullptr && s->GetStatus() == 3;
}

// The mode table of the popup: a row that already carries an offer skips the menu and no ends
// with choice 0; in mode 3 the first row only shows notice 11900; in mode 2 no to the second
// question drops the choice; in mode 1 it keeps choice 2 with follow-up 0. Choice 2 makes the
// player target A, choice 1 target B; the list closes with the result int 1.
TEST_F(TransferMenus, OfferPopupModes) {
    RegisterMenuController<ModeList>("ModeList");
    const struct {
        int32_t mode;
        int32_t offerState;
        std::vector<std::string> keys;  // from the decided row
        int32_t choice;
        int32_t followUp;
        bool a, b;
    } cases[] = {
        {0, 1, {"RIGHT", "CIRCLE"}, 0, 0, false, false},
        {0, 2, {"CIRCLE"}, 2, 0, true, false},
        {3, 3, {"CIRCLE", "WAIT", "DOWN", "CIRCLE", "CIRCLE"}, 1, 0, false, true},
        {2,
         3,
         {"CIRCLE", "CIRCLE", "RIGHT", "CIRCLE", "DOWN", "DOWN", "CIRCLE"},
         0,
         0,
         false,
         false},
        {1, 3, {"CIRCLE", "CIRCLE", "RIGHT", "CIRCLE"}, 2, 0, true, false},
        {1, 3, {"CIRCLE", "CIRCLE", "CIRCLE"}, 2, 1, true, false},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.mode * 10 + k.offerState);
        gPopupMode = k.mode;
        OtrRun run;
        Run<ModeList>(
            "ModeList", "PLAYERLIST_OTR", 4 * 1024 * 1024, &run.params, sizeof run.params,
            [&](ModeList& c) {
                ASSERT_TRUE(Until([&] { return OtrWaits(c); }));
                EXPECT_EQ(c.Entry(0).unavailable, 0);
                Press({"CIRCLE"});
                ASSERT_TRUE(
                    Until([&] { return c.GetState() == MenuCtrl_PlayerListOtrEx::kPopupState; }));
                for (const std::string& key : k.keys) {
                    if (key == "WAIT") {
                        // The refused first row shows the notice and the menu again.
                        ASSERT_TRUE(Until([&] { return c.Popup()->GetState() == 3; }));
                        EXPECT_EQ(Message(c), 11900);
                        continue;
                    }
                    Press({key});
                }
                ASSERT_TRUE(Until(
                    [&] { return c.GetState() != MenuCtrl_PlayerListOtrEx::kPopupState; }, 120))
                    << c.Popup()->GetState();
                EXPECT_EQ(c.LastChoice(), k.choice);
                EXPECT_EQ(c.Popup()->GetFollowUp(), k.followUp);
                EXPECT_EQ(sim_negotiation_a_is_set(), k.a);
                EXPECT_EQ(sim_negotiation_b_is_set(), k.b);
                EXPECT_EQ(run.result, k.choice != 0 ? 1 : 0);
                if (k.a) {
                    const PersonnelRequest& a = sim_request(0);
                    EXPECT_EQ(a.player_id, c.Entry(0).member.player_id);
                    EXPECT_EQ(a.club_id, kOtherClub);
                    EXPECT_EQ(a.source, 16);
                    EXPECT_EQ(a.mode, 2);
                }
                if (k.b) {
                    EXPECT_EQ(sim_request(1).mode, 1);
                    EXPECT_EQ(sim_state().own.personnel_state_b & 0x100, 0x100);
                }
                if (k.choice == 0) {
                    EXPECT_TRUE(Until([&] { return OtrWaits(c); }));
                } else {
                    EXPECT_TRUE(Until([&] { return !Top(&c); }));
                }
            },
            [&] {
                FillOtherRoster();
                const int32_t n = BuildOtherClubEntries(run.entries.data(), kOtherClub);
                ASSERT_EQ(n, 23);
                for (int32_t i = 0; i < n; ++i) {
                    EXPECT_EQ(run.entries[static_cast<size_t>(i)].offer_state, 3);
                    run.entries[static_cast<size_t>(i)].offer_state = k.offerState;
                }
                run.params = {&run.result, kOtherClub, n, 337, 1001, 0, 0, run.entries.data()};
            });
        SetUp();
        RegisterMenuController<ModeList>("ModeList");
    }
}

// A squad that cannot take the player asks 30 (no place) or 31 (a quota) and yes is still
// taken; open targets ask 32; a second offer replaces both earlier targets.
TEST_F(TransferMenus, OfferQuestionFollowsTheSquadAndTheTargets) {
    const struct {
        int32_t squad;     // own players
        bool negotiating;  // a target already set
        int32_t question;
    } cases[] = {{23, false, 30}, {10, true, 32}, {10, false, 2}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.question);
        OtrRun run;
        int32_t earlier = 0;
        Run<MenuCtrl_PlayerListOtrEx>(
            "MenuCtrl_PlayerListOtrEx", "PLAYERLIST_OTR", 4 * 1024 * 1024, &run.params,
            sizeof run.params,
            [&](MenuCtrl_PlayerListOtrEx& c) {
                ASSERT_TRUE(Until([&] { return OtrWaits(c); }));
                const int32_t chosen = c.Entry(1).member.player_id;
                Press({"DOWN", "CIRCLE"});
                ASSERT_TRUE(Until([&] { return c.Popup()->GetState() == 3; }));
                Press({"DOWN", "CIRCLE"});  // the contract offer
                ASSERT_TRUE(Until([&] { return c.Popup()->GetState() == 6; }));
                EXPECT_EQ(c.Popup()->Question(), k.question);
                Press({"CIRCLE"});
                ASSERT_TRUE(Until([&] { return !Top(&c); }));
                EXPECT_EQ(run.result, 1);
                EXPECT_FALSE(sim_negotiation_a_is_set());
                ASSERT_TRUE(sim_negotiation_b_is_set());
                EXPECT_EQ(sim_request(1).player_id, chosen);
                if (earlier != 0) {
                    const RosterEntry* r = sim_club_roster_entry(kOtherClub, earlier);
                    EXPECT_EQ(r->flags & 0x800u, 0u);
                }
            },
            [&] {
                playertest::FillOwnSquad(k.squad);
                FillOtherRoster();
                const int32_t n = BuildOtherClubEntries(run.entries.data(), kOtherClub);
                run.params = {&run.result, kOtherClub, n, 337, 1001, 0, 0, run.entries.data()};
                if (k.negotiating) {
                    earlier = run.entries[5].member.player_id;
                    ASSERT_TRUE(sim_set_negotiation_a(
                        PersonnelRequest{earlier, kOtherClub, 16, 25, 2, {0, 0}}));
                }
            });
        SetUp();
    }
}

// With the foreign quota taken by the squad, a foreign candidate asks 31; yes is still taken.
TEST_F(TransferMenus, AFullForeignQuotaAsks31) {
    OtrRun run;
    Run<MenuCtrl_PlayerListOtrEx>(
        "MenuCtrl_PlayerListOtrEx", "PLAYERLIST_OTR", 4 * 1024 * 1024, &run.params,
        sizeof run.params,
        [&](MenuCtrl_PlayerListOtrEx& c) {
            ASSERT_TRUE(Until([&] { return OtrWaits(c); }));
            Press({"CIRCLE"});
            ASSERT_TRUE(Until([&] { return c.Popup()->GetState() == 3; }));
            Press({"CIRCLE"});
            ASSERT_TRUE(Until([&] { return c.Popup()->GetState() == 6; }));
            EXPECT_EQ(c.Popup()->Question(), 31);
            Press({"CIRCLE"});
            ASSERT_TRUE(Until([&] { return !Top(&c); }));
            EXPECT_EQ(run.result, 1);
            EXPECT_TRUE(sim_negotiation_a_is_set());
        },
        [&] {
            // Ten own players, the first eight of them foreign and not of the second category.
            std::vector<int32_t> foreign;
            std::vector<int32_t> home;
            for (int32_t id = 1; id < 14320 && foreign.size() < 9; ++id) {
                if (sim_player_master(id)->player_id != id) {
                    continue;
                }
                const bool away = !sim_player_is_domestic(id, 5) &&
                                  !sim_master_is_regional(sim_player_master(id));
                (away ? foreign : home).push_back(id);
            }
            ASSERT_GE(foreign.size(), 9u);
            ASSERT_GE(home.size(), 2u);
            playertest::FillOwnSquad(10);
            SquadRecord& squad = sim_state().own.squad;
            for (int32_t i = 0; i < 10; ++i) {
                squad.members[i].player_id =
                    i < 8 ? foreign[static_cast<size_t>(i)] : home[static_cast<size_t>(i - 8)];
            }
            FillOtherRoster();
            ClubRoster& roster = sim_state().rosters[kOtherClub];
            std::memset(static_cast<void*>(&roster.entries), 0, sizeof roster.entries);
            roster.entries[0] = {foreign[8], 24, 2, 9, 0, 0};
            const int32_t n = BuildOtherClubEntries(run.entries.data(), kOtherClub);
            ASSERT_EQ(n, 1);
            run.params = {&run.result, kOtherClub, n, 337, 1001, 0, 0, run.entries.data()};
        });
}

// The cursor message by willingness and status, at the edges.
TEST(OtherClubList, CursorMessageTable) {
    const struct {
        uint32_t flags;
        int32_t willingness;
        int32_t message;
    } cases[] = {{0, 0, 210},       {0, -5, 210},           {0, 1, 211},        {0, 20, 211},
                 {0, 21, 212},      {0, 40, 212},           {0, 60, 213},       {0, 80, 214},
                 {0, 81, 215},      {0, 130, 215},          {0x4000u, 90, 231}, {0x1000u, 90, 230},
                 {0x800u, 90, 220}, {0x10000000u, 90, 240}, {0x4800u, 90, 231}, {0x2000u, 90, 210}};
    for (const auto& c : cases) {
        EXPECT_EQ(MenuCtrl_PlayerListOtrEx::CursorMessage(c.flags, c.willingness), c.message)
            << std::hex << c.flags << std::dec << " " << c.willingness;
    }
}

// The search's club id 0: no square guide and an empty board; a decision on a browsing list
// closes it without touching the targets.
TEST_F(TransferMenus, FoundPlayersHaveNoBoard) {
    OtrRun run;
    Run<MenuCtrl_PlayerListOtr>(
        "MenuCtrl_PlayerListOtr", "PLAYERLIST_OTR", 4 * 1024 * 1024, &run.params, sizeof run.params,
        [&](MenuCtrl_PlayerListOtr& c) {
            ASSERT_TRUE(Until([&] { return OtrWaits(c); }));
            EXPECT_EQ(c.BoardGuide(), -1);
            ASSERT_NE(c.Board(), nullptr);
            for (const FormationBoardMember& m : c.Board()->Data().members) {
                EXPECT_EQ(m.playerId, 0);
            }
            Press({"SQUARE"});
            EXPECT_TRUE(OtrWaits(c));
            Press({"CIRCLE"});
            ASSERT_TRUE(Until([&] { return !Top(&c); }));
            EXPECT_FALSE(sim_negotiation_a_is_set());
            EXPECT_FALSE(sim_negotiation_b_is_set());
        },
        [&] {
            FillOtherRoster();
            const int32_t n = BuildOtherClubEntries(run.entries.data(), kOtherClub);
            run.params = {&run.result, 0, n, 337, 1001, 0, 0, run.entries.data()};
        });
}

// ---- "RENEWALSALARY" ----

bool RenewalWaits(const MenuCtrl_RenewalSalary& c) {
    MenuScreen* s = c.GetScreen(c.Handle(MenuCtrl_PlayerList::kList));
    return c.GetState() == 2 && s != nullptr && s->GetStatus() == 3;
}

// Slots 0..3 in their last contract year: 0 waits, 1 retires (0x8000), 2 is on loan here
// (0x10000), 3 had his talk (0x400); the others have two years. Retiring and loaned players
// are not listed; the held talk is listed but unavailable.
void RenewalSquad(uint32_t flags0) {
    SquadRecord& squad = sim_state().own.squad;
    for (int32_t i = 0; i < 23; ++i) {
        squad.members[i].contract_years_left = 2;
        squad.members[i].position = 0;  // one line: the squad order stays
    }
    const uint32_t flags[4] = {flags0, 0x8000u, 0x10000u, 0x400u};
    for (int32_t i = 0; i < 4; ++i) {
        squad.members[i].contract_years_left = 1;
        squad.members[i].flags = flags[i];
    }
}

TEST_F(TransferMenus, RenewalListsWaitingPlayersAndAsksBeforeLeaving) {
    Run<MenuCtrl_RenewalSalary>(
        "MenuCtrl_RenewalSalary", "RENEWALSALARY", 3950592u, nullptr, 0,
        [&](MenuCtrl_RenewalSalary& c) {
            ASSERT_TRUE(Until([&] { return RenewalWaits(c); }));
            ASSERT_EQ(c.EntryCount(), 21);
            const int32_t* ids = playertest::PlayerIds().data();
            EXPECT_EQ(c.Entry(0).member.player_id, ids[0]);
            EXPECT_EQ(c.Entry(1).member.player_id, ids[3]);
            EXPECT_EQ(c.Entry(0).unavailable, 0);
            EXPECT_EQ(c.Entry(1).unavailable, 1);
            EXPECT_EQ(c.Entry(2).unavailable, 1);
            EXPECT_EQ(c.Pending(), 1);
            EXPECT_EQ(Message(c), 800);
            // Moving does not send 800 again.
            MessageWindow* w = c.GetMessageWindow();
            const MessageWindow::Message* sent = &w->GetMessage();
            Press({"DOWN", "DOWN", "UP", "UP"});
            EXPECT_EQ(&w->GetMessage(), sent);
            EXPECT_EQ(c.MessageShown(), 800);
            // Cancel with a player waiting asks 810; no returns to the same rows.
            Press({"CROSS"});
            ASSERT_TRUE(Until([&] { return c.GetState() == 11; }));
            auto* prompt =
                static_cast<YesNoPrompt*>(c.GetScreen(c.Handle(MenuCtrl_PlayerList::kPrompt)));
            ASSERT_NE(prompt, nullptr);
            EXPECT_EQ(std::u16string(prompt->GetText()),
                      stdfix::u16(stdfix::sampleText(441, 0, 810, stdfix::yearEndSequenceLines())));
            Press({"RIGHT", "CIRCLE"});
            ASSERT_TRUE(Until([&] { return RenewalWaits(c); }));
            EXPECT_EQ(c.Entry(0).member.player_id, ids[0]);
            // The talk (a stand-in closing at once) marks nobody: back to the same rows, still
            // one waiting; once the talk is held the list closes by itself.
            Press({"CIRCLE"});
            ASSERT_TRUE(Until([&] { return c.TalksOpened() == 1 && RenewalWaits(c); }));
            EXPECT_EQ(c.Entry(1).member.player_id, ids[3]);
            EXPECT_EQ(c.Pending(), 1);
            sim_state().own.squad.members[0].flags |= 0x400u;
            Press({"CIRCLE"});
            ASSERT_TRUE(Until([&] { return !Top(&c); }));
            EXPECT_EQ(c.TalksOpened(), 2);
        },
        [] { RenewalSquad(0); });
}

// With the only waiting player's talk held already, the list closes right after opening.
TEST_F(TransferMenus, RenewalWithNobodyWaitingCloses) {
    Run<MenuCtrl_RenewalSalary>(
        "MenuCtrl_RenewalSalary", "RENEWALSALARY", 3950592u, nullptr, 0,
        [&](MenuCtrl_RenewalSalary& c) {
            EXPECT_EQ(c.Pending(), 0);
            EXPECT_TRUE(Until([&] { return !Top(&c); }));
        },
        [] { RenewalSquad(0x400u); });
}

// ---- "FA" ----

bool FaWaits(const MenuCtrl_JinjiFa& c) {
    MenuScreen* s = c.GetScreen(c.Handle(MenuCtrl_JinjiFa::kList));
    return c.GetState() == 6 && s != nullptr && s->GetStatus() == 3;
}

// The own members of country 1 among the sample players.
std::vector<int32_t> HomeSlots() {
    std::vector<int32_t> slots;
    for (int32_t i = 0; i < 23; ++i) {
        const SquadMember& m = sim_state().own.squad.members[i];
        if (sim_player_master(m.player_id)->country_id == 1) {
            slots.push_back(i);
        }
    }
    return slots;
}

// A member of country 1 can be released while the squad holds 9 of them, not with 8 (notice
// 11200); a loaned-in member goes back to his club, the others into the free-agent pool.
TEST_F(TransferMenus, ReleasingKeepsNineHomePlayersAndReturnsLoans) {
    for (int32_t home : {9, 8}) {
        SCOPED_TRACE(home);
        int32_t released = 0;
        Run<MenuCtrl_JinjiFa>(
            "MenuCtrl_JinjiFa", "FA", 5230592u, nullptr, 0,
            [&](MenuCtrl_JinjiFa& c) {
                ASSERT_TRUE(Until([&] { return FaWaits(c); }));
                EXPECT_EQ(Message(c), 1200);
                // Row 0 is the first keeper, a home player.
                const int32_t first = c.Entry(c.ShownEntry(0)).member.player_id;
                ASSERT_EQ(sim_player_master(first)->country_id, 1);
                EXPECT_EQ(c.CanRelease(c.ShownEntry(0)), home >= 9 ? 1 : -1);
                Press({"CIRCLE"});
                if (home < 9) {
                    // The notice holds the window (the list's message waits behind it).
                    ASSERT_TRUE(Until([&] { return c.GetMessageWindow()->GetHold() > 0; }, 60));
                    ASSERT_TRUE(Until([&] { return FaWaits(c); }));
                    EXPECT_TRUE(sim_is_own_member(first));
                    return;
                }
                ASSERT_TRUE(Until([&] { return c.GetState() == 10; }));
                Press({"CIRCLE"});
                ASSERT_TRUE(Until([&] { return FaWaits(c); }));
                EXPECT_FALSE(sim_is_own_member(first));
                EXPECT_NE(sim_free_agent_entry(first), nullptr);
                EXPECT_EQ(sim_free_agent_entry(first)->player_id, first);
                EXPECT_EQ(c.ShownCount(), c.EntryCount() - 1);
                ++released;
                // The loaned-in member: back to club 9's roster, not the pool.
                const int32_t loaned = sim_state().own.squad.members[22].player_id;
                int32_t row = -1;
                for (int32_t r = 0; r < c.ShownCount(); ++r) {
                    if (c.Entry(c.ShownEntry(r)).member.player_id == loaned) {
                        row = r;
                    }
                }
                ASSERT_GE(row, 0);
                Press(std::vector<std::string>(static_cast<size_t>(row), "DOWN"));
                Press({"CIRCLE"});
                ASSERT_TRUE(Until([&] { return c.GetState() == 10; }));
                Press({"CIRCLE"});
                ASSERT_TRUE(Until([&] { return FaWaits(c); }));
                EXPECT_FALSE(sim_is_own_member(loaned));
                EXPECT_EQ(sim_club_roster_entry(kOtherClub, loaned)->player_id, loaned);
                EXPECT_NE(sim_free_agent_entry(loaned)->player_id, loaned);
                EXPECT_EQ(sim_loan_parent_club(loaned), 0);
                Press({"CROSS"});
                EXPECT_TRUE(Until([&] { return !Top(&c); }));
            },
            [&] {
                SquadRecord& squad = sim_state().own.squad;
                FillOtherRoster();
                // Slot 22: a foreign player on loan from the other club.
                for (size_t k = 59; k > 23; --k) {
                    const int32_t id = playertest::PlayerIds()[k];
                    if (sim_player_master(id)->country_id != 1) {
                        squad.members[22].player_id = id;
                        break;
                    }
                }
                ASSERT_NE(sim_player_master(squad.members[22].player_id)->country_id, 1);
                squad.members[22].flags = 0x10000u;
                sim_loan_table()[22] = {squad.members[22].player_id, kOtherClub};
                // Home players beyond the wanted number leave the squad.
                std::vector<int32_t> slots = HomeSlots();
                ASSERT_GE(slots.size(), 9u);
                for (size_t k = static_cast<size_t>(home); k < slots.size(); ++k) {
                    squad.members[slots[k]] = {};
                }
                ASSERT_EQ(HomeSlots().size(), static_cast<size_t>(home));
                // The first keeper is a home player.
                for (int32_t i = 0; i < 23; ++i) {
                    squad.members[i].position = 6;
                }
                squad.members[slots[0]].position = 0;
            });
        SetUp();
    }
}

// The reason shown for a member who cannot be released, by the first matching rule.
TEST(ReleaseList, ReasonMessages) {
    const struct {
        uint32_t flags;
        int32_t message;
    } cases[] = {{0x20000u, 1211},          {0x30000u, 1210},
                 {0x10000u, 1210},          {0x10000000u, 1212},
                 {0x8000u, 1213},           {0x10008000u, 1212},
                 {0x2000u, 1214},           {0x4000u, 1215},
                 {0x6000u, 1214},           {0x20000u | 0x2000u, 1211},
                 {0x8000u | 0x4000u, 1213}, {0x800u, 1210}};
    for (const auto& c : cases) {
        EXPECT_EQ(MenuCtrl_JinjiFa::ReasonMessage(c.flags), c.message) << std::hex << c.flags;
    }
}

// Mode 1: more incoming players than free places. The excess falls with each release and the
// cancelled arrival; the screen closes by itself after the release that makes them fit, and
// cancel before that returns to the list.
TEST_F(TransferMenus, ForcedReleaseClosesOnceTheIncomingFit) {
    const int32_t mode = 1;
    Run<MenuCtrl_JinjiFa>(
        "MenuCtrl_JinjiFa", "FA", 5230592u, &mode, sizeof mode,
        [&](MenuCtrl_JinjiFa& c) {
            EXPECT_EQ(c.Mode(), 1);
            EXPECT_EQ(c.Excess(), 2);
            ASSERT_TRUE(Until([&] { return c.GetState() == 2 || FaWaits(c); }, 600));
            for (int32_t n = 0; n < 6 && c.GetState() == 2; ++n) {
                Press({"CIRCLE"});  // the secretary's explanation
            }
            ASSERT_TRUE(Until([&] { return FaWaits(c); }, 600))
                << c.GetState() << " list " << Status(c, c.Handle(MenuCtrl_JinjiFa::kList));
            EXPECT_EQ(c.EntryCount(), c.FirstIncoming() + 3);
            // Cancel is refused while they do not fit.
            Press({"CROSS"});
            ASSERT_TRUE(Until([&] { return FaWaits(c); }));
            EXPECT_TRUE(Top(&c));
            // The last row is an incoming player: cancelling his arrival lowers the excess.
            Press(std::vector<std::string>(static_cast<size_t>(c.ShownCount() - 1), "DOWN"));
            Press({"CIRCLE"});
            ASSERT_TRUE(Until([&] { return c.GetState() == 10; }));
            Press({"CIRCLE"});
            ASSERT_TRUE(Until([&] { return FaWaits(c); }));
            EXPECT_EQ(c.Excess(), 1);
            EXPECT_EQ(sim_incoming_copy(std::vector<AgreementEntry>(8).data()), 2);
            // A released member makes them fit: the screen closes.
            Press(std::vector<std::string>(30, "UP"));
            Press({"DOWN", "CIRCLE"});
            ASSERT_TRUE(Until([&] { return c.GetState() == 10; }));
            Press({"CIRCLE"});
            ASSERT_TRUE(Until([&] { return !Top(&c); }));
            EXPECT_EQ(sim_free_squad_places(), 2);
        },
        [] {
            playertest::FillOwnSquad(22);
            AgreementEntry* list = sim_agreement_list();
            for (int32_t k = 0; k < 3; ++k) {
                list[k] = {};
                list[k].player_id = playertest::PlayerIds()[static_cast<size_t>(40 + k)];
                list[k].source = 128;
                list[k].age = 20;
                list[k].years = 2;
                list[k].salary = 100;
            }
        });
}

// ---- "BUYRENTALLIST" ----

// The only loaned-in player is blocked (0x1000): every row is unavailable and cancel asks 42;
// yes leaves.
TEST_F(TransferMenus, BlockedLoanMakesEveryRowUnavailable) {
    Run<MenuCtrl_BuyRentalList>(
        "MenuCtrl_BuyRentalList", "BUYRENTALLIST", 4864 * 1024, nullptr, 0,
        [&](MenuCtrl_BuyRentalList& c) {
            ASSERT_TRUE(Until([&] { return c.GetState() == 2; }));
            ASSERT_EQ(c.EntryCount(), 23);
            for (int32_t i = 0; i < c.EntryCount(); ++i) {
                EXPECT_EQ(c.Entry(i).unavailable, 1) << i;
            }
            Press({"CIRCLE"});
            EXPECT_TRUE(Until([&] { return c.GetState() == 2; }));
            EXPECT_TRUE(Top(&c));
            Press({"CROSS"});
            ASSERT_TRUE(Until([&] { return c.GetState() == 11; }));
            EXPECT_EQ(PromptText(c, c.Handle(MenuCtrl_PlayerList::kPrompt)), 42);
            Press({"CIRCLE"});
            EXPECT_TRUE(Until([&] { return !Top(&c); }));
        },
        [] {
            SquadMember& m = sim_state().own.squad.members[4];
            m.flags = 0x10000u | 0x1000u;
            sim_loan_table()[4] = {m.player_id, kOtherClub};
        });
}

// The secretary's question: no leaves without the list, yes replaces the question by the list
// of the own squad in which the loaned-in player can be chosen.
TEST_F(TransferMenus, TheSecretaryAsksBeforeTheBuyList) {
    for (bool yes : {false, true}) {
        SCOPED_TRACE(yes);
        Run<MenuCtrl_BuyRental>(
            "MenuCtrl_BuyRental", "BUYRENTAL", 2048 * 1024, nullptr, 0,
            [&](MenuCtrl_BuyRental& c) {
                ASSERT_TRUE(Until([&] { return c.GetState() == 2; }));
                EXPECT_EQ(Message(c), 300);
                for (int32_t n = 0; n < 6 && c.GetState() == 2; ++n) {
                    Press({"CIRCLE"});
                }
                ASSERT_TRUE(Until([&] { return Status(c, c.Prompt()) == 3; }))
                    << c.GetState() << " " << Status(c, c.Prompt());
                Press(yes ? std::vector<std::string>{"CIRCLE"}
                          : std::vector<std::string>{"RIGHT", "CIRCLE"});
                ASSERT_TRUE(Until([&] { return !Top(&c); }));
                auto* list =
                    menu_->Current() != nullptr
                        ? dynamic_cast<MenuCtrl_BuyRentalList*>(menu_->Current()->controller)
                        : nullptr;
                EXPECT_EQ(list != nullptr, yes);
                if (list != nullptr) {
                    ASSERT_TRUE(Until([&] { return list->GetState() == 2; }));
                    EXPECT_EQ(list->Entry(0).unavailable, 0);
                    EXPECT_EQ(list->Entry(1).unavailable, 1);
                }
            },
            [] {
                SquadRecord& squad = sim_state().own.squad;
                for (SquadMember& m : squad.members) {
                    m.position = 0;
                }
                squad.members[0].flags = 0x10000u;
                sim_loan_table()[0] = {squad.members[0].player_id, kOtherClub};
            });
        SetUp();
    }
}

// No loaned-in player: the list pops itself at once.
TEST_F(TransferMenus, BuyListWithoutLoansCloses) {
    Run<MenuCtrl_BuyRentalList>(
        "MenuCtrl_BuyRentalList", "BUYRENTALLIST", 4864 * 1024, nullptr, 0,
        [&](MenuCtrl_BuyRentalList& c) { EXPECT_TRUE(Until([&] { return !Top(&c); })); });
}

// ---- "CLUBMEMLIST" ----

// The own club: 23 players, the manager and the scout, 25 rows with the scroll bar; a salary of
// 0 shows the placeholder. Another club has no scout row.
TEST_F(TransferMenus, ClubMemberListRows) {
    for (int32_t club : {5, kOtherClub}) {
        SCOPED_TRACE(club);
        Run<MenuCtrl_ClubMemList>(
            "MenuCtrl_ClubMemList", "CLUBMEMLIST", 5505024u, &club, sizeof club,
            [&](MenuCtrl_ClubMemList& c) {
                ASSERT_TRUE(Until([&] { return c.GetState() == 2; }));
                auto* list = static_cast<ClubMemberListScreen*>(
                    c.GetScreen(c.Handle(MenuCtrl_ClubMemList::kList)));
                ASSERT_NE(list, nullptr);
                const bool own = club == 5;
                EXPECT_EQ(c.RecordCount(), own ? 25 : 24);
                EXPECT_EQ(list->RowCount(), own ? 25 : 24);
                EXPECT_EQ(list->VisibleRows(), 11);
                EXPECT_TRUE(list->HasScrollBar());
                EXPECT_EQ(c.ManagerIndex(), 23);
                EXPECT_EQ(c.ScoutIndex(), own ? 24 : -1);
                EXPECT_EQ(list->GetRow(23).kind, 2);
                EXPECT_EQ(list->GetRow(23).line, 5);
                if (own) {
                    EXPECT_EQ(list->GetRow(24).kind, 3);
                    EXPECT_EQ(list->GetRow(24).line, 4);
                    EXPECT_EQ(list->GetRow(24).salary, 0);
                    char16_t none[24];
                    FormatMoneyOrNone(none, 24, 0);
                    EXPECT_EQ(std::u16string(list->RowPart(24).TextBoxFont(4)->GetText()),
                              std::u16string(none));
                }
                EXPECT_EQ(Message(c), 1000);
                // A decision reopens the list and changes nothing; cancel leaves.
                Press({"CIRCLE"});
                EXPECT_TRUE(Until([&] { return c.GetState() == 2; }));
                Press({"CROSS"});
                EXPECT_TRUE(Until([&] { return !Top(&c); }));
            },
            [&] {
                FillOtherRoster();
                SeasonState& s = sim_state();
                s.own.club_record.club_id = 5;
                s.own.squad.manager = {7, 50, 2, {}, 300, {}};
                s.own.scout_staff = {3, 40, 1, {}, 0, {}};
                s.rosters[kOtherClub].club_id = kOtherClub;
            });
        SetUp();
    }
}

// A staff card of the tests: ready at once, running until asked to close.
int32_t gStaffCloseRequests = 0;
class FakeStaffCard : public MenuCtrl {
  public:
    using MenuCtrl::MenuCtrl;
    void Open() override { state_ = 1; }
    int32_t Update() override {
        if (state_ == 0) {
            return 1;
        }
        return close_ ? (state_ = 2, close_ = false, 3) : 2;
    }
    int32_t IsIdle() override { return state_ == 2 ? 1 : 0; }
    bool close_ = false;
    int32_t state_ = 0;
};

// The manager row's help button runs the manager card; moving the cursor to a player's row asks
// it to close, and the player card opens for that row once it has.
TEST_F(TransferMenus, ClubMemberListSwitchesCardsWithTheRowKind) {
    StaffCardMaker maker;
    maker.make = [](TaskBase* owner, CHeap* heap) -> MenuCtrl* {
        return new FakeStaffCard(owner, heap);
    };
    maker.setup = [](MenuCtrl*, const int32_t*) {};
    ClubMemberHooks hooks;
    hooks.requestStaffClose = [](MenuCtrl* card) {
        ++gStaffCloseRequests;
        if (auto* fake = dynamic_cast<FakeStaffCard*>(card)) {
            fake->close_ = true;
        }
    };
    gStaffCloseRequests = 0;
    const int32_t club = 5;
    Run<MenuCtrl_ClubMemList>(
        "MenuCtrl_ClubMemList", "CLUBMEMLIST", 5505024u, &club, sizeof club,
        [&](MenuCtrl_ClubMemList& c) {
            ASSERT_TRUE(Until([&] { return c.GetState() == 2; }));
            // Up twice from the first row: the scout's row, then the manager's.
            Press({"UP", "UP"});
            ASSERT_EQ(c.GetScreenCursor(c.Handle(MenuCtrl_ClubMemList::kList)), 23);
            Press({"TRIANGLE"});
            ASSERT_TRUE(Until([&] { return c.GetState() == 10; }));
            EXPECT_EQ(c.GetActiveChild(), c.GetChild(MenuCtrl_ClubMemList::kManagerCard));
            Press({"UP"});
            ASSERT_TRUE(Until([&] { return c.GetState() == 6; }, 120)) << c.GetState();
            EXPECT_EQ(gStaffCloseRequests, 1);
            EXPECT_EQ(c.GetActiveChild(), c.GetChild(MenuCtrl_ClubMemList::kPlayerCard));
            EXPECT_EQ(c.PanelRecord(), 22);
        },
        [&] {
            MenuCtrlSetStaffCardMaker(kManagerCardKind, maker);
            MenuCtrlSetStaffCardMaker(kScoutCardKind, maker);
            SetClubMemberHooks(hooks);
            sim_state().own.club_record.club_id = 5;
            sim_state().own.squad.manager = {7, 50, 2, {}, 300, {}};
            sim_state().own.scout_staff = {3, 40, 1, {}, 0, {}};
        });
    MenuCtrlSetStaffCardMaker(kManagerCardKind, {});
    MenuCtrlSetStaffCardMaker(kScoutCardKind, {});
    SetClubMemberHooks({});
}

}  // namespace
