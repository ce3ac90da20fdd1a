#include "standard/menu/match/MenuCtrl_Tactics.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/host/GameAllocator.h"
#include "standard/app/SceneManager.h"
#include "standard/app/TaskManager.h"
#include "standard/app/TaskMenuTactics.h"
#include "standard/app/tests/AppRun.h"
#include "standard/core/AppGlobals.h"
#include "standard/menu/match/MatchMenuControllers.h"
#include "standard/menu/match/MenuCtrl_TacticsInMatch.h"
#include "standard/menu/match/tactics/GameplanScreens.h"
#include "standard/menu/match/tactics/ListScreens.h"
#include "standard/menu/match/tactics/TopWindowFormationScreen.h"
#include "standard/menu/match/tests/MatchMenuTestSupport.h"
#include "standard/menu/match/tests/MatchProgramTestSupport.h"
#include "standard/menu/system/tests/AppMenuTestSupport.h"
#include "standard/sim/sim_fixtures_play.h"
#include "standard/sim/sim_lineup.h"
#include "standard/sim/sim_query.h"
#include "standard/sim/sim_squad.h"
#include "standard/sim/sim_state.h"
#include "standard/sim/sim_work.h"
#include "standard/sys/TutorialTrigger.h"
#include "standard/ui/MenuScreen.h"
#include "tools/stdfixtures/StdFixtures.h"

namespace {

SquadRecord gReference;

// The entry the tactics menu was opened from.
class Caller : public MenuCtrl {
  public:
    using MenuCtrl::MenuCtrl;
    int32_t Update() override { return started_ ? 2 : 1; }
    void Start() override { started_ = true; }

  private:
    bool started_ = false;
};

class TacticsProgram : public MatchProgramTest {
  protected:
    void SetUp() override {
        MatchProgramTest::SetUp();
        // During a match the tactics edit the match's copy of side 1 against the squad the
        // match plays with; no substitution made yet.
        TaskMenuTactics::MatchLinks links{};
        links.squadCopy = [](int32_t) { return sim_match_squad(1); };
        links.teamData = [](int32_t) -> const void* { return &gReference; };
        links.teamCounter = [](int32_t) { return 0; };
        TaskMenuTactics::SetMatchLinks(links);
    }
    void TearDown() override { TaskMenuTactics::SetMatchLinks({}); }

    Caller* caller_ = nullptr;

    bool BackAtCaller() const { return Top() == caller_; }
    TaskMenuTactics* Tactics() const {
        return dynamic_cast<TaskMenuTactics*>(gTaskManager->GetTask(3));
    }

    // The tactics controller of a new tactics task in `mode` on a new menu task, opened with
    // the opener's `flags`; its background.
    MenuCtrl_Tactics* OpenTactics(int32_t mode, int32_t* background, uint32_t flags = 0) {
        menu_ = static_cast<TaskMenu*>(gTaskManager->CreateTask(1, 0, nullptr));
        const int32_t slot = menu_->OpenMenuSlot("CALLER", 65536, 16);
        caller_ = MenuCtrl::Create<Caller>(menu_, &menu_->GetMenuSlot(slot)->heap);
        EXPECT_TRUE(menu_->PushScreen(caller_, 2, 0, slot));
        menu_->CommitTransition();
        auto* t = dynamic_cast<TaskMenuTactics*>(gTaskManager->CreateTask(3, 0, menu_));
        EXPECT_NE(t, nullptr);
        if (t == nullptr) {
            return nullptr;
        }
        t->SetMode(mode);
        EXPECT_TRUE(Until([&] { return t->IsStarted(); }));
        t->OpenController(0, flags);
        menu_->CommitTransition();
        auto* ctrl = dynamic_cast<MenuCtrl_Tactics*>(Top());
        EXPECT_NE(ctrl, nullptr);
        *background = menu_->Current()->backgroundImage;
        const int32_t ready = (flags & 1u) != 0 ? 4 : 1;
        EXPECT_TRUE(Until([&] { return ctrl != nullptr && ctrl->State() == ready; }));
        return ctrl;
    }

    // Presses `buttons` until the controller is in `state`; whether it got there.
    bool PressTo(MenuCtrl_Tactics* ctrl, const std::vector<std::string>& buttons, int32_t state) {
        Press(buttons, [&] { return ctrl->State() == state; });
        return Until([&] { return ctrl->State() == state; });
    }
    // Runs `body` on the tactics controller of the club menus (mode 0) and its work copy.
    void InClubTactics(const std::function<void(MenuCtrl_Tactics*, SquadRecord*)>& body) {
        RunInApp([&](AppSystem& app) {
            OpenScenes(app);
            int32_t background = -1;
            MenuCtrl_Tactics* ctrl = OpenTactics(0, &background);
            ASSERT_NE(ctrl, nullptr);
            body(ctrl, ctrl->Params().workingSquad);
        });
    }
    // Whether the work copy equals the own club's live squad.
    static bool WorkIsLive(const MenuCtrl_Tactics* ctrl) {
        return std::memcmp(ctrl->Params().workingSquad, &sim_state().own.squad,
                           sizeof(SquadRecord)) == 0;
    }

    // Both match squads of 23 members, the first eleven starting (side 1 is the user's with no
    // match day).
    static void MatchSquads() {
        for (int s = 0; s < 2; ++s) {
            SquadRecord& q = *sim_match_squad(s);
            sim_build_squad_ex(q, 1 + s, nullptr);
            LineupSet& set = sim_active_lineup(q);
            for (int k = 0; k < 23; ++k) {
                (k < 11 ? set.starters[k] : set.bench[k - 11]) = k;
                q.members[k].player_id = 1 + 23 * s + k;
                q.members[k].status = 0;
                q.members[k].flags = 0;
            }
        }
        sim_mark_match_eligibility(sim_match_squads(), 1, 1);
    }
    // Side 1's match squad from club 1 without its keeper, the match playing with the same.
    static void SquadWithoutKeeper() {
        SquadRecord& s = *sim_match_squad(1);
        sim_build_squad_ex(s, 1, nullptr);
        sim_active_lineup(s).starters[sim_lineup_keeper_position(s)] = -1;
        gReference = s;
    }
};

// During a match the line-up check refuses an eleven without its keeper with message 10211 and
// the menu stays; the task's exit request then closes the controller on the next frame although
// the check still fails, the edits dropped for the squad the match plays with.
TEST_F(TacticsProgram, InMatchCheckRefusesThenTheExitRequestLeaves) {
    RunInApp([&](AppSystem& app) {
        OpenScenes(app);
        SquadWithoutKeeper();
        int32_t background = -1;
        MenuCtrl_Tactics* ctrl = OpenTactics(2, &background);
        ASSERT_NE(ctrl, nullptr);
        EXPECT_EQ(background, 9);
        EXPECT_EQ(ctrl->Params().mode, 2);
        EXPECT_EQ(ctrl->Params().count, 3);
        Press({"CROSS"});
        ASSERT_TRUE(Until([&] { return ctrl->LastMessage() >= 0; }));
        EXPECT_EQ(ctrl->LastMessage(), 10211);
        EXPECT_EQ(ctrl->State(), 1);
        EXPECT_EQ(Top(), ctrl);
        // An edit confirmed into the match's copy, then the match calls the menu off.
        ctrl->Params().workingSquad->members[3].shirt_number = 77;
        ctrl->Commit();
        EXPECT_EQ(sim_match_squad(1)->members[3].shirt_number, 77);
        Tactics()->SetExitRequest(true);
        app.Frame();
        EXPECT_EQ(ctrl->State(), MenuCtrl_Tactics::kExitState);
        EXPECT_EQ(std::memcmp(sim_match_squad(1), &gReference, sizeof(SquadRecord)), 0);
        ASSERT_TRUE(Until([&] { return BackAtCaller(); }));
    });
}

// In the club menus nothing is checked: a cancel leaves. Confirming writes the whole work copy
// into the own squad and nothing else of the season; cancelling puts the squad back.
TEST_F(TacticsProgram, ClubMenusCommitRevertAndLeave) {
    RunInApp([&](AppSystem& app) {
        OpenScenes(app);
        int32_t background = -1;
        MenuCtrl_Tactics* ctrl = OpenTactics(0, &background);
        ASSERT_NE(ctrl, nullptr);
        EXPECT_EQ(background, 6);
        const std::vector<uint8_t> before(reinterpret_cast<const uint8_t*>(&sim_state()),
                                          reinterpret_cast<const uint8_t*>(&sim_state() + 1));
        SquadRecord* work = ctrl->Params().workingSquad;
        ASSERT_NE(work, nullptr);
        const uint8_t shirt = work->members[2].shirt_number;
        work->members[2].shirt_number = static_cast<uint8_t>(shirt + 1);
        ctrl->Revert();
        EXPECT_EQ(work->members[2].shirt_number, shirt);
        EXPECT_EQ(std::memcmp(before.data(), &sim_state(), before.size()), 0);
        work->members[2].shirt_number = static_cast<uint8_t>(shirt + 1);
        ctrl->Commit();
        EXPECT_EQ(sim_state().own.squad.members[2].shirt_number, shirt + 1);
        const auto* now = reinterpret_cast<const uint8_t*>(&sim_state());
        const size_t squadAt =
            static_cast<size_t>(reinterpret_cast<const uint8_t*>(&sim_state().own.squad) - now);
        for (size_t i = 0; i < before.size(); ++i) {
            if (i < squadAt || i >= squadAt + sizeof(SquadRecord)) {
                ASSERT_EQ(now[i], before[i]) << "byte " << i << " outside the squad";
            }
        }
        Press({"CROSS"}, [&] { return ctrl->State() == MenuCtrl_Tactics::kExitState; });
        EXPECT_EQ(ctrl->LastMessage(), -1);
        ASSERT_TRUE(Until([&] { return BackAtCaller(); }));
    });
}

// Row 0, strategy: the group A presets browse the work copy only (the season untouched), a
// confirm copies the work copy into the own squad, a cancel takes the work copy back; the detail
// sliders likewise; leaving the strategy menu returns to the main menu.
TEST_F(TacticsProgram, StrategyPresetsAndDetailCommitOrRevert) {
    InClubTactics([&](MenuCtrl_Tactics* ctrl, SquadRecord* work) {
        const SquadRecord& live = sim_state().own.squad;
        auto same = [&] { return WorkIsLive(ctrl); };
        const auto start = SeasonDigest();
        ASSERT_TRUE(PressTo(ctrl, {"CIRCLE"}, 13));
        auto* menu = ctrl->GetScreen(ctrl->StrategyHandle(MenuCtrl_Tactics::kStrategyMenu));
        ASSERT_NE(menu, nullptr);
        EXPECT_TRUE(ctrl->GetScreen(ctrl->MainMenuHandle())->TestFlags(MenuScreen::kFlagHidden));
        ASSERT_TRUE(Until([&] { return menu->GetStatus() != 3; }));

        // Group A: browse two presets down, cancel.
        ASSERT_TRUE(PressTo(ctrl, {"CIRCLE"}, 16));
        const SquadRecord before = *work;
        Press({"DOWN", "DOWN"});
        EXPECT_NE(std::memcmp(work, &before, sizeof(SquadRecord)), 0) << "browsing edits";
        EXPECT_EQ(SeasonDigest(), start) << "the live record stays until a confirm";
        ASSERT_TRUE(PressTo(ctrl, {"CROSS"}, 13));
        EXPECT_TRUE(same()) << "cancel takes the work copy back";
        EXPECT_EQ(SeasonDigest(), start);

        // Group B: browse one, confirm.
        ASSERT_TRUE(PressTo(ctrl, {"DOWN", "CIRCLE"}, 19));
        Press({"DOWN"});
        EXPECT_EQ(SeasonDigest(), start);
        const SquadRecord browsed = *work;
        ASSERT_TRUE(PressTo(ctrl, {"CIRCLE"}, 13));
        EXPECT_NE(SeasonDigest(), start) << "confirm commits";
        EXPECT_EQ(std::memcmp(&live, &browsed, sizeof(SquadRecord)), 0);
        EXPECT_TRUE(same());

        // Detail: move a slider, cancel; then leave the strategy menu.
        const auto committed = SeasonDigest();
        ASSERT_TRUE(PressTo(ctrl, {"DOWN", "CIRCLE"}, 22));
        Press({"RIGHT", "RIGHT", "LEFT", "LEFT", "LEFT"});
        EXPECT_EQ(SeasonDigest(), committed);
        ASSERT_TRUE(PressTo(ctrl, {"CROSS"}, 13));
        EXPECT_TRUE(same());
        EXPECT_EQ(SeasonDigest(), committed);
        ASSERT_TRUE(PressTo(ctrl, {"CROSS"}, 1));
        EXPECT_FALSE(ctrl->GetScreen(ctrl->MainMenuHandle())->TestFlags(MenuScreen::kFlagHidden));
        EXPECT_TRUE(menu->TestFlags(MenuScreen::kFlagHidden));
    });
}

// Row 1, formation system: browsing the systems and formations edits the work copy only; a
// cancel on the systems reverts, a cancel on the formations goes back to the systems, a decided
// formation commits.
TEST_F(TacticsProgram, FormationSystemRevertBackAndCommit) {
    InClubTactics([&](MenuCtrl_Tactics* ctrl, SquadRecord* work) {
        const SquadRecord& live = sim_state().own.squad;
        auto same = [&] { return WorkIsLive(ctrl); };
        auto shownLists = [&] {
            int n = 0;
            for (int32_t g = 0; g < 3; ++g) {
                n += ctrl->GetScreen(ctrl->FormationsHandle(g))->TestFlags(MenuScreen::kFlagHidden)
                         ? 0
                         : 1;
            }
            return n;
        };
        const auto start = SeasonDigest();
        ASSERT_TRUE(PressTo(ctrl, {"DOWN", "CIRCLE"}, 6));
        EXPECT_TRUE(ctrl->GetScreen(ctrl->MainMenuHandle())->TestFlags(MenuScreen::kFlagInputOff));
        Press({"DOWN", "DOWN"});
        EXPECT_FALSE(same()) << "browsing applies the system's first formation";
        EXPECT_EQ(SeasonDigest(), start);
        ASSERT_TRUE(PressTo(ctrl, {"CROSS"}, 1));
        EXPECT_TRUE(same());
        EXPECT_EQ(SeasonDigest(), start);

        // A system, its formations, a cancel back to the systems.
        ASSERT_TRUE(PressTo(ctrl, {"CIRCLE"}, 6));
        ASSERT_TRUE(PressTo(ctrl, {"DOWN", "CIRCLE"}, 9));
        EXPECT_EQ(shownLists(), 1);
        ASSERT_TRUE(PressTo(ctrl, {"CROSS"}, 6));
        EXPECT_EQ(SeasonDigest(), start);

        // A formation decided: the work copy goes into the own squad.
        ASSERT_TRUE(PressTo(ctrl, {"CIRCLE"}, 9));
        Press({"DOWN"});
        EXPECT_EQ(SeasonDigest(), start);
        const SquadRecord browsed = *work;
        ASSERT_TRUE(PressTo(ctrl, {"CIRCLE"}, 1));
        EXPECT_NE(SeasonDigest(), start);
        EXPECT_EQ(std::memcmp(&live, &browsed, sizeof(SquadRecord)), 0);
        EXPECT_TRUE(same());
        EXPECT_EQ(shownLists(), 0);
    });
}

// Row 3, priority lists: a dragged member changes the work copy only; the drop commits it; a
// cancel with no pick leaves the lists.
TEST_F(TacticsProgram, PriorityListDragThenDropCommits) {
    InClubTactics([&](MenuCtrl_Tactics* ctrl, SquadRecord* work) {
        const SquadRecord& live = sim_state().own.squad;
        auto same = [&] { return WorkIsLive(ctrl); };
        auto* list = dynamic_cast<ListPlayerScreen*>(ctrl->GetScreen(ctrl->MemberListHandle()));
        ASSERT_NE(list, nullptr);
        // A first priority list of ten members, in both records.
        for (int32_t i = 0; i < 23; ++i) {
            sim_active_lineup(sim_state().own.squad).order_lists[0][i] = i < 10 ? 9 - i : -1;
        }
        *work = live;
        const auto start = SeasonDigest();
        ASSERT_TRUE(PressTo(ctrl, {"DOWN", "DOWN", "DOWN", "CIRCLE"}, 29));
        EXPECT_FALSE(list->TestFlags(MenuScreen::kFlagHidden));
        Press({"CIRCLE"});
        EXPECT_EQ(list->Picked(), 0);
        EXPECT_TRUE(ctrl->GetScreen(ctrl->ListTabsHandle())->TestFlags(MenuScreen::kFlagInputOff));
        Press({"DOWN", "DOWN"});
        EXPECT_EQ(list->Picked(), 2);
        EXPECT_FALSE(same()) << "the drag edits the work copy";
        EXPECT_EQ(sim_active_lineup(*work).order_lists[0][2], 9);
        EXPECT_EQ(SeasonDigest(), start);
        const SquadRecord dragged = *work;
        Press({"CIRCLE"});
        EXPECT_EQ(list->Picked(), -1);
        EXPECT_NE(SeasonDigest(), start) << "the drop commits";
        EXPECT_EQ(std::memcmp(&live, &dragged, sizeof(SquadRecord)), 0);
        ASSERT_TRUE(PressTo(ctrl, {"CROSS"}, 1));
        EXPECT_TRUE(list->TestFlags(MenuScreen::kFlagHidden));
        EXPECT_TRUE(same());
    });
}

// Row 6, line-up set and pattern: the set and the pattern browsed edit the work copy only; a
// cancel on the set reverts, a decided pattern commits.
TEST_F(TacticsProgram, LineupSetThenPatternCommitsOrCancelReverts) {
    InClubTactics([&](MenuCtrl_Tactics* ctrl, SquadRecord* work) {
        ASSERT_TRUE(ctrl->CanChooseLineupSet());
        const SquadRecord& live = sim_state().own.squad;
        auto same = [&] { return WorkIsLive(ctrl); };
        const auto start = SeasonDigest();
        ASSERT_TRUE(PressTo(ctrl, {"DOWN", "DOWN", "DOWN", "DOWN", "DOWN", "DOWN", "CIRCLE"}, 31));
        Press({"DOWN"});
        EXPECT_FALSE(same()) << "browsing makes the other set active";
        EXPECT_EQ(SeasonDigest(), start);
        ASSERT_TRUE(PressTo(ctrl, {"CROSS"}, 1));
        EXPECT_TRUE(same());
        EXPECT_EQ(SeasonDigest(), start);

        ASSERT_TRUE(PressTo(ctrl, {"CIRCLE"}, 31));
        ASSERT_TRUE(PressTo(ctrl, {"CIRCLE"}, 35));
        Press({"DOWN"});
        EXPECT_FALSE(same()) << "browsing makes another pattern active";
        EXPECT_EQ(SeasonDigest(), start);
        const SquadRecord browsed = *work;
        ASSERT_TRUE(PressTo(ctrl, {"CIRCLE"}, 1));
        EXPECT_NE(SeasonDigest(), start);
        EXPECT_EQ(std::memcmp(&live, &browsed, sizeof(SquadRecord)), 0);
        EXPECT_TRUE(ctrl->GetScreen(ctrl->PatternHandle())->TestFlags(MenuScreen::kFlagHidden));
        EXPECT_TRUE(ctrl->GetScreen(ctrl->LineupSetHandle())->TestFlags(MenuScreen::kFlagHidden));
    });
}

// Menu 40 opens the in-match entry in its 1,024-byte slot; it creates the tactics task in mode
// 2, reports ready only once the task is, hands over to the tactics controller and finishes.
TEST_F(TacticsProgram, InMatchEntryHandsOverToTheTacticsMenu) {
    RunInApp([&](AppSystem& app) {
        OpenScenes(app);
        SquadWithoutKeeper();
        menu_ = static_cast<TaskMenu*>(gTaskManager->CreateTask(1, 0, nullptr));
        host::resetHeapFallbacks();
        menu_->OpenMenu(40);
        auto* entry = dynamic_cast<MenuCtrl_TacticsInMatch*>(Top());
        ASSERT_NE(entry, nullptr);
        // The controller and its pad state fit the slot: nothing went to the host allocator.
        EXPECT_EQ(host::heapFallbacks().count, 0u) << host::heapFallbacks().lastHeap;
        ASSERT_NE(Tactics(), nullptr);
        EXPECT_EQ(Tactics()->GetMode(), 2);
        ASSERT_TRUE(Until([&] { return dynamic_cast<MenuCtrl_Tactics*>(Top()) != nullptr; }));
        EXPECT_TRUE(Tactics()->IsStarted());
        EXPECT_EQ(entry->State(), 2);
        auto* ctrl = static_cast<MenuCtrl_Tactics*>(Top());
        EXPECT_EQ(menu_->Current()->backgroundImage, 9);
        ASSERT_TRUE(Until([&] { return ctrl->State() == 1; }));
        // The match calls the menu off: the entry finishes and the tactics task goes.
        Tactics()->SetExitRequest(true);
        ASSERT_TRUE(Until([&] { return MenuEnded(); }));
        EXPECT_EQ(Tactics(), nullptr);
    });
}

// The automatic selection's criterion for each popup answer.
TEST(TacticsAutoSelect, CriterionOfEachAnswer) {
    const int32_t cases[][2] = {{0, 3}, {1, 2}, {2, 1}, {6, 0}, {-1, 0}, {3, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(MenuCtrl_Tactics::AutoCriterion(c[0]), c[1]) << c[0];
    }
}

// Row 5, automatic selection: the popup's answer rebuilds the work copy's line-up; a no on the
// prompt takes it back and returns to the popup, a yes commits it; a cancel on the popup returns
// to the main menu.
TEST_F(TacticsProgram, AutoSelectionNoRevertsYesCommits) {
    InClubTactics([&](MenuCtrl_Tactics* ctrl, SquadRecord* work) {
        const SquadRecord& live = sim_state().own.squad;
        // A line-up the automatic one differs from: the first two starters swapped.
        LineupSet& set = sim_active_lineup(sim_state().own.squad);
        std::swap(set.starters[0], set.starters[1]);
        *work = live;
        const auto start = SeasonDigest();
        MenuScreen* popup = ctrl->GetScreen(ctrl->AutoSelectHandle());
        ASSERT_NE(popup, nullptr);
        const auto open = [&] { return Until([&] { return popup->GetStatus() == 3; }); };
        ASSERT_TRUE(PressTo(ctrl, {"DOWN", "DOWN", "DOWN", "DOWN", "DOWN", "CIRCLE"}, 51));
        EXPECT_FALSE(popup->TestFlags(MenuScreen::kFlagHidden));
        ASSERT_TRUE(open());
        ASSERT_TRUE(PressTo(ctrl, {"CIRCLE"}, 52));
        EXPECT_FALSE(WorkIsLive(ctrl)) << "the automatic line-up is in the work copy";
        EXPECT_EQ(SeasonDigest(), start);
        const SquadRecord picked = *work;
        ASSERT_TRUE(PressTo(ctrl, {"RIGHT", "CIRCLE"}, 51));
        EXPECT_TRUE(WorkIsLive(ctrl)) << "no takes it back";
        EXPECT_EQ(SeasonDigest(), start);
        ASSERT_TRUE(open());
        ASSERT_TRUE(PressTo(ctrl, {"CIRCLE"}, 52));
        ASSERT_TRUE(PressTo(ctrl, {"CIRCLE"}, 1));
        EXPECT_NE(SeasonDigest(), start) << "yes commits";
        EXPECT_EQ(std::memcmp(&live, &picked, sizeof(SquadRecord)), 0);
        EXPECT_TRUE(ctrl->GetScreen(ctrl->AutoSelectHandle())->TestFlags(MenuScreen::kFlagHidden));
        EXPECT_TRUE(ctrl->GetScreen(ctrl->PromptHandle())->TestFlags(MenuScreen::kFlagHidden));
        const auto committed = SeasonDigest();
        ASSERT_TRUE(PressTo(ctrl, {"CIRCLE"}, 51));
        ASSERT_TRUE(open());
        ASSERT_TRUE(PressTo(ctrl, {"CROSS"}, 1));
        EXPECT_EQ(SeasonDigest(), committed);
    });
}

// The guide text follows the main-menu cursor (30-36); during a match row 5 takes no decision
// and shows 41.
TEST_F(TacticsProgram, GuideTextsFollowTheRows) {
    RunInApp([&](AppSystem& app) {
        OpenScenes(app);
        SquadWithoutKeeper();
        int32_t background = -1;
        MenuCtrl_Tactics* ctrl = OpenTactics(2, &background);
        ASSERT_NE(ctrl, nullptr);
        const int32_t guides[7] = {30, 31, 32, 33, 34, 41, 36};
        for (int32_t r = 0; r < 7; ++r) {
            if (r > 0) {
                Press({"DOWN"});
            }
            ASSERT_TRUE(Until([&] { return ctrl->GuideText() == guides[r]; })) << r;
        }
        EXPECT_FALSE(ctrl->RowEnabled(5));
        Press({"UP", "CIRCLE"});
        EXPECT_EQ(ctrl->GuideText(), 41);
        for (int n = 0; n < 20; ++n) {
            app.Frame();
        }
        EXPECT_EQ(ctrl->State(), 1) << "a disabled row opens nothing";
        EXPECT_TRUE(ctrl->GetScreen(ctrl->AutoSelectHandle())->TestFlags(MenuScreen::kFlagHidden));
        Tactics()->SetExitRequest(true);
        ASSERT_TRUE(Until([&] { return BackAtCaller(); }));
    });
}

// A pending tutorial (the tutorial counter at 5) leaves only row 0: the other rows show guide 40
// and open nothing, and the strategy menu opens tutorial 5, counted once.
TEST_F(TacticsProgram, PendingTutorialLeavesOnlyTheStrategy) {
    RunInApp([&](AppSystem& app) {
        OpenScenes(app);
        ASSERT_NE(gTutorialTrigger, nullptr);
        gTutorialTrigger->SetAllEligible();
        for (int n = 0; n < 6; ++n) {
            gTutorialTrigger->Count(0);
        }
        int32_t background = -1;
        MenuCtrl_Tactics* ctrl = OpenTactics(0, &background);
        ASSERT_NE(ctrl, nullptr);
        EXPECT_EQ(ctrl->PendingTutorial(), 5);
        EXPECT_TRUE(ctrl->RowEnabled(0));
        for (int32_t r = 1; r < 7; ++r) {
            EXPECT_FALSE(ctrl->RowEnabled(r)) << r;
        }
        Press({"DOWN"});
        ASSERT_TRUE(Until([&] { return ctrl->GuideText() == 40; }));
        Press({"CIRCLE"});
        for (int n = 0; n < 20; ++n) {
            app.Frame();
        }
        EXPECT_EQ(ctrl->State(), 1);
        EXPECT_TRUE(ctrl->GetScreen(ctrl->SystemsHandle())->TestFlags(MenuScreen::kFlagHidden));
        // The shortcut is blocked too.
        Press({"RIGHT"});
        EXPECT_EQ(ctrl->State(), 1);
        ASSERT_TRUE(PressTo(ctrl, {"UP", "CIRCLE"}, 58));
        EXPECT_EQ(gTutorialTrigger->Counter(0), 6);
    });
}

// The board shortcut (the pad's right) opens the board for swapping with the cursor card on the
// member under the cursor; a pick and another member show the comparison cards; the swap commits;
// the board's back returns to the menu with the cards hidden.
TEST_F(TacticsProgram, BoardShortcutSwapsWithCardsAndReturns) {
    RunInApp([&](AppSystem& app) {
        OpenScenes(app);
        MatchSquads();
        int32_t background = -1;
        MenuCtrl_Tactics* ctrl = OpenTactics(1, &background);
        ASSERT_NE(ctrl, nullptr);
        const SquadRecord* live = ctrl->Params().sourceSquad;
        ASSERT_NE(live, nullptr);
        auto* board = dynamic_cast<TopWindowFormationScreen*>(Tactics()->GetScreen(0));
        ASSERT_NE(board, nullptr);
        ASSERT_TRUE(PressTo(ctrl, {"RIGHT"}, 4));
        EXPECT_EQ(board->GetMode(), 1);
        ASSERT_TRUE(Until([&] { return ctrl->CardSlot(0) >= 0; }));
        EXPECT_EQ(ctrl->CardSlot(1), -1);
        EXPECT_EQ(ctrl->CardSlot(2), -1);
        EXPECT_FALSE(ctrl->GetScreen(ctrl->CursorCardHandle())->TestFlags(MenuScreen::kFlagHidden));
        const int32_t first = ctrl->CardSlot(0);
        Press({"CIRCLE"});
        ASSERT_TRUE(board->pick.Valid());
        Press({"UP"});
        ASSERT_TRUE(Until([&] { return ctrl->CardSlot(2) >= 0; }));
        EXPECT_EQ(ctrl->CardSlot(1), first);
        EXPECT_NE(ctrl->CardSlot(2), first);
        EXPECT_EQ(ctrl->CardSlot(0), -1);
        EXPECT_TRUE(ctrl->GetScreen(ctrl->CursorCardHandle())->TestFlags(MenuScreen::kFlagNoDraw));
        const SquadRecord before = *live;
        Press({"CIRCLE"});
        EXPECT_NE(std::memcmp(live, &before, sizeof(SquadRecord)), 0) << "the swap commits";
        // The help window's detail answer (the triangle) runs the player-card child on the
        // member under the cursor; its close gives the board its answers back.
        Press({"TRIANGLE"});
        ASSERT_TRUE(Until([&] { return ctrl->DetailSlot() >= 0; }));
        EXPECT_NE(ctrl->GetActiveChild(), nullptr);
        EXPECT_EQ(ctrl->DetailSlot(), board->SlotAtCursor(board->cursor));
        EXPECT_TRUE(board->TestFlags(MenuScreen::kFlagNoEnterCancel));
        Press({"CROSS"});
        ASSERT_TRUE(Until([&] { return ctrl->GetActiveChild() == nullptr; }));
        ASSERT_TRUE(Until([&] { return !board->TestFlags(MenuScreen::kFlagNoEnterCancel); }));
        EXPECT_EQ(ctrl->State(), 4);
        EXPECT_EQ(std::memcmp(live, ctrl->Params().workingSquad, sizeof(SquadRecord)), 0);
        ASSERT_TRUE(PressTo(ctrl, {"CROSS"}, 1));
        EXPECT_EQ(board->GetMode(), 0);
        for (int32_t card = 0; card < 3; ++card) {
            EXPECT_EQ(ctrl->CardSlot(card), -1);
        }
        EXPECT_TRUE(ctrl->GetScreen(ctrl->CursorCardHandle())->TestFlags(MenuScreen::kFlagHidden));
    });
}

// Opened on the board (start-on-board), the board's back leaves the whole tactics menu.
TEST_F(TacticsProgram, StartOnBoardBackLeaves) {
    RunInApp([&](AppSystem& app) {
        OpenScenes(app);
        MatchSquads();
        int32_t background = -1;
        MenuCtrl_Tactics* ctrl = OpenTactics(1, &background, 1);
        ASSERT_NE(ctrl, nullptr);
        ASSERT_EQ(ctrl->State(), 4);
        EXPECT_TRUE(ctrl->GetScreen(ctrl->MainMenuHandle())->TestFlags(MenuScreen::kFlagHidden));
        Press({"CROSS"}, [&] { return ctrl->State() == MenuCtrl_Tactics::kExitState; });
        ASSERT_TRUE(Until([&] { return BackAtCaller(); }));
    });
}

// Row 2, play styles: a member picked on the board in its play-style mode opens its play styles;
// a cancel takes the work copy back and returns to the board, whose back returns to the menu.
// The pad's R shows and hides the graph, its L switches the board's pair lines.
TEST_F(TacticsProgram, PlayStylesOfAPickedMemberAndTheOverlays) {
    RunInApp([&](AppSystem& app) {
        OpenScenes(app);
        MatchSquads();
        int32_t background = -1;
        MenuCtrl_Tactics* ctrl = OpenTactics(1, &background);
        ASSERT_NE(ctrl, nullptr);
        auto* board = dynamic_cast<TopWindowFormationScreen*>(Tactics()->GetScreen(0));
        ASSERT_NE(board, nullptr);
        MenuScreen* graph = Tactics()->GetScreen(3);
        ASSERT_NE(graph, nullptr);
        EXPECT_FALSE(ctrl->GraphVisible());
        EXPECT_TRUE(graph->TestFlags(MenuScreen::kFlagHidden));
        Press({"R"});
        EXPECT_TRUE(ctrl->GraphVisible());
        EXPECT_FALSE(graph->TestFlags(MenuScreen::kFlagHidden));
        Press({"R"});
        EXPECT_FALSE(ctrl->GraphVisible());
        ASSERT_TRUE(Until([&] { return graph->TestFlags(MenuScreen::kFlagHidden); }));
        Press({"L"});
        EXPECT_TRUE(ctrl->PairLines());

        ASSERT_TRUE(PressTo(ctrl, {"DOWN", "DOWN", "CIRCLE"}, 24));
        EXPECT_EQ(board->GetMode(), 6);
        ASSERT_TRUE(Until([&] { return ctrl->CardSlot(0) >= 0; }));
        ASSERT_TRUE(PressTo(ctrl, {"CIRCLE"}, 26));
        EXPECT_FALSE(ctrl->GetScreen(ctrl->PlayStyleHandle())->TestFlags(MenuScreen::kFlagHidden));
        ASSERT_TRUE(PressTo(ctrl, {"CROSS"}, 24));
        EXPECT_EQ(std::memcmp(ctrl->Params().sourceSquad, ctrl->Params().workingSquad,
                              sizeof(SquadRecord)),
                  0);
        EXPECT_TRUE(ctrl->GetScreen(ctrl->PlayStyleHandle())->TestFlags(MenuScreen::kFlagHidden));
        ASSERT_TRUE(PressTo(ctrl, {"CROSS"}, 1));
        EXPECT_EQ(board->GetMode(), 0);
    });
}

// Row 4, game plans: the switch popup's second entry turns the plans off and commits; its first
// turns them on, commits and opens the plan menu beside the three editors; deciding a plan
// switches it on and hands the input to its editor, whose back returns to the plan menu; leaving
// the plan menu commits and returns to the main menu.
TEST_F(TacticsProgram, GamePlansSwitchAndEditorBack) {
    InClubTactics([&](MenuCtrl_Tactics* ctrl, SquadRecord* work) {
        const SquadRecord& live = sim_state().own.squad;
        sim_active_lineup(sim_state().own.squad).plan_usage = 1;
        *work = live;
        MenuScreen* popup = ctrl->GetScreen(ctrl->PlanSwitchHandle());
        ASSERT_NE(popup, nullptr);
        const auto open = [&] { return Until([&] { return popup->GetStatus() == 3; }); };
        ASSERT_TRUE(PressTo(ctrl, {"DOWN", "DOWN", "DOWN", "DOWN", "CIRCLE"}, 2));
        ASSERT_TRUE(open());
        ASSERT_TRUE(PressTo(ctrl, {"DOWN", "CIRCLE"}, 1));
        EXPECT_EQ(sim_active_lineup(live).plan_usage, 0) << "the second entry turns them off";
        EXPECT_TRUE(WorkIsLive(ctrl));

        ASSERT_TRUE(PressTo(ctrl, {"CIRCLE"}, 2));
        ASSERT_TRUE(open());
        ASSERT_TRUE(PressTo(ctrl, {"UP", "CIRCLE"}, 38));
        EXPECT_EQ(sim_active_lineup(live).plan_usage, 1) << "the first entry turns them on";
        MenuScreen* plans = ctrl->GetScreen(ctrl->PlansHandle());
        ASSERT_TRUE(Until([&] { return plans->GetStatus() == 3; }));
        for (int32_t p = 0; p < 3; ++p) {
            MenuScreen* editor = ctrl->GetScreen(ctrl->EditorHandle(p));
            EXPECT_FALSE(editor->TestFlags(MenuScreen::kFlagHidden)) << p;
            EXPECT_TRUE(editor->TestFlags(MenuScreen::kFlagInputOff)) << p;
        }
        // Plan 0 switched off in both records; deciding it switches it on in the work copy.
        auto* on = reinterpret_cast<uint8_t*>(sim_active_lineup(*work).set_pieces[0].takers);
        *on = 0;
        sim_active_lineup(sim_state().own.squad).set_pieces[0].takers[0] &= ~0xFF;
        const auto start = SeasonDigest();
        ASSERT_TRUE(PressTo(ctrl, {"CIRCLE"}, 40));
        EXPECT_EQ(*on, 1);
        EXPECT_FALSE(ctrl->GetScreen(ctrl->EditorHandle(0))->TestFlags(MenuScreen::kFlagInputOff));
        EXPECT_EQ(SeasonDigest(), start) << "the editor edits the work copy";
        MenuScreen* editor = ctrl->GetScreen(ctrl->EditorHandle(0));
        ASSERT_TRUE(Until([&] { return editor->GetStatus() == 3; }));
        // The cell under the editor's cursor opens the choice list of its kind; a choice is
        // stored into the plan and committed.
        auto* row = dynamic_cast<GameplanRowScreen*>(editor);
        ASSERT_NE(row, nullptr);
        // The plan's last field (kind 7) applies whenever the plan is on.
        int32_t cell = -1;
        for (int32_t c = 0; c < GameplanRowScreen::kCells && cell < 0; ++c) {
            if (row->Desc().cells[c].order == 7) {
                cell = c;
            }
        }
        ASSERT_GE(cell, 0);
        const int32_t kind = row->FieldChoiceKind(cell);
        ASSERT_GE(kind, 0);
        ASSERT_LT(kind, 4);
        editor->SetCursor(cell);
        ASSERT_TRUE(PressTo(ctrl, {"CIRCLE"}, 42));
        auto* pick = dynamic_cast<GameplanPickScreen*>(ctrl->GetScreen(ctrl->ChoiceHandle(kind)));
        ASSERT_NE(pick, nullptr);
        ASSERT_TRUE(Until([&] { return pick->GetStatus() == 3; }));
        const int32_t chosen = pick->ValueOf(pick->GetCursor());
        ASSERT_NE(chosen, 6);
        ASSERT_TRUE(PressTo(ctrl, {"CIRCLE"}, 40));
        EXPECT_EQ(row->GetField(cell), chosen);
        EXPECT_TRUE(WorkIsLive(ctrl)) << "a choice commits";
        EXPECT_TRUE(pick->TestFlags(MenuScreen::kFlagHidden));
        ASSERT_TRUE(Until([&] { return editor->GetStatus() == 3; }));
        ASSERT_TRUE(PressTo(ctrl, {"CROSS"}, 38));
        ASSERT_TRUE(Until([&] { return plans->GetStatus() == 3; }));
        ASSERT_TRUE(PressTo(ctrl, {"CROSS"}, 1));
        EXPECT_NE(SeasonDigest(), start) << "the plan switched on is committed";
        EXPECT_TRUE(WorkIsLive(ctrl));
        EXPECT_TRUE(plans->TestFlags(MenuScreen::kFlagHidden));
    });
}

}  // namespace
