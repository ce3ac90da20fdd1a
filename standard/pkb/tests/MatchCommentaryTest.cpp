// The match logic's commentary of goals, cards and period ends, and the statistics of
// stoppages, on the fixture squads' match.
#include <gtest/gtest.h>

#include <vector>

#include "standard/pkb/PkbMatchCore.h"
#include "standard/pkb/PkbMatchUi.h"
#include "standard/pkb/PkbSystem.h"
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
        e.actionKind = 0;
        return e;
    }
    void Score(int32_t a, int32_t b) {
        core->GetSituation()->GetRecord()->shownScore[0] = static_cast<uint8_t>(a);
        core->GetSituation()->GetRecord()->shownScore[1] = static_cast<uint8_t>(b);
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
        e.actionKind = c.byte;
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
