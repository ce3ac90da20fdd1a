#include "standard/app/MissionQuickMatch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "standard/app/MissionManager.h"
#include "standard/app/TaskManager.h"
#include "standard/app/tests/AppRun.h"
#include "standard/core/AppGlobals.h"
#include "standard/gmsc/gmsc_engine.h"
#include "standard/matchui/MatchInterface.h"
#include "standard/matchui/PkbResourceManager.h"
#include "standard/matchui/TaskMatch.h"
#include "standard/sim/sim_newgame.h"
#include "standard/sim/sim_state.h"
#include "standard/sim/sim_work.h"

// The two drawn clubs always differ: equal draws move the second on to the next club, and
// club 224 wraps to 1.
TEST(MissionQuickMatch, TheTwoDrawnClubsAlwaysDiffer) {
    struct Case {
        uint32_t drawB, drawC;
        int32_t b, c;
    };
    const Case cases[] = {
        {0, 1, 1, 2},       {5, 9, 6, 10},    {0, 0, 1, 2}, {223, 223, 224, 1},  // 224 wraps to 1
        {223, 447, 224, 1},  // the same club from different draws
        {224, 0, 1, 2},     {447, 0, 224, 1},
    };
    for (const Case& c : cases) {
        int32_t b = 0;
        int32_t other = 0;
        MissionQuickMatch::DrawClubs(c.drawB, c.drawC, &b, &other);
        EXPECT_EQ(b, c.b) << c.drawB << " " << c.drawC;
        EXPECT_EQ(other, c.c) << c.drawB << " " << c.drawC;
    }
    for (uint32_t d = 0; d < 2 * 224; ++d) {
        int32_t b = 0;
        int32_t other = 0;
        MissionQuickMatch::DrawClubs(d, d, &b, &other);
        EXPECT_NE(b, other) << d;
        EXPECT_GE(other, 1);
        EXPECT_LE(other, 224);
    }
}

// The whole quick match on the mission manager: a stock new game, two different clubs for
// competition 23, the loading screen until the task plays, the match task
// seen playing (2) and finished (8), and at the idle step every heap gone and the match squads
// cleared.
TEST(MissionQuickMatch, PlaysTwoDrawnClubsAndReleasesEverything) {
    FreshPlatform("4");
    std::vector<int32_t> steps;
    std::vector<int32_t> taskStates;
    int32_t clubs[2] = {0, 0};
    int32_t competition = 0;
    bool loadingWhilePlaying = true;
    bool squadsInUseAtEnd = true;
    bool heapsAtEnd = true;
    int32_t gameSetting = 0;
    RunInApp([&](AppSystem& app) {
        InstallMatchInterface();
        gmsc_install_engine_hooks();
        app.Frame();  // the first request's mission starts
        gMissionManager->Request(14);
        for (int i = 0; i < 12000; ++i) {
            app.Frame();
            auto* m = dynamic_cast<MissionQuickMatch*>(gMissionManager->GetCurrent());
            if (m == nullptr) {
                continue;
            }
            if (steps.empty() || steps.back() != m->GetStep()) {
                steps.push_back(m->GetStep());
            }
            if (m->GetStep() == 1) {
                clubs[0] = m->GetClub(0);
                clubs[1] = m->GetClub(1);
                competition = m->GetSetup().competition;
            }
            if (auto* task = static_cast<TaskMatch*>(TaskRow(6))) {
                if (taskStates.empty() || taskStates.back() != task->GetState()) {
                    taskStates.push_back(task->GetState());
                }
                if (task->GetState() == 8) {
                    loadingWhilePlaying = TaskRow(19) != nullptr;
                }
            }
            if (m->GetStep() == 10) {
                squadsInUseAtEnd = sim_match_squads_in_use();
                heapsAtEnd = false;
                for (int32_t type = 0; type < 9; ++type) {
                    heapsAtEnd = heapsAtEnd || PkbResourceManager::Get().HasHeap(type);
                }
                gameSetting = sim_state().rival_club_id;
                break;
            }
        }
    });
    EXPECT_EQ(steps, (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_NE(clubs[0], clubs[1]);
    EXPECT_EQ(competition, 23);
    EXPECT_NE(std::find(taskStates.begin(), taskStates.end(), 2), taskStates.end());
    ASSERT_FALSE(taskStates.empty());
    EXPECT_EQ(taskStates.back(), 8);
    EXPECT_FALSE(loadingWhilePlaying);
    EXPECT_FALSE(squadsInUseAtEnd);
    EXPECT_FALSE(heapsAtEnd);
    EXPECT_EQ(gameSetting, 14);  // the game setting is the rival club
}
