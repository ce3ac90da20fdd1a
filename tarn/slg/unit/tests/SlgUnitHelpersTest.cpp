// Shared unit helpers (facing, weapon motions, ballistics, the climb angle rule) and the battle
// squad preparation.
#include <gtest/gtest.h>

#include <cmath>

#include "tarn/slg/unit/SlgSquadPrep.h"
#include "tarn/slg/unit/SlgUnitHelpers.h"
#include "tarn/slg/unit/tests/SlgUnitTestSupport.h"

namespace {

TEST(SlgUnitHelpersTest, NodeYawOfItsZAxis) {
    SvMatrix m;
    SvMtxIdentity(&m);
    EXPECT_EQ(SlgGetNodeYaw(&m), 0);
    m.m[2][0] = 1.0f;
    m.m[2][2] = 0.0f;
    EXPECT_EQ(SlgGetNodeYaw(&m), 16384);
    m.m[2][0] = 0.0f;
    m.m[2][2] = -1.0f;
    EXPECT_EQ(SlgGetNodeYaw(&m), 32768);
}

TEST(SlgUnitHelpersTest, AimAndSecondMotionsByWeaponType) {
    struct Case {
        int32_t type, aim, second, upper;
    };
    const Case cases[] = {{18, 110, 111, 0}, {21, 140, 141, 1}, {30, 130, 130, 0},
                          {33, 130, 130, 0}, {31, 130, 131, 0}, {32, 120, 121, 0},
                          {37, 150, 151, 1}, {0, 100, 101, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(SlgGetAimMotion(nullptr, c.type, 1), c.aim);
        int32_t second = -1;
        EXPECT_EQ(SlgGetSecondMotion(&second, nullptr, c.type), c.upper);
        EXPECT_EQ(second, c.second);
    }
    // Types 30 and 33 answer 130 as is, whatever the posture adjustment does.
    SlgSetPostureMotionQuery([](SlgUnit*, int32_t motion) { return motion + 5; });
    EXPECT_EQ(SlgGetAimMotion(nullptr, 33, 0), 130);
    EXPECT_EQ(SlgGetAimMotion(nullptr, 18, 0), 115);
    EXPECT_EQ(SlgGetAimMotion(nullptr, 18, 1), 110);
    SlgSetPostureMotionQuery(nullptr);
    EXPECT_EQ(SlgIsWeaponLaunchType(26), 1);
    EXPECT_EQ(SlgIsWeaponLaunchType(25), 0);
}

TEST(SlgUnitHelpersTest, Ballistics) {
    float v = 0.0f;
    ASSERT_EQ(SlgGetLaunchSpeed(&v, 49.0f), 1);
    EXPECT_FLOAT_EQ(v, 98.0f);
    EXPECT_EQ(SlgGetLaunchSpeed(&v, -1.0f), 0);
    float t = 0.0f;
    ASSERT_EQ(SlgGetTimeAtHeight(&t, 0, 98.0f, 49.0f), 1);  // the top: D = 0
    EXPECT_FLOAT_EQ(t, 1.0f);
    ASSERT_EQ(SlgGetTimeAtHeight(&t, 0, 98.0f, 0.0f), 1);
    EXPECT_FLOAT_EQ(t, 0.0f);
    ASSERT_EQ(SlgGetTimeAtHeight(&t, 1, 98.0f, 0.0f), 1);
    EXPECT_FLOAT_EQ(t, 2.0f);
    EXPECT_EQ(SlgGetTimeAtHeight(&t, 0, 98.0f, 50.0f), 0);  // never that high
    SvMatrix shot;
    SvMtxIdentity(&shot);
    shot.m[3][0] = 1.0f;
    const SvVector vel = {2.0f, 98.0f, 0.0f, 0.0f};
    SvVector p, w;
    SlgGetBallisticPosition(&p, &shot, &vel, 1.0f);
    EXPECT_FLOAT_EQ(p.x, 3.0f);
    EXPECT_FLOAT_EQ(p.y, 49.0f);
    SlgGetBallisticVelocity(&w, &vel, 1.0f);
    EXPECT_FLOAT_EQ(w.y, 0.0f);
}

TEST(SlgUnitHelpersTest, ClimbAngleRule) {
    const SvVector segment = {1.0f, 0.0f, 0.0f, 0.0f};
    struct Case {
        float cosine;
        int ai;
        int32_t result;
    };
    const Case cases[] = {{0.3f, 0, 2}, {-0.3f, 0, 2}, {0.3f, 1, 0}, {0.2f, 0, 0}, {0.0f, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cosine);
        const SvVector d = {c.cosine, 0.0f, std::sqrt(1.0f - c.cosine * c.cosine), 0.0f};
        EXPECT_EQ(SlgClimbAngleResult(&d, &segment, c.ai), c.result);
    }
}

}  // namespace

// ---- Battle squad preparation ----

namespace {

class SlgSquadPrepTest : public unittest::UnitTestBase {
  protected:
    void SetUp() override {
        UnitTestBase::SetUp();
        load({vehicleRecord(1, -1)});
        army_ = BmGetArmyInfo();
        squad_ = army_->GetCurrentSquad();
        ASSERT_NE(squad_, nullptr);
        SvSetRandSeedB(7);
    }
    bool inSquad(const BmMember* m) const {
        for (int32_t k = 0; k < squad_->GetCount(); ++k)
            if (squad_->GetMemberId(k) == m->GetMemberId())
                return true;
        return false;
    }
    BmArmyInfo* army_ = nullptr;
    BmSquad* squad_ = nullptr;
};

TEST_F(SlgSquadPrepTest, AnArmyFillsItsSquadUpToItsSize) {
    std::vector<BmMember*> soldiers;
    for (int i = 0; i < 8; ++i)
        soldiers.push_back(member());
    BmMember* custom = army_->GetMemberList().AddVehicle(1);
    ASSERT_NE(custom, nullptr);
    // Fixed participants name the first soldier's character five times: it takes one place.
    for (int32_t& slot : BmGetSlgGameInfo()->battleInfo.characterSlots)
        slot = soldiers[0]->GetCharId();
    BmPrepareBattleSquad(1);
    EXPECT_EQ(squad_->GetCount(), 9);
    EXPECT_TRUE(inSquad(soldiers[0]));
    EXPECT_TRUE(inSquad(custom));
    // Without fixed ones, outside the network mission kind, only random soldiers join.
    BmPrepareBattleSquad(0);
    EXPECT_EQ(squad_->GetCount(), 8);
    EXPECT_FALSE(inSquad(custom));
    for (const BmMember* s : soldiers)
        EXPECT_TRUE(inSquad(s));
}

}  // namespace
