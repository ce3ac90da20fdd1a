// The ball holder's choice: situation classes, the uniform pick, the scored pick's draws and
// its situational scores.
#include <cmath>

#include "standard/pkb/action/PkbPlanList.h"
#include "standard/pkb/decision/tests/DecisionFixture.h"
#include "standard/pkb/model/PkbMatchClock.h"

namespace {

PkbCandidate MakeCandidate(int32_t code, float x, float z, int32_t row = 0) {
    PkbCandidate c = PkbEmptyCandidate();
    PkbToWords(c.target,
               PkbTarget{static_cast<uint8_t>(row), static_cast<uint8_t>(code), {x, 0.0f, z}, 0});
    PkbMotionChoice m{};
    m.motion = -1;
    m.receive[0] = x;
    m.receive[2] = z;
    PkbToWords(c.evaluation, m);
    c.actor = kPkbNoPair;
    return c;
}

class Choice : public Decision {
  protected:
    void SetUp() override {
        Decision::SetUp();
        positions = PkbSnapshot::Template().positions;
        // Everybody far from play unless a case places him.
        for (auto& side : positions.players)
            for (PkbPlayerPlan& p : side)
                p.now.position[0] = p.now.position[2] = -20.0f;
        frame.action.side = 1;  // the action in progress is the other side's: no facing score
        frame.outcome.target.pair = kPkbNoPair;
        SetBall(0.0f, 25.0f);
        SetMinute(0, 10.0f);
    }
    void SetBall(float x, float z) {
        frame.outcome.ball.position[0] = x;
        frame.outcome.ball.position[1] = 0.0f;
        frame.outcome.ball.position[2] = z;
    }
    // A time given as minutes of the match in a period kind.
    void SetMinute(int32_t kind, float minute) {
        frame.period.period = kind;
        frame.period.time = minute * 1800.0f - core->GetClock()->GetPeriodStart(kind);
    }
    PkbDecision::ChoiceArgs Args(const std::vector<PkbCandidate>& list) {
        cands = list;
        return {&sheet,
                &frame,
                nullptr,
                cands.data(),
                static_cast<int32_t>(cands.size()),
                &frame.decision.record,
                &positions};
    }

    PkbPositions positions{};
    PkbScoreSheet sheet{};
    std::vector<PkbCandidate> cands;
};

}  // namespace

TEST_F(Choice, SituationClassByMinuteAndGoalDifference) {
    struct Case {
        int32_t kind;
        float minute;
        int32_t own, other;
        int32_t cls;
    } cases[] = {
        {0, 10, 0, 0, 2}, {0, 10, 0, 3, 0}, {0, 40, 0, 1, 0}, {1, 50, 0, 1, 2}, {1, 85, 1, 1, 0},
        {1, 85, 2, 0, 1}, {1, 75, 0, 2, 0}, {1, 75, 4, 0, 1}, {1, 85, 1, 0, 2}, {0, 10, 5, 0, 2},
    };
    for (const Case& c : cases) {
        SetMinute(c.kind, c.minute);
        frame.score[0] = static_cast<uint8_t>(c.own);
        frame.score[1] = static_cast<uint8_t>(c.other);
        EXPECT_EQ(decision->SituationClass(frame), c.cls)
            << c.minute << " " << c.own << "-" << c.other;
    }
    // Side 1 in possession counts its own team's goals first.
    frame.side = 1;
    frame.teamOfSide[1] = 1;
    SetMinute(1, 85);
    frame.score[0] = 0;
    frame.score[1] = 2;
    EXPECT_EQ(decision->SituationClass(frame), 1);
}

TEST_F(Choice, UniformPickDrawsAmongValidCodesOnly) {
    random.script = {1};
    auto a = Args({MakeCandidate(255, 0, 20), MakeCandidate(5, 0, 20), MakeCandidate(40, 0, 20),
                   MakeCandidate(33, 0, 20)});
    EXPECT_EQ(decision->PickAnyCandidate(a), 3);
    EXPECT_EQ(random.asked, (std::vector<int32_t>{2}));
    random.asked.clear();
    auto none = Args({MakeCandidate(255, 0, 20), MakeCandidate(34, 0, 20)});
    EXPECT_EQ(decision->PickAnyCandidate(none), 0);
    EXPECT_TRUE(random.asked.empty());
}

TEST_F(Choice, ZeroTotalsDrawOverTheValidCandidates) {
    // Zone 3 centre, class 2: codes 21 and 22 weigh 0 and score nothing; code 3 is not allowed.
    random.script = {1};
    auto a = Args({MakeCandidate(21, 0, 25), MakeCandidate(3, 0, 25), MakeCandidate(22, 0, 25)});
    EXPECT_EQ(decision->PickScoredCandidate(a), 2);
    EXPECT_EQ(random.asked, (std::vector<int32_t>{2}));
    EXPECT_EQ(sheet.sum, 0);
    EXPECT_EQ(sheet.draw, 1);
    EXPECT_EQ(sheet.items[1].total, -1);
    const uint8_t tail[5] = {0, 0, 3, 2, 20};
    for (int32_t i = 0; i < 5; ++i)
        EXPECT_EQ(sheet.tail[i], tail[i]) << i;
}

TEST_F(Choice, PositiveTotalsRouletteOverRunningSums) {
    // Code 9 (weight 0, path 20 with nobody near) and code 4 (weight 8, path 15): S = 43.
    for (uint32_t r : {0u, 19u, 20u, 42u}) {
        random.script = {r};
        random.next = 0;
        random.asked.clear();
        auto a = Args({MakeCandidate(9, 0, 28), MakeCandidate(4, 0, 28)});
        EXPECT_EQ(decision->PickScoredCandidate(a), r < 20 ? 0 : 1) << r;
        EXPECT_EQ(random.asked, (std::vector<int32_t>{43}));
        EXPECT_EQ(sheet.items[0].path, 20);
        EXPECT_EQ(sheet.items[1].total, 23);
    }
}

TEST_F(Choice, AllNegativeWeightsTakeTheGreatestSpareTotalWithoutADraw) {
    // Zone 3 centre, class 2: codes 3, 12 and 13 are not allowed. Spare totals: code 3 -1 + path 0;
    // codes 12 and 13 -1 + path 10 and 5 with nobody near.
    auto a = Args({MakeCandidate(3, 0, 26), MakeCandidate(13, 0, 26), MakeCandidate(12, 0, 26),
                   MakeCandidate(12, 1, 26)});
    EXPECT_EQ(decision->PickScoredCandidate(a), 2);
    EXPECT_TRUE(random.asked.empty());
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_EQ(sheet.items[i].total, -1);
}

TEST_F(Choice, OutOfRangeGroupPicksTheFirstWithoutScoring) {
    SetBall(0.0f, 40.0f);  // beyond the goal line: zone 3 still; push the class out instead
    frame.side = 2;
    auto a = Args({MakeCandidate(21, 0, 25), MakeCandidate(22, 0, 25)});
    EXPECT_EQ(decision->PickScoredCandidate(a), 0);
    EXPECT_TRUE(random.asked.empty());
}

TEST_F(Choice, CornerKickLongCrossPenalty) {
    for (int32_t kind : {2, 4, 1}) {
        frame.restart.kind = kind;
        auto a = Args({MakeCandidate(15, 0, 28), MakeCandidate(21, 0, 25)});
        decision->PickScoredCandidate(a);
        EXPECT_EQ(sheet.items[0].situational, kind == 1 ? 0 : -1000) << kind;
    }
}

TEST_F(Choice, CloseShotWithTheKeeperBehindGetsBothBonuses) {
    const float L = core->GetPitch()->GetLength();
    SetBall(0.0f, L / 2 - 7.0f);
    positions.players[1][keeper[1]].now.position[0] = 0.0f;
    positions.players[1][keeper[1]].now.position[2] = L / 2 - 12.0f;
    auto a = Args({MakeCandidate(19, 0, L / 2)});
    decision->PickScoredCandidate(a);
    const int32_t term = static_cast<int32_t>(-40.0f + 160.0f * (1.0f - 7.0f / (L / 4)));
    EXPECT_EQ(sheet.items[0].situational, term + 2000);
    // The keeper between ball and goal: one bonus only.
    positions.players[1][keeper[1]].now.position[2] = L / 2 - 1.0f;
    decision->PickScoredCandidate(a);
    EXPECT_EQ(sheet.items[0].situational, term + 1000);
}

TEST_F(Choice, PathTestCountsOpponentsInTheConeButNotTheKeeper) {
    SetBall(0.0f, 10.0f);
    const int32_t other = keeper[1] == 0 ? 1 : 0;
    auto put = [&](int32_t slot, float x, float z) {
        positions.players[1][slot].now.position[0] = x;
        positions.players[1][slot].now.position[2] = z;
    };
    // Code 0 runs ahead: radius 5 around the ball, 60 degrees either way.
    put(keeper[1], 0.0f, 12.0f);
    auto a = Args({MakeCandidate(0, 0, 13)});
    decision->PickScoredCandidate(a);
    EXPECT_EQ(sheet.items[0].opponents, 0);
    EXPECT_EQ(sheet.items[0].path, 15);
    put(other, 1.0f, 12.0f);
    decision->PickScoredCandidate(a);
    EXPECT_EQ(sheet.items[0].opponents, 1);
    EXPECT_EQ(sheet.items[0].path, 0);
    put(other, 0.0f, 8.0f);  // behind the ball: outside the cone
    decision->PickScoredCandidate(a);
    EXPECT_EQ(sheet.items[0].opponents, 0);
    put(other, 0.0f, 15.0f);  // exactly on the radius: not strictly within
    decision->PickScoredCandidate(a);
    EXPECT_EQ(sheet.items[0].opponents, 0);
}

TEST_F(Choice, ChooseCandidateActionUsesTheSituationsMethod) {
    random.script = {0};
    frame.decision.record.attack.situation = 9;  // the uniform method
    auto a = Args({MakeCandidate(255, 0, 20), MakeCandidate(5, 0, 20)});
    EXPECT_EQ(decision->ChooseCandidateAction(a), 1);
    EXPECT_EQ(random.asked, (std::vector<int32_t>{1}));
}
