#include <gtest/gtest.h>

#include <string>

#include "tarn/script/vm/ScriptParamManager.h"
#include "tarn/script/vm/ScriptValue.h"
#include "tarn/slg/ai/AIUnit.h"
#include "tarn/slg/ai/tests/AiWorld.h"
#include "tools/tarnfixtures/NadBuilder.h"

using namespace aitest;

namespace {

class AIUnitTest : public AiWorldTest {
  protected:
    AIUnit* make(int32_t id) { return new AIUnit(root_, id); }
};

}  // namespace

TEST_F(AIUnitTest, WithoutAHostileUnitTheTargetListIsEmpty) {
    unit(1, 1, 0.0f, 0.0f);
    unit(3, 1, 20.0f, 0.0f);  // a friend is no target
    AIUnit* a = make(1);
    a->RefreshParams();
    EXPECT_EQ(a->GetTargetCount(), 0);
    EXPECT_EQ(a->GetValidCount(), 0);
    EXPECT_EQ(a->GetParam(2), 0);
    EXPECT_EQ(a->GetTargetId(0), -1);
    // An undiscovered hostile is no target either.
    unit(2, 0, 30.0f, 0.0f);
    discover(2, 0);
    a->RefreshParams();
    EXPECT_EQ(a->GetTargetCount(), 0);
    discover(2);
    a->RefreshParams();
    EXPECT_EQ(a->GetTargetCount(), 1);
    EXPECT_EQ(a->GetParam(2), 30);
}

TEST_F(AIUnitTest, TargetScoresByPriorityDistanceAndHitPointShare) {
    unit(1, 1, 0.0f, 0.0f);
    unit(2, 0, 0.0f, 0.0f);           // on the unit's own position, full HP
    unit(3, 0, 30.5f, 0.0f).hp = 40;  // 40 %
    unit(4, 0, 0.0f, 12.0f).hp = 80;  // 80 %
    AIUnit* a = make(1);
    a->priorities[3] = 7;
    a->RebuildTargets(0);
    ASSERT_EQ(a->GetTargetCount(), 3);
    EXPECT_EQ(a->FindTarget(2)->score, 7);
    EXPECT_EQ(a->FindTarget(3)->score, 37);
    EXPECT_EQ(a->FindTarget(4)->score, 19);
    // Ascending: the nearest first.
    EXPECT_EQ(a->GetTargetId(0), 2);
    EXPECT_EQ(a->GetTargetId(1), 4);
    EXPECT_EQ(a->GetTargetId(2), 3);
    // Mode 1 with ratio 0.5 keeps only the target below half HP, its score scaled down.
    EXPECT_EQ(a->ScoreTargets(1, 0.5f), 1);
    EXPECT_EQ(a->GetValidCount(), 1);
    EXPECT_EQ(a->GetTargetId(0), 3);
    EXPECT_EQ(a->FindTarget(3)->score, 15);  // ceil(37 x 0.4)
    EXPECT_EQ(a->FindTarget(2)->score, -1);
    EXPECT_EQ(a->FindTarget(4)->score, -1);
    // A negative priority of the kind excludes it.
    a->priorities[3] = -1;
    EXPECT_EQ(a->ScoreTargets(0, 0.0f), 0);
}

TEST_F(AIUnitTest, SplashWeaponsAndTheFriendsNearTheTarget) {
    // A weak launcher (kind 11, class 6, type 1) of splash radius 10 beside a rifle: taken only
    // when its splash marks it.
    struct Case {
        const char* what;
        float victimX;  // the second enemy character, from the target at 50
        float friendX;  // a friend of the unit (-1: none)
        int lowest, highest;
    } cases[] = {
        {"one victim: about half the calls", 55.0f, -1.0f, 60, 140},
        {"two victims: every call", 55.0f, -1.0f, 200, 200},
        {"a friend next to the target: never", 55.0f, 52.0f, 0, 0},
        {"no victim: never", 90.0f, -1.0f, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        world_.units.clear();
        FakeUnit& me = unit(1, 1, 0.0f, 0.0f);
        me.weapons[1] = {1, 5, 11, 1, 200.0f, 0.0f, 10.0f, 10.0f, 0.0f};
        unit(2, 0, 50.0f, 0.0f);
        unit(3, 0, c.victimX, 0.0f);
        if (std::string(c.what).rfind("two", 0) == 0)
            unit(5, 0, 50.0f, 5.0f);
        if (c.friendX >= 0.0f)
            unit(4, 1, c.friendX, 0.0f);
        AIUnit* a = make(1);
        a->SetTargets(a->BuildTargets(0));
        int launcher = 0;
        for (int i = 0; i < 200; ++i)
            launcher += a->SelectWeapon(2, 0) == 1;
        EXPECT_GE(launcher, c.lowest);
        EXPECT_LE(launcher, c.highest);
        a->Kill();
    }
}

TEST_F(AIUnitTest, WeaponChoiceByClassSuitabilityPowerAndRange) {
    FakeUnit& me = unit(1, 1, 0.0f, 0.0f);
    // Slot 0 rifle (class 1: 2 against people, 0 against vehicles), slot 2 cannon (kind 9,
    // class 5: 1 against people, 2 against vehicles) with range 40.
    me.weapons[2] = {1, 5, 9, 0, 40.0f, 0.0f, 0.0f, 30.0f, 90.0f};
    unit(2, 0, 50.0f, 0.0f);
    unit(3, 0, 20.0f, 0.0f, 0);  // a vehicle
    AIUnit* a = make(1);
    EXPECT_EQ(a->SelectWeapon(2, 0), 2);  // the lower rating wins against people
    EXPECT_EQ(a->SelectWeapon(2, 1), 0);  // out of the cannon's range
    EXPECT_EQ(a->SelectWeapon(3, 0), 2);  // the rifle cannot hurt a vehicle
    me.weapons[2].count = 0;
    EXPECT_EQ(a->SelectWeapon(3, 1), -1);  // nothing held
    EXPECT_EQ(a->SelectWeapon(99, 0), -1);
}

TEST_F(AIUnitTest, ParametersAndIllegalIndexes) {
    FakeUnit& me = unit(1, 1, 0.0f, 0.0f);
    me.hp = 45;
    me.actionCounter = 3;
    me.memberStatus = 0x28;
    unit(2, 0, 15.0f, 0.0f);
    AIUnit* a = make(1);
    a->RefreshParams();
    EXPECT_EQ(a->GetParam(0), 45);
    EXPECT_EQ(a->GetParam(1), 30);
    EXPECT_EQ(a->GetParam(2), 15);
    EXPECT_EQ(a->GetParam(3), 1);
    EXPECT_EQ(a->GetParam(4), 1);
    EXPECT_EQ(a->GetParam(7), 1);  // one hostile within 0.8 x 200
    EXPECT_EQ(a->GetParam(10), 1);
    for (int32_t index : {4000, 4001})
        EXPECT_EQ(a->GetParam(index), 0);
    for (int32_t index : {12, 3999}) {
        testing::internal::CaptureStdout();
        EXPECT_EQ(a->GetParam(index), 0);
        const std::string log = testing::internal::GetCapturedStdout();
        EXPECT_TRUE(
            has(log, "[AI] error: Illegal AI Unit parameter index " + std::to_string(index) + "."))
            << log;
    }
    // A unit that is gone gives a failed unit AI.
    testing::internal::CaptureStdout();
    AIUnit* gone = make(77);
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_NE(gone->GetStatus() & AIUnit::kFailed, 0u);
    EXPECT_TRUE(has(log, "[AI] error: cannot make AI Unit id = 77. ( SlgUnit is not exist )"));
    EXPECT_EQ(gone->GetScore(), -255);
}

TEST_F(AIUnitTest, ScoreFromTheEvaluationRowAndTheScript) {
    (new ScriptParamManager(root_))->InitFlags(256, 256, 16, 64, 32, 16);
    aiGrid(tarnfix::grdUniform(20, 20, 100));
    tarnfix::Bytes script = tarnfix::nadScript({"ThinkEnd"}, {"ScoreAdd 7", "ThinkEnd"});
    int32_t row[16] = {};
    FakeUnit& me = unit(1, 1, 0.0f, 0.0f);
    me.evaluation = row;
    me.scripts[0] = script.data();
    me.scriptSizes[0] = uint32_t(script.size());
    unit(2, 0, 30.0f, 0.0f);
    // An all-zero row: the script's score only.
    EXPECT_EQ(make(1)->GetScore(), 7);
    // Kind 0 (a valid target) 100; kind 4 with b = 0: 5 per run ended, plus one.
    row[1] = 100;
    row[7] = 5;
    AIUnit* a = make(1);
    EXPECT_EQ(a->GetScore(), 7 + 100 + 5);
    a->runCount = 2;
    EXPECT_EQ(a->GetScore(), 7 + 100 + 15);
    // Kind 8: flag 3 of type 1 equal to 4; a string there never matches.
    int32_t flagRow[16] = {};
    flagRow[13] = 9;
    flagRow[14] = 3;
    flagRow[15] = 4;
    me.evaluation = flagRow;
    me.scripts[0] = nullptr;  // no script and no common script: no script score
    const struct {
        ScriptValue flag;
        int32_t score;
    } flags[] = {{ScriptValue::Int(4), 9},
                 {ScriptValue::Float(4.7f), 9},
                 {ScriptValue::Int(5), 0},
                 {ScriptValue::String("4"), 0}};
    for (const auto& f : flags) {
        SetScriptFlag(1, 3, f.flag);
        testing::internal::CaptureStdout();
        EXPECT_EQ(make(1)->GetScore(), f.score);
        const std::string log = testing::internal::GetCapturedStdout();
        EXPECT_EQ(has(log, "[AI] Score condition satisfied once or over."), f.score != 0);
    }
}
