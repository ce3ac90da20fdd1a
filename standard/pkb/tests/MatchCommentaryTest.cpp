// The match logic's commentary of goals, cards and period ends, and the statistics of
// stoppages, on the fixture squads' match.
#include <gtest/gtest.h>

#include <vector>

#include "standard/pkb/PkbKickBuilder.h"
#include "standard/pkb/PkbMatchCore.h"
#include "standard/pkb/PkbMatchUi.h"
#include "standard/pkb/PkbSystem.h"
#include "standard/pkb/action/PkbPlanRecords.h"
#include "standard/pkb/judge/PkbPlayTargets.h"
#include "standard/pkb/model/PkbMatchStats.h"
#include "standard/pkb/model/PkbPitch.h"
#include "standard/pkb/model/PkbTeam.h"
#include "tools/pkbfixtures/PkbFixtures.h"

namespace {

class MatchCommentary : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(world_.status(), 0);
        PkbSystem::InstallComponents();
        pkbfixtures::BuildMatchData(&data);
        ASSERT_TRUE(system.Start(0, nullptr, nullptr, &random, 0, 0));
        PkbMatchSetup setup{&data.info, {{0, 0, &data.squads[0]}, {1, 1, &data.squads[1]}}, 1, 0};
        ASSERT_TRUE(system.SetupMatch(setup));
        core = system.GetMatchCore();
        PkbComponentRegistry& r = system.GetRegistry();
        logic = dynamic_cast<PkbMatchLogic*>(r.GetComponent(PkbMatchLogic::kId));
        hud = dynamic_cast<PkbMatchHud*>(r.GetComponent(PkbMatchHud::kId));
        ASSERT_NE(logic, nullptr);
        ASSERT_NE(hud, nullptr);
    }
    void TearDown() override {
        system.End();
        for (int32_t id = 0; id < PkbComponentRegistry::kCount; ++id)
            PkbComponentRegistry::SetFactory(id, nullptr);
    }
    // The codes posted since `from`, oldest first.
    std::vector<int32_t> Codes(int32_t from) {
        std::vector<int32_t> out;
        for (int32_t i = hud->GetCommentaryCount() - from - 1; i >= 0; --i)
            out.push_back(hud->GetCommentary(i)->code);
        return out;
    }
    PkbDeadBallRecord Goal(int32_t code, PkbPair scorer) {
        PkbDeadBallRecord e = kPkbBallInPlay;
        e.code = code;
        e.first = scorer;
        e.sanction = 0;
        return e;
    }
    void Score(int32_t a, int32_t b) {
        core->GetSituation()->GetRecord()->shownScore[0] = static_cast<uint8_t>(a);
        core->GetSituation()->GetRecord()->shownScore[1] = static_cast<uint8_t>(b);
    }

    // A play of side 0 whose chosen plan has actors S (role 1) and I (role 2), whose chosen
    // option has a target code (its group the option class), and whose first contact is given.
    static PkbPlayRecord PlanPlay(PkbPair S, PkbPair I, uint8_t code, PkbPair first,
                                  int32_t period) {
        PkbPlayRecord p = PkbPlayRecord::Template();
        p.side = 0;
        p.period = {period, 0, 0, 600.0f};
        p.plans.current = 0;
        p.plans.count = 1;
        p.plans.plans[0] = kPkbEmptyPlan;
        p.plans.plans[0].participants[0] = {1, S};
        p.plans.plans[0].participants[1] = {2, I};
        p.candidateCount = 1;
        p.candidates[0].target[0] = code << 8;  // row 0, the code in the second byte
        p.choice.candidate = 0;
        p.choice.tail.actionKind = 0;
        p.ballContact.first = first;
        return p;
    }

    pkbfixtures::LoadedMatchWorld world_;
    pkbfixtures::MatchData data;
    PkbRandom random;
    PkbSystem system;
    PkbMatchCore* core = nullptr;
    PkbMatchLogic* logic = nullptr;
    PkbMatchHud* hud = nullptr;
    const PkbPeriodRecord clock{0, 0, 0, 1200.0f};
};

}  // namespace

TEST_F(MatchCommentary, ScoreSituationsAfterAGoal) {
    struct Case {
        int32_t a, b, scoring, last, code;
    };
    const Case cases[] = {
        {1, 0, 0, -1, 43},  // the first goal
        {1, 1, 1, 0, 41},   // an equaliser
        {2, 1, 0, 1, 40},   // the lead again after the other side's equaliser
        {1, 2, 1, 1, 42},   // the equalising team scores again
        {1, 2, 0, 1, 0},    // 0-2 to 1-2
        {3, 1, 0, 0, 44},   // the leader by two
        {1, 3, 0, 1, 0},    // still two behind
        {0, 0, 0, -1, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PkbMatchLogic::ScoreSituation(c.a, c.b, c.scoring, c.last), c.code)
            << c.a << "-" << c.b << " by " << c.scoring;
}

TEST_F(MatchCommentary, AGoalPostsTheScorerTheScoreAndAHatTrick) {
    const PkbPair scorer{0, 9};
    Score(1, 0);
    int32_t from = hud->GetCommentaryCount();
    logic->OnEventCommentary(Goal(2, scorer), clock);
    EXPECT_EQ(Codes(from), (std::vector<int32_t>{14, 48, 43}));
    const PkbCommentary* first = hud->GetCommentary(2);
    EXPECT_EQ(first->serial, -1);
    EXPECT_EQ(first->team, 0);
    EXPECT_EQ(first->member, core->GetTeam(0)->GetMemberOfSlot(9));
    EXPECT_EQ(hud->GetCommentary(0)->team, -1);  // the score code names nobody
    EXPECT_EQ(core->GetSituation()->GetLastScorer(), 0);

    // His third goal in the event log: 45 after the score code.
    PkbMatchStats::Event ev{};
    ev.time = {0, 0, 0, 1200.0f};
    ev.side = 0;
    ev.kind = 0;
    ev.actor[0] = 0;
    ev.actor[1] = 9;
    ev.second[0] = -1;
    for (int32_t i = 0; i < 3; ++i)
        core->GetStatistics()->RecordEvent(ev);
    Score(3, 0);
    from = hud->GetCommentaryCount();
    logic->OnEventCommentary(Goal(2, scorer), clock);
    EXPECT_EQ(Codes(from), (std::vector<int32_t>{14, 48, 44, 45}));

    // An equaliser of the other side.
    Score(3, 3);
    from = hud->GetCommentaryCount();
    logic->OnEventCommentary(Goal(3, {1, 4}), clock);
    EXPECT_EQ(Codes(from), (std::vector<int32_t>{14, 48, 41}));
    EXPECT_EQ(core->GetSituation()->GetLastScorer(), 1);
}

TEST_F(MatchCommentary, CardsPeriodEndsAndRestarts) {
    struct Case {
        int32_t code;
        int32_t byte;
        std::vector<int32_t> codes;
    };
    const Case cases[] = {
        {9, 1, {16, 49}},                                        // a foul and a booking
        {10, 2, {17, 50}},                                       // a sending-off
        {11, 4, {22, 49, 51}}, {9, 6, {16, 52}}, {9, 12, {16}},  // no outcome of that byte
    };
    for (const Case& c : cases) {
        PkbDeadBallRecord e = kPkbBallInPlay;
        e.code = c.code;
        e.first = {1, 3};
        e.third = {0, 5};
        e.sanction = c.byte;
        const int32_t from = hud->GetCommentaryCount();
        logic->OnEventCommentary(e, clock);
        EXPECT_EQ(Codes(from), c.codes) << c.code << " " << c.byte;
    }
    PkbDeadBallRecord end = kPkbBallInPlay;
    end.code = 1;
    int32_t from = hud->GetCommentaryCount();
    logic->OnEventCommentary(end, {1, 0, 0, 0.0f});
    EXPECT_EQ(Codes(from), (std::vector<int32_t>{10}));

    // Restarts: a kick-off after a period end names the period; a penalty in the shoot-out
    // says nothing.
    from = hud->GetCommentaryCount();
    logic->OnRestartCommentary(0, end, {2, 0, 0, 0.0f});
    logic->OnRestartCommentary(1, end, clock);
    logic->OnRestartCommentary(5, end, {4, 0, 0, 0.0f});
    logic->OnRestartCommentary(3, end, clock);
    EXPECT_EQ(Codes(from), (std::vector<int32_t>{3, 5}));
}

TEST_F(MatchCommentary, ShootOutStoppagesCountForTheirPeriodsTeam) {
    struct Case {
        int32_t code;
        int32_t period;
        int32_t team;
        uint8_t mark;
    };
    const Case cases[] = {{12, 4, 0, 1}, {13, 4, 0, 2}, {12, 5, 1, 1}, {13, 5, 1, 2}};
    int32_t kick = 0;
    for (const Case& c : cases) {
        PkbDeadBallRecord e = kPkbBallInPlay;
        e.code = c.code;
        logic->OnRestartStats(e, {c.period, kick, c.team, 0.0f});
        EXPECT_EQ(core->GetStatistics()->GetRecord()->shootoutMarks[c.team][kick], c.mark)
            << c.code << " " << c.period;
        ++kick;
    }
}

TEST_F(MatchCommentary, APlaysOptionClassGivesItsRecords) {
    // The chosen plan's first actor S (slot 5) and second actor I (slot 8) of side 0, and the
    // first contact A.
    const PkbPair S{0, 5}, I{0, 8}, defender{1, 3};
    struct Case {
        const char* what;
        uint8_t code;  // the chosen option's target code: its group is the class
        PkbPair first;
        uint8_t flag2;
        bool defenderHasIt;  // actor 3 is the defender, holding the first contact
        // Expected counts of S and I: kinds 11-17 (index 0-6).
        int32_t s[7];
        int32_t i[7];
    };
    const Case cases[] = {
        {"class 0 with the second flag",
         0,
         S,
         1,
         false,
         {1, 1, 0, 0, 0, 0, 0},
         {0, 0, 0, 0, 1, 0, 0}},
        {"class 0 without it", 0, S, 0, false, {1, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 1, 1, 0}},
        {"class 1: a pass", 5, S, 0, false, {0, 0, 1, 0, 0, 0, 0}, {0, 0, 0, 0, 1, 0, 0}},
        {"class 1 to I, who has it", 5, I, 0, false, {0, 0, 1, 0, 0, 0, 0}, {0, 0, 0, 0, 1, 1, 0}},
        {"class 6", 30, S, 0, false, {0, 0, 0, 0, 1, 1, 0}, {0, 0, 0, 0, 0, 0, 0}},
        {"class 4, the defender's",
         21,
         defender,
         0,
         true,
         {0, 0, 0, 0, 0, 0, 0},
         {0, 0, 0, 0, 0, 0, 0}},
    };
    PkbTeam* team = core->GetTeam(0);
    PkbMatchStats* stats = core->GetStatistics();
    auto counts = [&](PkbPair p, int32_t out[7]) {
        const PkbStatsPlayer& r =
            stats->GetSideBlock(p.side)->players[core->GetTeam(p.side)->GetMemberOfSlot(p.slot)];
        const int32_t v[7] = {r.kind11, r.kind12, r.kind13, r.kind14, r.kind15, r.kind16, r.kind17};
        for (int32_t k = 0; k < 7; ++k)
            out[k] = v[k];
    };
    ASSERT_NE(team, nullptr);
    for (const Case& c : cases) {
        int32_t s0[7], i0[7], d0[7];
        counts(S, s0);
        counts(I, i0);
        counts(defender, d0);
        PkbPlayRecord play = PlanPlay(S, I, c.code, c.first, 0);
        play.ballContact.flags[1] = c.flag2;
        if (c.defenderHasIt) {
            play.choice.roles[3] = defender;
            play.choice.roleFlags[3] = 1;
        }
        ASSERT_EQ(PkbMatchLogic::OptionClass(play), PkbTargetCodeTable::Row(c.code)->group);
        logic->OnClassStats(stats, play, nullptr);
        int32_t s1[7], i1[7], d1[7];
        counts(S, s1);
        counts(I, i1);
        counts(defender, d1);
        for (int32_t k = 0; k < 7; ++k) {
            EXPECT_EQ(s1[k] - s0[k], c.s[k]) << c.what << " S kind " << 11 + k;
            EXPECT_EQ(i1[k] - i0[k], c.i[k]) << c.what << " I kind " << 11 + k;
            EXPECT_EQ(d1[k] - d0[k], c.defenderHasIt && k == 6 ? 1 : 0) << c.what;
        }
    }
    // The second contact of a flagged play before (category 7) counts kind 1.
    PkbPlayRecord before = PkbPlayRecord::Template();
    before.choice.tail.actionKind = 7;
    before.ballContact.second = I;
    PkbPlayRecord play = PkbPlayRecord::Template();
    play.side = 0;
    const PkbStatsPlayer& r = stats->GetSideBlock(0)->players[team->GetMemberOfSlot(8)];
    const int32_t kind1 = r.kind1;
    logic->OnClassStats(stats, play, &before);
    EXPECT_EQ(r.kind1, kind1 + 1);
}

TEST_F(MatchCommentary, ShownPlayCodesAreRefinedByTheRunningInstruction) {
    const PkbPair player{0, 5};
    const float L = core->GetPitch()->GetLength();
    PkbPlayRecord play = PkbPlayRecord::Template();
    play.side = 0;
    play.period = {0, 0, 0, 600.0f};
    // The ball 70 % of the pitch from side 0's goal line (zone 2), then 60 % (zone 1).
    play.outcome.ball.position[2] = 0.2f * L;
    EXPECT_EQ(logic->RefineCode(play, player, 29), 29);
    EXPECT_EQ(logic->RefineCode(play, player, 36), 36);
    EXPECT_EQ(logic->RefineCode(play, player, 31), 31);  // not a code of the attacking half
    play.outcome.ball.position[2] = 0.1f * L;
    EXPECT_EQ(logic->RefineCode(play, player, 29), 0);
    EXPECT_EQ(logic->RefineCode(play, player, 30), 0);
    // Seen from side 1 the same ball is short of his half.
    EXPECT_EQ(logic->RefineCode(play, {1, 5}, 29), 0);
    // A dribble's code is posted only as a running instruction's skill code.
    EXPECT_EQ(logic->RefineCode(play, player, 25), 0);
    int32_t id = -1;
    for (int32_t k = 0; k < 40 && id < 0; ++k)
        if (instruction_entry(k).triggerClass == 1)
            id = k;
    ASSERT_GE(id, 0);
    PkbTeamRecord& record = *core->GetTeam(0)->GetRecord();
    record.listCount = 1;
    record.lists[0][0].words[1] = 4;  // running
    record.lists[0][0].words[2] = id;
    record.lists[0][0].words[5] = player.slot;
    EXPECT_EQ(logic->RefineCode(play, player, 25), instruction_entry(id).kind + 105);
    EXPECT_EQ(logic->RefineCode(play, player, 26), 0);  // its trigger is code 25's
    EXPECT_EQ(logic->RefineCode(play, {0, 6}, 25), 0);  // another slot's instruction
    record.lists[0][0].words[1] = 3;                    // not running
    EXPECT_EQ(logic->RefineCode(play, player, 25), 0);
    EXPECT_EQ(logic->RefineCode(play, player, 129), 0);
}

TEST_F(MatchCommentary, AShownPlayPostsWhoPlayedTheBall) {
    const PkbPair S{0, 5}, I{0, 8};
    auto play = [&](uint8_t code, PkbPair first, int32_t period) {
        PkbPlayRecord p = PlanPlay(S, I, code, first, period);
        p.serial = 10;
        p.outcome.ball.position[2] = 0.3f * core->GetPitch()->GetLength();  // zone 3
        return p;
    };
    struct Case {
        const char* what;
        uint8_t code;
        PkbPair first;
        int32_t period;
        std::vector<int32_t> codes;
    };
    const Case cases[] = {
        {"class 6 by the one who has it", 30, S, 0, {37}},
        {"class 6, the ball elsewhere", 30, I, 0, {}},
        {"class 0 without the second flag: the second actor's", 0, S, 1, {30}},
        {"class 3 to I, who has it", 19, I, 0, {28}},
        {"nothing in the shoot-out", 30, S, 4, {}},
    };
    for (const Case& c : cases) {
        const int32_t from = hud->GetCommentaryCount();
        const PkbPlayRecord p = play(c.code, c.first, c.period);
        logic->OnPlayCommentary(p.period, p, 0);
        EXPECT_EQ(Codes(from), c.codes) << c.what;
    }
}

TEST_F(MatchCommentary, CornersFreeKicksAndPenaltiesCountForTheTeamOfTheirSide) {
    // The statistics count kinds 3, 4 and 5 in the team counters 4, 5 and 6.
    struct Case {
        int32_t kind, period, side;
        int32_t counter;  // -1 none
    };
    const Case cases[] = {{2, 0, 1, 5},  {4, 0, 0, 4},  {5, 0, 1, 6},  {5, 1, 0, 6},
                          {2, 4, 0, 5},  {5, 4, 0, -1}, {5, 5, 1, -1}, {0, 0, 0, -1},
                          {1, 0, 1, -1}, {3, 0, 0, -1}, {6, 0, 1, -1}, {-1, 0, 0, -1}};
    for (const Case& c : cases) {
        core->GetStatistics()->Reset();
        PkbRestartSetup event = kPkbNoRestart;
        event.kind = c.kind;
        event.period = c.period;
        event.side = c.side;
        const int32_t team = core->GetClock()->GetSideOfEnd(c.side, c.period);
        ASSERT_TRUE(team == 0 || team == 1);
        logic->OnEventStats(event);
        for (int32_t t = 0; t < 2; ++t)
            for (int32_t k = 4; k <= 6; ++k) {
                const PkbStatsSide* block = core->GetStatistics()->GetSideBlock(t);
                ASSERT_NE(block, nullptr);
                EXPECT_EQ(block->totals.counts[k], (t == team && k == c.counter) ? 1 : 0)
                    << "kind " << c.kind << " period " << c.period << " team " << t;
            }
    }
}
