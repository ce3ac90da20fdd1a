#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "tarn/gameinfo/GameInfo.h"
#include "tarn/slg/ai/AISystem.h"
#include "tarn/slg/unit/tests/SlgUnitTestSupport.h"
#include "tools/tarnfixtures/NadBuilder.h"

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
    // Creep (prone) and get up again; a soldier may stand up for a shot.
    EXPECT_EQ(h.posture(me->unitId, kAIPostureCanStopCreep), 0);
    EXPECT_EQ(h.posture(me->unitId, kAIPostureCreep), 1);
    EXPECT_TRUE(me->IsProne());
    EXPECT_EQ(h.posture(me->unitId, kAIPostureCreep), 0);
    EXPECT_EQ(h.posture(me->unitId, kAIPostureCanStopCreep), 1);
    EXPECT_EQ(h.posture(me->unitId, kAIPostureStopCreep), 1);
    EXPECT_FALSE(me->IsProne());
    EXPECT_EQ(h.posture(me->unitId, kAIPostureStopCreep), 0);
    EXPECT_EQ(h.posture(me->unitId, kAIPostureMayChange), 1);
    EXPECT_EQ(h.posture(-5, kAIPostureMayChange), 0);
    // Its defence is the member's front armour; no map: no stronghold to occupy.
    EXPECT_FLOAT_EQ(h.defence(me->unitId, 40.0f), me->GetArmour(0));
    EXPECT_EQ(h.defence(-5, 40.0f), 0.0f);
    EXPECT_EQ(h.canOccupy(me->unitId, 104), 0);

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

// A computer unit made at a placement loads the unit scripts its placement's AI block names
// and hands them to the AI, one per force mode; a slot whose file is missing gives none.
TEST_F(SlgUnitAiTest, AUnitFromAPlacementHandsTheAiItsScripts) {
    SlgUnitLink();
    const tarnfix::Bytes first = tarnfix::nadScript({"NoAction", "ThinkEnd"});
    const tarnfix::Bytes second = tarnfix::nadScript({"ThinkEnd"});
    files_.add("ai_unit_00_001.nad", first);
    files_.add("ai_unit_01_002.nad", second);
    BmSlgGameInfo* slg = BmGetSlgGameInfo();
    slg->StartBattle();
    // A map placement record: valid (word 4), area 0 (byte 17); its AI block at 192 names
    // scripts 1, 1002, 1 and 3 (not on the disc).
    std::vector<uint8_t> record(208, 0);
    record[4] = 1;
    const int16_t numbers[4] = {1, 1002, 1, 3};
    std::memcpy(record.data() + 192 + 8, numbers, sizeof numbers);
    BmPlacedUnit* placed = slg->AddPlacedUnit();
    ASSERT_NE(placed, nullptr);
    placed->Set(record.data(), 0);
    SlgUnit* u = SlgUnitSystem::Create(root_)->CreateUnitFromPlacement(member(), 0);
    ASSERT_NE(u, nullptr);
    // The army's member has no battle player to build an id from: the test names the unit.
    u->unitId = SlgMakeUnitId(4, 1, 9, u->member->GetMemberId());
    settle(u);
    for (int i = 0; i < 10; ++i)
        frame();
    AISystemUnit v;
    ASSERT_EQ(AISystemGetUnit(u->unitId, &v), 1);
    const uint32_t sizes[4] = {uint32_t(first.size()), uint32_t(second.size()),
                               uint32_t(first.size()), 0};
    for (int slot = 0; slot < 4; ++slot) {
        SCOPED_TRACE(slot);
        EXPECT_EQ(v.scriptSizes[slot], sizes[slot]);
        EXPECT_EQ(v.scripts[slot] != nullptr, sizes[slot] != 0);
    }
    EXPECT_EQ(std::memcmp(v.scripts[1], second.data(), second.size()), 0);
    // A unit of the player's has none.
    Soldier* mine = unit(0);
    ASSERT_EQ(AISystemGetUnit(mine->unitId, &v), 1);
    for (int slot = 0; slot < 4; ++slot)
        EXPECT_EQ(v.scripts[slot], nullptr);
}
