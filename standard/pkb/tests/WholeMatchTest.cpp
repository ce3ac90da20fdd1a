// Whole matches of the fixture squads with presentation off, through the engine's own phases,
// and the result blocks they write.
#include <gtest/gtest.h>

#include <cstring>

#include "tools/pkbmatch/PkbMatchRun.h"

namespace {

// The checks every written block must pass.
void CheckBlock(const pkbmatch::MatchOutcome& out) {
    const MatchResultBlock& b = out.block;
    EXPECT_EQ(sizeof b, 3420u);
    int32_t goals[2] = {0, 0};
    for (int32_t s = 0; s < 2; ++s)
        for (int32_t p = 0; p < 4; ++p)
            goals[s] += b.sides[s].periodGoals[p];
    int32_t goalEvents[2] = {0, 0};
    int32_t lastMinute = -1;
    int32_t events = 0;
    for (const MatchResultEvent& e : b.events) {
        if (e.type == 0)
            continue;
        ++events;
        EXPECT_GE(e.minute, lastMinute);  // in match-time order
        lastMinute = e.minute;
        ASSERT_TRUE(e.side == 0 || e.side == 1);
        if (e.type == 1)
            ++goalEvents[e.side];
    }
    EXPECT_LE(events, 64);
    for (int32_t s = 0; s < 2; ++s)
        EXPECT_EQ(goals[s], goalEvents[s]) << s;
    // Level after the periods played is a draw unless the shoot-out decided it (one leg).
    if (goals[0] != goals[1]) {
        EXPECT_EQ(b.outcome, goals[0] > goals[1] ? 2 : 3);
    }
    EXPECT_TRUE(b.outcome >= 1 && b.outcome <= 3);
    EXPECT_EQ(b.sides[0].possession + b.sides[1].possession, 100);
    for (int32_t s = 0; s < 2; ++s)
        for (const MatchResultPlayer& p : b.sides[s].players) {
            EXPECT_EQ(p.rating % 5, 0);
            if (p.minutes == 0) {
                EXPECT_EQ(p.rating, 0);
            }
        }
}

class WholeMatch : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_EQ(world_.status(), 0); }
    pkbfixtures::LoadedMatchWorld world_;
};

}  // namespace

TEST_F(WholeMatch, TwoSquadsPlayToAResultBlockAndTheEngineEndsEmpty) {
    pkbmatch::MatchRun run;
    run.seed = 7;
    pkbmatch::MatchOutcome out;
    pkbmatch::PlayMatch(run, &out);
    ASSERT_TRUE(out.ended) << out.steps << " steps, " << out.plays << " plays";
    EXPECT_TRUE(out.written);
    EXPECT_TRUE(out.registryEmpty);
    // 240 seconds of match at the game's pace are 7,200 frames; the whole match takes fewer
    // phase steps, as the presentation runs at its fastest level.
    EXPECT_GT(out.plays, 100);
    CheckBlock(out);
    // A second match in the same process.
    pkbmatch::MatchOutcome again;
    pkbmatch::PlayMatch(run, &again);
    ASSERT_TRUE(again.ended);
    CheckBlock(again);
}

TEST_F(WholeMatch, TheSameSeedRepeatsEveryPlayAndAnotherChangesThem) {
    pkbmatch::MatchRun run;
    run.seed = 7;
    pkbmatch::MatchOutcome a, b, c;
    pkbmatch::PlayMatch(run, &a);
    pkbmatch::PlayMatch(run, &b);
    ASSERT_TRUE(a.ended && b.ended);
    EXPECT_EQ(std::memcmp(&a.block, &b.block, sizeof a.block), 0);
    EXPECT_EQ(a.playHashes, b.playHashes);
    run.seed = 9;
    pkbmatch::PlayMatch(run, &c);
    ASSERT_TRUE(c.ended);
    EXPECT_NE(a.playHashes, c.playHashes);
}
