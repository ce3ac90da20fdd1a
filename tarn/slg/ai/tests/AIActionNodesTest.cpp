/*
 * Runs single nodes of a unit's AI script in a small fake battle and checks what a node logs, what
 * it asks of the battle and whether the script reaches its end. A test places its units in world_,
 * calls force() where it wants the computer's force, and hands the script lines to run(). run()
 * steps the task system frame by frame, and its callback plays the battle's side by changing
 * world_ and the fake unit before a frame. The assertions then read the returned log, the calls
 * and starts recorded in world_, and the finished flag of think_.
 */
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "tarn/slg/ai/AIForce.h"
#include "tarn/slg/ai/AIThinkTask.h"
#include "tarn/slg/ai/AIUnit.h"
#include "tarn/slg/ai/tests/AiWorld.h"
#include "tools/tarnfixtures/NadBuilder.h"

using namespace aitest;

namespace {

class AIActionNodesTest : public AiWorldTest {
  protected:
    void SetUp() override {
        AiWorldTest::SetUp();
        aiGrid(tarnfix::grdUniform(30, 30, 100));
    }
    // The computer's force with its groups built over the units made so far.
    void force() {
        ai_->CreateForces();
        ai_->SetActiveForce(1);
        frames(2);
        // A failed ASSERT leaves only force(), not the test that called it. Unit 1 must have been
        // placed before, or there is no unit AI to find.
        ASSERT_NE(ai_->FindUnitAI(1), nullptr);
    }
    // Runs a script for unit 1 until it ends (at most `n` frames); `each` runs before every
    // frame. The log.
    std::string run(const std::vector<std::string>& lines, int n = 20,
                    const std::function<void(int)>& each = {}) {
        images_.push_back(tarnfix::nadScript(lines));
        think_ = new AIThinkTask(root_, 1, 0);
        think_->SetScript(images_.back().data(), uint32_t(images_.back().size()));
        think_->Start();
        // The capture begins after Start, so the log holds only what the frames print.
        testing::internal::CaptureStdout();
        // The flag is tested before the callback, so neither the callback nor a frame runs once
        // the script has finished. Running out of frames is no failure here; the tests check the
        // flag themselves.
        for (int i = 0; i < n && !(think_->GetFlags32() & AIThinkTask::kFinished); ++i) {
            if (each)
                each(i);
            system_->RunPhase2();
        }
        return testing::internal::GetCapturedStdout();
    }
    // The battle of a `Move` of unit 1: it answers the action start and the MOVE request, and
    // the unit is in its MOVE state once the MOVE state runs the move; `points` takes the move
    // points the unit had then.
    std::function<void(int)> moveBattle(std::vector<SvVector>* points) {
        // The callback keeps the pointer, so the vector must live until run() returns. It runs
        // ahead of a frame and therefore answers what the frame before has recorded.
        return [this, points](int) {
            if (!world_.started.empty() && world_.state == 2) {
                world_.state = 8;
                world_.moving = 1;
            }
            // Only the first "run" is taken, while the vector is empty. The points have to be
            // copied at this moment because the end of the node clears them from the unit.
            if (!world_.calls.empty() && world_.calls.back() == "run" && points->empty()) {
                fake(1)->state = 10005;
                *points = fake(1)->movePoints;
            }
            if (fake(1)->state == 10005)
                world_.moveEnded = 1;
        };
    }
    // SetScript gets a raw pointer into the image, so the images are kept for the whole test. A
    // deque leaves its elements in place when another one is added.
    std::deque<tarnfix::Bytes> images_;
    // The task of the latest run(), left alive afterwards so that a test can read its flags or
    // step it further.
    AIThinkTask* think_ = nullptr;
};

}  // namespace

// A node that refuses must log its reason, start no action and still let the script go on to
// ThinkEnd. The 29 action points of the second row are one short of the 30 with which the move
// test below does walk.
TEST_F(AIActionNodesTest, RefusalsEndTheNodeWithTheirLine) {
    const struct Case {
        const char* what;
        std::vector<std::string> script;
        // Null leaves the unit as it was placed.
        std::function<void(FakeUnit&)> setUp;
        const char* line;
    } cases[] = {
        {"an attack after an attack",
         {"Attack 0", "ThinkEnd"},
         [](FakeUnit& u) { u.posture |= 0x100; },
         "[SLG][AI] <unit = 1>   -> Already attacked."},
        {"a move with 29 action points",
         {"Move 4 - - 100 100", "ThinkEnd"},
         [](FakeUnit& u) { u.actionPoints = 29.0f; },
         "[SLG][AI] <unit = 1> -> Cannot move. ( AP is empty )"},
        {"a repair of itself by a soldier",
         {"Repair", "ThinkEnd"},
         [](FakeUnit& u) { u.weapons[3] = {1, 1, 31, 0, 10.0f, 0.0f, 0.0f, 0.0f, 0.0f}; },
         "[SLG][AI] <unit = 1> 'Repair' Target is not Tank."},
        {"a repair without the tool",
         {"Repair", "ThinkEnd"},
         nullptr,
         "[SLG][AI] <unit = 1> 'Repair' Cannot repair tank:1, probably not have PINCER."},
        {"an occupation off a stronghold",
         {"Occupy", "ThinkEnd"},
         nullptr,
         "[SLG][AI] <unit = 1> -> Current position is not Stronghold, cannot occupy."},
        {"a turn without a hostile",
         {"Turn", "ThinkEnd"},
         [](FakeUnit&) { g_world->units.erase(2); },
         "[SLG][AI] <unit = 1> At 'Turn', target is not found."},
        {"a crouch of an inactive unit",
         {"Crouch", "ThinkEnd"},
         nullptr,
         "[SLG][AI] <unit = 1>   -> Inactive unit, cannot crouch."},
        {"a stand-up of an inactive unit",
         {"StandUp", "ThinkEnd"},
         nullptr,
         "[SLG][AI] <unit = 1>   -> Inactive unit, cannot stand up."},
        {"an occupation of an object that is no stronghold",
         {"Occupy 60", "ThinkEnd"},
         nullptr,
         "[SLG][AI] <unit = 1> Target id 60 is not Stronghold, cannot occupy."},
        {"a retreat away from an own stronghold",
         {"Retreat", "ThinkEnd"},
         nullptr,
         "[SLG][AI] <unit = 1> Cannot retreat, probably no exist ally stronghold by near."},
    };
    // Each row begins with a new World, so the check of world_.calls after the loop sees the calls
    // of the last row only. The retreat row must therefore stay at the end.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        world_ = World{};
        unit(1, 1, 0.0f, 0.0f);
        unit(2, 0, 100.0f, 0.0f);
        // Runs after both units are placed, since one row removes unit 2 again.
        if (c.setUp)
            c.setUp(*fake(1));
        const std::string log = run(c.script);
        EXPECT_TRUE(has(log, c.line)) << log;
        EXPECT_NE(think_->GetFlags32() & AIThinkTask::kFinished, 0u);
        EXPECT_TRUE(world_.started.empty());
    }
    // The retreat of a unit that does not act goes out as its unit-state command.
    EXPECT_EQ(world_.calls, std::vector<std::string>{"unit state 1 3 1"});
}

TEST_F(AIActionNodesTest, AMoveWalksItsRouteNoFurtherThanItsSecondRange) {
    const struct Case {
        const char* what;
        float actionPoints;
        const char* script;
        const char* goal;
    } cases[] = {
        // 30 points: 20 to move, reach and second range 20: the offense towards the target 100
        // away ends two cells towards it.
        {"thirty points", 30.0f, "Move 4 - - 100 100",
         "[SLG][AI] <unit = 1> -> Searching route to Grid ( 2, 0 )..."},
        // 50 points: 40 to move, the reach 40 and the second range 40 x 50 % = 20. The goal
        // three cells towards the target is one straight step of 30: its end is pulled back.
        {"a step past the second range", 50.0f, "Move 4 - - 50 100",
         "[SLG][AI] <unit = 1> -> Searching route to Grid ( 3, 0 )..."},
    };
    // Both rows end 20 away by different sums: (30 - 10) x 100 % = 20 and (50 - 10) x 50 % = 20.
    // That is why the expected points below are shared, although the goal cells differ.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        world_ = World{};
        unit(1, 1, 0.0f, 0.0f).actionPoints = c.actionPoints;
        unit(2, 0, 100.0f, 0.0f);
        force();
        // A new vector for each row, as moveBattle() fills it only while it is empty.
        std::vector<SvVector> points;
        const std::string log = run({c.script, "ThinkEnd"}, 40, moveBattle(&points));
        EXPECT_TRUE(has(log, c.goal)) << log;
        EXPECT_TRUE(has(log, "Detected moving target. Move start.")) << log;
        ASSERT_EQ(world_.started.size(), 1u);
        EXPECT_EQ(world_.started[0], 1);
        // The route's points, the unit's own cell first, the walk ending 20 away.
        ASSERT_EQ(points.size(), 2u) << log;
        EXPECT_FLOAT_EQ(points[0].x, 0.0f);
        EXPECT_FLOAT_EQ(points[0].z, 0.0f);
        EXPECT_FLOAT_EQ(points[1].x, 20.0f);
        EXPECT_FLOAT_EQ(points[1].z, 0.0f);
        // The node's end releases the unit's move.
        EXPECT_TRUE(fake(1)->movePoints.empty());
        EXPECT_NE(fake(1)->posture & 0x8, 0u);  // crouched for the move
        EXPECT_NE(think_->GetFlags32() & AIThinkTask::kFinished, 0u);
    }
}

TEST_F(AIActionNodesTest, AnAttackFiresAtTheBestTargetOnceActing) {
    unit(1, 1, 0.0f, 0.0f);
    unit(2, 0, 40.0f, 0.0f);
    force();
    // The callback first answers the action start by going from state 2 to 8. Frames 6 and 7 then
    // run in state 9 as the attack, and frame 8 is back in 8. The start has to be answered before
    // frame 6: in that frame the first branch would win and state 9 would be skipped.
    const std::string log = run({"Attack 0", "ThinkEnd"}, 20, [&](int i) {
        if (!world_.started.empty() && world_.state == 2) {
            world_.state = 8;
            world_.moving = 1;
        } else if (i == 6) {
            world_.state = 9;
        } else if (i == 8) {
            world_.state = 8;
        }
    });
    EXPECT_TRUE(has(log, "[SLG][AI] <unit = 1> 'Attack' Target is unit:2. Fire.")) << log;
    EXPECT_NE(std::find(world_.calls.begin(), world_.calls.end(), "push 9 2"), world_.calls.end());
    // The target is also remembered in the force, which is why this test needs force() before the
    // run.
    EXPECT_EQ(ai_->GetForce(1)->lastTarget, 2);
    EXPECT_NE(think_->GetFlags32() & AIThinkTask::kFinished, 0u);
}

TEST_F(AIActionNodesTest, AnOccupationMovesOnWhenDeniedAndWaitsForThePendingRequest) {
    for (int granted : {0, 1}) {
        SCOPED_TRACE(granted);
        world_ = World{};
        unit(1, 1, 0.0f, 0.0f).standsOn = 50;
        world_.forts[50] = {50, 4, 0, 0, 7, 0.0f, 0.0f, 0.0f, {}};
        // The battle is set to state 8 and moving from the outset, so this run needs no callback.
        world_.state = 8;
        world_.moving = 1;
        world_.occupyGranted = granted;
        // The request stays pending through all six frames, so the script must be unfinished after
        // run() whether the occupation was granted or not. Only the log line depends on the grant.
        world_.pending = 1;
        std::string log = run({"Occupy", "ThinkEnd"}, 6);
        EXPECT_NE(std::find(world_.calls.begin(), world_.calls.end(), "occupy 50"),
                  world_.calls.end());
        EXPECT_EQ(has(log, "[SLG][AI] <unit = 1> Occupy Target id 50."), granted != 0) << log;
        EXPECT_EQ(think_->GetFlags32() & AIThinkTask::kFinished, 0u);
        world_.pending = 0;
        // Captured only to keep the output of these two frames off the console.
        testing::internal::CaptureStdout();
        frames(2);
        testing::internal::GetCapturedStdout();
        EXPECT_NE(think_->GetFlags32() & AIThinkTask::kFinished, 0u);
    }
}

// Type 2 runs first and gives the reference goal; types 0, 7 and 11 must then log the same one.
TEST_F(AIActionNodesTest, TypesZeroAndElevenMoveAsTheRandomType) {
    std::vector<std::string> goals;
    for (int type : {2, 0, 7, 11}) {
        SCOPED_TRACE(type);
        world_ = World{};
        unit(1, 1, 0.0f, 0.0f);
        unit(2, 0, 150.0f, 150.0f);
        // Seeded again before every run, so that each type draws the same random numbers.
        SvSetRandSeedA(99);
        const std::string log =
            run({"Move " + std::to_string(type) + " - - 100 100", "ThinkEnd"}, 2);
        const size_t at = log.find("-> Searching route");
        // Has to stop the test here, because substr throws when its start is npos.
        ASSERT_NE(at, std::string::npos) << log;
        // Cuts from the match to the end of its line. With no newline left the length is far too
        // large, and substr clamps it to the end of the log.
        goals.push_back(log.substr(at, log.find('\n', at) - at));
    }
    for (const std::string& g : goals)
        EXPECT_EQ(g, goals[0]);
}
