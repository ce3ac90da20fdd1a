#include "standard/app/TaskMenuTactics.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "standard/app/PlainScreenStandIn.h"
#include "standard/app/TaskManager.h"
#include "standard/app/TaskMenu.h"
#include "standard/app/tests/AppRun.h"
#include "standard/sim/sim_competition.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_state.h"
#include "standard/sim/sim_work.h"

namespace {

// A tactics screen that records what it was given; its status is the test's to set.
class RecordingScreen : public PlainScreenStandIn {
  public:
    RecordingScreen(TaskBase* owner, int32_t id, CHeap* heap, int32_t index)
        : PlainScreenStandIn(owner, id, heap), index(index) {}
    int32_t GetStatus() override { return status; }
    int32_t index;
    int32_t status = 0;
    TacticsScreenParams params = {};
};

std::vector<RecordingScreen*>& Made() {
    static std::vector<RecordingScreen*> made;
    return made;
}

CHeap* gMatchHeap = nullptr;
int32_t gTeamCounter = 0;

void InstallHooks() {
    Made().clear();
    TaskMenuTactics::SetScreenMaker(
        [](TaskBase* owner, int32_t id, CHeap* heap, int32_t index) -> MenuScreen* {
            auto* s = new RecordingScreen(owner, id, heap, index);
            Made().push_back(s);
            return s;
        },
        [](MenuScreen* screen, int32_t, const TacticsScreenParams& p) {
            static_cast<RecordingScreen*>(screen)->params = p;
        });
    TaskMenuTactics::MatchLinks links{};
    links.heap = [](int32_t type) { return type == 4 ? gMatchHeap : nullptr; };
    links.teamCounter = [](int32_t) { return gTeamCounter; };
    TaskMenuTactics::SetMatchLinks(links);
}

void RemoveHooks() {
    TaskMenuTactics::SetScreenMaker(nullptr, nullptr);
    TaskMenuTactics::SetMatchLinks({});
    Made().clear();
}

// Runs the body in the running application with a fresh tactics task (mode set, Init run by one
// frame) and a match resource heap of memory type 4 carved from "MODE".
void WithTactics(int32_t mode, const std::function<void(TaskMenuTactics&)>& prepare,
                 const std::function<void(AppSystem&, TaskMenuTactics&)>& body) {
    FreshPlatform("4");
    RunInApp([&](AppSystem& app) {
        InstallHooks();
        constexpr uint32_t kMatchHeapSize = 4 * 1024 * 1024;
        void* memory = nullptr;
        CHeap matchHeap;
        {
            HeapScope scope(MemRootHeap(kHeapMode));
            memory = MemAllocAligned(kMatchHeapSize, 16);
        }
        ASSERT_NE(memory, nullptr);
        matchHeap.Init(MemRootHeap(kHeapMode), "MT_TEST", 4, memory, kMatchHeapSize, 16);
        gMatchHeap = &matchHeap;
        auto* task = dynamic_cast<TaskMenuTactics*>(gTaskManager->CreateTask(3, 0, nullptr));
        ASSERT_NE(task, nullptr);
        if (prepare) {
            prepare(*task);
        }
        task->SetMode(mode);
        app.Frame();
        body(app, *task);
        gTaskManager->DeleteTask(3, 0);
        gMatchHeap = nullptr;
        matchHeap.Term();
        MemFree(memory);
        RemoveHooks();
    });
}

// Heap name, size, id and parent by mode; the screens start once all four are ready, shown at
// start only in mode 0 (screens 0-2); ShowScreens never shows screen 3.
TEST(TaskMenuTactics, HeapAndScreensByMode) {
    struct Case {
        int32_t mode;
        const char* heap;
        bool onMatchHeap;
        bool shownAtStart;
    };
    const Case cases[] = {
        {0, "TACTICS(TR)", false, true},
        {1, "TACTICS(MB)", true, false},
        {2, "TACTICS(IM)", true, false},
        {3, "TACTICS(VC)", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        WithTactics(c.mode, nullptr, [&](AppSystem& app, TaskMenuTactics& t) {
            CHeap* heap = t.GetTacticsHeap();
            ASSERT_NE(heap, nullptr);
            const std::string name = heap->GetName();
            EXPECT_EQ(name.substr(name.rfind('>') + 1), c.heap);
            EXPECT_EQ(heap->End() - heap->Start(), 3866624u);
            EXPECT_EQ(heap->GetId(), 0x20000u);
            EXPECT_EQ(heap->Parent(), c.onMatchHeap ? gMatchHeap : MemRootHeap(kHeapMode));
            EXPECT_NE(t.FindResourceSet(294, heap), nullptr);
            ASSERT_EQ(Made().size(), 4u);
            const int32_t sortLayers[4] = {65, 201, 64, 64};
            for (int32_t i = 0; i < 4; ++i) {
                EXPECT_TRUE(heap->Holds(Made()[i])) << i;
                EXPECT_EQ(Made()[i]->sortLayer, sortLayers[i]);
                EXPECT_EQ(Made()[i]->params.mode, c.mode);
                EXPECT_EQ(t.GetScreen(i), Made()[i]);
            }
            EXPECT_TRUE(t.IsLoading());
            // Three ready screens are not enough.
            for (int32_t i = 0; i < 3; ++i) {
                Made()[i]->status = 1;
            }
            app.Frame();
            EXPECT_TRUE(t.IsLoading());
            Made()[3]->status = 1;
            app.Frame();
            EXPECT_TRUE(t.IsStarted());
            for (int32_t i = 0; i < 4; ++i) {
                EXPECT_EQ(Made()[i]->state, MenuScreen::kStarted);
                EXPECT_EQ(Made()[i]->TestFlags(MenuScreen::kFlagHidden) != 0,
                          i == 3 || !c.shownAtStart)
                    << i;
            }
            t.ShowScreens();
            for (int32_t i = 0; i < 4; ++i) {
                EXPECT_EQ(Made()[i]->TestFlags(MenuScreen::kFlagHidden) != 0, i == 3) << i;
            }
            t.SetScreensLayer(0);
            EXPECT_EQ(Made()[0]->drawLayer, 0);
            EXPECT_EQ(Made()[1]->drawLayer, 6);
            EXPECT_EQ(Made()[3]->drawLayer, 0);
        });
    }
}

// A hidden screen passes any status test; a shown one must report it.
TEST(TaskMenuTactics, HiddenScreensPassTheStatusTest) {
    WithTactics(0, nullptr, [](AppSystem&, TaskMenuTactics& t) {
        ASSERT_EQ(Made().size(), 4u);
        for (RecordingScreen* s : Made()) {
            s->status = 2;
        }
        EXPECT_TRUE(t.AreScreensStatus(2));
        Made()[1]->status = 3;
        EXPECT_FALSE(t.IsScreenStatus(1, 2));
        EXPECT_FALSE(t.AreScreensStatus(2));
        Made()[1]->SetFlags(MenuScreen::kFlagHidden);
        EXPECT_TRUE(t.IsScreenStatus(1, 2));
        EXPECT_TRUE(t.AreScreensStatus(2));
        EXPECT_TRUE(t.IsScreenStatus(7, 2));  // absent
        t.HideScreens();
        EXPECT_TRUE(t.AreScreensStatus(5));
    });
}

FixtureRecord Fixture(int step, int home, int away) {
    FixtureRecord f{};
    f.step = static_cast<uint8_t>(step);
    f.home = home;
    f.away = away;
    return f;
}

// Mode 0 takes the first own fixture of the month at or after the current step: its competition,
// the own side, and the opponent's squad built into the task's buffer.
TEST(TaskMenuTactics, ModeZeroTakesTheNextOwnFixtureOfTheMonth) {
    struct Case {
        int week, half;
        int competition, side, opponent;  // opponent 0: none
    };
    // Month 2: steps 17 (league, own at home v 5), 20 (cup, club 9 v own), 22 (not own).
    const Case cases[] = {
        {0, 0, 2, 0, 5},  // step 16: the league match of step 17
        {0, 1, 2, 0, 5},  // step 17 itself
        {1, 0, 4, 1, 9},  // step 18: the cup match of step 20
        {2, 1, 0, 2, 0},  // step 21: nothing left in the month
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.week * 2 + c.half);
        auto prepare = [&](TaskMenuTactics&) {
            SeasonState& s = sim_state();
            s.own.club_record = *sim_club_record(1);
            s.own.squad.club_id = 1;
            s.own.squad.members[0].player_id = 4321;
            s.rosters[5].club_id = 5;
            s.rosters[9].club_id = 9;
            s.date.month = 2;
            s.date.week = static_cast<uint8_t>(c.week);
            s.date.half = static_cast<uint8_t>(c.half);
            s.date.step = static_cast<uint8_t>(16 + c.week * 2 + c.half);
            LeagueBlock* league = sim_league_block_at(2);
            league->competition = 2;
            league->fixtures[0] = Fixture(17, kSimOwnClubAlias, 5);
            league->fixtures[1] = Fixture(22, 6, 7);
            KnockoutBlock* cup = sim_knockout_block_at(0);
            cup->competition = 4;
            cup->fixtures[3] = Fixture(20, 9, 1);
        };
        WithTactics(0, prepare, [&](AppSystem&, TaskMenuTactics& t) {
            EXPECT_EQ(t.GetCompetition(), c.competition);
            EXPECT_EQ(t.GetSide(), c.side);
            EXPECT_EQ(t.GetSourceSquad(), &sim_state().own.squad);
            EXPECT_EQ(t.GetWorkingSquad().members[0].player_id, 4321);
            EXPECT_FALSE(sim_match_squads_in_use());
            if (c.opponent == 0) {
                EXPECT_EQ(t.GetOpponentSquad(), nullptr);
            } else {
                ASSERT_NE(t.GetOpponentSquad(), nullptr);
                EXPECT_EQ(t.GetOpponentSquad()->club_id, c.opponent);
            }
            EXPECT_EQ(Made()[0]->params.opponentSquad, t.GetOpponentSquad());
            EXPECT_EQ(Made()[0]->params.training, &sim_state().own.training);
        });
    }
}

// Mode 3 edits the squad 64 bytes into the versus data; without versus data there is no source
// and the working squad stays unfilled.
TEST(TaskMenuTactics, ModeThreeEditsTheVersusSquad) {
    static std::vector<uint8_t> versus(64 + 17292);
    SquadRecord squad{};
    squad.club_id = 230;
    std::memcpy(versus.data() + 64, &squad, sizeof squad);
    for (bool withData : {true, false}) {
        SCOPED_TRACE(withData);
        WithTactics(
            3,
            [&](TaskMenuTactics& t) {
                if (withData) {
                    t.SetVersusData(versus.data());
                }
            },
            [&](AppSystem&, TaskMenuTactics& t) {
                EXPECT_EQ(t.GetSide(), 2);
                EXPECT_EQ(t.GetOpponentSquad(), nullptr);
                EXPECT_EQ(t.GetSourceSquad() != nullptr, withData);
                EXPECT_EQ(t.GetWorkingSquad().club_id, withData ? 230 : 0);
            });
    }
}

// The controller takes the flag bits, the squads and, in mode 2 with a side, 3 minus the side's
// match-team counter; it is pushed on the menu task.
TEST(TaskMenuTactics, OpenControllerFillsItsParameters) {
    gTeamCounter = 1;
    WithTactics(2, nullptr, [](AppSystem&, TaskMenuTactics& t) {
        auto* menu = dynamic_cast<TaskMenu*>(gTaskManager->CreateTask(1, 0, nullptr));
        ASSERT_NE(menu, nullptr);
        t.OpenController(0, 2);
        const TacticsControllerParams& p = t.GetControllerParams();
        EXPECT_EQ(p.flagA, 0);
        EXPECT_EQ(p.flagB, 1);
        EXPECT_EQ(p.mode, 2);
        EXPECT_EQ(p.workingSquad, &t.GetWorkingSquad());
        EXPECT_EQ(p.count, 2);
        EXPECT_EQ(t.GetState(), 3);
        EXPECT_TRUE(t.IsStarted());
        gTaskManager->DeleteTask(1, 0);
    });
    gTeamCounter = 0;
}

}  // namespace
