// The match task's versus exchange: with a versus block it stops once before the match (state
// 9) with the own side's active line-up, takes the peer's (checked) and plays when resumed.
#include <gtest/gtest.h>

#include <cstring>

#include "standard/app/TaskManager.h"
#include "standard/app/tests/TestSupport.h"
#include "standard/matchui/TaskMatch.h"
#include "standard/sim/sim_vsmatch.h"
#include "standard/sim/sim_work.h"

namespace {

TEST(TaskMatchExchange, OneExchangeBeforeTheMatch) {
    FrameManagers managers;
    TaskManager::BindRow(6, &CreateRowTask<TaskMatch>);
    sim_vsmatch_create();
    ASSERT_NE(sim_vsmatch_block(), nullptr);
    sim_vsmatch_block()->own_side = 1;
    SquadRecord* squads = sim_match_squads();
    squads[1].active_lineup = 1;
    squads[1].lineups[1].starters[0] = 5;
    squads[1].lineups[1].bench[6] = 17;
    squads[0].active_lineup = 0;

    auto* task = static_cast<TaskMatch*>(gTaskManager->CreateTask(6, 0, nullptr));
    ASSERT_NE(task, nullptr);
    gTaskManager->Update();
    gTaskManager->Update();
    EXPECT_FALSE(task->WantsExchange());
    task->AllowStart();
    gTaskManager->Update();
    EXPECT_EQ(task->GetState(), 2);
    gTaskManager->Update();
    ASSERT_EQ(task->GetState(), 9);
    ASSERT_TRUE(task->WantsExchange());
    EXPECT_EQ(task->GetExchangeValue(), 1);
    EXPECT_EQ(std::memcmp(task->GetExchangeData(), &squads[1].lineups[1], 1448), 0);
    const uint8_t zeros[1856 - 1448] = {};
    EXPECT_EQ(std::memcmp(task->GetExchangeData() + 1448, zeros, sizeof zeros), 0);

    // Sent: the task waits at the barrier until resumed.
    task->AckExchange();
    EXPECT_FALSE(task->WantsExchange());
    gTaskManager->Update();
    EXPECT_EQ(task->GetState(), 9);

    // The peer's line-up goes to the other squad; an entry past the squad's 23 slots is brought
    // inside them.
    LineupSet peer = squads[1].lineups[1];
    peer.starters[0] = 3;
    peer.starters[1] = 99;
    uint8_t data[1856] = {};
    std::memcpy(data, &peer, sizeof peer);
    task->SetPeerExchangeData(data);
    EXPECT_EQ(squads[0].lineups[0].starters[0], 3);
    EXPECT_EQ(squads[0].lineups[0].starters[1], 22);
    EXPECT_EQ(squads[1].lineups[1].starters[0], 5);

    task->SetPaused(0);
    EXPECT_EQ(task->GetState(), 2);
    for (int i = 0; i < 4; ++i) {
        gTaskManager->Update();
        EXPECT_NE(task->GetState(), 9);  // one exchange only
    }
    EXPECT_EQ(task->GetState(), 8);
    gTaskManager->DeleteTask(6, 0);
    sim_vsmatch_destroy();
    TaskManager::BindRow(6, nullptr);
}

}  // namespace
