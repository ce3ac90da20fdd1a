#include "standard/menu/system/NewGameMissionHooks.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "standard/app/MissionManager.h"
#include "standard/app/MissionNewGame.h"
#include "standard/app/tests/AppRun.h"
#include "standard/core/AppGlobals.h"
#include "standard/menu/system/MenuCtrl_StartOption.h"
#include "standard/menu/system/NewGameSteps.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_state.h"
#include "standard/sim/sim_work.h"
#include "tools/simtables/SimTables.h"

namespace {

void Put32(std::vector<uint8_t>& b, size_t at, int32_t v) {
    std::memcpy(&b[at], &v, 4);
}

// The set-up steps read and write the running set-up mission and its club set-up block.
TEST(NewGameMissionHooks, TheStepsReachTheRunningSetupMission) {
    simtables::World w = simtables::defaultWorld();
    std::vector<uint8_t> first(612, 0);
    std::vector<uint8_t> club(612, 0);
    Put32(club, 0, 9);
    Put32(club, 604, 45000);
    w.raw[17] = {612, {first, club}};
    FreshPlatform("7", simtables::buildArchive(w));
    InstallNewGameMissionHooks();
    // Without the mission: a new club whose set-up menu was not shown.
    EXPECT_FALSE(NewGameExistingClub());
    EXPECT_FALSE(NewGameSetupMenuSeen());
    EXPECT_EQ(NewGameMissionFunds(), 0);
    RunInApp([&](AppSystem& app) {
        MissionNewGame* m = nullptr;
        for (int n = 0; n < 60 && m == nullptr; ++n) {
            app.Frame();
            m = dynamic_cast<MissionNewGame*>(gMissionManager->GetCurrent());
        }
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(NewGameClubStartBudget(9), 45000);
        EXPECT_EQ(NewGameClubStartBudget(77), 0);  // no row: the first row's budget
        NewGameSetMissionClub(9);
        NewGameSetRivalClub(12);
        NewGameSetMissionFunds(30000);
        NewGameSetSetupFunds(31000);
        NewGameSetManagerRow(4);
        NewGameSetScoutRow(6);
        EXPECT_EQ(m->clubId, 9);
        EXPECT_EQ(NewGameMissionClub(), 9);
        EXPECT_EQ(m->settingB, 12);
        EXPECT_EQ(m->settingA, 30000);
        EXPECT_EQ(NewGameMissionFunds(), 30000);
        EXPECT_EQ(m->setup.word592, 31000);
        EXPECT_EQ(NewGameSetupFunds(), 31000);
        EXPECT_EQ(m->rowA, 4);
        EXPECT_EQ(m->rowB, 6);
        m->setup.existingClub = 1;
        EXPECT_TRUE(NewGameExistingClub());
        EXPECT_FALSE(NewGameSetupMenuSeen());
        NewGameMarkSetupMenuSeen();
        EXPECT_TRUE(NewGameSetupMenuSeen());
        uint8_t entries[2 * 20] = {};
        const int32_t ids[2] = {101, 202};
        std::memcpy(entries, &ids[0], 4);
        std::memcpy(entries + 20, &ids[1], 4);
        entries[24] = 3;
        const int32_t ages[2] = {21, 33};
        NewGameSetFirstSquad(2, entries, ages);
        EXPECT_EQ(m->memberCount, 2);
        EXPECT_EQ(m->members[0][0], 101);
        EXPECT_EQ(m->members[1][0], 202);
        EXPECT_EQ(m->members[1][1] & 0xFF, 3);
        EXPECT_EQ(m->memberExtra[0], 21);
        EXPECT_EQ(m->memberExtra[1], 33);
    });
    SetNewGameStepHooks({});
}

// Option 2 set takes the special players out of the free-agent pool once the season is built;
// the players still locked for the club's level and the year always leave it (13120 is locked
// below level 16 before year 15).
TEST(NewGameMissionHooks, StartOptionsTakeTheSpecialPlayersOutOnlyWithOption2) {
    for (int32_t option : {0, 1}) {
        for (int32_t year : {15, 0}) {
            SCOPED_TRACE(option * 100 + year);
            sim_state_clear();
            sim_option_set(2, option);
            sim_state().date.year_index = static_cast<uint16_t>(year);
            sim_state().free_agents[0].player_id = 13120;
            sim_state().free_agents[1].player_id = 5;
            StartOptionApply();
            EXPECT_EQ(sim_state().free_agents[0].player_id, option == 1 || year == 0 ? 5 : 13120);
        }
    }
}

}  // namespace
