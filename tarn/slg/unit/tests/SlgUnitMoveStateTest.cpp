// MOVE on a fake behaviour that walks at a set velocity, over fixture ground, steered by a fake
// pad (the camera looks down -z, so the stick's x is world x and pushing down is world +z).
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tarn/slg/ai/AISystem.h"
#include "tarn/slg/core/SlgSystem.h"
#include "tarn/slg/core/network/NetworkProcess.h"
#include "tarn/slg/core/packet/SlgNetCmd.h"
#include "tarn/slg/unit/SlgUnitHelpers.h"
#include "tarn/slg/unit/SlgUnitMessage.h"
#include "tarn/slg/unit/SlgUnitStates.h"
#include "tarn/slg/unit/SlgVehicle.h"
#include "tarn/slg/unit/tests/SlgUnitTestSupport.h"

namespace {

using namespace unittest;

float g_stickX = 0.0f;
float g_stickY = 0.0f;
// Ground height = slope x z (for z > 0); attributes for every point.
float g_slope = 0.0f;
uint32_t g_attributes = 3;
int g_probeAnswer = 0;
int32_t g_probeKind = 1;
int g_probeEntity = 0;
std::vector<int32_t> g_motionKinds;

int camera(SvVector* eye, SvVector* look) {
    *eye = {0.0f, 0.0f, 10.0f, 1.0f};
    *look = {0.0f, 0.0f, 0.0f, 1.0f};
    return 1;
}
void stick(float* x, float* y, float) {
    *x = g_stickX;
    *y = g_stickY;
}
const SlgMoveInputSource kPad = {nullptr, &camera, nullptr, &stick};

int ground(const SlgUnit*, const SvVector* p, SlgUnitGroundPoint* out) {
    out->height = p->z > 0.0f ? g_slope * p->z : 0.0f;
    out->attributes = g_attributes;
    return 1;
}

int probe(SlgUnit*, const SvVector*, SlgObstacleProbe* out) {
    out->kind = g_probeKind;
    out->contact.entity = reinterpret_cast<KdEntity*>(&g_probeEntity) + (g_probeKind == 1 ? 0 : 1);
    out->touched = g_probeAnswer;
    return g_probeAnswer;
}

void recordMotion(SlgNetCmdHeader* p) {
    if (p->category == 2 && p->id == 26)
        g_motionKinds.push_back(reinterpret_cast<SlgNetCmdUnitMotion*>(p)->motionKind);
}

class WalkBehaviour : public SlgBehaviour {
  public:
    WalkBehaviour() { motion_ = 20; }
    void GetMotionVelocity(SvVector* out) const override { *out = velocity; }
    int32_t GetPlayPhase() const override { return 3; }
    void SetMotion(int32_t m) { motion_ = m; }
    SvVector velocity = {0.0f, 0.0f, 1.0f, 0.0f};
};

class MoveVehicle : public SlgVehicle {
  public:
    MoveVehicle(Task* parent, BmMember* m) : SlgVehicle(parent, m), vehicleLink(this, 3, 0) {
        link = &vehicleLink;
    }
    BmUnitVehicleLink vehicleLink;
};

class SlgUnitMoveStateTest : public UnitTestBase {
  protected:
    void SetUp() override {
        UnitTestBase::SetUp();
        g_stickX = g_stickY = 0.0f;
        g_slope = 0.0f;
        g_attributes = 3;
        g_probeAnswer = 0;
        g_probeKind = 1;
        g_motionKinds.clear();
        SlgSetMoveInputSource(&kPad);
        SlgSetUnitGroundPointQuery(&ground);
        SlgSetUnitObstacleProbe(&probe);
        NetworkSetSendHooks(&recordMotion, &recordMotion, nullptr);
        NetworkSetUnreliableSendHooks(&recordMotion, &recordMotion, nullptr);
        BmSlgGameInfo* slg = BmGetSlgGameInfo();
        player_ = &slg->players[1];
        player_->slot = 1;
        player_->memberId = 0;
        slg->SetPlayer(1, player_);
        SlgSetLocalPlayer(player_, nullptr);
    }
    void TearDown() override {
        SlgSetLocalPlayer(nullptr, nullptr);
        SlgSetMoveInputSource(nullptr);
        SlgSetUnitGroundPointQuery(nullptr);
        SlgSetUnitObstacleProbe(nullptr);
        NetworkSetSendHooks(nullptr, nullptr, nullptr);
        NetworkSetUnreliableSendHooks(nullptr, nullptr, nullptr);
        UnitTestBase::TearDown();
    }
    // A soldier at the origin facing +z with `gauge` to move, operated here unless `remote`.
    Soldier* walker(float gauge, bool remote = false) {
        Soldier* s = unit();
        s->behaviour = &bhv_;
        s->member->SetRemainingMove(gauge);
        if (!remote)
            s->BeginOperation(1);
        return s;
    }
    // A vehicle at the origin facing +z with 50 to move, operated here.
    MoveVehicle* driver() {
        BmMember* mem = vehicleMember();
        auto* v = new MoveVehicle(root_, mem);
        v->influenceEntry = &BmGetSlgGameInfo()->battleInfo.influences[0];
        mem->SetBattleAreaIndex(0);
        v->unitId = SlgMakeUnitId(0, 0, ++serial_, mem->GetMemberId());
        SlgUnitSystem::GetInstance()->AttachUnit(v);
        mem->SetRemainingMove(50.0f);
        v->BeginOperation(1);
        return v;
    }
    SlgUnitStateMove* enterMove(SlgUnit* u) {
        SlgUnitChangeStateMessage m(u, kSlgUnitStateMove);
        m.Send();
        frame();
        EXPECT_EQ(u->GetStateId(), kSlgUnitStateMove);
        return static_cast<SlgUnitStateMove*>(u->GetUnitState());
    }
    void request(SlgUnit* u, int32_t serial, int32_t last, float x, float z, int32_t yaw = 0) {
        SlgUnitPostRequestMoveMessage m(u);
        m.SetParam0(serial);
        m.SetParam1(last);
        m.SetParams234(0, yaw, 0);
        m.SetPoint(x, 0.0f, z);
        m.SetParam3f(u->member->GetRemainingMove());
        m.Send();
    }
    WalkBehaviour bhv_;
    BmSlgPlayer* player_ = nullptr;
};

TEST_F(SlgUnitMoveStateTest, AnOperatedSoldierStepsTurnsClimbsAndPaysAsTheGroundAllows) {
    struct Case {
        const char* name;
        float stickX, stickY;  // pad (down = +z)
        float slope;           // ground rise per unit of z
        float gauge;
        bool vault;  // a vault motion runs
        float dz, dx;
        int32_t yaw;
        float gaugeLeft;
        bool ended;
    };
    const Case cases[] = {
        {"pad at rest", 0.0f, 0.0f, 0.0f, 5.0f, false, 0.0f, 0.0f, 0, 5.0f, false},
        {"straight ahead", 0.0f, -1.0f, 0.0f, 5.0f, false, 1.0f, 0.0f, 0, 4.0f, false},
        // 90 degrees off: a fifth of it (3276) is turned, 72 degrees remain: no step.
        {"ninety degrees off", 1.0f, 0.0f, 0.0f, 5.0f, false, 0.0f, 0.0f, 3276, 5.0f, false},
        // A rise of 2.0 over a step of 1 (63 degrees) is refused.
        {"steep and high", 0.0f, -1.0f, 2.0f, 5.0f, false, 0.0f, 0.0f, 0, 5.0f, false},
        // A rise of 0.9 (42 degrees) is taken.
        {"steep but low", 0.0f, -1.0f, 0.9f, 5.0f, false, 1.0f, 0.0f, 0, 4.0f, false},
        // The last 0.5 of the gauge: the whole step is taken, then the state ends.
        {"gauge runs out", 0.0f, -1.0f, 0.0f, 0.5f, false, 1.0f, 0.0f, 0, 0.0f, true},
        {"vaulting pays nothing", 0.0f, -1.0f, 0.0f, 5.0f, true, 1.0f, 0.0f, 0, 5.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Soldier* s = walker(c.gauge);
        *s->GetPositionRef() = {0.0f, 0.0f, 0.0f, 1.0f};
        bhv_.SetMotion(c.vault ? 25 : 20);
        g_slope = c.slope;
        SlgUnitStateMove* m = enterMove(s);
        // A vault follows its motion from the first frame: measure the next one.
        const SvVector from = *s->GetPositionRef();
        const float gauge = s->member->GetRemainingMove();
        g_stickX = c.stickX;
        g_stickY = c.stickY;
        frame();
        const SvVector* p = s->GetPositionRef();
        EXPECT_NEAR(p->z - from.z, c.dz, 1e-4f);
        EXPECT_NEAR(p->x - from.x, c.dx, 1e-4f);
        EXPECT_EQ(s->GetRotationRef()->y, c.yaw);
        EXPECT_NEAR(gauge, c.gauge, 1e-4f);
        EXPECT_NEAR(s->member->GetRemainingMove(), c.gaugeLeft, 1e-4f);
        if (c.ended) {
            EXPECT_EQ(m->endReason, 3);
            EXPECT_TRUE(m->IsCompleted());
            frame();
            EXPECT_EQ(s->GetStateId(), kSlgUnitStateStay);
        } else {
            EXPECT_FALSE(m->IsCompleted());
        }
        g_stickX = g_stickY = 0.0f;
        s->Kill();
        frame();
    }
}

// MOVE stops the behaviour's clock when it ends (play speed 0); STAY starts it again, or the
// motion change MOVE began at its end, and every request queued behind it, would never finish.
TEST_F(SlgUnitMoveStateTest, AMoveThatEndsLeavesTheBehaviourPlayingAtRest) {
    Soldier* s = walker(0.5f);
    enterMove(s);
    g_stickY = -1.0f;
    frame();
    frame();
    ASSERT_EQ(s->GetStateId(), kSlgUnitStateStay);
    EXPECT_FLOAT_EQ(bhv_.GetPlaySpeed(), 1.0f);
}

TEST_F(SlgUnitMoveStateTest, BuddyEffectFourAddsTheBattleTablesMoveBonus) {
    // The first value for a soldier whose job kind (1 here) is not 2.
    BmGetSlgGameInfo()->buddyPairs[4][0] = 0.5f;
    BmGetSlgGameInfo()->buddyPairs[4][1] = 0.25f;
    for (const bool buddy : {false, true}) {
        SCOPED_TRACE(buddy);
        Soldier* s = walker(5.0f);
        *s->GetPositionRef() = {0.0f, 0.0f, 0.0f, 1.0f};
        s->member->SetBuddyBits(buddy ? 0x10u : 0x8u);
        SlgUnitStateMove* m = enterMove(s);
        g_stickY = -1.0f;
        frame();
        EXPECT_NEAR(m->maxSpeed, buddy ? 1.5f : 1.0f, 1e-5f);
        EXPECT_NEAR(s->GetPositionRef()->z, buddy ? 1.5f : 1.0f, 1e-4f);
        EXPECT_NEAR(s->member->GetRemainingMove(), buddy ? 3.5f : 4.0f, 1e-4f);
        g_stickY = 0.0f;
        s->Kill();
        frame();
    }
}

TEST_F(SlgUnitMoveStateTest, AKindOneObstacleIsPushedFifteenTimeUnitsUnlessTheAiDrives) {
    Soldier* s = walker(100.0f);
    SlgUnitStateMove* m = enterMove(s);
    g_stickY = -1.0f;
    g_probeAnswer = 1;
    frame();
    EXPECT_EQ(m->obstacleHint, 4) << "a new obstacle";
    int frames = 1;
    while (m->obstacleHint != 6 && frames < 40) {
        frame();
        ++frames;
        if (m->obstacleHint != 6) {
            EXPECT_EQ(m->obstacleHint, 3);
        }
    }
    EXPECT_EQ(frames, 16) << "the first push and 15 time units more";
    EXPECT_EQ(bhv_.mode, 0x19) << "a vault";
    EXPECT_TRUE(s->HasStatusBits(0x200000)) << "touching";

    // Another kind-1 obstacle starts the count again; a climb (kind 2) needs no push.
    bhv_.mode = 0;
    m->pushedObstacle = &g_probeKind;
    frame();
    EXPECT_EQ(m->obstacleHint, 4);
    g_probeKind = 2;
    frame();
    EXPECT_EQ(m->obstacleHint, 6);
    EXPECT_EQ(bhv_.mode, 0x18);

    // The AI's soldier, walking its route, vaults at once.
    g_probeKind = 1;
    AISystem::Create()->SetActiveForce(0);
    Soldier* a = walker(100.0f, true);
    const SvVector start = {0.0f, 0.0f, 0.0f, 1.0f};
    const SvVector far = {0.0f, 0.0f, 50.0f, 1.0f};
    a->AddRoutePoint(&start, -1);
    a->AddRoutePoint(&far, -1);
    bhv_.mode = 0;
    SlgUnitStateMove* am = enterMove(a);
    frame();
    EXPECT_EQ(am->obstacleHint, 6);
    EXPECT_EQ(bhv_.mode, 0x19);
}

TEST_F(SlgUnitMoveStateTest, AVehicleReversesDrivesOrTurnsInPlaceByTheAngleToItsHeading) {
    struct Case {
        const char* name;
        float stickX, stickY;
        int32_t state;
        float dz, dx;
        int32_t yaw;
    };
    // Speed 1.0 (the stick's full length over 0.2 .. 1.0); the turn rate is 364 a frame.
    const Case cases[] = {
        {"ahead", 0.0f, -1.0f, 4, 1.0f, 0.0f, 0},
        {"behind", 0.0f, 1.0f, 5, -1.0f, 0.0f, 0},
        {"aside", 1.0f, 0.0f, 3, 0.0f, 0.0f, 364},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MoveVehicle* v = driver();
        BmMember* mem = v->member;
        const float gauge = mem->GetRemainingMove();
        enterMove(v);
        g_stickX = c.stickX;
        g_stickY = c.stickY;
        frame();
        EXPECT_EQ(v->GetMoveMotion(), c.state);
        EXPECT_NEAR(v->GetPositionRef()->z, c.dz, 1e-3f);
        EXPECT_NEAR(v->GetPositionRef()->x, c.dx, 1e-3f);
        // Straight behind reads as 32767 units: a reversing vehicle may turn by one.
        EXPECT_LE(std::abs(v->GetRotationRef()->y - c.yaw), 1);
        // Paid: the distance, or 0.1 a degree turned (364 units = 2 degrees).
        const float paid = c.yaw ? 0.2f : 1.0f;
        EXPECT_NEAR(gauge - mem->GetRemainingMove(), paid, 1e-3f);
        g_stickX = g_stickY = 0.0f;
        v->Kill();
        frame();
    }
}

TEST_F(SlgUnitMoveStateTest, AVehicleDrivesOffThenComesToRestInStay) {
    MoveVehicle* v = driver();
    SlgUnitStateMove* m = enterMove(v);
    g_stickY = -1.0f;
    frame();
    EXPECT_EQ(v->GetMoveMotion(), 4) << "forward start";
    frame();
    EXPECT_EQ(v->GetMoveMotion(), 1) << "forward loop";
    // Driving ahead the side points turn opposite ways about the vehicle: right < 0 < left.
    EXPECT_LT(v->trackSpeed[0], 0.0f);
    EXPECT_GT(v->trackSpeed[1], 0.0f);
    m->End();
    frame();
    ASSERT_EQ(v->GetStateId(), kSlgUnitStateStay);
    EXPECT_EQ(v->GetMoveMotion(), 6) << "stop from forward";
    EXPECT_EQ(v->trackSpeed[0], 0.0f);
    EXPECT_EQ(v->trackSpeed[1], 0.0f);
}

TEST_F(SlgUnitMoveStateTest, ARemoteVehicleDrivesToItsRequestAndEndsOnTheFinalOne) {
    MoveVehicle* v = driver();
    v->EndOperation();
    SlgUnitStateMove* m = enterMove(v);
    request(v, 1, 0, 0.0f, 3.0f);
    for (int i = 0; i < 10; ++i)
        frame();
    EXPECT_NEAR(v->GetPositionRef()->z, 3.0f, 1e-3f) << "at most the distance left";
    EXPECT_FALSE(m->IsCompleted());
    request(v, 2, 1, 0.0f, 3.0f);
    frame();
    EXPECT_EQ(m->endReason, 1);
    frame();
    EXPECT_EQ(v->GetStateId(), kSlgUnitStateStay);
}

TEST_F(SlgUnitMoveStateTest, ARemoteSoldierFollowsItsRequestsAndIgnoresOldSerials) {
    Soldier* s = walker(100.0f, true);
    SlgUnitStateMove* m = enterMove(s);
    request(s, 5, 0, 0.0f, 10.0f);
    frame();
    EXPECT_EQ(m->requestSerial, 5u);
    EXPECT_NEAR(s->GetPositionRef()->z, 1.0f, 1e-4f);
    // The same serial, or an older one, changes nothing.
    request(s, 5, 1, 30.0f, 0.0f);
    request(s, 3, 1, 30.0f, 0.0f);
    frame();
    EXPECT_EQ(m->lastRequest, 0);
    EXPECT_FLOAT_EQ(m->requestPosition.x, 0.0f);
    EXPECT_NEAR(s->GetPositionRef()->z, 2.0f, 1e-4f);
    // A final request where the unit stands turns it to the request's yaw and ends the move.
    const SvVector here = *s->GetPositionRef();
    request(s, 6, 1, here.x, here.z, 8192);
    frame();
    EXPECT_EQ(m->endReason, 1);
    EXPECT_EQ(s->GetRotationRef()->y, 8192);
    frame();
    EXPECT_EQ(s->GetStateId(), kSlgUnitStateStay);
    EXPECT_TRUE(g_motionKinds.empty()) << "a unit operated elsewhere reports nothing";
}

TEST_F(SlgUnitMoveStateTest, AnOperatedMoveReportsItsStartProgressAndEnd) {
    Soldier* s = walker(100.0f);
    SlgUnitStateMove* m = enterMove(s);
    g_stickY = -1.0f;
    for (int i = 0; i < 9; ++i)
        frame();
    m->End();
    frame();
    // Start; progress once the timer falls below 0, then 4 time units later (frames 1 and 6),
    // kind 5 while motion 20 runs and 4 for the others; end.
    EXPECT_EQ(g_motionKinds, (std::vector<int32_t>{2, 5, 5, 3}));
    g_motionKinds.clear();
    bhv_.SetMotion(21);
    s->member->SetRemainingMove(100.0f);
    enterMove(s);
    frame();
    EXPECT_EQ(g_motionKinds, (std::vector<int32_t>{2, 4}));
}

}  // namespace
