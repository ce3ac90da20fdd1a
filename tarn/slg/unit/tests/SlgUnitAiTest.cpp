#include <gtest/gtest.h>

#include "tarn/slg/ai/AISystem.h"
#include "tarn/slg/unit/tests/SlgUnitTestSupport.h"

using namespace unittest;

namespace {

class SlgUnitAiTest : public UnitTestBase {};

}  // namespace

// What the AI reads of a real unit and what it changes: the unit's view, the relation of the
// influences, the posture, and its move points as the route it walks in its MOVE state.
TEST_F(SlgUnitAiTest, TheAiReadsASoldierAndHandsItItsRoute) {
    SlgUnitLink();
    Soldier* me = unit(1, 80);
    Soldier* enemy = unit(0);
    settle(me);
    settle(enemy);
    me->EnterBattle();
    enemy->EnterBattle();
    enemy->GetPositionRef()->x = 30.0f;
    frame();
    const AISystemUnitHooks& h = AISystemGetUnitHooks();

    AISystemUnit v;
    ASSERT_EQ(AISystemGetUnit(me->unitId, &v), 1);
    EXPECT_EQ(v.influence, 1);
    EXPECT_EQ(v.side, 1);
    EXPECT_EQ(v.hp, 80);
    EXPECT_EQ(v.character, 1);
    EXPECT_EQ(v.vehicle, 0);
    EXPECT_EQ(v.state, kSlgUnitStateStay);
    EXPECT_EQ(AISystemGetUnit(enemy->unitId, &v), 1);
    EXPECT_EQ(v.x, 30.0f);
    EXPECT_EQ(AISystemGetUnit(-5, &v), 0);
    // The mission's relation: sides 0 and 1 hostile, a side with itself friendly.
    EXPECT_EQ(h.relation(0, 1), 1);
    EXPECT_EQ(h.relation(1, 1), 2);

    // Crouch and stand up again.
    EXPECT_EQ(h.posture(me->unitId, kAIPostureCanCrouch), 1);
    EXPECT_EQ(h.posture(me->unitId, kAIPostureCrouch), 1);
    EXPECT_TRUE(me->IsCrouching());
    EXPECT_EQ(h.posture(me->unitId, kAIPostureCanStopCrouch), 1);
    EXPECT_EQ(h.posture(me->unitId, kAIPostureStopCrouch), 1);
    EXPECT_FALSE(me->IsCrouching());

    // Move points become the unit's route; the unit walks it in its MOVE state.
    const SvVector a{10.0f, 0.0f, 0.0f, 1.0f}, b{20.0f, 0.0f, 0.0f, 1.0f};
    EXPECT_EQ(h.addMovePoint(me->unitId, &a, -1), 1);
    EXPECT_EQ(h.addMovePoint(me->unitId, &b, -1), 1);
    ASSERT_NE(me->routeHead, nullptr);
    EXPECT_EQ(me->routeHead->x, 10.0f);
    h.clearMovePoints(me->unitId);
    EXPECT_EQ(me->routeHead, nullptr);
    EXPECT_EQ(h.moveDone(me->unitId), 1);
    h.startMove(me->unitId);
    frame();
    EXPECT_EQ(me->GetStateId(), kSlgUnitStateMove);
    EXPECT_EQ(h.moveDone(me->unitId), 0);
}
