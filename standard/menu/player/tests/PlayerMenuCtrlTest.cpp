#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "standard/app/MenuCtrlFactory.h"
#include "standard/app/MenuCtrlStandIn.h"
#include "standard/app/TaskBase.h"
#include "standard/app/TaskManager.h"
#include "standard/app/TaskMenu.h"
#include "standard/core/AppGlobals.h"
#include "standard/menu/player/CardHintScreen.h"
#include "standard/menu/player/CardPages.h"
#include "standard/menu/player/MenuCtrl_FormationBoard.h"
#include "standard/menu/player/MenuCtrl_Person.h"
#include "standard/menu/player/MenuCtrl_PlayerList.h"
#include "standard/menu/player/PlayerCardCtrl.h"
#include "standard/menu/player/PlayerListScreen.h"
#include "standard/menu/player/PlayerMenuControllers.h"
#include "standard/menu/player/ProfileScreens.h"
#include "standard/menu/player/tests/PlayerMenuTestSupport.h"
#include "standard/menu/system/tests/AppMenuTestSupport.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_state.h"
#include "standard/sys/FileBase.h"
#include "standard/sys/MessageTexts.h"
#include "standard/sys/TutorialTrigger.h"
#include "standard/ui/MenuCtrl.h"
#include "standard/ui/MenuCtrl_PlayerCard.h"
#include "standard/ui/MenuScreen.h"
#include "standard/ui/PlayerCard.h"
#include "standard/ui/QlvManager.h"

namespace {

// The classes the hub opens: each a stand-in that records its set-up block and closes at once.
constexpr const char* kTargets[] = {
    "MenuCtrl_PlayerListUp",          "MenuCtrl_JinjiTeamSelect", "MenuCtrl_CheckOffer",
    "MenuCtrl_JinjiStudyIsekiPlList", "MenuCtrl_YouthMenu",       "MenuCtrl_ChangeManager",
    "MenuCtrl_ChangeScout",           "MenuCtrl_PlayerListEdit",  "MenuCtrl_JinjiFa",
    "MenuCtrl_ClubMemList",           "MenuCtrl_EvTutorial"};

struct Push {
    std::string cls;
    std::vector<uint8_t> block;
};
std::vector<Push> gPushes;

template <size_t I>
void RegisterRecorder() {
    RegisterMenuController(
        kTargets[I],
        [](TaskBase* owner, CHeap* heap) -> MenuCtrl* {
            return new MenuCtrlStandIn(owner, heap, kTargets[I]);
        },
        [](MenuCtrl* c, const void* b, uint32_t n) {
            const auto* bytes = static_cast<const uint8_t*>(b);
            gPushes.push_back({kTargets[I], std::vector<uint8_t>(bytes, bytes + n)});
            static_cast<MenuCtrlStandIn*>(c)->Setup(b, n);
        });
}
template <size_t... I>
void RegisterRecorders(std::index_sequence<I...>) {
    (RegisterRecorder<I>(), ...);
}

int32_t gScoutCandidates = 0;
bool gYouth = false;

class PlayerMenus : public playertest::PlayerMenuTest {
  protected:
    void SetUp() override {
        playertest::WritePlayerMenuDisc();
        ClearMenuControllers();
        RegisterPlayerMenuControllers();
        RegisterRecorders(std::make_index_sequence<std::size(kTargets)>());
        gPushes.clear();
        gScoutCandidates = 0;
        gYouth = false;
        PersonnelHooks hooks;
        hooks.scoutChangePossible = [] { return gScoutCandidates; };
        hooks.managerChangePossible = [] { return 0; };
        hooks.youthTeamHasPlayers = [] { return gYouth; };
        SetPersonnelHooks(hooks);
    }
    void TearDown() override { SetPersonnelHooks({}); }

    int32_t Status(const MenuCtrl& c, int32_t handle) const {
        MenuScreen* s = c.GetScreen(handle);
        return s == nullptr ? -1 : s->GetStatus();
    }
    void MoveTo(MenuCtrl_Person& c, int32_t row) {
        const int32_t at = c.GetScreenCursor(c.Handle(MenuCtrl_Person::kMain));
        Press(std::vector<std::string>(static_cast<size_t>(row > at ? row - at : 0), "DOWN"));
        EXPECT_EQ(c.GetScreenCursor(c.Handle(MenuCtrl_Person::kMain)), row);
    }
};

// ---- "PLAYERLIST" ----

bool ListWaits(const MenuCtrl_PlayerList& c, int32_t status = 3) {
    MenuScreen* s = c.GetScreen(c.Handle(MenuCtrl_PlayerList::kList));
    MenuScreen* h = c.GetHelpWindow();
    return c.GetState() == 2 && s != nullptr && s->GetStatus() == status &&
           (h == nullptr || h->GetStatus() == 3);
}

// Opened with no entries, the list holds the own squad grouped keepers, defenders,
// midfielders, attackers (squad order inside a line), message 1000 of file 337, the board the
// first 23 with their shirt numbers.
TEST_F(PlayerMenus, TheOwnSquadListIsGroupedByLine) {
    Run<MenuCtrl_PlayerList>(
        "MenuCtrl_PlayerList", "PLAYERLIST", 3950592u, nullptr, 0, [&](MenuCtrl_PlayerList& c) {
            ASSERT_TRUE(Until([&] { return ListWaits(c); }));
            ASSERT_EQ(c.EntryCount(), 23);
            std::vector<int32_t> expected;
            for (int32_t line : {0, 2, 6, 11}) {
                for (int32_t i = 0; i < 23; ++i) {
                    if (playertest::PositionOf(i) == line) {
                        expected.push_back(playertest::PlayerIds()[static_cast<size_t>(i)]);
                    }
                }
            }
            for (int32_t i = 0; i < 23; ++i) {
                EXPECT_EQ(c.Entry(i).member.player_id, expected[static_cast<size_t>(i)]) << i;
                EXPECT_EQ(c.Entry(i).club_id, 5);
            }
            EXPECT_EQ(Message(c), 1000);
            MenuCtrl_FormationBoard* board = c.Board();
            ASSERT_NE(board, nullptr);
            EXPECT_EQ(board->Data().members[0].playerId, expected[0]);
            EXPECT_EQ(board->Data().members[22].playerId, expected[22]);
            auto* list =
                static_cast<PlayerListScreen*>(c.GetScreen(c.Handle(MenuCtrl_PlayerList::kList)));
            ASSERT_NE(list, nullptr);
            EXPECT_EQ(list->BuiltRows(), 23);
            EXPECT_TRUE(list->HasScrollBar());
            EXPECT_EQ(c.CardEntry(), 0);
        });
}

// Triangle runs the card child for the row under the cursor, which follows the cursor and
// closes on cancel; square runs the board, which rings the cursor's player; cancel on the list
// closes the list.
TEST_F(PlayerMenus, TriangleShowsTheCardAndSquareTheBoard) {
    Run<MenuCtrl_PlayerList>(
        "MenuCtrl_PlayerList", "PLAYERLIST", 3950592u, nullptr, 0, [&](MenuCtrl_PlayerList& c) {
            ASSERT_TRUE(Until([&] { return ListWaits(c); }));
            Press({"DOWN", "DOWN"});
            EXPECT_EQ(c.CardEntry(), 2);
            Press({"TRIANGLE"});
            ASSERT_TRUE(Until([&] { return c.GetState() == 5; }));
            // The full card of the player folder, showing its pages.
            auto* card = dynamic_cast<PlayerCardCtrl*>(c.GetChild(0));
            ASSERT_NE(card, nullptr);
            ASSERT_TRUE(Until([&] { return card->GetState() == 2; }));
            EXPECT_EQ(c.ChildCardEntry(), 2);
            EXPECT_EQ(card->Page(0)->GetInfo().playerId, c.Entry(2).member.player_id);
            Press({"DOWN"});
            EXPECT_EQ(c.ChildCardEntry(), 3);
            Press({"CROSS"});
            ASSERT_TRUE(Until([&] { return ListWaits(c); }));
            EXPECT_EQ(card->GetState(), 15);
            EXPECT_EQ(card->IsIdle(), 1);
            // A closed card is not drawn.
            for (int32_t p = 0; p < PlayerCardCtrl::kPages; ++p) {
                EXPECT_TRUE(card->Page(p)->TestFlags(MenuScreen::kFlagHidden)) << p;
            }
            EXPECT_TRUE(Top(&c));
            Press({"SQUARE"});
            ASSERT_TRUE(Until([&] { return c.GetState() == 8 && c.Board()->GetState() == 1; }));
            PolicyGraphScreen* b = c.Board()->Board();
            ASSERT_NE(b, nullptr);
            EXPECT_TRUE(Until([&] { return b->RingShown(); }));
            EXPECT_EQ(b->Member(b->MarkerMember(b->Selected())).playerId,
                      c.Entry(3).member.player_id);
            Press({"CROSS"});
            ASSERT_TRUE(Until([&] { return ListWaits(c); }));
            EXPECT_TRUE(b->TestFlags(MenuScreen::kFlagHidden));  // a closed board is not drawn
            Press({"CROSS"});
            EXPECT_TRUE(Until([&] { return !Top(&c); }));
        });
}

// Before its screen exists the board ignores a selection.
TEST(FormationBoard, SelectionWithoutTheScreenDoesNothing) {
    MenuCtrl_FormationBoard board(nullptr, nullptr);
    board.SelectPlayer(5);
    EXPECT_EQ(board.Board(), nullptr);
    EXPECT_EQ(board.GetState(), 0);
    EXPECT_EQ(board.IsIdle(), 0);
}

// The caller's entries: an unavailable row's decision is refused (the list asks again), an
// available one closes the list with its index.
TEST_F(PlayerMenus, AnUnavailableRowIsRefused) {
    std::vector<PlayerListEntry> entries = playertest::Entries(4);
    for (PlayerListEntry& e : entries) {
        e.member.position = 0;  // one line: the order stays
    }
    entries[1].unavailable = 1;
    PlayerListParams p{4, 337, 1000, 0, 0, 0, 0, entries.data()};
    Run<MenuCtrl_PlayerList>("MenuCtrl_PlayerList", "PLAYERLIST", 3950592u, &p, sizeof p,
                             [&](MenuCtrl_PlayerList& c) {
                                 ASSERT_TRUE(Until([&] { return ListWaits(c); }));
                                 ASSERT_EQ(c.EntryCount(), 4);
                                 Press({"DOWN", "CIRCLE"});
                                 ASSERT_TRUE(Until([&] { return ListWaits(c); }));
                                 EXPECT_EQ(c.Decided(), 1);
                                 EXPECT_TRUE(Top(&c));
                                 Press({"DOWN", "CIRCLE"});
                                 ASSERT_TRUE(Until([&] { return c.GetState() == 13; }));
                                 EXPECT_EQ(c.Decided(), 2);
                                 EXPECT_TRUE(Until([&] { return !Top(&c); }));
                             });
}

// List kind 1: the four-column list, which ignores the three flags (cancel still leaves) and
// has no unavailable rows.
TEST_F(PlayerMenus, TheFourColumnListIgnoresTheFlags) {
    std::vector<PlayerListEntry> entries = playertest::Entries(3);
    entries[0].unavailable = 1;
    PlayerListParams p{3, 337, 1000, 1, 1, 1, 1, entries.data()};
    Run<MenuCtrl_PlayerList>("MenuCtrl_PlayerList", "PLAYERLIST", 3950592u, &p, sizeof p,
                             [&](MenuCtrl_PlayerList& c) {
                                 ASSERT_TRUE(Until([&] { return ListWaits(c); }));
                                 EXPECT_NE(dynamic_cast<PlayerListBasicScreen*>(
                                               c.GetScreen(c.Handle(MenuCtrl_PlayerList::kList))),
                                           nullptr);
                                 Press({"CROSS"});
                                 EXPECT_TRUE(Until([&] { return c.GetState() == 13; }));
                             });
}

// ---- "PERSON" ----

bool MainWaits(const MenuCtrl_Person& c) {
    MenuScreen* s = c.GetScreen(c.Handle(MenuCtrl_Person::kMain));
    return c.GetState() == 2 && s != nullptr && s->GetStatus() == 3;
}
bool PopupWaits(const MenuCtrl_Person& c, MenuCtrl_Person::Screen p) {
    MenuScreen* s = c.GetScreen(c.Handle(p));
    return c.GetState() == (p == MenuCtrl_Person::kStaff ? 6 : 10) && s != nullptr &&
           s->GetStatus() == 3 && !s->TestFlags(MenuScreen::kFlagHidden);
}

// Row 2 needs an open received offer and row 4 a youth player; a disabled row's guide is
// r + 10000 and its decision only returns to the menu.
TEST_F(PlayerMenus, HubRowsFollowOffersAndYouth) {
    for (bool youth : {false, true}) {
        SCOPED_TRACE(youth);
        gYouth = youth;
        Run<MenuCtrl_Person>(
            "MenuCtrl_Person", "PERSON", 256 * 1024, nullptr, 0, [&](MenuCtrl_Person& c) {
                ASSERT_TRUE(Until([&] { return MainWaits(c); }));
                EXPECT_EQ(c.musicId, 6);
                for (int32_t r = 0; r < 7; ++r) {
                    EXPECT_EQ(c.RowDisabled(r), r == 2 || (r == 4 && !youth) ? 1 : 0) << r;
                }
                EXPECT_EQ(Message(c), 10);
                Press({"DOWN", "DOWN"});
                EXPECT_EQ(Message(c), 10002);
                Press({"CIRCLE"});
                ASSERT_TRUE(Until([&] { return MainWaits(c); }));
                EXPECT_TRUE(gPushes.empty());
                Press({"DOWN"});
                EXPECT_EQ(Message(c), 13);
            });
        SetUp();
    }
}

// Every return lands where the hub left: the team selection on the main menu, the scout change
// on the staff popup, the release list on the player-list popup; the square button opens the
// club member list with the own club's id.
TEST_F(PlayerMenus, HubReturnsToTheMenuItCameFrom) {
    gScoutCandidates = 2;
    Run<MenuCtrl_Person>(
        "MenuCtrl_Person", "PERSON", 256 * 1024, nullptr, 0, [&](MenuCtrl_Person& c) {
            ASSERT_TRUE(Until([&] { return MainWaits(c); }));
            Press({"DOWN", "CIRCLE"});
            ASSERT_TRUE(Until([&] { return !gPushes.empty() && MainWaits(c); }));
            EXPECT_EQ(gPushes.back().cls, "MenuCtrl_JinjiTeamSelect");
            EXPECT_EQ(gPushes.back().block, std::vector<uint8_t>(4, 0));
            // Staff popup, scout: a word the change ignores, then mode 0.
            MoveTo(c, 5);
            Press({"CIRCLE"});
            ASSERT_TRUE(Until([&] { return PopupWaits(c, MenuCtrl_Person::kStaff); }))
                << c.GetState() << " cursor " << c.GetScreenCursor(c.Handle(MenuCtrl_Person::kMain))
                << " staff " << Status(c, c.Handle(MenuCtrl_Person::kStaff));
            EXPECT_EQ(Message(c), 400);
            Press({"DOWN", "CIRCLE"});
            ASSERT_TRUE(Until([&] {
                return gPushes.size() == 2 && PopupWaits(c, MenuCtrl_Person::kStaff);
            })) << c.GetState()
                << " staff " << Status(c, c.Handle(MenuCtrl_Person::kStaff)) << " top " << Top(&c)
                << " main " << Status(c, c.Handle(MenuCtrl_Person::kMain));
            EXPECT_EQ(gPushes.back().cls, "MenuCtrl_ChangeScout");
            EXPECT_EQ(gPushes.back().block, std::vector<uint8_t>(8, 0));
            Press({"CROSS"});
            ASSERT_TRUE(Until([&] { return MainWaits(c); }));
            // Player-list popup, release list.
            MoveTo(c, 6);
            Press({"CIRCLE"});
            ASSERT_TRUE(Until([&] { return PopupWaits(c, MenuCtrl_Person::kLists); }));
            Press({"DOWN", "DOWN", "CIRCLE"});
            ASSERT_TRUE(Until(
                [&] { return gPushes.size() == 3 && PopupWaits(c, MenuCtrl_Person::kLists); }));
            EXPECT_EQ(gPushes.back().cls, "MenuCtrl_JinjiFa");
            Press({"SQUARE"});
            ASSERT_TRUE(Until([&] { return gPushes.size() == 4; }));
            EXPECT_EQ(gPushes.back().cls, "MenuCtrl_ClubMemList");
            int32_t club = 0;
            ASSERT_EQ(gPushes.back().block.size(), sizeof club);
            std::memcpy(&club, gPushes.back().block.data(), sizeof club);
            EXPECT_EQ(club, sim_state().own.squad.club_id);
            ASSERT_TRUE(Until([&] { return PopupWaits(c, MenuCtrl_Person::kLists); }));
            // Cancel twice leaves the hub.
            Press({"CROSS"});
            ASSERT_TRUE(Until([&] { return MainWaits(c); }));
            Press({"CROSS"});
            EXPECT_TRUE(Until([&] { return !Top(&c); }));
        });
}

// Without a manager candidate the notice 10400 shows and the staff popup stays.
TEST_F(PlayerMenus, NoCandidateKeepsTheStaffPopup) {
    Run<MenuCtrl_Person>(
        "MenuCtrl_Person", "PERSON", 256 * 1024, nullptr, 0, [&](MenuCtrl_Person& c) {
            ASSERT_TRUE(Until([&] { return MainWaits(c); }));
            MoveTo(c, 5);
            Press({"CIRCLE"});
            ASSERT_TRUE(Until([&] { return PopupWaits(c, MenuCtrl_Person::kStaff); }));
            Press({"CIRCLE"});
            EXPECT_TRUE(Until([&] { return Message(c) == 10400; }, 30))
                << c.GetState() << " staff " << Status(c, c.Handle(MenuCtrl_Person::kStaff));
            ASSERT_TRUE(Until([&] { return PopupWaits(c, MenuCtrl_Person::kStaff); }));
            EXPECT_TRUE(gPushes.empty());
        });
}

// The tutorial is opened once, on the first start while it is due.
TEST_F(PlayerMenus, TheTutorialShowsOnce) {
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        Run<MenuCtrl_Person>(
            "MenuCtrl_Person", "PERSON", 256 * 1024, nullptr, 0,
            [&](MenuCtrl_Person& c) {
                ASSERT_TRUE(Until([&] { return MainWaits(c); }, 600));
                int32_t tutorials = 0;
                for (const Push& p : gPushes) {
                    if (p.cls == "MenuCtrl_EvTutorial") {
                        ++tutorials;
                        EXPECT_EQ(p.block.size(), 8u);
                        int32_t number = 0;
                        std::memcpy(&number, p.block.data(), 4);
                        EXPECT_EQ(number, 21);
                    }
                }
                EXPECT_EQ(tutorials, 1);
                EXPECT_FALSE(gTutorialTrigger->IsDue(1, 0));
            },
            [&] {
                if (run == 0) {
                    gTutorialTrigger->Count(1);  // armed: its count is 0
                }
            });
    }
}

}  // namespace

// ---- the player card ----

namespace cardtest {

// A list of the caller's entries (one line, so the order stays) whose card is open on row 0.
struct CardRun {
    std::vector<PlayerListEntry> entries;
    PlayerListParams params{};
};

CardRun Rows(const std::vector<std::pair<int32_t, int32_t>>& idAndClub) {
    CardRun r;
    r.entries = playertest::Entries(static_cast<int32_t>(idAndClub.size()));
    for (size_t i = 0; i < idAndClub.size(); ++i) {
        r.entries[i].member.player_id = idAndClub[i].first;
        r.entries[i].member.position = 0;
        r.entries[i].member.natural_position = 0;
        r.entries[i].club_id = idAndClub[i].second;
    }
    r.params = PlayerListParams{
        static_cast<int32_t>(r.entries.size()), 337, 1000, 0, 0, 0, 0, r.entries.data()};
    return r;
}

int32_t Id(size_t i) {
    return playertest::PlayerIds()[i];
}

}  // namespace cardtest

class PlayerCards : public PlayerMenus {
  protected:
    // Opens the list of `run`, then its card, and hands both to the body.
    void WithCard(cardtest::CardRun& run,
                  const std::function<void(MenuCtrl_PlayerList&, PlayerCardCtrl&)>& body) {
        Run<MenuCtrl_PlayerList>("MenuCtrl_PlayerList", "PLAYERLIST", 3950592u, &run.params,
                                 sizeof run.params, [&](MenuCtrl_PlayerList& c) {
                                     ASSERT_TRUE(Until([&] { return ListWaits(c); }));
                                     Press({"TRIANGLE"});
                                     auto* card = dynamic_cast<PlayerCardCtrl*>(c.GetChild(0));
                                     ASSERT_NE(card, nullptr);
                                     ASSERT_TRUE(Until([&] { return card->GetState() == 2; }));
                                     Frames(2);
                                     body(c, *card);
                                 });
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            app_->Frame();
        }
    }
};

// Shirt numbers on every page: the ones digit (animation 172 + digit) and the tens only from
// 10 on (7 and 0 show one digit; 0 shows "0"); the cursor's player follows on the card.
TEST_F(PlayerCards, ShirtDigitsShowOnesAndTensFromTen) {
    const struct {
        int32_t shirt, ones, tens;
    } cases[] = {{7, 179, -1}, {0, 172, -1}, {23, 175, 174}, {10, 172, 173}};
    cardtest::CardRun run = cardtest::Rows(
        {{cardtest::Id(0), 9}, {cardtest::Id(1), 9}, {cardtest::Id(2), 9}, {cardtest::Id(3), 9}});
    for (size_t i = 0; i < std::size(cases); ++i) {
        run.entries[i].member.shirt_number = static_cast<uint8_t>(cases[i].shirt);
    }
    WithCard(run, [&](MenuCtrl_PlayerList& c, PlayerCardCtrl& card) {
        for (size_t i = 0; i < std::size(cases); ++i) {
            SCOPED_TRACE("shirt " + std::to_string(cases[i].shirt));
            if (i > 0) {
                Press({"DOWN"});
                Frames(2);
            }
            EXPECT_EQ(c.ChildCardEntry(), static_cast<int32_t>(i));
            for (int32_t p = 0; p < PlayerCardCtrl::kPages; ++p) {
                CardPageScreen* page = card.Page(p);
                ASSERT_NE(page, nullptr);
                EXPECT_EQ(page->GetInfo().playerId, run.entries[i].member.player_id);
                EXPECT_EQ(page->SlotAnimation(CardPageScreen::kOnesSlot), cases[i].ones);
                EXPECT_EQ(page->SlotAnimation(CardPageScreen::kTensSlot), cases[i].tens);
            }
        }
    });
}

// A club in neither division: the record page shows unit word 31 for all six season values;
// changing to a player of the same club asks for no emblem, another club for one.
TEST_F(PlayerCards, OutsideTheDivisionsTheSeasonValuesAreBlank) {
    cardtest::CardRun run = cardtest::Rows({{cardtest::Id(0), 0}, {cardtest::Id(1), 0}});
    int32_t outside = 0;
    WithCard(run, [&](MenuCtrl_PlayerList&, PlayerCardCtrl& card) {
        for (int32_t club = 1; club < 250 && outside == 0; ++club) {
            if (!sim_in_first_division(club) && !sim_in_second_division(club)) {
                outside = club;
            }
        }
        ASSERT_NE(outside, 0);
        SquadMember m = run.entries[0].member;
        card.SetPlayer(m, nullptr, outside, 0);
        const int32_t loads = card.EmblemLoads();
        Frames(2);
        auto* record = dynamic_cast<CardRecordScreen*>(card.Page(1));
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->HasFigures(), 0);
        const std::u16string blank = SysMsgTable4Text(31);
        for (int32_t k = 0; k < 6; ++k) {
            ASSERT_NE(record->ValueText(k), nullptr);
            EXPECT_EQ(std::u16string(record->ValueText(k)), blank) << k;
        }
        // The same club again, for another player: no emblem load; another club: one.
        card.SetPlayer(run.entries[1].member, nullptr, outside, 0);
        EXPECT_EQ(card.EmblemLoads(), loads);
        EXPECT_EQ(card.Style(), PlayerCardCtrl::kOtherStyle);
        card.SetPlayer(run.entries[1].member, nullptr, outside + 1, 0);
        EXPECT_EQ(card.EmblemLoads(), loads + 1);
        EXPECT_EQ(card.ShownClub(), outside + 1);
    });
}

// A page keeps photo slot 0 or 1; 2 or more (and negative slots) read as 0.
TEST(PlayerCardPages, PhotoSlotTwoOrMoreUsesSlotZero) {
    CardCommentScreen page(nullptr, 0, nullptr);
    for (const auto& [slot, kept] : {std::pair{0, 0}, {1, 1}, {2, 0}, {7, 0}, {-1, 0}}) {
        page.SetPhotoSlot(slot);
        EXPECT_EQ(page.PhotoSlot(), kept) << slot;
    }
}

// The hint bar's offer by the player: profile and directory entry -> START and SELECT (1),
// a profile alone -> START (0), neither -> nothing (-1).
TEST_F(PlayerCards, TheHintOffersWhatThePlayerHas) {
    // Profiles for players 0..3, directory texts for 0 and 1 (the test disc).
    cardtest::CardRun run = cardtest::Rows(
        {{cardtest::Id(0), 9}, {cardtest::Id(1), 9}, {cardtest::Id(2), 9}, {cardtest::Id(5), 9}});
    WithCard(run, [&](MenuCtrl_PlayerList&, PlayerCardCtrl& card) {
        int32_t directoryPlayer = -1;
        for (size_t i = 0; i < 2 && directoryPlayer < 0; ++i) {
            const PlayerMaster* m = sim_player_master(cardtest::Id(i));
            if (m != nullptr && (sim_is_default_div1_club(m->start_club_id) ||
                                 sim_is_default_div2_club(m->start_club_id))) {
                directoryPlayer = static_cast<int32_t>(i);
            }
        }
        ASSERT_GE(directoryPlayer, 0) << "a sample player of a fixed division club";
        const struct { int32_t row, offer; } cases[] = {{directoryPlayer, 1}, {2, 0}, {3, -1}};
        for (const auto& k : cases) {
            SCOPED_TRACE(k.row);
            card.SetPlayer(run.entries[static_cast<size_t>(k.row)].member, nullptr, 9, 0);
            EXPECT_EQ(card.Hint()->GetOffer(), k.offer);
            EXPECT_EQ(card.HasProfile(run.entries[static_cast<size_t>(k.row)].member.player_id),
                      k.offer >= 0);
        }
        // A profile text of U+00D7 stands for none; edit players have neither page.
        EXPECT_FALSE(card.HasProfile(cardtest::Id(6)));
        EXPECT_FALSE(card.HasProfile(0xFFFD));
        EXPECT_FALSE(card.HasDirectoryEntry(55532));
    });
}

// START opens the profile page; a close asked for there waits until the page is closed and
// the card is back on its pages (state 2), then the card closes.
TEST_F(PlayerCards, ACloseOnTheProfilePageWaitsForTheCard) {
    cardtest::CardRun run = cardtest::Rows({{cardtest::Id(2), 9}, {cardtest::Id(3), 9}});
    WithCard(run, [&](MenuCtrl_PlayerList& c, PlayerCardCtrl& card) {
        ASSERT_EQ(card.Hint()->GetOffer(), 0);
        Press({"START"});
        ASSERT_TRUE(Until([&] { return card.GetState() == 6; }));
        EXPECT_EQ(card.IsOnCardPage(), 0);
        EXPECT_FALSE(card.CanFollowCursor());
        EXPECT_EQ(card.Profile()->PlayerId(), cardtest::Id(2));
        card.RequestClose();
        Frames(20);
        EXPECT_EQ(card.GetState(), 6);
        // The list's cursor stays while the profile page is open.
        Press({"DOWN"});
        EXPECT_EQ(c.ChildCardEntry(), 0);
        std::vector<int32_t> states;
        Press({"CROSS"});
        ASSERT_TRUE(Until([&] {
            if (states.empty() || states.back() != card.GetState()) {
                states.push_back(card.GetState());
            }
            return card.GetState() == 15;
        }));
        // Back through the card's pages before it closes.
        const auto two = std::find(states.begin(), states.end(), 2);
        const auto closing = std::find(states.begin(), states.end(), 13);
        ASSERT_NE(two, states.end());
        ASSERT_NE(closing, states.end());
        EXPECT_LT(two, closing);
        EXPECT_TRUE(Until([&] { return ListWaits(c); }));
    });
}

// The directory page's club animation: 31 for club 0, 30 + club for 1..36, none for any other
// id (the animations exist only for those clubs).
TEST(PlayerCardPages, DirectoryClubAnimationsOnlyForClubsUpTo36) {
    for (const auto& [club, animation] :
         {std::pair{0, 31}, {1, 31}, {5, 35}, {36, 66}, {37, -1}, {-1, -1}, {200, -1}}) {
        EXPECT_EQ(MeikanScreen::ClubAnimation(club), animation) << club;
    }
}

// Comment 1 and 2 of page 0 by the first rule that applies: the two flags, a card state (sent
// off: 10001), the third flag, else the level of grade and position and the personality of the
// age band.
TEST(PlayerCardPages, CommentsByTheFirstRuleThatApplies) {
    const struct {
        uint32_t flags;
        int32_t status, grade, position, age, personality;
        int32_t first, second;
    } cases[] = {
        {0x20000u | 0x10000u, 1, 3, 2, 25, 1, 11000, 0},
        {0x10000000u, 0, 3, 2, 25, 1, 12000, 0},
        {0, 1, 3, 2, 25, 1, 10000, 0},
        {0x10000u, 2, 3, 2, 25, 1, 10001, 0},
        {0x10000u, 0, 3, 2, 25, 1, 11100, 0},
        {0, 0, 3, 2, 25, 1, 302, 2103},    // grade 3: 300; age 25 <= 27: band 3
        {0, 0, 0, 12, 16, 0, 112, 2000},   // the lowest band
        {0, 0, 15, 0, 44, 7, 1000, 2709},  // 44 <= 45: band 9
        {0, 0, 16, 0, 45, 8, 99999, 99999},
        {0, 0, 2, 13, 15, 2, 99999, 99999},
    };
    for (const auto& c : cases) {
        SquadMember m{};
        m.flags = c.flags;
        m.status = c.status;
        m.exp_grade = static_cast<uint8_t>(c.grade);
        m.position = c.position;
        m.age = static_cast<uint8_t>(c.age);
        int32_t out[2] = {-1, -1};
        CardCommentScreen::ChooseComments(m, c.personality, out);
        EXPECT_EQ(out[0], c.first) << c.flags << " " << c.grade << " " << c.position;
        EXPECT_EQ(out[1], c.second) << c.personality << " " << c.age;
    }
}

// Style 32 adds word 28 of table 3 to the club's name; 8 and 16 show the name alone. A null
// member leaves every page as it was.
TEST_F(PlayerCards, TheClubNameTakesTheSuffixOfStyle32) {
    cardtest::CardRun run = cardtest::Rows({{cardtest::Id(0), 9}});
    WithCard(run, [&](MenuCtrl_PlayerList&, PlayerCardCtrl& card) {
        const std::u16string name = ClubNameTable2(9);
        const struct {
            int32_t style;
            std::u16string club;
        } cases[] = {{8, name}, {16, name}, {32, name + SysMsgTable3Text(28)}};
        for (const auto& c : cases) {
            card.ShowMember(&run.entries[0].member, 9, 0, c.style);
            Frames(2);
            EXPECT_EQ(card.Style(), c.style);
            for (int32_t p = 0; p < PlayerCardCtrl::kPages; ++p) {
                ASSERT_NE(card.Page(p)->HeaderText(2), nullptr);
                EXPECT_EQ(std::u16string(card.Page(p)->HeaderText(2)), c.club) << c.style;
            }
        }
        const int32_t refreshes = card.Page(0)->RefreshCount();
        card.ShowMember(nullptr, 9, 0, 0);
        Frames(2);
        EXPECT_EQ(card.Page(0)->RefreshCount(), refreshes);
        EXPECT_EQ(card.Hint()->GetOffer(), -1);
    });
}

// L and R turn the pages (only the tab cursor's page is drawn); a card closed and run again
// keeps its player and page.
TEST_F(PlayerCards, TheTabsTurnThePagesAndAReopenedCardKeepsThem) {
    cardtest::CardRun run = cardtest::Rows({{cardtest::Id(0), 9}, {cardtest::Id(1), 9}});
    WithCard(run, [&](MenuCtrl_PlayerList& c, PlayerCardCtrl& card) {
        auto drawn = [&] {
            int32_t shown = -1;
            for (int32_t p = 0; p < PlayerCardCtrl::kPages; ++p) {
                if (!card.Page(p)->TestFlags(MenuScreen::kFlagNoDraw)) {
                    EXPECT_EQ(shown, -1) << "one page drawn";
                    shown = p;
                }
            }
            return shown;
        };
        EXPECT_EQ(drawn(), 0);
        Press({"R"});
        Frames(4);
        EXPECT_EQ(drawn(), 1);
        Press({"L"});
        Press({"L"});
        Frames(4);
        EXPECT_EQ(drawn(), 3);  // wrapped round
        Press({"CROSS"});
        ASSERT_TRUE(Until([&] { return ListWaits(c); }));
        ASSERT_EQ(card.GetState(), 15);
        Press({"TRIANGLE"});
        ASSERT_TRUE(Until([&] { return card.GetState() == 2; }));
        Frames(4);
        EXPECT_EQ(drawn(), 3);
        EXPECT_FALSE(card.Page(3)->TestFlags(MenuScreen::kFlagHidden));
        EXPECT_FALSE(card.Hint()->TestFlags(MenuScreen::kFlagHidden));
        EXPECT_EQ(card.Page(3)->GetInfo().playerId, cardtest::Id(0));
    });
}

// An edit player: its own name and club 0, no photo without a face image; the hint bar and the
// extra pages are left as they were.
TEST_F(PlayerCards, AnEditPlayerShowsItsOwnRecord) {
    cardtest::CardRun run = cardtest::Rows({{cardtest::Id(2), 9}});
    WithCard(run, [&](MenuCtrl_PlayerList&, PlayerCardCtrl& card) {
        EditPlayerRecord record{};
        record.player_id = 0xFFFF;
        record.country_id = 3;
        record.height_cm = 181;
        const char16_t name[] = u"Edit Kid";
        for (size_t i = 0; name[i] != 0; ++i) {
            record.name[i] = name[i];
        }
        SquadMember head{};
        head.player_id = 0xFFFF;
        head.shirt_number = 12;
        head.age = 19;
        CardEditPlayer edit;
        edit.head = &head;
        edit.record = &record;
        const int32_t offer = card.Hint()->GetOffer();
        card.SetEditPlayer(&edit, 0, 0);
        Frames(2);
        EXPECT_EQ(card.Mode(), 1);
        EXPECT_EQ(card.Hint()->GetOffer(), offer);
        for (int32_t p = 0; p < PlayerCardCtrl::kPages; ++p) {
            const CardPageScreen::Info& info = card.Page(p)->GetInfo();
            EXPECT_EQ(std::u16string(info.name), u"Edit Kid");
            EXPECT_EQ(info.clubId, 0);
            EXPECT_EQ(info.nation, 3);
            EXPECT_EQ(info.shirtNumber, 12);
            EXPECT_EQ(card.Page(p)->PhotoImage(), -1);
            EXPECT_EQ(card.Page(p)->SlotAnimation(CardPageScreen::kTensSlot), 173);
        }
        // Neither extra page for an edit player.
        EXPECT_FALSE(card.HasProfile(0xFFFF));
    });
}

// Page 2: with the main index on an empty style no main style shows and the others still do,
// in their stored order.
TEST_F(PlayerCards, AnEmptyMainStyleShowsTheOthers) {
    cardtest::CardRun run = cardtest::Rows({{cardtest::Id(0), 9}});
    SquadMember& m = run.entries[0].member;
    const int32_t styles[5] = {0, 12, 0, 7, 0};
    std::memcpy(m.play_styles, styles, sizeof styles);
    m.play_style_index = 0;
    WithCard(run, [&](MenuCtrl_PlayerList&, PlayerCardCtrl& card) {
        auto* page = dynamic_cast<CardStyleScreen*>(card.Page(2));
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->ShownStyle(0), 0);
        EXPECT_EQ(page->ShownStyle(1), 12);
        EXPECT_EQ(page->ShownStyle(2), 7);
        EXPECT_EQ(page->ShownStyle(3), 0);
        EXPECT_GE(page->ShownRank(1), 1);
        for (int32_t k = 0; k < CardStyleScreen::kSkills; ++k) {
            EXPECT_EQ(page->ShownSkill(k), 0) << k;  // no main style: no skills
        }
        // The main index on style 7: it shows first, then 12.
        m.play_style_index = 3;
        card.SetPlayer(m, nullptr, 9, 0);
        Frames(2);
        EXPECT_EQ(page->ShownStyle(0), 7);
        EXPECT_EQ(page->ShownStyle(1), 12);
        EXPECT_EQ(page->ShownStyle(2), 0);
    });
}

// The own squad's card (the own club in the first division): the record page shows the own
// club's values of a member (the remaining contract years between words 49 and 6).
TEST_F(PlayerCards, TheOwnSquadShowsTheOwnClubValues) {
    Run<MenuCtrl_PlayerList>(
        "MenuCtrl_PlayerList", "PLAYERLIST", 3950592u, nullptr, 0,
        [&](MenuCtrl_PlayerList& c) {
            ASSERT_TRUE(Until([&] { return ListWaits(c); }));
            const int32_t club = c.Entry(0).club_id;
            ASSERT_TRUE(sim_is_own_club(club));
            Press({"TRIANGLE"});
            auto* card = dynamic_cast<PlayerCardCtrl*>(c.GetChild(0));
            ASSERT_NE(card, nullptr);
            ASSERT_TRUE(Until([&] { return card->GetState() == 2; }));
            Frames(2);
            EXPECT_EQ(card->Style(), PlayerCardCtrl::kOwnStyle);
            auto* record = dynamic_cast<CardRecordScreen*>(card->Page(1));
            ASSERT_NE(record, nullptr);
            ASSERT_TRUE(sim_in_first_division(club));
            EXPECT_EQ(record->HasOwnValues(), 1);
            const std::u16string years =
                std::u16string(SysMsgTable4Text(49)) + u"0" + std::u16string(SysMsgTable4Text(6));
            EXPECT_EQ(std::u16string(record->ValueText(4)), years);
        },
        [] {
            // The own club (the squad's), entered in the first division.
            const int32_t club = sim_state().own.squad.club_id;
            sim_state().own.club_record.club_id = club;
            sim_state().div1[0] = club;
        });
}
