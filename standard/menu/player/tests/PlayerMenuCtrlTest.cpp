#include <gtest/gtest.h>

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
#include "standard/menu/player/MenuCtrl_FormationBoard.h"
#include "standard/menu/player/MenuCtrl_Person.h"
#include "standard/menu/player/MenuCtrl_PlayerList.h"
#include "standard/menu/player/PlayerListScreen.h"
#include "standard/menu/player/PlayerMenuControllers.h"
#include "standard/menu/player/tests/PlayerMenuTestSupport.h"
#include "standard/menu/system/tests/AppMenuTestSupport.h"
#include "standard/sys/FileBase.h"
#include "standard/sys/TutorialTrigger.h"
#include "standard/ui/MenuCtrl.h"
#include "standard/ui/MenuCtrl_PlayerCard.h"
#include "standard/ui/MenuScreen.h"
#include "standard/ui/PlayerCard.h"
#include "standard/ui/QlvManager.h"

namespace {

// The classes the hub opens: each a stand-in that records its set-up block and closes at once.
constexpr const char* kTargets[] = {
    "MenuCtrl_PlayerListUp",     "MenuCtrl_JinjiTeamSelect", "MenuCtrl_CheckOffer",
    "MenuCtrl_StudyIsekiPlList", "MenuCtrl_YouthMenu",       "MenuCtrl_ChangeManager",
    "MenuCtrl_ChangeScout",      "MenuCtrl_PlayerListEdit",  "MenuCtrl_JinjiFa",
    "MenuCtrl_ClubMemList",      "MenuCtrl_EvTutorial"};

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

class PlayerMenus : public AppMenuTest {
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

    // The class made by the factory in a slot of its screen id, pushed on a fresh menu task.
    template <class C>
    void Run(const char* className, const char* screenId, uint32_t bytes, const void* block,
             uint32_t size, const std::function<void(C&)>& body,
             const std::function<void()>& before = {}) {
        RunInApp([&](AppSystem& app) {
            app_ = &app;
            app.Frame();
            playertest::FillOwnSquad();
            if (before) {
                before();
            }
            FileBase* common = QlvManager::LoadPack(nullptr, 155, MemRootHeap(kHeapInstance), 0);
            ASSERT_TRUE(Until([&] { return FileBase::IsLoaded(common); }));
            menu_ = static_cast<TaskMenu*>(gTaskManager->CreateTask(1, 0, nullptr));
            ASSERT_NE(menu_, nullptr);
            const int32_t slot = menu_->OpenMenuSlot(screenId, bytes, 16);
            MenuSlot* s = menu_->GetMenuSlot(slot);
            ASSERT_NE(s, nullptr);
            MenuCtrl* made = CreateMenuCtrl(className, menu_, block, size, &s->heap);
            auto* ctrl = dynamic_cast<C*>(made);
            ASSERT_NE(ctrl, nullptr);
            ASSERT_TRUE(menu_->PushScreen(ctrl, 40, 0, slot));
            menu_->CommitTransition();
            body(*ctrl);
            FileRelease(common);
        });
    }
    bool Top(const MenuCtrl* c) const {
        return menu_->Current() != nullptr && menu_->Current()->controller == c;
    }
    int32_t Status(const MenuCtrl& c, int32_t handle) const {
        MenuScreen* s = c.GetScreen(handle);
        return s == nullptr ? -1 : s->GetStatus();
    }
    void MoveTo(MenuCtrl_Person& c, int32_t row) {
        const int32_t at = c.GetScreenCursor(c.Handle(MenuCtrl_Person::kMain));
        Press(std::vector<std::string>(static_cast<size_t>(row > at ? row - at : 0), "DOWN"));
        EXPECT_EQ(c.GetScreenCursor(c.Handle(MenuCtrl_Person::kMain)), row);
    }
    int32_t Message(const MenuCtrl& c) const {
        MessageWindow* w = c.GetMessageWindow();
        return w != nullptr ? w->GetMessage().messageId : -1;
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
            auto* card = dynamic_cast<MenuCtrl_PlayerCard*>(c.GetChild(0));
            ASSERT_NE(card, nullptr);
            ASSERT_TRUE(Until([&] { return card->GetStep() == MenuCtrl_PlayerCard::kShown; }));
            EXPECT_EQ(c.ChildCardEntry(), 2);
            Press({"DOWN"});
            EXPECT_EQ(c.ChildCardEntry(), 3);
            Press({"CROSS"});
            ASSERT_TRUE(Until([&] { return ListWaits(c); }));
            // A closed card is not drawn.
            ASSERT_NE(card->GetCard(), nullptr);
            EXPECT_TRUE(card->GetCard()->TestFlags(MenuScreen::kFlagHidden));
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
// club member list with the own squad record.
TEST_F(PlayerMenus, HubReturnsToTheMenuItCameFrom) {
    gScoutCandidates = 2;
    Run<MenuCtrl_Person>(
        "MenuCtrl_Person", "PERSON", 256 * 1024, nullptr, 0, [&](MenuCtrl_Person& c) {
            ASSERT_TRUE(Until([&] { return MainWaits(c); }));
            Press({"DOWN", "CIRCLE"});
            ASSERT_TRUE(Until([&] { return !gPushes.empty() && MainWaits(c); }));
            EXPECT_EQ(gPushes.back().cls, "MenuCtrl_JinjiTeamSelect");
            EXPECT_EQ(gPushes.back().block, std::vector<uint8_t>(4, 0));
            // Staff popup, scout: a pointer to the result word and 0.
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
            ASSERT_EQ(gPushes.back().block.size(), sizeof(void*) + 4 + (sizeof(void*) - 4));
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
            const SquadRecord* squad = nullptr;
            ASSERT_EQ(gPushes.back().block.size(), sizeof squad);
            std::memcpy(&squad, gPushes.back().block.data(), sizeof squad);
            EXPECT_EQ(squad, &sim_state().own.squad);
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
