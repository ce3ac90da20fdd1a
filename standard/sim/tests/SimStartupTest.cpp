#include <gtest/gtest.h>

#include <cstring>

#include "standard/app/tests/AppRun.h"
#include "standard/sim/sim_textmatch.h"
#include "tools/pkbfixtures/PkbFixtures.h"

namespace {

uint32_t Zero() {
    return 0;
}

// A goalless cup match under all-zero draws goes to extra time and penalties, and leaves the
// text match's object saying so.
void PlayGoallessCupMatch() {
    pkbfixtures::LoadedMatchWorld world;
    ASSERT_EQ(world.status(), 0);
    static pkbfixtures::MatchData data;
    pkbfixtures::BuildMatchData(&data);
    sim_textmatch_set_draw_source(Zero);
    const uint8_t cupRules[8] = {0, 0, 0, 0, 0, 1, 1, 0};
    static MatchResultBlock block;
    sim_textmatch_play(&block, &data.squads[0], &data.squads[1], cupRules, 0, 0, 0);
    sim_textmatch_set_draw_source(nullptr);
    ASSERT_TRUE(sim_textmatch_played_extra_time());
    ASSERT_TRUE(sim_textmatch_played_shootout());
}

// The program's start builds the season data's start-up objects: a text match played before
// it (an earlier run in this process) is forgotten once the program has started.
TEST(SimStartup, TheProgramStartConstructsTheTextMatchObject) {
    PlayGoallessCupMatch();
    FreshPlatform("");
    testing::internal::CaptureStdout();
    bool extraTime = true;
    bool shootout = true;
    RunInApp([&](AppSystem&) {
        extraTime = sim_textmatch_played_extra_time();
        shootout = sim_textmatch_played_shootout();
    });
    testing::internal::GetCapturedStdout();
    EXPECT_FALSE(extraTime);
    EXPECT_FALSE(shootout);
}

}  // namespace
