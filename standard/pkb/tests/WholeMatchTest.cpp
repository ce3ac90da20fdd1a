// Whole matches of the fixture squads with presentation off, through the engine's own phases,
// and the result blocks they write.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "standard/pkb/PkbMatchCore.h"
#include "standard/pkb/PkbPlayTimeline.h"
#include "tools/pkbmatch/PkbMatchRun.h"

namespace {

int32_t Goals(const MatchResultSide& side) {
    int32_t n = 0;
    for (uint8_t g : side.periodGoals)
        n += g;
    return n;
}

// The checks every written block must pass.
void CheckBlock(const pkbmatch::MatchOutcome& out) {
    const MatchResultBlock& b = out.block;
    EXPECT_EQ(sizeof b, 3420u);
    int32_t goalEvents[2] = {0, 0};
    int32_t substitutions[2] = {0, 0};
    int32_t lastMinute = -1;
    int32_t events = 0;
    bool sentOff[2][23] = {};
    bool cameOn[2][23] = {};
    int32_t onMinute[2][23], offMinute[2][23];
    std::fill_n(&offMinute[0][0], 46, -1);
    for (const MatchResultEvent& e : b.events) {
        if (e.type == 0)
            continue;
        ++events;
        EXPECT_GE(e.minute, lastMinute);  // in match-time order
        lastMinute = e.minute;
        ASSERT_TRUE(e.side == 0 || e.side == 1);
        ASSERT_TRUE(e.player >= 0 && e.player < 23) << e.player;
        const SquadMember& member = out.data.squads[e.side].members[e.player];
        const MatchResultPlayer& p = b.sides[e.side].players[e.player];
        switch (e.type) {
            case 1:
                ++goalEvents[e.side];
                break;
            case 2:
                // A red card (byte 1) leaves the member sent off in his season squad.
                if (e.detail[1] != 0) {
                    EXPECT_EQ(member.match_state, 5) << e.player;
                    EXPECT_GT(p.redCards, 0);
                    sentOff[e.side][e.player] = true;
                }
                break;
            case 3:
                ++substitutions[e.side];
                cameOn[e.side][e.player] = true;
                onMinute[e.side][e.player] = e.minute;
                if (e.DetailWord() >= 0 && e.DetailWord() < 23)
                    offMinute[e.side][e.DetailWord()] = e.minute;
                EXPECT_EQ(p.role, 1) << e.player;
                break;
            case 4:
                if (e.DetailWord() >= 2) {
                    EXPECT_EQ(member.match_state, 4) << e.player;
                }
                break;
            default:
                ADD_FAILURE() << "event type " << e.type;
        }
    }
    EXPECT_LE(events, 64);
    // The plays' records reach the players: who played the ball on and who won it.
    int32_t played = 0, skills = 0, actions = 0;
    for (const MatchResultSide& side : b.sides)
        for (const MatchResultPlayer& p : side.players) {
            played += p.kind12 + p.kind14 + p.kind17Or16;
            skills += p.specialSkills;
            actions += p.actions;
        }
    EXPECT_GT(played, 0);
    // Open play charged the participants for their actions.
    EXPECT_GT(actions, 0);
    // The special skills that fired are counted as their players' uses.
    EXPECT_GT(skills, 0);
    for (int32_t s = 0; s < 2; ++s) {
        // Every starter played and was rated.
        for (const MatchResultPlayer& p : b.sides[s].players) {
            if (p.role == 2) {
                EXPECT_GT(p.minutes, 0);
                EXPECT_GT(p.rating, 0);
            }
        }
        EXPECT_EQ(Goals(b.sides[s]), goalEvents[s]) << s;
        EXPECT_LE(substitutions[s], 3) << s;
        for (int32_t m = 0; m < 23; ++m) {
            const MatchResultPlayer& p = b.sides[s].players[m];
            EXPECT_EQ(p.rating % 5, 0);
            // A substitute who stays on plays a whole minute unless he came on in the last
            // minute of play. (One taken off again may play less than a minute: the block
            // counts whole minutes, and the events' clock runs on into added time.)
            if (cameOn[s][m] && offMinute[s][m] < 0) {
                EXPECT_TRUE(p.minutes > 0 || onMinute[s][m] >= (out.lastPeriod >= 2 ? 119 : 89))
                    << s << " " << m << " at " << onMinute[s][m];
            }
            // A starter taken off played to that minute, less the added time a period's clock
            // stops at (a period's end no longer stops his time).
            if (p.role == 2 && offMinute[s][m] >= 0) {
                EXPECT_LE(p.minutes, offMinute[s][m]) << s << " " << m;
                EXPECT_GE(p.minutes, offMinute[s][m] - 6) << s << " " << m;
            }
            // Who never came on has neither minutes nor a rating.
            if (p.role != 2 && !cameOn[s][m]) {
                EXPECT_EQ(p.minutes, 0) << s << " " << m;
                EXPECT_EQ(p.rating, 0) << s << " " << m;
                EXPECT_EQ(p.actions, 0) << s << " " << m;  // took part in no action
            }
            // Nobody is sent off without his red card among the events.
            if (out.data.squads[s].members[m].match_state == 5) {
                EXPECT_TRUE(sentOff[s][m]) << s << " " << m;
            }
        }
    }
    const int32_t g0 = Goals(b.sides[0]), g1 = Goals(b.sides[1]);
    if (g0 != g1 && b.shootout == 0) {
        // Outside a two-legged tie the score decides; the tie table covers the second leg.
        EXPECT_TRUE(b.outcome == (g0 > g1 ? 2 : 3) || out.lastPeriod < 2);
    }
    EXPECT_TRUE(b.outcome >= 1 && b.outcome <= 3) << b.outcome;
    EXPECT_EQ(b.sides[0].possession + b.sides[1].possession, 100);
    // The extra-time and shoot-out bytes tell the periods played.
    EXPECT_EQ(b.extraTime, out.lastPeriod >= 2 ? 1 : 0) << out.lastPeriod;
    EXPECT_EQ(b.shootout, out.lastPeriod >= 4 ? 1 : 0) << out.lastPeriod;
    const int32_t k0 = b.sides[0].shootoutGoals, k1 = b.sides[1].shootoutGoals;
    if (b.shootout != 0) {
        // Level after extra time: the kicks decide. Five each at most three apart, then kick by
        // kick until one side is one ahead.
        EXPECT_NE(k0, k1);
        EXPECT_EQ(b.outcome, k0 > k1 ? 2 : 3);
        EXPECT_LE(std::abs(k0 - k1), 3);
        if (std::max(k0, k1) > 5) {
            EXPECT_EQ(std::abs(k0 - k1), 1);
        }
    } else {
        EXPECT_EQ(k0 + k1, 0);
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
    EXPECT_GT(out.plays, 100);
    CheckBlock(out);
    // The corner kicks the sides were given reach team counter 5 (seed 7 has 11 and 6).
    EXPECT_GT(out.block.sides[0].counters[3] + out.block.sides[1].counters[3], 0);
    // A second match in the same process.
    pkbmatch::MatchOutcome again;
    pkbmatch::PlayMatch(run, &again);
    ASSERT_TRUE(again.ended);
    EXPECT_TRUE(again.registryEmpty);
    CheckBlock(again);
}

TEST_F(WholeMatch, SeedsAndTieRulesGiveBlocksThatAgreeWithTheirMatch) {
    using pkbmatch::TieRule;
    struct Case {
        uint32_t seed;
        TieRule tie;
        int32_t firstLeg[2];
        int32_t lastPeriod;  // 1 normal time, 3 extra time, 5 the shoot-out
        int32_t outcome;
    };
    // The outcomes follow from the scores the seeds give: the first leg may end level, a
    // second leg counts the first leg's goals, a tie level after extra time goes to the kicks.
    const Case cases[] = {
        {4, TieRule::kOneLeg, {0, 0}, 1, 2},    {14, TieRule::kOneLeg, {0, 0}, 1, 3},
        {18, TieRule::kOneLeg, {0, 0}, 3, 3},   {1, TieRule::kOneLeg, {0, 0}, 5, 2},
        {5, TieRule::kOneLeg, {0, 0}, 5, 3},    {1, TieRule::kFirstLeg, {0, 0}, 1, 1},
        {14, TieRule::kFirstLeg, {0, 0}, 1, 3}, {4, TieRule::kFirstLeg, {0, 0}, 1, 2},
        {1, TieRule::kSecondLeg, {0, 1}, 1, 3}, {7, TieRule::kSecondLeg, {0, 1}, 3, 2},
        {9, TieRule::kSecondLeg, {0, 1}, 5, 3},
    };
    for (const Case& k : cases) {
        pkbmatch::MatchRun run;
        run.seed = k.seed;
        run.tie = k.tie;
        run.firstLeg[0] = k.firstLeg[0];
        run.firstLeg[1] = k.firstLeg[1];
        run.hashPlays = false;
        pkbmatch::MatchOutcome out;
        pkbmatch::PlayMatch(run, &out);
        SCOPED_TRACE(testing::Message()
                     << "seed " << k.seed << " rule " << static_cast<int>(k.tie));
        ASSERT_TRUE(out.ended && out.written);
        EXPECT_EQ(out.lastPeriod, k.lastPeriod);
        EXPECT_EQ(out.block.outcome, k.outcome);
        if (k.lastPeriod == 5) {
            // Level on aggregate (the first leg counts in a second leg).
            EXPECT_EQ(Goals(out.block.sides[0]) + k.firstLeg[0],
                      Goals(out.block.sides[1]) + k.firstLeg[1]);
        }
        CheckBlock(out);
    }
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
    EXPECT_EQ(static_cast<int32_t>(a.playHashes.size()), a.plays);
    run.seed = 9;
    pkbmatch::PlayMatch(run, &c);
    ASSERT_TRUE(c.ended);
    EXPECT_NE(a.playHashes, c.playHashes);
}

TEST_F(WholeMatch, WithoutPresentationTheShownPlaysStillSetThePairsAndStoppagesAskForRequests) {
    // The pairs follow the last play shown (a few lag behind it for a frame or so); a
    // period's end asks for request 3 as its stopped play shows.
    pkbmatch::MatchRun run;
    run.seed = 7;
    int32_t followed = 0, behind = 0, modes = 0;
    bool asked[32] = {};
    run.afterStep = [&](PkbMatchCore& core) {
        auto* scheduler = dynamic_cast<PkbPlayScheduler*>(
            core.GetRegistry()->GetComponent(PkbPlayScheduler::kId));
        const int32_t current = scheduler->GetCurrentSerial();
        const PkbSituationRecord* s = core.GetSituation()->GetRecord();
        if (current >= 0) {
            for (const auto& pair : s->slotPairs) {
                followed += pair[1] == current || pair[1] == current - 1 ? 1 : 0;
                behind += pair[1] < current - 1 ? 1 : 0;
                modes += pair[0] == 0 || pair[0] == 1 ? 0 : 1;
            }
        }
        for (int32_t i = 0; i < core.requestCount; ++i) {
            const int32_t id = core.requests[i].words[0];
            if (id >= 0 && id < 32)
                asked[id] = true;
        }
    };
    pkbmatch::MatchOutcome out;
    pkbmatch::PlayMatch(run, &out);
    ASSERT_TRUE(out.ended);
    EXPECT_GT(followed, 1000);
    EXPECT_LT(behind * 50, followed);
    EXPECT_EQ(modes, 0);
    EXPECT_TRUE(asked[3]);
    // The kick-off's team instructions ask for request 2 without presentation too.
    EXPECT_TRUE(asked[2]);
}

TEST_F(WholeMatch, FoulsDrawnInPlayStopItWithTheirSanctionsAndBookings) {
    // Players of a poor status foul more often; fouls are rare all the same (a keeper alone
    // against the ball commits none), so the seeds run until a few have been drawn.
    int32_t seen = -1, drawn = 0, stopped = 0, cards = 0;
    int32_t sanctions[2] = {255, 255};  // the sanction of a play and the serial after it
    pkbmatch::MatchRun run;
    run.afterStep = [&](PkbMatchCore& core) {
        for (int32_t team = 0; team < 2; ++team)
            for (int32_t slot = 0; slot < 11; ++slot)
                if (PkbPlayer* p = core.GetTeam(team)->GetPlayerBySlot(slot))
                    p->GetRecord()->status = 3;
        auto* timeline =
            dynamic_cast<PkbPlayTimeline*>(core.GetRegistry()->GetComponent(PkbPlayTimeline::kId));
        for (; seen < timeline->GetNewestSerial(0); ++seen) {
            const PkbPlayRecord* r = timeline->FindBySerial(seen + 1, 0);
            if (r == nullptr)
                continue;
            const int32_t before = r->serial == sanctions[1] ? sanctions[0] : 255;
            // A foul stoppage carries the sanction the play before drew, or none.
            if (r->deadBall.code == 9 || r->deadBall.code == 10) {
                EXPECT_EQ(r->deadBall.sanction, before) << r->serial;
                stopped += before != 255 ? 1 : 0;
            }
            const int32_t s = r->choice.tail.sanction;
            if (s != 255) {
                EXPECT_LT(s, 12);
                EXPECT_EQ(r->choice.tail.actionKind, 36);  // the ball at rest
                ++drawn;
            }
            sanctions[0] = s;
            sanctions[1] = r->serial + 1;
        }
    };
    for (uint32_t seed = 1; seed <= 40 && (stopped < 3 || cards == 0); ++seed) {
        run.seed = seed;
        seen = -1;
        sanctions[0] = sanctions[1] = 255;
        pkbmatch::MatchOutcome out;
        pkbmatch::PlayMatch(run, &out);
        ASSERT_TRUE(out.ended) << seed;
        CheckBlock(out);  // a red card is its player's sending-off, an injury his state
        for (const MatchResultEvent& e : out.block.events)
            cards += e.type == 2 ? 1 : 0;
    }
    EXPECT_GE(drawn, 3);
    EXPECT_GE(stopped, 3);
    EXPECT_GT(cards, 0);
}
