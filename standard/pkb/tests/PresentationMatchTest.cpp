// Whole matches of the fixture squads with presentation on, every scene counting as played at
// once: the ball and both elevens play their motion entries back to the play clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "standard/pkb/PkbMatchCore.h"
#include "standard/pkb/PkbSoundHooks.h"
#include "tools/pkbmatch/PkbMatchRun.h"

namespace {

// One frame's poses: the play clock, the ball record and every player's body record.
struct Pose {
    int32_t clock;
    int32_t requests;  // presentation requests waiting
    PkbBallRecord ball;
    PkbBodyRecord bodies[2][11];
};

struct Presented {
    pkbmatch::MatchOutcome out;
    std::vector<Pose> poses;
};

void PlayPresented(uint32_t seed, int32_t level, Presented* r) {
    pkbmatch::MatchRun run;
    run.seed = seed;
    run.presentation = true;
    run.level = level;
    run.hashPlays = false;
    run.afterStep = [r](PkbMatchCore& core) {
        Pose p{};
        const PkbSituationRecord* s = core.GetSituation()->GetRecord();
        p.clock = s != nullptr ? s->timeA : -1;
        p.requests = core.requestCount;
        if (const PkbBallRecord* b = core.GetBall()->GetRecord())
            std::memcpy(&p.ball, b, sizeof p.ball);
        for (int32_t side = 0; side < 2; ++side)
            for (int32_t slot = 0; slot < 11; ++slot)
                if (const PkbBodyRecord* b = core.GetEleven(side)->GetBody(slot)->GetRecord())
                    std::memcpy(&p.bodies[side][slot], b, sizeof *b);
        r->poses.push_back(p);
    };
    pkbmatch::PlayMatch(run, &r->out);
}

class PresentationMatch : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_EQ(world_.status(), 0); }
    pkbfixtures::LoadedMatchWorld world_;
};

}  // namespace

// The play clock takes the frames of play shown each frame (2 at level 0, 10 at level 2); the
// ball's last update follows it, and the ball and the players move.
TEST_F(PresentationMatch, PlaybackFollowsThePlayClock) {
    for (const int32_t level : {0, 2}) {
        Presented r;
        PlayPresented(8, level, &r);
        ASSERT_TRUE(r.out.ended) << level;
        ASSERT_GT(r.poses.size(), 100u);
        const int32_t step = level == 0 ? 2 : 10;
        int32_t advanced = 0, moved = 0, walked = 0, waited = 0, special = 0;
        for (size_t i = 1; i < r.poses.size(); ++i) {
            const Pose& a = r.poses[i - 1];
            const Pose& b = r.poses[i];
            ASSERT_GE(b.clock, a.clock);
            ASSERT_TRUE(b.clock - a.clock == 0 || b.clock - a.clock == step)
                << level << " frame " << i << ": " << a.clock << " to " << b.clock;
            // The play stands while presentation requests (a stoppage's display) wait.
            if (a.requests > 0 && b.requests > 0) {
                ++waited;
                EXPECT_EQ(b.clock, a.clock) << level << " frame " << i;
            }
            if (b.clock > a.clock) {
                ++advanced;
                EXPECT_EQ(b.ball.ballTime, b.clock) << level << " frame " << i;
            }
            // A special action carries the ball along its row on the pitch or into a goal (about 44
            // x 67, the nets behind).
            if (b.ball.ballMode == 1) {
                ++special;
                EXPECT_LT(std::fabs(b.ball.position[0]), 24.0f) << level << " frame " << i;
                EXPECT_LT(std::fabs(b.ball.position[2]), 40.0f) << level << " frame " << i;
            }
            if (std::memcmp(a.ball.position, b.ball.position, sizeof a.ball.position) != 0)
                ++moved;
            bool any = false;
            for (int32_t side = 0; side < 2; ++side)
                for (int32_t slot = 0; slot < 11; ++slot)
                    any = any ||
                          std::memcmp(a.bodies[side][slot].position, b.bodies[side][slot].position,
                                      sizeof a.bodies[side][slot].position) != 0;
            walked += any ? 1 : 0;
        }
        // Most frames show play; the ball and the players move through the match.
        EXPECT_GT(advanced, static_cast<int32_t>(r.poses.size()) / 2) << level;
        EXPECT_GT(moved, advanced / 2) << level;
        EXPECT_GT(walked, advanced / 10) << level;
        EXPECT_GT(waited, 0) << level;
        EXPECT_GT(special, 0) << level;
        EXPECT_EQ(r.poses.back().requests, 0);
    }
}

// A seeded match with presentation on reaches the end of the phases, and a second run of the
// same seed writes the same result block with the same poses frame by frame.
TEST_F(PresentationMatch, TheSameSeedRepeatsTheBlockAndEveryPose) {
    Presented a, b;
    PlayPresented(8, 2, &a);
    PlayPresented(8, 2, &b);
    ASSERT_TRUE(a.out.ended);
    ASSERT_TRUE(a.out.written);
    EXPECT_TRUE(a.out.registryEmpty);
    EXPECT_EQ(std::memcmp(&a.out.block, &b.out.block, sizeof a.out.block), 0);
    ASSERT_EQ(a.poses.size(), b.poses.size());
    for (size_t i = 0; i < a.poses.size(); ++i)
        ASSERT_EQ(std::memcmp(&a.poses[i], &b.poses[i], sizeof(Pose)), 0) << "frame " << i;
}

namespace {

// What a presented match made heard: the sounds started (bank x 100 + sound), voices stopped
// and chants started.
struct HeardMatch {
    std::vector<int32_t> started;
    int32_t stopped = 0;
    std::vector<int32_t> chants;
};
HeardMatch g_match;

}  // namespace

// The presented match is heard: the kick-off whistle (effect 10), the crowd channels (bank 3,
// sounds 0-2) as the attacks near the goals, their voices released as they fade, and the
// clubs' chants.
TEST_F(PresentationMatch, TheCrowdFollowsThePresentedMatch) {
    g_match = HeardMatch{};
    PkbSoundHooks sink;
    auto start = [](int32_t bank, int32_t sound) {
        g_match.started.push_back(bank * 100 + sound);
        return static_cast<int32_t>(g_match.started.size() % 32);
    };
    sink.startEffectAtMusicVolume = start;
    sink.startEffectAtEffectVolume = start;
    sink.stopVoice = [](int32_t) { ++g_match.stopped; };
    sink.playBgm = [](int32_t id) { g_match.chants.push_back(id); };
    PkbSetSoundHooks(&sink);
    Presented r;
    PlayPresented(8, 2, &r);
    PkbSetSoundHooks(nullptr);
    ASSERT_TRUE(r.out.ended);
    auto count = [](int32_t id) {
        return std::count(g_match.started.begin(), g_match.started.end(), id);
    };
    EXPECT_GE(count(210), 2);  // both halves' kick-offs
    EXPECT_GT(count(302), 0);
    EXPECT_GT(count(301) + count(300), 0);
    EXPECT_GT(g_match.stopped, 0);
    ASSERT_FALSE(g_match.chants.empty());
    for (int32_t id : g_match.chants)
        EXPECT_TRUE(id >= 56 && id <= 97) << id;
}
