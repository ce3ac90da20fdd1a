#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tarn/slg/ai/AIForce.h"
#include "tarn/slg/ai/AIThinkTask.h"
#include "tarn/slg/ai/AIUnit.h"
#include "tarn/slg/ai/tests/AiWorld.h"
#include "tools/tarnfixtures/NadBuilder.h"

using namespace aitest;

namespace {

// A computer phase from the phase hand-over to END_PHASE: the force's script, the area group,
// the unit AI running its assembled script (an offense move, then an attack) and the battle's
// states as the battle system would answer them.
class AIPhaseTest : public AiWorldTest {
  protected:
    struct Result {
        std::string log;
        std::vector<std::string> calls;
        float x = 0.0f, z = 0.0f;
        int frames = 0;
    };
    Result play() {
        world_ = World{};
        SvSetRandSeedA(0x1234567);
        SvSetRandSeedB(0x7654321);
        delete ai_;
        ai_ = new AISystem(root_);
        aiGrid(tarnfix::grdUniform(40, 20, 100));
        static const uint8_t area[4] = {1};
        slg_->battleInfo.areas[0].record = area;
        slg_->players[1].commandPoints = 10;
        // The computer's soldier at the west end; the player's unit it sees 150 east.
        FakeUnit& me = unit(1, 1, 0.0f, 50.0f);
        me.scripts[0] = script_.data();
        me.scriptSizes[0] = uint32_t(script_.size());
        unit(2, 0, 150.0f, 50.0f);
        forceScript_ = tarnfix::nadScript({"SetForceActionCount 4", "ThinkEnd"});
        testing::internal::CaptureStdout();
        ai_->CreateForces();
        frames(1);
        ai_->GetForce(1)->GetThink()->SetScript(forceScript_.data(), uint32_t(forceScript_.size()));
        ai_->SetActiveForce(1);
        ai_->StartThink();
        Result r;
        size_t seen = 0;
        for (; r.frames < 200 && !ended(); ++r.frames) {
            frames(1);
            answer(seen);
        }
        r.log = testing::internal::GetCapturedStdout();
        r.calls = world_.calls;
        r.x = fake(1)->x;
        r.z = fake(1)->z;
        return r;
    }
    bool ended() const {
        return std::find(world_.calls.begin(), world_.calls.end(), "state 4") != world_.calls.end();
    }
    // The battle system's side: the unit's action starts MOVE, a run move walks the unit to its
    // last move point, an attack holds ATTACK for a frame, the end of the unit AI's script ends
    // the unit's action.
    void answer(size_t& seen) {
        FakeUnit* u = fake(1);
        for (; seen < world_.calls.size(); ++seen) {
            const std::string& c = world_.calls[seen];
            if (c == "run" && !u->movePoints.empty()) {
                u->x = u->movePoints.back().x;
                u->z = u->movePoints.back().z;
                u->state = 10005;
                world_.moveEnded = 1;
            } else if (c.rfind("push 9 ", 0) == 0) {
                world_.state = 9;
                u->posture |= 0x100;
                ++seen;
                return;
            }
        }
        if (world_.state == 9) {
            world_.state = 8;
            return;
        }
        if (world_.state == 2 && !world_.started.empty() && u->selectable) {
            world_.state = 8;
            world_.moving = 1;
        }
        AIUnit* a = ai_->FindUnitAI(1);
        if (a && (a->GetThinkStep() == 2 || a->GetThinkStep() == 3) && world_.state == 8) {
            world_.state = 2;
            world_.moving = 0;
            world_.moveEnded = 0;
            u->state = 10002;
            u->selectable = 0;
        }
    }
    tarnfix::Bytes script_ = tarnfix::nadScript({"Move 4 - - 60 60", "Attack 0", "ThinkEnd"},
                                                {"ScoreAdd 1", "ThinkEnd"});
    tarnfix::Bytes forceScript_;
};

}  // namespace

TEST_F(AIPhaseTest, TheComputerMovesItsSoldierAttacksAndEndsItsPhase) {
    const Result first = play();
    ASSERT_TRUE(ended()) << first.log;
    // Moved east along its route towards the player's unit, then fired at it.
    EXPECT_GT(first.x, 20.0f) << first.log;
    EXPECT_LT(first.x, 100.0f);
    EXPECT_TRUE(has(first.log, "[SLG][AI] <unit = 1> Action Score = 1.")) << first.log;
    EXPECT_TRUE(has(first.log, "[SLG][AI] <unit = 1> -> Searching route to Grid")) << first.log;
    EXPECT_TRUE(has(first.log, "[SLG][AI] <unit = 1> 'Attack' Target is unit:2. Fire."))
        << first.log;
    EXPECT_TRUE(has(first.log, "[SLG][AI] <unit = 1> **** Unit AI End. ****")) << first.log;
    EXPECT_TRUE(has(first.log, "[SLG][AI] <force = 1> **** Force AI End. ****")) << first.log;
    const std::vector<std::string>& c = first.calls;
    const auto at = [&](const std::string& what) {
        return std::find(c.begin(), c.end(), what) - c.begin();
    };
    // The battle was in MOVE already (START_UNIT_ACTION leads there): no MOVE request.
    EXPECT_EQ(at("move"), std::ptrdiff_t(c.size()));
    EXPECT_LT(at("run"), at("push 9 2"));
    EXPECT_LT(at("push 9 2"), at("state 4"));
    EXPECT_EQ(world_.started, std::vector<int32_t>{1});
    EXPECT_EQ(slg_->players[1].commandPoints, 4);
    // A second run of the same phase repeats it line for line.
    const Result second = play();
    EXPECT_EQ(second.log, first.log);
    EXPECT_EQ(second.calls, first.calls);
    EXPECT_EQ(second.frames, first.frames);
    EXPECT_EQ(second.x, first.x);
}
