/*
 * Tests the outcome judge on a small loaded match and checks the shipped motion tables against
 * each other. The fixture starts the system with a scripted random source, so a test sets the next
 * draws, calls the judge and then checks the result and how many draws were made. Rules of a
 * test's own are put in place of shipped ones by swapping the judge's static tables. Several judge
 * calls work on the participants left by the call before them, so the order inside a test matters.
 * The last test needs no match and reads tables only.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "standard/pkb/PkbMatchCore.h"
#include "standard/pkb/PkbSystem.h"
#include "standard/pkb/action/PkbActionKindTable.h"
#include "standard/pkb/action/PkbPlayTable.h"
#include "standard/pkb/judge/PkbMatchTables.h"
#include "standard/pkb/judge/PkbOutcomeJudge.h"
#include "standard/pkb/model/PkbMatchClock.h"
#include "tools/pkbfixtures/PkbFixtures.h"

namespace {

// A random source that answers from a script and counts what was asked of it.
class ScriptedRandom : public PkbRandom {
  public:
    // Hands out the scripted values in order and 0 once they run out. The value is not reduced to
    // the bound, so a script has to stay inside it by itself.
    uint32_t RandA(int32_t n) override {
        intBounds.push_back(n);
        const uint32_t v = ints.empty() ? 0 : ints.front();
        if (!ints.empty())
            ints.erase(ints.begin());
        return v;
    }
    // Floats have their own queue, so integer and float draws can be scripted without regard to
    // how they interleave.
    float RandAFloat() override {
        ++floatDraws;
        const float v = floats.empty() ? 0.0f : floats.front();
        if (!floats.empty())
            floats.erase(floats.begin());
        return v;
    }
    std::vector<uint32_t> ints;
    std::vector<float> floats;
    // One entry for each integer draw: its size is the number of draws, and an empty vector proves
    // that none was made.
    std::vector<int32_t> intBounds;
    int32_t floatDraws = 0;
};

// A term is {participant, parameter, percent}, and participant -1 switches it off. With all terms
// off the acting total is just the bonus, which lets a test pick the difference directly. The band
// pointers stay null until the test fills them.
PkbContestRule EmptyRule(int8_t actingBonus) {
    PkbContestRule r{};
    for (PkbContestTerm& t : r.acting)
        t = {-1, 0, 0};
    for (PkbContestTerm& t : r.opposing)
        t = {-1, 0, 0};
    r.actingBonus = actingBonus;
    return r;
}

// The shipped tables' rule 4 bands, and a rule whose band at 0..5 weighs nothing.
class Contest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(world_.status(), 0);
        // The component factories have to be in place before Start, and the match data built
        // before SetupMatch is given pointers into it.
        PkbSystem::InstallComponents();
        pkbfixtures::BuildMatchData(&data_);
        ASSERT_TRUE(system_.Start(0, nullptr, nullptr, &random_, 0, 0));
        PkbMatchSetup setup{
            &data_.info, {{0, 0, &data_.squads[0]}, {1, 1, &data_.squads[1]}}, 1, 0};
        ASSERT_TRUE(system_.SetupMatch(setup));
        core_ = dynamic_cast<PkbMatchCore*>(system_.GetRegistry().GetComponent(PkbMatchCore::kId));
        judge_ = dynamic_cast<PkbOutcomeJudge*>(
            system_.GetRegistry().GetComponent(PkbOutcomeJudge::kId));
        ASSERT_NE(judge_, nullptr);
        // Brings the parameters of all 22 players up to date, since the tests compare totals with
        // GetParam.
        for (int32_t side = 0; side < 2; ++side)
            for (int32_t slot = 0; slot < 11; ++slot)
                core_->GetTeam(side)->GetPlayerBySlot(slot)->Recompute();
    }
    void TearDown() override {
        system_.End();
        // The factories are static and would outlast this fixture; the next SetUp installs them
        // again.
        for (int32_t id = 0; id < PkbComponentRegistry::kCount; ++id)
            PkbComponentRegistry::SetFactory(id, nullptr);
    }
    // Rules of our own: the shipped ones with rule 5 replaced.
    void InstallRule5(const PkbContestRule& rule) {
        // Starts from the shipped rows each time, so a rule replaced by an earlier call does not
        // linger. The copy has the same number of rows, which keeps the table's rule count right.
        const PkbTableHeader<PkbContestRule> shipped = PkbContestRuleTable::Shipped();
        rules_.assign(shipped.rows, shipped.rows + shipped.count);
        rules_[5] = rule;
        PkbMotionTables t = PkbShippedMotionTables();
        t.rules = rules_.data();
        PkbOutcomeJudge::SetTables(t);
    }

    // Members are destroyed in reverse order, so the world, the match data and the random source
    // outlive system_, which was given pointers to the last two.
    pkbfixtures::LoadedMatchWorld world_;
    pkbfixtures::MatchData data_;
    ScriptedRandom random_;
    PkbSystem system_;
    PkbMatchCore* core_ = nullptr;
    PkbOutcomeJudge* judge_ = nullptr;
    // The installed table points into this vector, so it is a member and not a local of
    // InstallRule5.
    std::vector<PkbContestRule> rules_;
    const int32_t sideMap_[2] = {0, 1};
    // Indexed by role: role 1 is side 0's slot 2 and role 4 is side 1's slot 5, which the judge
    // sees as participants 0 and 1. A side of -1 leaves the role empty.
    int32_t list_[8][2] = {{-1, 0}, {0, 2}, {-1, 0}, {-1, 0}, {1, 5}, {-1, 0}, {-1, 0}, {-1, 0}};
};

TEST_F(Contest, RuleIdsBeyondTheTableGiveOutcome1WithoutADraw) {
    // The table has 140 rules, so 140 is the first id past its end.
    for (int32_t rule : {140, 200, 0xffff, -1}) {
        EXPECT_EQ(judge_->EvaluateRule(rule, list_, nullptr, 0, sideMap_, nullptr, nullptr), 1);
        EXPECT_EQ(judge_->GetLastOutcome(), 1);
    }
    EXPECT_TRUE(random_.intBounds.empty());
    // Rules 0..3 always give their own outcome.
    for (int32_t rule = 0; rule < 4; ++rule) {
        // The roll of 57 must make no difference: the outcome has to equal the rule id for all
        // four rules.
        random_.ints = {57};
        EXPECT_EQ(judge_->EvaluateRule(rule, list_, nullptr, 0, sideMap_, nullptr, nullptr), rule);
    }
}

TEST_F(Contest, BandDrawsOverTheCumulativeWeights) {
    // Difference -5 falls in rule 4's band -10..-1: weights 10, 70, 10, 10.
    PkbContestRule rule = EmptyRule(-5);
    // Copies the band pointers, not the bands, so the rule shares the shipped weights.
    std::memcpy(rule.bands, PkbContestRuleTable::Shipped().At(4)->bands, sizeof rule.bands);
    InstallRule5(rule);
    struct Case {
        uint32_t roll;
        int32_t outcome;
    };
    // Rolls on both sides of each edge of the running sums 10, 80, 90 and 100: 9 is still below 10
    // and gives outcome 0, while 10 gives outcome 1.
    const Case cases[] = {{0, 0}, {9, 0}, {10, 1}, {79, 1}, {80, 2}, {89, 2}, {90, 3}, {99, 3}};
    for (const Case& c : cases) {
        random_.ints = {c.roll};
        random_.intBounds.clear();
        EXPECT_EQ(judge_->EvaluateRule(5, list_, nullptr, 0, sideMap_, nullptr, nullptr), c.outcome)
            << c.roll;
        // Exactly one draw for an evaluation, with the bound 100 that the four weights add up to.
        ASSERT_EQ(random_.intBounds.size(), 1u);
        EXPECT_EQ(random_.intBounds[0], 100);
    }
    const int32_t cumulative[4] = {10, 80, 90, 100};
    EXPECT_EQ(std::memcmp(judge_->GetCumulativeWeights(), cumulative, sizeof cumulative), 0);
    // With no terms the bonus alone makes up the total, and nothing stands on the opposing side.
    EXPECT_EQ(judge_->GetActingTotal(), -5);

    // A difference below -99 uses the first band, 100 or more the last.
    rule.actingBonus = -127;
    // The rule was copied into the table, so a changed bonus counts only after it is installed
    // again.
    InstallRule5(rule);
    random_.ints = {0};
    // Roll 0 gave outcome 0 in the band -10..-1; getting 1 here shows that another band, with no
    // weight on outcome 0, was used.
    EXPECT_EQ(judge_->EvaluateRule(5, list_, nullptr, 0, sideMap_, nullptr, nullptr), 1);
    rule.actingBonus = 127;
    InstallRule5(rule);
    // The last band gives outcome 0 a weight of 50, so 49 is the last roll for it and 50 the first
    // for outcome 1.
    random_.ints = {49};
    EXPECT_EQ(judge_->EvaluateRule(5, list_, nullptr, 0, sideMap_, nullptr, nullptr), 0);
    random_.ints = {50};
    EXPECT_EQ(judge_->EvaluateRule(5, list_, nullptr, 0, sideMap_, nullptr, nullptr), 1);
}

TEST_F(Contest, ABandWithoutWeightGivesOutcome2WithoutADraw) {
    const PkbContestBand empty{0, 5, {0, 0, 0, 0}};
    PkbContestRule rule = EmptyRule(3);
    // The only band of this rule, the other pointers being null. A bonus of 3 falls inside 0..5
    // and finds only zero weights.
    rule.bands[0] = &empty;
    InstallRule5(rule);
    EXPECT_EQ(judge_->EvaluateRule(5, list_, nullptr, 0, sideMap_, nullptr, nullptr), 2);
    EXPECT_TRUE(random_.intBounds.empty());
    // A difference no band holds gives 2 as well.
    rule.actingBonus = 50;
    // 50 lies outside 0..5 and there is no other band to fall back on.
    InstallRule5(rule);
    EXPECT_EQ(judge_->EvaluateRule(5, list_, nullptr, 0, sideMap_, nullptr, nullptr), 2);
    EXPECT_TRUE(random_.intBounds.empty());
}

TEST_F(Contest, TermsWeighTheParticipantsParameters) {
    // Rule 6: participant 0's parameter 3 against participant 1's 14, 12 and 19, less 10.
    PkbPlayer* p0 = core_->GetTeam(0)->GetPlayerBySlot(2);
    PkbPlayer* p1 = core_->GetTeam(1)->GetPlayerBySlot(5);
    random_.ints = {0};
    judge_->EvaluateRule(6, list_, nullptr, 0, sideMap_, nullptr, nullptr);
    EXPECT_EQ(judge_->GetActingTotal(), p0->GetParam(3));
    // Each term is cut to an integer before the sum, and the expected value has to do the same:
    // three parameters of 75 give 37 + 22 + 15 = 74, not 75.
    EXPECT_EQ(judge_->GetOpposingTotal(), p1->GetParam(14) * 50 / 100 +
                                              p1->GetParam(12) * 30 / 100 +
                                              p1->GetParam(19) * 20 / 100 - 10);
    EXPECT_EQ(judge_->GetParticipantPlayer(0), p0);
    EXPECT_EQ(judge_->GetParticipantPlayer(1), p1);
    EXPECT_EQ(judge_->GetParticipantPlayer(2), nullptr);
    // Seen with the side map swapped, side 0 is team 1.
    const int32_t swapped[2] = {1, 0};
    random_.ints = {0};
    judge_->EvaluateRule(6, list_, nullptr, 0, swapped, nullptr, nullptr);
    // The list is unchanged; only the map sends its side 0, slot 2 to the other team.
    EXPECT_EQ(judge_->GetParticipantPlayer(0), core_->GetTeam(1)->GetPlayerBySlot(2));
}

TEST_F(Contest, RelationsRaiseTheActingPlayersParameters) {
    // Role 1 (participant 0) and role 3 of the same side (participant 1), members 5 and 1.
    int32_t list[8][2] = {{-1, 0}, {0, 2}, {-1, 0}, {0, 3}, {-1, 0}, {-1, 0}, {-1, 0}, {-1, 0}};
    PkbContestRule rule = EmptyRule(0);
    // Only totals and relations are checked here, but the shipped bands give the evaluation a band
    // to draw from.
    std::memcpy(rule.bands, PkbContestRuleTable::Shipped().At(4)->bands, sizeof rule.bands);
    PkbPlayer* p0 = core_->GetTeam(0)->GetPlayerBySlot(2);
    struct Case {
        int32_t familiarity;
        int32_t relation;
        float factor;
    };
    const Case cases[] = {{60000, 3, 1.15f}, {50000, 2, 1.10f}, {30000, 1, 1.05f}, {0, 0, 1.0f}};
    for (const Case& c : cases) {
        // Set anew for each case: the familiarity between the two squad members who stand in slots
        // 2 and 3.
        data_.squads[0].pair_familiarity[1][5] = c.familiarity;
        // Parameter 2 is raised by the relation; parameter 3 is the control that must stay as it
        // is.
        for (int32_t selector : {2, 3}) {
            // A single term at 100 percent, so the acting total is the parameter itself, raised or
            // not.
            rule.acting[0] = {0, static_cast<int8_t>(selector), 100};
            InstallRule5(rule);
            random_.ints = {0};
            judge_->EvaluateRule(5, list, nullptr, 0, sideMap_, nullptr, nullptr);
            EXPECT_EQ(judge_->GetRelation(1), c.relation);
            const int32_t p = p0->GetParam(selector);
            // The raised value is cut, not rounded: 77 at relation 3 is 88.55 and counts as 88.
            const int32_t expected =
                selector == 2 ? static_cast<int32_t>(static_cast<float>(p) * c.factor) : p;
            EXPECT_EQ(judge_->GetActingTotal(), expected) << c.relation << " " << selector;
        }
    }
}

// Stands in for the pass zone test and accepts any target, so the test need not place one.
bool EveryTargetInZone(PkbComponent*, const float[3], int32_t) {
    return true;
}

TEST_F(Contest, ResolveFillsTheMotionsRolesAndReadsThePassZone) {
    // Motion 201 (play 0: roles 1 and 3) decided by a rule of ours on participant 0's
    // parameter 3.
    const int32_t ruleId = PkbOutcomeJudge::GetMotion(201)->contestRule;
    const PkbTableHeader<PkbContestRule> shipped = PkbContestRuleTable::Shipped();
    rules_.assign(shipped.rows, shipped.rows + shipped.count);
    rules_[ruleId] = EmptyRule(0);
    rules_[ruleId].acting[0] = {0, 3, 100};
    std::memcpy(rules_[ruleId].bands, shipped.At(4)->bands, sizeof rules_[ruleId].bands);
    PkbMotionTables t = PkbShippedMotionTables();
    t.rules = rules_.data();
    PkbOutcomeJudge::SetTables(t);

    // Role 3 starts as {-1, -1}, so the expected {0, 0} shows that both its side and its slot were
    // written. Role 1 is already filled and must keep slot 2.
    int32_t list[8][2] = {{-1, 0}, {0, 2}, {-1, 0}, {-1, -1}, {-1, 0}, {-1, 0}, {-1, 0}, {-1, 0}};
    PkbContestCandidate candidate;
    candidate.kind = 5;
    candidate.ownRef[0] = 1;
    candidate.ownRef[1] = 7;
    random_.ints = {0};
    judge_->ResolveContest(candidate, 201, list, nullptr, 0, sideMap_);
    EXPECT_EQ(list[3][0], 0);
    EXPECT_EQ(list[3][1], 0);
    EXPECT_EQ(list[1][1], 2);
    EXPECT_EQ(list[2][0], -1);  // not one of the motion's roles
    // The candidate's own reference {1, 7} has to come back as participant 4.
    EXPECT_EQ(judge_->GetParticipant(4)[0], 1);
    EXPECT_EQ(judge_->GetParticipant(4)[1], 7);
    PkbPlayer* p0 = core_->GetTeam(0)->GetPlayerBySlot(2);
    // If the two parameters were equal, the checks below could not tell which of them was read.
    ASSERT_NE(p0->GetParam(3), p0->GetParam(5));
    EXPECT_EQ(judge_->GetActingTotal(), p0->GetParam(3));
    // With the target in the pass zone, parameter 3 reads parameter 5.
    PkbOutcomeJudge::SetPassZoneTest(&EveryTargetInZone);
    random_.ints = {0};
    judge_->ResolveContest(candidate, 201, list, nullptr, 0, sideMap_);
    EXPECT_EQ(judge_->GetActingTotal(), p0->GetParam(5));
    candidate.kind = 8;  // not a pass kind
    random_.ints = {0};
    judge_->ResolveContest(candidate, 201, list, nullptr, 0, sideMap_);
    EXPECT_EQ(judge_->GetActingTotal(), p0->GetParam(3));
    // The zone test is static and would otherwise stay in force for later tests.
    PkbOutcomeJudge::SetPassZoneTest(nullptr);
}

TEST_F(Contest, FoulsOnlyFromOutcomes1And2AndOnlyWithAChance) {
    const PkbVec3 midfield{0.0f, 0.0f, 0.0f};
    // Outcomes 0 and 3 must be turned down before any draw, which the count of 0 below proves.
    for (int32_t outcome : {0, 3}) {
        EXPECT_FALSE(judge_->CheckFoul(0, outcome, list_, midfield, 0, sideMap_));
    }
    EXPECT_EQ(random_.floatDraws, 0);
    // With both players the chance is above 0 (stamina full: 0.02 and a grade term): one draw.
    random_.floats = {0.0f};
    EXPECT_TRUE(judge_->CheckFoul(0, 1, list_, midfield, 0, sideMap_));
    // Takes only the position, so it works from the players the CheckFoul call above left in the
    // judge. It makes no draw itself: the count stays at 1.
    const float chance = judge_->FoulChance(midfield);
    ASSERT_GT(chance, 0.0f);
    EXPECT_EQ(random_.floatDraws, 1);
    // A draw equal to the chance is no foul; it has to be below it.
    random_.floats = {chance};
    EXPECT_FALSE(judge_->CheckFoul(0, 2, list_, midfield, 0, sideMap_));
    EXPECT_EQ(random_.floatDraws, 2);
    // Without the fouling player there is no chance and no draw.
    int32_t alone[8][2] = {{-1, 0}, {0, 2}, {-1, 0}, {-1, 0}, {-1, 0}, {-1, 0}, {-1, 0}, {-1, 0}};
    // The list names nobody on side 1, so the check ends before the draw and the count stays at 2.
    EXPECT_FALSE(judge_->CheckFoul(0, 1, alone, midfield, 0, sideMap_));
    EXPECT_EQ(random_.floatDraws, 2);
}

TEST_F(Contest, SanctionCodesAndTheHalfTimeRule) {
    const PkbVec3 midfield{0.0f, 0.0f, 0.0f};
    // No injury (the draw is not below the chance), then a card draw of 0.999: a sending-off,
    // which before match time 45000 is only a booking.
    struct Case {
        float elapsed;
        int32_t code;
    };
    // The limit is inclusive: 45000 itself already counts as late enough for a sending-off.
    const Case cases[] = {{44999.0f, 1}, {45000.0f, 2}};
    for (const Case& c : cases) {
        PkbPeriodTime t{0, 0, 0, c.elapsed};
        // The order of the draws matters: the first decides the injury, the second the card.
        random_.floats = {1.0f, 0.999f};
        EXPECT_EQ(judge_->SanctionClass(0, 1, list_, midfield, 0, sideMap_, t), c.code)
            << c.elapsed;
        EXPECT_TRUE(random_.floats.empty());
    }
    // The fouled player (grade 12 = 5): fit, a draw of 0.99 is the row's third column (out of
    // the match), a light injury before match time 45000; already injured, even a draw of 0
    // is an injury out of the match.
    struct Injury {
        int32_t state;
        float draw;
        float time;
        int32_t c;
    };
    // At 45000 a fit player gets code 0 on a draw of 0.5 and 2 on 0.99, while an injured one gets
    // 1 on a draw of 0 and 2 on 0.9. Before 45000 both the 0.99 and the 0 draw come down to code
    // 0.
    const Injury injuries[] = {{0, 0.99f, 44999.0f, 0}, {0, 0.99f, 45000.0f, 2},
                               {0, 0.5f, 45000.0f, 0},  {1, 0.0f, 45000.0f, 1},
                               {1, 0.0f, 100.0f, 0},    {1, 0.9f, 45000.0f, 2}};
    PkbPlayer* fouled = core_->GetTeam(0)->GetPlayerBySlot(2);
    for (const Injury& c : injuries) {
        // InjuryDraw is given no player: it uses the fouled one from the SanctionClass calls
        // above, who is this player, so his state can be changed between draws.
        fouled->SetInjuryState(c.state);
        random_.floats = {c.draw};
        EXPECT_EQ(judge_->InjuryDraw(c.time), c.c) << c.state << " " << c.draw << " " << c.time;
    }
}

TEST_F(Contest, ShotFactorsAndChance) {
    float distance = 0.0f;
    float angle = 0.0f;
    // Straight in front of the goal, inside the near share: full factors, beyond the goal area.
    EXPECT_TRUE(judge_->ShotFactors(&distance, &angle, PkbVec3{0.0f, 0.0f, 25.0f}, 12, 0, nullptr));
    EXPECT_FLOAT_EQ(distance, 1.0f);
    EXPECT_FLOAT_EQ(angle, 1.0f);
    // From beyond the far share the far factor 0.45.
    judge_->ShotFactors(&distance, &angle, PkbVec3{0.0f, 0.0f, -10.0f}, 12, 0, nullptr);
    EXPECT_FLOAT_EQ(distance, 0.45f);
    // Close to the goal line out wide the angle is shut.
    EXPECT_FALSE(
        judge_->ShotFactors(&distance, &angle, PkbVec3{15.0f, 0.0f, 31.0f}, 12, 0, nullptr));
    // Checked as a range: the angle factor has dropped below full but not under 0.4.
    EXPECT_LT(angle, 1.0f);
    EXPECT_GE(angle, 0.4f);

    EXPECT_EQ(judge_->ShotChance(nullptr), 0.0f);
    PkbShotInput shot;
    shot.position[2] = 25.0f;
    shot.play = 14;  // weight 45
    struct Case {
        int32_t kind;
        int8_t state;
        float chance;
    };
    // Play weight 45 gives 0.45 in state 1; state 2 takes a tenth of it, state 3 leaves nothing
    // and state 0 multiplies by 1.2 to 0.54. Kind 3 is certain even in state 3.
    const Case cases[] = {{14, 1, 0.45f}, {21, -1, 0.45f}, {14, 2, 0.045f}, {14, 3, 0.0f},
                          {14, 0, 0.54f}, {15, 0, 0.0f},   {3, 3, 1.0f}};
    for (const Case& c : cases) {
        shot.kind = c.kind;
        shot.state = c.state;
        // The cast makes the message show a number; an int8_t would be printed as a character.
        EXPECT_FLOAT_EQ(judge_->ShotChance(&shot), c.chance) << c.kind << " " << int(c.state);
    }
    // A keeper further from goal than the shooter: x 1.5; side 1 sees the pitch mirrored.
    shot.kind = 14;
    shot.state = 1;
    shot.hasKeeper = true;
    // The shooter is at 25 and the keeper at 20, further from the goal, so 0.45 x 1.5 = 0.675. At
    // 31 he is nearer to it than the shooter and the factor goes.
    shot.keeper[2] = 20.0f;
    EXPECT_FLOAT_EQ(judge_->ShotChance(&shot), 0.675f);
    shot.keeper[2] = 31.0f;
    EXPECT_FLOAT_EQ(judge_->ShotChance(&shot), 0.45f);
    shot.actingSide = 1;
    // Side 1 attacks towards negative z, so both signs are turned to get the same situation and
    // the same 0.675.
    shot.position[2] = -25.0f;
    shot.keeper[2] = -20.0f;
    EXPECT_FLOAT_EQ(judge_->ShotChance(&shot), 0.675f);
    // The chance is still 0.675, so 0.6 is a shot and 0.7 is not.
    random_.floats = {0.6f, 0.7f};
    EXPECT_TRUE(judge_->CheckShot(&shot));
    EXPECT_FALSE(judge_->CheckShot(&shot));
}

TEST(ShippedTables, PlaysAndActionKindsNameMotionsThatFit) {
    const PkbMotionTables t = PkbShippedMotionTables();
    ASSERT_EQ(t.motionCount, 1148);
    ASSERT_EQ(t.animationCount, 866);
    ASSERT_EQ(t.ruleCount, 140);
    // No fixture loads anything here, so the judge is given its tables by hand.
    PkbOutcomeJudge::SetTables(t);
    for (int32_t p = 0; p < 56; ++p) {
        const PkbPlayRow* play = PkbPlayTable::Row(p);
        // Motion 0 in a play row means that the play names no motion.
        if (play->motion == 0)
            continue;
        const PkbMotionRow* row = PkbOutcomeJudge::GetMotion(play->motion);
        ASSERT_NE(row, nullptr) << p;
        EXPECT_EQ(row->id, play->motion);
        // The play table marks a missing role with 255 and the motion table with -1, so one is
        // turned into the other before comparing.
        EXPECT_EQ(row->roleA, play->roles[0] == 255 ? -1 : play->roles[0]) << p;
        // A penalty kick's motion (category 15) also has the defending keeper, role 6.
        EXPECT_EQ(row->roleB, play->category == 15    ? 6
                              : play->roles[1] == 255 ? -1
                                                      : play->roles[1])
            << p;
    }
    for (int32_t k = 0; k < 37; ++k) {
        const int32_t m = PkbActionKindTable::Row(k)->motion;
        if (m == 0)
            continue;
        EXPECT_TRUE(
            PkbOutcomeJudge::IsTakingPart(m, 1, 0) || PkbOutcomeJudge::IsTakingPart(m, 2, 0) ||
            PkbOutcomeJudge::IsTakingPart(m, 0, 0) || PkbOutcomeJudge::IsTakingPart(m, 3, 0))
            << k;
    }
    int32_t noKick = 0;
    for (int32_t m = 0; m < 1148; ++m) {
        PkbMotionPlan plan;
        // False is the expected answer for each of the 1148 motions, and the plan is read straight
        // after it.
        EXPECT_FALSE(PkbOutcomeJudge::BuildPlan(m, &plan)) << m;
        EXPECT_LT(plan.contestRule, 140);
        for (const PkbMotionRow::Variant& v : PkbOutcomeJudge::GetMotion(m)->variants) {
            EXPECT_LE(v.actionKind, 36);
            EXPECT_LT(v.animation, 866);
            noKick += v.kickKind == -1 ? 1 : 0;
        }
    }
    // The play planner's lists name motions of their play's roles.
    const auto roles = [](int32_t play, int16_t id) {
        const PkbPlayRow* row = PkbPlayTable::Row(play);
        const PkbMotionRow* m = PkbOutcomeJudge::GetMotion(id);
        const int32_t b = row->category == 15 ? 6 : row->roles[1] == 255 ? -1 : row->roles[1];
        return m != nullptr && m->roleA == (row->roles[0] == 255 ? -1 : row->roles[0]) &&
               m->roleB == b;
    };
    const PkbTableHeader<PkbMotionListSet::Set1> one = PkbMotionListSet::One();
    const PkbTableHeader<PkbMotionListSet::Set4> four = PkbMotionListSet::Four();
    ASSERT_EQ(one.count, 53);
    ASSERT_EQ(four.count, 53);
    int32_t listed = 0;
    for (int32_t p = 0; p < 53; ++p) {
        for (const auto& list : one.At(p)->lists) {
            for (int16_t id : list.ids) {
                // -1 is an unused place in a list.
                if (id != -1) {
                    EXPECT_TRUE(roles(p, id)) << p << " " << id;
                    ++listed;
                }
            }
        }
        for (const auto& list : four.At(p)->lists) {
            for (int16_t id : list.ids) {
                if (id != -1) {
                    EXPECT_TRUE(roles(p, id)) << p << " " << id;
                }
            }
        }
    }
    // 53 x 12 x 8 / 2 is 2544; the minimum keeps the loop above from passing merely because the
    // lists hold little but -1.
    EXPECT_GT(listed, 53 * 12 * 8 / 2);
    EXPECT_EQ(PkbMotionListSet::Nine().At(0)->lists[0].tag, 0);
    EXPECT_LT(PkbBehaviourTable::At(3, 1, 3, 13)->bytes[4], 44);
    EXPECT_EQ(PkbBehaviourTable::At(3, 1, 3, 13)->bytes[3], 13);
    // A first index of 3 has a row and 4 does not, which has to give null.
    EXPECT_EQ(PkbBehaviourTable::At(4, 0, 0, 0), nullptr);
    EXPECT_EQ(PkbDirectionVectors::Shipped().count, 10);
    // 4592 is 1148 motions with 4 variants each; between 918 and 1530 of them must have no kick
    // kind.
    EXPECT_GT(noKick, 4592 / 5);
    EXPECT_LT(noKick, 4592 / 3);
    // The tables are static, so the ones installed here are taken out again.
    PkbOutcomeJudge::SetTables(PkbMotionTables{});
}

}  // namespace
