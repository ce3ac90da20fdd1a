/*
 * Drives the computer's force through its phase and checks its steps, its candidate areas, the
 * order of its group entries and the command points it ends with. start() builds the forces, gives
 * force 1 a script and starts the phase; runPhase() then steps frames until the battle has
 * recorded the call "state 4", the sign that the phase was handed back. That check searches every
 * call recorded so far, so a test that plays several phases clears world_.calls or replaces world_
 * before each. Two tests go without a force script and drive the area group directly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

#include "tarn/slg/ai/AIAreaGroup.h"
#include "tarn/slg/ai/AIForce.h"
#include "tarn/slg/ai/AIGroupList.h"
#include "tarn/slg/ai/AIThinkTask.h"
#include "tarn/slg/ai/AIUnit.h"
#include "tarn/slg/ai/tests/AiWorld.h"
#include "tools/tarnfixtures/NadBuilder.h"

using namespace aitest;

namespace {

class AIForceTest : public AiWorldTest {
  protected:
    void SetUp() override {
        AiWorldTest::SetUp();
        aiGrid(tarnfix::grdUniform(20, 20, 100));
        // Static because the battle areas keep the pointer after SetUp has returned.
        static const uint8_t record[4] = {1};
        for (BmBattleArea& a : slg_->battleInfo.areas)
            a.record = record;
    }
    // The computer's force, loaded, with a force script; its phase started.
    AIForce* start(const std::vector<std::string>& script) {
        ai_->CreateForces();
        AIForce* f = ai_->GetForce(1);
        // EXPECT and not ASSERT, since a fatal assertion cannot be used in a function that returns
        // a value.
        EXPECT_NE(f, nullptr);
        frames(1);
        scripts_.push_back(tarnfix::nadScript(script));
        // The think task gets a pointer into the image, which scripts_ keeps for the rest of the
        // test.
        f->GetThink()->SetScript(scripts_.back().data(), uint32_t(scripts_.back().size()));
        ai_->SetActiveForce(1);
        // The fixture grid has area 0 only; a group of another area leaves it current.
        ai_->SetGridArea(0);
        ai_->StartThink();
        return f;
    }
    // Frames until the force has handed its phase back (at most `n`); the log.
    std::string runPhase(AIForce* f, int n = 60) {
        testing::internal::CaptureStdout();
        // Returns after n frames even if the phase is still running, so callers check
        // endPhaseSent() or the log themselves.
        for (int i = 0; i < n && !endPhaseSent(); ++i)
            frames(1);
        (void)f;
        return testing::internal::GetCapturedStdout();
    }
    bool endPhaseSent() const {
        return std::find(world_.calls.begin(), world_.calls.end(), "state 4") != world_.calls.end();
    }
    // A deque, so that adding a script for a second phase does not move the earlier ones.
    std::deque<tarnfix::Bytes> scripts_;
};

}  // namespace

TEST_F(AIForceTest, TheActionCountBecomesTheCommandPointsWithinZeroToTwenty) {
    // One count above the range, one below and one inside: 25 becomes 20, -3 becomes 0 and 5 stays
    // 5.
    for (const auto& [count, points] : {std::pair{25, 20}, {-3, 0}, {5, 5}}) {
        SCOPED_TRACE(count);
        world_.calls.clear();
        // Starts at 10, which none of the rows expects, so a script that failed to set the points
        // would show.
        slg_->players[1].commandPoints = 10;
        AIForce* f = start({"SetForceActionCount " + std::to_string(count), "ThinkEnd"});
        const std::string log = runPhase(f);
        EXPECT_TRUE(endPhaseSent()) << log;
        EXPECT_TRUE(has(log, "[SLG][AI] <force = 1> **** Force AI End. ****")) << log;
        EXPECT_EQ(slg_->players[1].commandPoints, points);
        EXPECT_EQ(f->GetThinkStep(), 1000);
        EXPECT_EQ(f->GetStatus() & AIForce::kBusy, 0u);
        // The force has ended its phase, but the system needs this further frame to return to step
        // 0 and become inactive.
        frames(1);
        EXPECT_EQ(ai_->GetThinkStep(), 0);
        EXPECT_EQ(AISystem::IsActive(), 0);
    }
}

TEST_F(AIForceTest, AnEmptyForceEndsItsPhaseInTheFourthFrameOrTheSecond) {
    // The frames are counted from step 3000. With 0 points the phase ends in the fourth one; a
    // count of 25, held to 20 points, ends it in the second.
    for (const auto& [count, frame] : {std::pair{0, 4}, {25, 2}}) {
        SCOPED_TRACE(count);
        world_.calls.clear();
        AIForce* f = start({"SetForceActionCount " + std::to_string(count), "ThinkEnd"});
        testing::internal::CaptureStdout();
        int ended = -1;
        for (int i = 0; i < 30 && f->GetThinkStep() != 3000; ++i)
            frames(1);
        ASSERT_EQ(f->GetThinkStep(), 3000);
        // Counts from 1 and leaves ended at -1 if nothing is sent within ten frames, so a late end
        // fails the comparison.
        for (int i = 1; i <= 10 && ended < 0; ++i) {
            frames(1);
            if (endPhaseSent())
                ended = i;
        }
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(ended, frame);
    }
}

TEST_F(AIForceTest, CandidateAreasAndTheirOrder) {
    // Computer units in areas 3 and 1 (this one undiscovered), a player unit in area 3.
    struct Case {
        int mode;
        std::vector<int> order;
    } cases[] = {{0, {3, 0, 1, 2, 4}}, {2, {0, 1, 2, 3, 4}}, {3, {0, 1, 2, 3, 4}}};
    // In mode 0 area 3 leads with a score of 20 and the others follow by number; area 1 gains
    // nothing from its undiscovered unit. In modes 2 and 3 the first score is 0 and the areas stay
    // in plain order.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        world_ = World{};
        unit(5, 1, 0.0f, 0.0f).area = 3;
        unit(7, 1, 0.0f, 0.0f).area = 1;
        discover(7, 0);
        unit(6, 0, 50.0f, 0.0f).area = 3;
        for (int32_t id : {5, 7})
            fake(id)->selectable = 0;
        AIForce* f = start({"SetForceMode " + std::to_string(c.mode), "ThinkEnd"});
        testing::internal::CaptureStdout();
        // Stops at step 3001, where the candidate list has been built and can be read.
        for (int i = 0; i < 30 && f->GetThinkStep() != 3001; ++i)
            frames(1);
        const std::string log = testing::internal::GetCapturedStdout();
        ASSERT_EQ(f->GetThinkStep(), 3001) << log;
        ASSERT_EQ(f->GetCandidateCount(), 5);
        std::vector<int> order;
        for (int i = 0; i < 5; ++i)
            order.push_back(f->GetCandidate(i).area);
        EXPECT_EQ(order, c.order);
        EXPECT_EQ(f->GetCandidate(0).score, c.mode == 0 ? 20 : 0);
        // Plays the phase to its end, so that the next mode does not start in the middle of this
        // one.
        runPhase(f);
    }
}

TEST_F(AIForceTest, TheFirstGroupRunsOnceEvenWithoutCommandPoints) {
    unit(5, 1, 0.0f, 0.0f);
    AIForce* f = start({"SetForceActionCount 10", "ThinkEnd"});
    const std::string log = runPhase(f);
    EXPECT_TRUE(endPhaseSent());
    size_t starts = 0;
    // Stepping one past each match lets find move on to the next; the count must come to exactly
    // one start.
    for (size_t at = 0; (at = log.find("<unit = 5> **** Unit AI Start.", at)) != std::string::npos;
         ++at)
        ++starts;
    EXPECT_EQ(starts, 1u) << log;
    EXPECT_TRUE(has(log, "[SLG][AI] <unit = 5> Action Score = ")) << log;
    EXPECT_TRUE(has(log, "[SLG][AI] <unit = 5> No action !")) << log;
}

TEST_F(AIForceTest, AnAreaThatActedIsThoughtAgain) {
    // Unit 5 (area 0) turns towards the player's unit and so acts; unit 7 stands in area 1.
    FakeUnit& acting = unit(5, 1, 0.0f, 0.0f);
    // The unit holds only a pointer to these bytes, so they must live until the last frame below.
    tarnfix::Bytes turn = tarnfix::nadScript({"Turn 0 0 1", "ThinkEnd"});
    acting.scripts[0] = turn.data();
    acting.scriptSizes[0] = uint32_t(turn.size());
    unit(7, 1, 0.0f, 0.0f).area = 1;
    fake(7)->selectable = 0;
    unit(2, 0, 0.0f, 50.0f);
    AIForce* f = start({"ThinkEnd"});
    std::vector<int32_t> thought;
    testing::internal::CaptureStdout();
    // An own loop in place of runPhase(), because the battle has to be answered between the
    // frames.
    for (int i = 0; i < 80 && !endPhaseSent(); ++i) {
        frames(1);
        // Adds an entry for each frame that ends in step 3001, giving the order in which the areas
        // are thought.
        if (f->GetThinkStep() == 3001)
            thought.push_back(f->GetCandidate(f->GetCandidateIndex()).area);
        // The battle plays the turn: the unit acts in the MOVE state and stands still.
        if (!world_.started.empty() && fake(5)->selectable) {
            world_.state = 8;
            world_.moving = 1;
            fake(5)->state = 10002;
        }
        // A heading other than -1 shows that the turn has been ordered. Clearing selectable ends
        // the unit's action and also keeps both of these branches from firing again.
        if (fake(5)->heading != -1 && fake(5)->selectable) {
            fake(5)->selectable = 0;
            world_.state = 2;
            world_.moving = 0;
        }
    }
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(endPhaseSent()) << log;
    // Guards the three indexed reads that follow.
    ASSERT_GE(thought.size(), 3u) << log;
    EXPECT_EQ(thought[0], 0);
    EXPECT_EQ(thought[1], 0);  // acted: the same area again
    EXPECT_EQ(thought[2], 1);
}

TEST_F(AIForceTest, AnAbortAfterARefreshThatDroppedTheActingEntryIsSafe) {
    unit(5, 1, 0.0f, 0.0f);
    unit(2, 0, 0.0f, 50.0f);
    ai_->CreateForces();
    frames(1);
    AIAreaGroup* g = ai_->GetForce(1)->FindGroup(0);
    ASSERT_NE(g, nullptr);
    testing::internal::CaptureStdout();
    ai_->SetActiveForce(1);
    g->Start();
    ASSERT_NE(g->GetCurrent(), nullptr);
    // Taken now, because the refresh below clears the current entry.
    AIUnit* running = g->GetCurrent()->unit;
    // With no hit points left, the unit is dropped by the next Refresh while its entry is still
    // the acting one. Abort must then cope with an empty group and still set kDone.
    fake(5)->hp = 0;
    g->Refresh(0);
    EXPECT_EQ(g->GetCurrent(), nullptr);
    EXPECT_EQ(g->GetEntries(), nullptr);
    EXPECT_EQ(g->GetUnitCount(), 0);
    g->Abort();
    testing::internal::GetCapturedStdout();
    EXPECT_NE(g->GetStatus() & AIAreaGroup::kDone, 0u);
    // The dropped unit AI stays a child of the group until the group goes.
    EXPECT_EQ(running->GetUnitId(), 5);
}

TEST_F(AIForceTest, EntriesBelowTheThresholdNeverStart) {
    unit(5, 1, 0.0f, 0.0f);
    // The unit is given no script that would raise its score, so a threshold of 1 is enough to
    // keep it out. The group then reports kNoAction.
    AIForce* f = start({"SetForceScoreThreshold 1", "ThinkEnd"});
    const std::string log = runPhase(f);
    EXPECT_FALSE(has(log, "<unit = 5> **** Unit AI Start.")) << log;
    EXPECT_NE(f->FindGroup(0)->GetStatus() & AIAreaGroup::kNoAction, 0u);
}

TEST_F(AIForceTest, EqualScoresComeOutInEitherOrder) {
    unit(5, 1, 0.0f, 0.0f);
    unit(6, 1, 10.0f, 0.0f);
    ai_->CreateForces();
    frames(1);
    AIAreaGroup* g = ai_->GetForce(1)->FindGroup(0);
    ASSERT_NE(g, nullptr);
    int firsts[2] = {};
    // Forty fixed seeds, so the outcome is the same on every run of the test; each unit must lead
    // at least once.
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        SvSetRandSeedA(seed * 7919);
        g->SortEntries();
        // The unit ids 5 and 6 map to the counters 0 and 1.
        ++firsts[g->GetEntries()->unit->GetUnitId() - 5];
    }
    EXPECT_GT(firsts[0], 0);
    EXPECT_GT(firsts[1], 0);
    // A higher score always leads.
    g->GetEntries()->next->score = 3;
    // One sort is enough here: chance decides only between equal scores, and 3 beats the other
    // entry.
    g->SortEntries();
    EXPECT_EQ(g->GetEntries()->score, 3);
}

TEST_F(AIForceTest, TheSystemAnswersTheUnitGroupAndForceParameters) {
    unit(5, 1, 0.0f, 0.0f);
    unit(6, 1, 10.0f, 0.0f, 0);  // a vehicle
    unit(2, 0, 50.0f, 0.0f);
    // The script sets no action count, so parameter 2000 must still read 7 after the phase.
    slg_->players[1].commandPoints = 7;
    AIForce* f = start({"SetForceMode 3", "ThinkEnd"});
    EXPECT_EQ(ai_->GetParam(2007, -1), 0);  // the script has not run yet
    runPhase(f);
    // The phase is over by now, so force 1 is made active again before its parameters are read.
    ai_->SetActiveForce(1);
    EXPECT_EQ(ai_->GetParam(2000, -1), 7);
    EXPECT_EQ(ai_->GetParam(2007, -1), 3);
    for (const int32_t index : {2001, 2005, 2006, 2008, 3000, 3999, 4002})
        EXPECT_EQ(ai_->GetParam(index, 5), 0) << index;
    f->FindGroup(0)->Refresh(0);
    EXPECT_EQ(ai_->GetParam(1000, 5), 2);  // a soldier and a vehicle
    EXPECT_EQ(ai_->GetParam(1004, 5), 1);  // one discovered hostile in the area
    // Unit 5 stands at 0 and the hostile at 50. From unit 6 at 10 it would be 40, so the value
    // also shows which unit was asked.
    EXPECT_EQ(ai_->GetParam(2, 5), 50);    // the unit AI's nearest target
    EXPECT_EQ(ai_->GetParam(0, 99), 0);    // no unit AI
}
