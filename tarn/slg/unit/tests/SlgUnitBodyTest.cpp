// Soldier and vehicle bodies: turning in one step, the appearance blink, the landform
// condition, the single-model turret, arms by weapon type, the posture rule and the standing
// unit's turn requests with their sync packets.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "tarn/framework/KdMlxResource.h"
#include "tarn/framework/ResourceServer.h"
#include "tarn/gameinfo/BmVehicleEachInfo.h"
#include "tarn/slg/ai/tests/AiGridFixture.h"
#include "tarn/slg/battle/BmBhvEffectInfo.h"
#include "tarn/slg/core/SlgSystem.h"
#include "tarn/slg/core/network/NetworkProcess.h"
#include "tarn/slg/effect/SlgEffectComponent.h"
#include "tarn/slg/effect/SlgEffectHooks.h"
#include "tarn/slg/effect/SlgWeaponEffect.h"
#include "tarn/slg/map/SlgConditionServer.h"
#include "tarn/slg/unit/SlgUnitArms.h"
#include "tarn/slg/unit/SlgUnitBehaviour.h"
#include "tarn/slg/unit/SlgUnitClasses.h"
#include "tarn/slg/unit/SlgUnitMessage.h"
#include "tarn/slg/unit/SlgUnitMotion.h"
#include "tarn/slg/unit/SlgUnitStates.h"
#include "tarn/slg/unit/tests/SlgUnitTestSupport.h"
#include "tarn/sv/object/SvModel.h"
#include "tarn/sv/object/SvObjectManager.h"
#include "tarn/yq/YqTag.h"
#include "tools/tarnfixtures/BhvBuilder.h"
#include "tools/tarnfixtures/ModelBuilder.h"

namespace {

using namespace unittest;

std::vector<std::vector<uint8_t>> g_sent;
void capturePacket(SlgNetCmdHeader* p) {
    const auto* b = reinterpret_cast<const uint8_t*>(p);
    g_sent.emplace_back(b, b + p->size);
}
int32_t word(const std::vector<uint8_t>& b, size_t at) {
    int32_t v;
    std::memcpy(&v, &b[at], 4);
    return v;
}

class SlgUnitBodyTest : public UnitTestBase {
  protected:
    void SetUp() override {
        UnitTestBase::SetUp();
        g_sent.clear();
        NetworkSetSendHooks(nullptr, &capturePacket, nullptr);
        NetworkSetUnreliableSendHooks(nullptr, &capturePacket, nullptr);
    }
    void TearDown() override {
        NetworkSetSendHooks(nullptr, nullptr, nullptr);
        NetworkSetUnreliableSendHooks(nullptr, nullptr, nullptr);
        UnitTestBase::TearDown();
    }
    template <class T>
    T* standing(T* u) {
        u->unitId = 0x100 + ++serial_;
        u->RequestChangeState(kSlgUnitStateStay);
        frame();
        EXPECT_EQ(u->GetStateId(), kSlgUnitStateStay);
        return u;
    }
    SlgStayTurn& turnOf(SlgUnit* u) { return static_cast<SlgUnitStateStay*>(u->GetState())->turn; }
    void post(SlgUnit* u, int32_t code, int32_t requester, int32_t sequence, int32_t a,
              int32_t b = 0) {
        SlgUnitPostMessage m(u, kSlgUnitStateStay, code);
        m.SetParam0(requester);
        m.SetParam1(sequence);
        m.SetParam2(a);
        m.SetInt(3, b);
        m.Send();
        frame();
    }
};

TEST_F(SlgUnitBodyTest, TurnToAtOnceOrPending) {
    auto* c = new SlgEnCharacter(root_, member());
    const struct {
        int32_t stored;
        int pending;
    } cases[] = {{5461, 1}, {5460, 0}, {-5462, 1}, {0, 0}};
    for (const auto& k : cases) {
        c->GetRotationRef()->y = 1000;
        c->charFlags = 0;
        c->targetHeading = (1000 + k.stored) & 0xFFFF;
        c->TurnTo(20000);
        EXPECT_EQ((c->charFlags & SlgCharacter::kTurnPending) != 0, k.pending != 0) << k.stored;
        EXPECT_EQ(c->GetYaw(), k.pending ? 1000 : 20000) << k.stored;
        EXPECT_EQ(c->targetHeading, k.pending ? 20000 : (1000 + k.stored) & 0xFFFF);
    }
    // A pending turn ends in one phase-2 step and marks a large turn.
    c->GetRotationRef()->y = 1000;
    c->targetHeading = 7000;
    c->TurnTo(20000);
    frame();
    EXPECT_EQ(c->GetYaw(), 20000);
    EXPECT_NE(c->charFlags & SlgCharacter::kLargeTurn, 0u);
    frame();
    EXPECT_EQ(c->charFlags & SlgCharacter::kTurnPending, 0u);
    c->Kill();
    frame();
}

TEST_F(SlgUnitBodyTest, ASoldierGivesCoverByItsRecordUnlessMarkedOrConcealed) {
    // The character record's flags word (+12): 0x8 gives cover, 0x10 (the member's own mark)
    // takes it away; a concealed soldier gives none.
    auto* c = new SlgEnCharacter(root_, member());
    ASSERT_NE(c->GetLink(), nullptr);
    ASSERT_NE(c->GetLink()->GetCharacterEntry(), nullptr);
    auto* record = const_cast<uint8_t*>(c->GetLink()->GetCharacterEntry()->record);
    const struct {
        uint32_t flags;
        bool concealed;
        int32_t cover;
    } cases[] = {{0x8, false, 1},  {0x9, false, 1}, {0x0, false, 0},        {0x10, false, 0},
                 {0x18, false, 0}, {0x8, true, 0},  {0xFFFFFFE7u, false, 0}};
    for (const auto& k : cases) {
        std::memcpy(record + 12, &k.flags, 4);
        if (k.concealed)
            c->SetHiddenFlags(SlgCollisionObject::kConcealed);
        else
            c->ClearHiddenFlags(SlgCollisionObject::kConcealed);
        EXPECT_EQ(c->GetRecordFlag8(), k.cover) << std::hex << k.flags << " " << k.concealed;
        EXPECT_EQ(c->IsCoverObject(), k.cover != 0);
    }
    const uint32_t none = 0;
    std::memcpy(record + 12, &none, 4);
    c->Kill();
    frame();
}

// The battle effects ask the unit whether it hides its effects (and so refuses its fire
// effects): while it is unseen, concealed or in another area than the one shown.
TEST_F(SlgUnitBodyTest, AUnitHidesItsEffectsWhileItIsNotDrawn) {
    SlgUnitLink();
    const SlgEffectUnitHooks& hooks = SlgGetEffectUnitHooks();
    ASSERT_NE(hooks.hidesEffects, nullptr);
    ASSERT_NE(hooks.suppressesFire, nullptr);
    auto* c = new SlgEnCharacter(root_, member());
    const SlgWeaponEffectInfo rifle = {100, 0, 0};
    const struct {
        const char* what;
        void (*apply)(SlgUnit*);
        int hides;
    } cases[] = {
        {"seen", [](SlgUnit* u) { u->Show(); }, 0},
        {"unseen", [](SlgUnit* u) { u->Hide(); }, 1},
        {"seen again", [](SlgUnit* u) { u->Show(); }, 0},
        {"concealed", [](SlgUnit* u) { u->SetHiddenFlags(SlgCollisionObject::kConcealed); }, 1},
        {"revealed", [](SlgUnit* u) { u->ClearHiddenFlags(SlgCollisionObject::kConcealed); }, 0},
        {"other area", [](SlgUnit* u) { u->unitFlags2 |= SlgUnit::kOtherArea; }, 1},
        {"shown area", [](SlgUnit* u) { u->unitFlags2 &= ~SlgUnit::kOtherArea; }, 0},
    };
    for (const auto& k : cases) {
        k.apply(c);
        EXPECT_EQ(hooks.hidesEffects(c), k.hides) << k.what;
        EXPECT_EQ(hooks.suppressesFire(c, &rifle, 0) != 0, k.hides != 0) << k.what;
        EXPECT_EQ(hooks.suppressesFire(c, &rifle, 1) != 0, k.hides != 0) << k.what;
    }
    EXPECT_EQ(hooks.hidesEffects(nullptr), 0);
    // Designed effects on a unit carry its influence's number.
    ASSERT_NE(hooks.influence, nullptr);
    EXPECT_EQ(hooks.influence(unit(1)), 1);
    EXPECT_EQ(hooks.influence(unit(0)), 0);
    c->Kill();
    frame();
    SlgSetEffectUnitHooks(nullptr);
}

TEST_F(SlgUnitBodyTest, TheAppearanceBlinkStartsHiddenAndEndsShown) {
    auto* battle = new SlgSystem(root_, 0);  // its view flag is set
    auto* c = new SlgEnCharacter(root_, member());
    c->member->SetBattleAreaIndex(0);
    c->StartAppearBlink();
    EXPECT_FALSE(c->IsShown());  // created hidden
    std::vector<int> shown;
    for (int i = 0; i < 42; ++i) {
        frame();
        shown.push_back(c->IsShown());
    }
    EXPECT_EQ(shown[0], 0);
    EXPECT_EQ(shown[1], 1);
    EXPECT_EQ(shown[38], 0);
    EXPECT_EQ(shown[39], 1);  // the last blink frame
    EXPECT_EQ(shown[40], 1);
    EXPECT_EQ(shown[41], 1);
    int changes = 0;
    for (int i = 1; i < 40; ++i)
        changes += shown[size_t(i)] != shown[size_t(i) - 1];
    EXPECT_EQ(changes, 39);
    c->Kill();
    battle->Kill();
    frame();
}

TEST_F(SlgUnitBodyTest, EnteringLandformElevenPostsOneConditionRequest) {
    aitest::makeGridSystem(root_, aitest::gridLayer(4, 4));
    // Landform 11 on cell (1, 1), 2 on cell (0, 0).
    AISystemSetLandformQuery([](const SvVector* p) -> int32_t {
        const AIGridCell* cell = SlgAiGridCellAt(p);
        return cell && cell->x == 1 && cell->y == 1   ? 11
               : cell && cell->x == 0 && cell->y == 0 ? 2
                                                      : -1;
    });
    auto* c = new SlgEnCharacter(root_, member());
    c->unitId = 77;
    BmGetSlgGameInfo()->GetSlice()->actingUnitId = 77;
    SlgConditionServer* conditions = SlgConditionServer::GetInstance();
    ASSERT_NE(conditions, nullptr);
    *c->GetPositionRef() = {5.0f, 0.0f, 5.0f, 1.0f};
    frame();
    EXPECT_EQ(c->landform, 2);
    *c->GetPositionRef() = {15.0f, 0.0f, 15.0f, 1.0f};
    frame();
    frame();
    EXPECT_EQ(c->landform, 11);
    ASSERT_EQ(conditions->GetCount(), 1);
    auto* r = static_cast<SlgAbnormalStateRecord*>(conditions->GetHead());
    EXPECT_EQ(r->state, 25);
    EXPECT_EQ(r->unitId, 77);
    EXPECT_EQ(r->extra, -1);
    EXPECT_EQ(r->showEffect, 1);
    EXPECT_NE(r->flags & SlgConditionRecord::kApplyOnRemove, 0u);
    // Leaving clears the status the condition gave.
    c->member->SetStatus(25, true);
    *c->GetPositionRef() = {5.0f, 0.0f, 5.0f, 1.0f};
    frame();
    EXPECT_FALSE(c->member->HasStatus(25));
    c->Kill();
    frame();
    AISystemSetLandformQuery(nullptr);
    AISystem::Destroy();
}

TEST_F(SlgUnitBodyTest, TheSingleModelTurretSlews) {
    auto* v = new SlgEnVehicle(root_, vehicleMember());
    EXPECT_EQ(*v->TagWord(), YqMakeTag("SEVE"));
    BmGetVehicle(3)->turnLimitB = 1000;
    const struct {
        int32_t yaw, target, speed, after;
    } cases[] = {
        {0, 100, 1000, 100},      // within a step: snaps
        {40000, 0, 1000, 41000},  // m above 32768: up by the step
        {30000, 0, 1000, 29000},  // below it: down
        {40000, 0, 50, 40100},    // below 100 a frame still turns 100
        {65000, 100, 1000, 100},  // across zero
    };
    for (const auto& c : cases) {
        BmGetVehicle(3)->turnLimitB = c.speed;
        v->turretYaw = c.yaw;
        v->targetYaw = c.target;
        v->gunPitch = v->targetPitch = 0;
        v->StepTurret(1.0f);
        EXPECT_EQ(v->turretYaw, c.after) << c.yaw << " " << c.target << " " << c.speed;
    }
    // Attack animations: looping types take the loop time, type 52 changes nothing.
    v->StartAttackAnimation(nullptr);
    EXPECT_EQ(v->lastWeaponType, 24);
    EXPECT_EQ(v->attackAnimMode, 1);
    v->Kill();
    frame();
}

TEST_F(SlgUnitBodyTest, ArmsBySlotAndTheAmmunitionNode) {
    EXPECT_EQ(SlgArmSlotOfType(21), 5);
    EXPECT_EQ(SlgArmSlotOfType(23), 5);
    EXPECT_EQ(SlgArmSlotOfType(20), -1);
    EXPECT_EQ(SlgArmSlotOfType(33), -1);
    const struct {
        int32_t type;
        int32_t slot;
    } table[] = {{18, 1}, {19, 2}, {22, 5}, {30, 3}, {31, 3}, {32, 4}, {9, 0}, {0, 0}};
    for (const auto& t : table)
        EXPECT_EQ(SlgArmSlotOfType(t.type), t.slot) << t.type;
    const struct {
        int32_t type, hold;
    } holds[] = {{18, 111}, {20, 141}, {23, 141}, {30, 131}, {32, 121}, {37, 151}, {9, 101}};
    for (const auto& h : holds)
        EXPECT_EQ(SlgArmHoldMotion(h.type), h.hold) << h.type;
}

TEST_F(SlgUnitBodyTest, MotionRules) {
    const struct {
        int32_t id;
        int f8, f10, still;
        int32_t out;
    } posture[] = {
        {104, 1, 0, 0, 109}, {105, 1, 0, 0, 105}, {158, 1, 0, 0, 158}, {100, 0, 1, 0, 105},
        {100, 0, 0, 0, 100}, {0, 1, 1, 0, 5},     {10, 0, 1, 0, 12},   {15, 0, 1, 0, 17},
        {30, 0, 1, 0, 35},   {-1, 0, 1, 0, -1},   {0, 1, 0, 0, 3},     {0, 1, 0, 1, 4},
        {10, 1, 0, 0, 11},   {15, 1, 0, 0, 16},   {30, 1, 0, 0, 31},   {0, 0, 0, 1, 1},
        {0, 0, 0, 0, 0},     {10, 0, 0, 1, 10},
    };
    for (const auto& p : posture)
        EXPECT_EQ(SlgPostureMotion(p.id, p.f8, p.f10, p.still), p.out) << p.id;
    const struct {
        int32_t landform, sound, dust;
    } steps[] = {{1, 301012, -1}, {2, 301012, -1}, {6, 301014, -1},
                 {10, 301014, 9}, {11, 301014, 9}, {3, 301009, 3},
                 {9, 301009, 3},  {7, 301009, 44}, {0, 301009, -1}};
    for (const auto& s : steps) {
        EXPECT_EQ(SlgFootstepSound(s.landform), s.sound) << s.landform;
        EXPECT_EQ(SlgFootstepDust(s.landform), s.dust) << s.landform;
    }
}

TEST_F(SlgUnitBodyTest, BodyTurnRequestsSetTheirSpeed) {
    auto* c = standing(new SlgEnCharacter(root_, member()));
    const struct {
        int32_t away;
        int32_t speed;
    } cases[] = {{16384, 3276}, {100, 20}, {4, 182}, {0, 182}, {-16384, 3276}};
    for (const auto& k : cases) {
        c->GetRotationRef()->y = 1000;
        post(c, kSlgUnitStayMsgRotateAngleY, -1, 0, 1000 + k.away);
        EXPECT_EQ(turnOf(c).turnSpeed, k.speed) << k.away;
    }
    // The turn takes about five updates and ends at the target.
    c->GetRotationRef()->y = 0;
    post(c, kSlgUnitStayMsgRotateAngleY, -1, 0, 16384);
    EXPECT_EQ(turnOf(c).IsTurnFinished(), 0);
    for (int i = 0; i < 6; ++i)
        frame();
    EXPECT_EQ(turnOf(c).IsTurnFinished(), 1);
    EXPECT_EQ(c->GetYaw(), 16384);
    c->Kill();
    frame();
}

TEST_F(SlgUnitBodyTest, SyncPacketsAreRateLimited) {
    auto* c = standing(new SlgEnCharacter(root_, member()));
    SlgStayTurn& t = turnOf(c);
    // Two local turn requests less than 4.0 frame units apart send one 2/27.
    post(c, kSlgUnitStayMsgRotateAngleY, -1, 0, 3000);
    post(c, kSlgUnitStayMsgRotateAngleY, -1, 0, 6000);
    ASSERT_EQ(g_sent.size(), 1u);
    EXPECT_EQ(g_sent[0].size(), 32u);
    EXPECT_EQ(g_sent[0][4], 2);
    EXPECT_EQ(g_sent[0][5], 27);
    EXPECT_EQ(word(g_sent[0], 8), 1);
    EXPECT_EQ(word(g_sent[0], 12), c->GetUnitId());
    EXPECT_EQ(word(g_sent[0], 16), 3000);
    // Two stops in a row send one 2/29, with the heading reached.
    post(c, kSlgUnitStayMsgStopRotateAngleY, -1, 0, 0);
    post(c, kSlgUnitStayMsgStopRotateAngleY, -1, 0, 0);
    ASSERT_EQ(g_sent.size(), 2u);
    EXPECT_EQ(g_sent[1][5], 29);
    EXPECT_EQ(word(g_sent[1], 8), 2);
    EXPECT_EQ(word(g_sent[1], 16), t.turnHeading);
    EXPECT_EQ(t.turnTarget, t.turnHeading);
    // After four frame units a rotate request sends again, and lets a stop send again.
    for (int i = 0; i < 4; ++i)
        frame();
    post(c, kSlgUnitStayMsgRotateAngleY, -1, 0, 9000);
    post(c, kSlgUnitStayMsgStopRotateAngleY, -1, 0, 0);
    ASSERT_EQ(g_sent.size(), 4u);
    EXPECT_EQ(g_sent[2][5], 27);
    EXPECT_EQ(g_sent[3][5], 29);
    // Another member's request: its sequence becomes ours, stale repeats are ignored, and it
    // never sends.
    post(c, kSlgUnitStayMsgRotateAngleY, 2, 40, 12000);
    EXPECT_EQ(t.syncSequence, 40u);
    EXPECT_EQ(t.requester, 2);
    EXPECT_EQ(t.turnTarget, 12000);
    post(c, kSlgUnitStayMsgRotateAngleY, 2, 40, 13000);
    EXPECT_EQ(t.turnTarget, 12000);
    post(c, kSlgUnitStayMsgStopRotateAngleY, 3, 5, 14000);
    EXPECT_EQ(t.turnTarget, 14000);
    EXPECT_EQ(t.syncSequence, 5u);
    EXPECT_EQ(g_sent.size(), 4u);
    // The next packet from this machine carries that sequence plus 1.
    for (int i = 0; i < 4; ++i)
        frame();
    post(c, kSlgUnitStayMsgRotateAngleY, -1, 0, 100);
    ASSERT_EQ(g_sent.size(), 5u);
    EXPECT_EQ(word(g_sent[4], 8), 6);
    // A turret request to a soldier changes nothing and sends nothing.
    post(c, kSlgUnitStayMsgRotateHeadAngleXY, -1, 0, 10, 20);
    EXPECT_EQ(g_sent.size(), 5u);
    c->Kill();
    frame();
}

TEST_F(SlgUnitBodyTest, TurretRequestsAimAVehicle) {
    auto* v = standing(new SlgEnVehicle(root_, vehicleMember()));
    v->GetRotationRef()->y = 0;
    post(v, kSlgUnitStayMsgRotateHeadAngleXY, -1, 0, 300, 5000);
    EXPECT_EQ(v->targetYaw, 5000);
    EXPECT_EQ(v->targetPitch, (-300) & 0xFFFF);
    ASSERT_EQ(g_sent.size(), 1u);
    EXPECT_EQ(g_sent[0][5], 28);
    EXPECT_EQ(word(g_sent[0], 16), 300);
    EXPECT_EQ(word(g_sent[0], 20), 5000);
    // A body-turn request leaves a vehicle's heading alone.
    const int32_t before = turnOf(v).turnTarget;
    post(v, kSlgUnitStayMsgRotateAngleY, -1, 0, 9999);
    EXPECT_EQ(turnOf(v).turnTarget, before);
    v->Kill();
    frame();
}

}  // namespace

namespace {

// A placed fire effect takes a soldier's heading, its behaviour's aim pitch in degrees (set by
// the aim pose) and its position, and the battle effect manager places the effect by them; a
// soldier without a behaviour and a vehicle give no pose.
TEST_F(SlgUnitBodyTest, ASoldiersFirePoseCarriesItsAimPitch) {
    SlgUnitLink();
    const SlgEffectUnitHooks& hooks = SlgGetEffectUnitHooks();
    ASSERT_NE(hooks.firePose, nullptr);
    tarnfix::BhvDesc d;
    d.states = {{1, {}, {}}};
    tarnfix::BhvTrackDesc t;
    t.kind = 2;
    t.keys = {{0.0f, 1.0f}, {10.0f, 1.0f}};
    d.sets = {{1, 0, {t}}};
    std::vector<uint8_t> image = tarnfix::bhv(d);
    auto* c = new SlgEnCharacter(root_, member());
    int32_t heading = -1;
    float pitch = -1.0f;
    SvVector at{};
    EXPECT_EQ(hooks.firePose(c, &heading, &pitch, &at), 0);  // no behaviour yet
    ASSERT_NE(SlgCreateUnitBehaviour(c, image.data(), image.size()), nullptr);
    *c->GetPositionRef() = {12.0f, 3.0f, -7.0f, 1.0f};
    c->GetRotationRef()->y = 0x2000;
    // Aimed up along (0, 1, 1): 45 degrees.
    const SvVector up = {0.0f, 1.0f, 1.0f, 0.0f};
    SlgSetUnitAimPose(c, 1, &up, nullptr);
    ASSERT_EQ(hooks.firePose(c, &heading, &pitch, &at), 1);
    EXPECT_EQ(heading, 0x2000);
    EXPECT_NEAR(pitch, 45.0f, 0.01f);
    EXPECT_EQ(at.x, 12.0f);
    EXPECT_EQ(at.y, 3.0f);
    EXPECT_EQ(at.z, -7.0f);
    // The battle effect manager places the soldier's fire effect 40 (weapon type 2400) by it.
    struct Placed : SlgDesignedEffects {
        int Exists() override { return 1; }
        int LoadResource(uint64_t, uint64_t, int) override { return 1; }
        int CheckEnableResource(uint64_t) override { return 1; }
        int32_t CreateEffectByParam(int32_t p, uint64_t, int32_t, int32_t, int32_t) override {
            parameter = p;
            return 5;
        }
        void SetMatrix(int32_t, const SvMatrix* m) override {
            placed = 1;
            matrix = *m;
        }
        void Play(int32_t, float d) override { delay = d; }
        int32_t parameter = -1;
        int placed = 0;
        SvMatrix matrix{};
        float delay = -1.0f;
    } placed;
    SlgSetDesignedEffects(&placed);
    auto* effects = new SlgEffectManager(root_);
    effects->LoadResources(0);
    frame();
    ASSERT_EQ(effects->IsReady(), 1);
    c->Show();
    const SlgWeaponEffectInfo launcher = {2400, 0, 0};
    EXPECT_EQ(effects->CreateFireEffect(c, &launcher, 0, 0), 5);
    EXPECT_EQ(placed.parameter, 40);
    ASSERT_EQ(placed.placed, 1);
    EXPECT_EQ(placed.delay, 36.0f);
    // Forward (row 2) between +x and +z, tilted 45 degrees; 11 above the soldier.
    EXPECT_NEAR(placed.matrix.m[2][0], 0.5f, 1e-3f);
    EXPECT_NEAR(std::fabs(placed.matrix.m[2][1]), 0.7071f, 1e-3f);
    EXPECT_NEAR(placed.matrix.m[2][2], 0.5f, 1e-3f);
    EXPECT_EQ(placed.matrix.m[3][0], 12.0f);
    EXPECT_EQ(placed.matrix.m[3][1], 14.0f);
    EXPECT_EQ(placed.matrix.m[3][2], -7.0f);
    effects->Kill();
    auto* v = new SlgEnVehicle(root_, vehicleMember());
    EXPECT_EQ(hooks.firePose(v, &heading, &pitch, &at), 0);
    EXPECT_EQ(hooks.firePose(nullptr, &heading, &pitch, &at), 0);
    c->Kill();
    v->Kill();
    frame();
    SlgSetDesignedEffects(nullptr);
    SlgSetEffectUnitHooks(nullptr);
}

TEST_F(SlgUnitBodyTest, TheUnitsBehaviourPlaysThroughTheManager) {
    ASSERT_NE(GetBhvManager(), nullptr);  // made by the unit system
    tarnfix::BhvDesc d;
    d.states = {{1, {}, {}}, {2, {}, {}}};
    tarnfix::BhvTrackDesc t;
    t.kind = 2;
    t.keys = {{0.0f, 1.0f}, {10.0f, 1.0f}};
    d.sets = {{1, 0, {t}}, {2, 1, {t}}};
    d.otherOrder = true;
    std::vector<uint8_t> image = tarnfix::bhv(d);
    auto* c = new SlgEnCharacter(root_, member());
    SlgUnitBehaviour* b = SlgCreateUnitBehaviour(c, image.data(), image.size());
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(c->behaviour, b);
    ASSERT_NE(b->GetBhvUnit(), nullptr);
    EXPECT_EQ(GetBhvManager()->count, 1);
    frame();  // the first update enters the state defined last
    EXPECT_EQ(b->GetCurrentMotion(), 2);
    EXPECT_EQ(b->GetRequestStatus(2), 2);
    // The unit plays no motion: a request switches at once.
    EXPECT_EQ(b->RequestMotion(1), 3);
    EXPECT_EQ(b->GetCurrentMotion(), 1);
    EXPECT_EQ(b->RequestMotion(9), 2);
    c->Kill();
    frame();
    EXPECT_EQ(GetBhvManager()->count, 0);  // the unit's behaviour unit went with it
}

}  // namespace

namespace {

SvModel* g_armModel = nullptr;

TEST_F(SlgUnitBodyTest, ArmsFollowTheMembersWeapons) {
    // Weapons 46..50 of types 21, 23, 20, 33 and 9 (six rounds each).
    const int32_t types[] = {21, 23, 20, 33, 9};
    std::vector<tarnfix::QzeRecord> weapons;
    for (int32_t i = 0; i < 5; ++i)
        weapons.push_back(R("BmQzWeaponInfo", 128)
                              .i32(16, types[i])
                              .i16(82, int16_t(46 + i))
                              .i8(121, 6)
                              .i8(122, 0x7F));
    for (int32_t t : types)
        weapons.push_back(R("BmQzWeaponTypeInfo", 24).i32(0, t));
    load(weapons);
    // An arm model with the ammunition node.
    SvObjectManager::ClearInstance();
    ASSERT_EQ(SvObjectManager::Create(nullptr), 1);
    tarnfix::GuestBuffer buffer(tarnfix::build(
        tarnfix::hmdl({tarnfix::rootedNodes(0, {TSlgArms::kMuzzleNodeId, TSlgArms::kAmmoNodeId})}),
        false));
    g_armModel = new SvModel(buffer.as<SvChunkHeader>(), 0);  // the object manager's
    SlgArmsModelSource source;
    source.model = [](const BmWeaponEntry*) { return g_armModel; };
    SlgSetArmsModelSource(&source);

    auto* c = new SlgEnCharacter(root_, member());
    for (int32_t s = 0; s < 4; ++s)
        c->member->PutWeapon(s, 46 + s);
    CSlgArmsInterface* arms = c->CreateArmsInterface();
    ASSERT_NE(arms->GetArm(5), nullptr);  // the type-21 weapon; type 23 finds the slot taken
    EXPECT_EQ(arms->GetArm(5)->weapon, c->member->GetWeapon(0));
    for (int32_t s : {0, 1, 2, 3, 4})
        EXPECT_EQ(arms->GetArm(s), nullptr) << s;                 // types 20 and 33 have none
    EXPECT_EQ(arms->GetArm(5)->armFlags & TSlgArms::kShown, 0u);  // types 18-23 start hidden
    EXPECT_EQ(arms->GetArm(5)->ammoNode, -1);
    // A delayed arm shows from the fourth draw on (it needs its hand node to draw at all).
    c->SetWeaponNodeParam(5, 3.0f);
    EXPECT_NE(arms->GetArm(5)->armFlags & TSlgArms::kShown, 0u);
    EXPECT_FLOAT_EQ(arms->GetArm(5)->showDelay, 3.0f);
    // The battle effects' weapon model: the arm of the selected slot's weapon; none for a
    // weapon without an arm.
    SlgUnitLink();
    const SlgEffectUnitHooks& effects = SlgGetEffectUnitHooks();
    ASSERT_NE(effects.weaponModel, nullptr);
    ASSERT_EQ(c->member->SelectWeapon(0), 1);
    EXPECT_EQ(effects.weaponModel(c), arms->GetArm(5)->model);
    // An effect that follows the weapon's muzzle finds the node in that model.
    c->unitId = SlgMakeUnitId(0, 0, 99, c->member->GetMemberId());
    SlgUnitSystem::GetInstance()->AttachUnit(c);
    EXPECT_EQ(SlgNodeFollowComponent(c->unitId, 0x4432001, 0, 0, -1.0f).GetNodeIndex(), 1);
    ASSERT_EQ(c->member->SelectWeapon(2), 1);  // type 20
    EXPECT_EQ(effects.weaponModel(c), nullptr);
    EXPECT_EQ(SlgNodeFollowComponent(c->unitId, 0x4432001, 0, 0, -1.0f).GetNodeIndex(), -1);
    ASSERT_EQ(c->member->SelectWeapon(0), 1);
    SlgSetEffectUnitHooks(nullptr);

    // A type-9 weapon: its ammunition node shows while it has rounds.
    for (int32_t s = 0; s < 5; ++s)
        c->member->ClearWeapon(s);
    c->member->PutWeapon(0, 50);
    arms = c->CreateArmsInterface();
    TSlgArms* rifle = arms->GetArm(0);
    ASSERT_NE(rifle, nullptr);
    EXPECT_NE(rifle->armFlags & TSlgArms::kShown, 0u);
    ASSERT_EQ(rifle->ammoNode, 2);
    EXPECT_EQ(rifle->IsAmmoShown(), 0);  // hidden when made
    UpdateAmmoNodes(c);
    EXPECT_EQ(rifle->IsAmmoShown(), 1);
    c->member->ConsumeWeaponCount(0, -c->member->GetWeaponCount(0));
    EXPECT_EQ(c->member->GetWeaponCount(0), 0);
    UpdateAmmoNodes(c);
    EXPECT_EQ(rifle->IsAmmoShown(), 0);
    c->member->RefillWeaponCount(0);
    UpdateAmmoNodes(c);
    EXPECT_EQ(rifle->IsAmmoShown(), 1);
    HideAllArms(c);
    EXPECT_EQ(rifle->armFlags & TSlgArms::kShown, 0u);
    SlgSetArmsModelSource(nullptr);
    c->Kill();
    frame();
    SvObjectManager::Update();
    SvObjectManager::Destroy();
}

TEST_F(SlgUnitBodyTest, AnArmTakesTheModelOfItsWeaponsContainer) {
    SvObjectManager::ClearInstance();
    ASSERT_EQ(SvObjectManager::Create(nullptr), 1);
    // The weapon's container: a model with the muzzle and ammunition nodes.
    files_.add("tnWeapon.mlx", tarnfix::build(tarnfix::mlxFile({tarnfix::hmdl({tarnfix::rootedNodes(
                                   0, {TSlgArms::kMuzzleNodeId, TSlgArms::kAmmoNodeId})})})));
    ResourceServer* rs = ResourceServer::GetInstance();
    const uint64_t id = RcsvCreateResource(kRcsvTypeMlx, "/data/resource/unit", "tnWeapon.mlx");
    ASSERT_NE(id, 0u);
    rs->EnableResource(id);
    for (int i = 0; i < 60 && rs->GetResourceStatus(id) != kRcsvStatusLoaded; ++i)
        frame();
    ASSERT_EQ(rs->GetResourceStatus(id), kRcsvStatusLoaded);
    const auto* container = static_cast<KdMlxResource*>(rs->GetResource(id));
    // Weapon 51 (type 9) names it by its record's first 64 bits; weapon 52 names nothing.
    load({R("BmQzWeaponInfo", 128)
              .i32(0, int32_t(id & 0xFFFFFFFFu))
              .i32(4, int32_t(id >> 32))
              .i32(16, 9)
              .i16(82, 51)
              .i8(121, 6)
              .i8(122, 0x7F),
          R("BmQzWeaponInfo", 128).i32(16, 9).i16(82, 52).i8(121, 6).i8(122, 0x7F),
          R("BmQzWeaponTypeInfo", 24).i32(0, 9)});
    auto* c = new SlgEnCharacter(root_, member());
    c->member->PutWeapon(0, 51);
    ASSERT_EQ(SlgWeaponModelId(c->member->GetWeapon(0)), id);
    TSlgArms* rifle = c->CreateArmsInterface()->GetArm(0);
    ASSERT_NE(rifle, nullptr);
    EXPECT_EQ(rifle->model->block.model, container->GetModel(0));
    EXPECT_NE(rifle->model->block.model, nullptr);
    EXPECT_EQ(rifle->muzzleNode, 1);
    EXPECT_EQ(rifle->ammoNode, 2);
    c->member->ClearWeapon(0);
    c->member->PutWeapon(0, 52);
    rifle = c->CreateArmsInterface()->GetArm(0);
    ASSERT_NE(rifle, nullptr);
    EXPECT_EQ(rifle->model->block.model, nullptr);
    EXPECT_EQ(rifle->ammoNode, -1);
    c->Kill();
    frame();
    rs->DisableResource(id);
    rs->DestroyResource(id);
    SvObjectManager::Update();
    SvObjectManager::Destroy();
}

}  // namespace

namespace {

TEST_F(SlgUnitBodyTest, FootstepsFireOncePerPassOfTheMotion) {
    SvObjectManager::ClearInstance();
    ASSERT_EQ(SvObjectManager::Create(nullptr), 1);
    // Motion 0: 30 frames at 60 a second whose root moves only at frame 10.
    tarnfix::MotionSpec m;
    m.length = 30.0f;
    m.rateA = 60.0f;
    m.channels = {tarnfix::poseChannel({{0.0f, {0, 0, 0, 0, 0, 0, 1}},
                                        {9.0f, {0, 0, 0, 0, 0, 0, 1}},
                                        {10.0f, {1, 0, 0, 0, 0, 0, 1}},
                                        {11.0f, {0, 0, 0, 0, 0, 0, 1}},
                                        {30.0f, {0, 0, 0, 0, 0, 0, 1}}},
                                       0xE000)};
    tarnfix::GuestBuffer buffer(tarnfix::build(tarnfix::hmot(m), false));
    SvMotion* motion = new SvMotion(buffer.as<SvChunkHeader>());
    SvMotion* const list[1] = {motion};

    tarnfix::BhvDesc d;
    d.states = {{20, {}, {}}};
    tarnfix::BhvTrackDesc walk;
    walk.kind = 2;
    walk.keys = {{0.0f, 1.0f}, {29.0f, 1.0f}};
    tarnfix::BhvTrackDesc events = walk;
    events.id = 1;
    events.kind = 4;
    d.sets = {{20, 0, {walk, events}}};
    std::vector<uint8_t> image = tarnfix::bhv(d);
    auto* c = new SlgEnCharacter(root_, member());
    c->SetMotionList(list, 1);
    ASSERT_NE(SlgCreateUnitBehaviour(c, image.data(), image.size()), nullptr);
    frame();  // enters state 20
    SlgUnitMoveSound sound(c);
    ASSERT_GE(sound.watchers[0]->GetCount(), 1);
    EXPECT_EQ(sound.currentSet, 20);
    std::vector<int> stepsAt;
    for (int i = 0; i < 65; ++i) {
        frame();
        const int before = sound.GetStepCount();
        sound.Update();
        if (sound.GetStepCount() != before)
            stepsAt.push_back(i);
    }
    // Once a pass, at behaviour time 10, and again after the motion wraps.
    ASSERT_EQ(stepsAt.size(), 2u);
    EXPECT_EQ(stepsAt[1] - stepsAt[0], 30);
    // MOVE owns the unit's movement sound and steps it every update.
    c->RequestChangeState(kSlgUnitStateMove);
    frame();
    ASSERT_EQ(c->GetStateId(), kSlgUnitStateMove);
    auto* move = static_cast<SlgUnitStateMove*>(c->GetUnitState());
    ASSERT_NE(move->moveSound, nullptr);
    for (int i = 0; i < 31 && c->GetStateId() == kSlgUnitStateMove; ++i)
        frame();
    ASSERT_EQ(c->GetStateId(), kSlgUnitStateMove);
    EXPECT_EQ(move->moveSound->GetStepCount(), 1);
    // Killed in MOVE: the state ends before the behaviour it drives goes.
    c->Kill();
    frame();
    delete motion;
    SvObjectManager::Update();
    SvObjectManager::Destroy();
}

TEST_F(SlgUnitBodyTest, ADestroyedVehicleHidesAfterThirtyFramesUnlessTheWreckStays) {
    class Wreck : public SlgEnVehicle {
      public:
        using SlgEnVehicle::SlgEnVehicle;
        int32_t StartUnitEffect(int32_t effect) override { return effect == 27 ? 5 : -1; }
        void StopEffect(int32_t) override {}
        int IsEffectEnded(int32_t) override { return ended; }
        int ended = 0;
    };
    for (int keeps : {0, 1}) {
        auto* v = new Wreck(root_, vehicleMember());
        v->keepsWreck = keeps;
        v->StartDestruction();
        frame();
        EXPECT_EQ(v->destructionEffect, 5);
        EXPECT_EQ(v->IsDestructionEffectOn(), 1);
        for (int i = 0; i < 29; ++i)
            frame();
        EXPECT_EQ(v->hiddenAfterDestruction, 0);
        frame();
        EXPECT_EQ(v->hiddenAfterDestruction, keeps ? 0 : 1) << keeps;
        v->ended = 1;
        frame();
        EXPECT_EQ(v->destroying, 0);
        EXPECT_EQ(v->IsDestructionEffectOn(), 0);
        EXPECT_EQ(v->hiddenAfterDestruction, keeps ? 0 : 1) << keeps;
        v->Kill();
        frame();
    }
}

}  // namespace

namespace {

TEST_F(SlgUnitBodyTest, WeaponHoldMatricesComeFromTheHoldMotion) {
    SvObjectManager::ClearInstance();
    ASSERT_EQ(SvObjectManager::Create(nullptr), 1);
    // Weapon 46 of type 9 (muzzle offset (0, 20, 0)) and 47 of type 18 (rotation reset).
    load({R("BmQzWeaponInfo", 128).i32(16, 9).i16(82, 46).i8(121, 6).i8(122, 0x7F),
          R("BmQzWeaponInfo", 128).i32(16, 18).i16(82, 47).i8(121, 6).i8(122, 0x7F),
          R("BmQzWeaponTypeInfo", 24).i32(0, 9), R("BmQzWeaponTypeInfo", 24).i32(0, 18)});
    // A body of a root and the hand node.
    tarnfix::GuestBuffer body(
        tarnfix::build(tarnfix::hmdl({tarnfix::rootedNodes(0, {TSlgArms::kHandNodeId})}), false));
    SvModel* model = new SvModel(body.as<SvChunkHeader>(), 0);
    // Hold motion 0: the hand 5 up standing, turned a quarter about y; motion 1 (low): 2 up.
    const float q = 0.70710678f;
    SvMotion* motions[2];
    std::vector<std::unique_ptr<tarnfix::GuestBuffer>> buffers;
    for (int i = 0; i < 2; ++i) {
        tarnfix::MotionSpec m;
        m.length = 10.0f;
        m.rateA = 60.0f;
        const float up = i == 0 ? 5.0f : 2.0f;
        m.channels = {tarnfix::poseChannel({{0.0f, {0, 0, 0, 0, 0, 0, 1}}}, 0xE000),
                      tarnfix::poseChannel({{0.0f, {0, up, 0, 0, q, 0, q}}}, 0xE000)};
        buffers.push_back(
            std::make_unique<tarnfix::GuestBuffer>(tarnfix::build(tarnfix::hmot(m), false)));
        motions[i] = new SvMotion(buffers.back()->as<SvChunkHeader>());
    }
    tarnfix::BhvDesc d;
    d.states = {{101, {}, {}}};
    tarnfix::BhvTrackDesc stand, low;
    stand.kind = low.kind = 2;
    stand.target = 0;
    low.target = 1;
    d.sets = {{101, 0, {stand}}, {106, 0, {low}}, {111, 0, {stand}}, {116, 0, {low}}};
    std::vector<uint8_t> image = tarnfix::bhv(d);
    auto* c = new SlgEnCharacter(root_, member());
    ASSERT_EQ(c->SetModel(model), 1);
    c->SetMotionList(motions, 2);
    ASSERT_NE(SlgCreateUnitBehaviour(c, image.data(), image.size()), nullptr);
    SvMatrix hold, lowHold;
    SvVector muzzle, lowMuzzle, aim, lowAim;
    c->member->PutWeapon(0, 46);
    c->GetWeaponHoldMatrices(0, &hold, &lowHold, &muzzle, &lowMuzzle, &aim, &lowAim);
    EXPECT_NEAR(hold.m[3][1], 5.0f, 1e-4f);
    EXPECT_NEAR(lowHold.m[3][1], 2.0f, 1e-4f);
    EXPECT_NEAR(muzzle.y, 25.0f, 1e-3f);  // (0, 20, 0) through the hold
    EXPECT_NEAR(lowMuzzle.y, 22.0f, 1e-3f);
    EXPECT_NEAR(std::fabs(aim.x), 1.0f, 1e-3f);  // the quarter turn
    // The root of motion 0 does not move: a displacement of zero; set 9 has no motion.
    SvVector move;
    EXPECT_EQ(c->behaviour->GetMotionDisplacement(101, &move), 1);
    EXPECT_NEAR(move.x, 0.0f, 1e-5f);
    EXPECT_EQ(c->behaviour->GetMotionDisplacement(9, &move), 0);
    // Type 18 keeps the positions and drops the rotations.
    c->member->PutWeapon(0, 47);
    c->GetWeaponHoldMatrices(0, &hold, &lowHold, &muzzle, &lowMuzzle, &aim, &lowAim);
    EXPECT_NEAR(hold.m[3][1], 5.0f, 1e-4f);
    EXPECT_NEAR(aim.z, 1.0f, 1e-4f);
    EXPECT_NEAR(muzzle.z, 10.0f, 1e-4f);
    // Without a weapon record: the identity and the offset.
    c->member->ClearWeapon(0);
    c->GetWeaponHoldMatrices(0, &hold, &lowHold, &muzzle, &lowMuzzle, &aim, &lowAim);
    EXPECT_NEAR(muzzle.z, 10.0f, 1e-4f);
    EXPECT_NEAR(hold.m[3][1], 0.0f, 1e-4f);
    c->Kill();
    frame();
    for (SvMotion* m : motions)
        delete m;
    SvObjectManager::Update();
    SvObjectManager::Destroy();
}

}  // namespace

namespace {

TEST_F(SlgUnitBodyTest, TheMuzzleNodeGivesTheMuzzleTransform) {
    SvObjectManager::ClearInstance();
    ASSERT_EQ(SvObjectManager::Create(nullptr), 1);
    tarnfix::LodSpec l;
    for (uint32_t id : {0u, SlgSingleModelVehicle::kYawNodeId, SlgSingleModelVehicle::kPitchNodeId,
                        SlgSingleModelVehicle::kMuzzleNodeId}) {
        tarnfix::NodeSpec s;
        s.parent = int(l.nodes.size()) - 1;
        s.id = id;
        s.t[2] = l.nodes.empty() ? 0.0f : 2.0f;
        l.nodes.push_back(s);
    }
    tarnfix::GuestBuffer body(tarnfix::build(tarnfix::hmdl({l}), false));
    auto* v = new SlgEnVehicle(root_, vehicleMember());
    SvMatrix m;
    SvVector at, dir;
    EXPECT_EQ(v->GetMuzzleTransform(&m, &at, &dir), 0);  // no model: no muzzle node
    ASSERT_EQ(v->SetModel(new SvModel(body.as<SvChunkHeader>(), 0)), 1);
    v->SetUpResources();
    EXPECT_EQ(v->yawNode, 1);
    EXPECT_EQ(v->pitchNode, 2);
    EXPECT_EQ(v->muzzleNode, 3);
    *v->GetPositionRef() = {10.0f, 0.0f, 0.0f, 1.0f};
    v->MarkMatrixDirty();
    ASSERT_EQ(v->GetMuzzleTransform(&m, &at, &dir), 1);
    EXPECT_NEAR(at.x, 10.0f, 1e-4f);
    EXPECT_NEAR(at.z, 6.0f, 1e-4f);  // three nodes 2 forward each
    EXPECT_NEAR(dir.z, 1.0f, 1e-4f);
    v->Kill();
    frame();
    SvObjectManager::Update();
    SvObjectManager::Destroy();
}

}  // namespace

namespace {

// A soldier that counts the draws of its body.
class CountedSoldier : public SlgEnCharacter {
  public:
    using SlgEnCharacter::SlgEnCharacter;
    void DrawEntity() override { ++draws; }
    int draws = 0;
};

TEST_F(SlgUnitBodyTest, ASoldierUnderTheTargetMarkStaysDrawnACulledOneDoesNot) {
    auto* c = new CountedSoldier(root_, member());
    c->member->SetBattleAreaIndex(BmGetCurrentBattleArea());
    c->charFlags |= SlgCharacter::kShown;
    const struct {
        const char* what;
        uint32_t status;
        uint32_t unitFlags;
        int drawn;
    } cases[] = {
        {"plain", kSlgStatusAlwaysVisible, 0, 1},
        // Packet 2/39: the unit an attack aims at carries member status bit 0x800.
        {"target mark", kSlgStatusAlwaysVisible | 0x800, 0, 1},
        {"culled", kSlgStatusAlwaysVisible, 0x800, 0},
    };
    for (const auto& k : cases) {
        setStatus(c, k.status);
        c->unitFlags = k.unitFlags;
        c->draws = 0;
        c->Draw();
        EXPECT_EQ(c->draws, k.drawn) << k.what;
    }
    c->Kill();
    frame();
}

}  // namespace

namespace {

TEST_F(SlgUnitBodyTest, AVehicleAnswersForItsLinkItsNameAndItsCarrier) {
    // Fixed vehicle 9 (vehicle 1) runs on the squad's build, which names it.
    BmMember* m = squadVehicle();
    ASSERT_NE(m, nullptr);
    BmVehicleBuild* build = BmGetSquadBuild(-1);
    ASSERT_NE(build, nullptr);
    ASSERT_EQ(build->SetName("Bulldog"), 1);
    auto* v = new SlgEnVehicle(root_, m);
    EXPECT_EQ(v->GetVehicleLink(), &m->Vehicle());
    EXPECT_STREQ(v->GetName(2), "Bulldog");
    // Without a parts model the part forwards answer nothing.
    EXPECT_EQ(v->GetPart(0), nullptr);
    EXPECT_EQ(v->GetPartTexture(0), nullptr);
    EXPECT_EQ(v->GetPartPalette(0), nullptr);
    EXPECT_EQ(v->BuildPartsModel(nullptr, 0, nullptr, 0, nullptr), nullptr);
    // The carrier's position stands for the vehicle's own while one carries it.
    *v->GetPositionRef() = {4.0f, 0.0f, 2.0f, 1.0f};
    v->MarkMatrixDirty();
    SvVector at{};
    v->GetCarrierPosition(&at);
    EXPECT_FLOAT_EQ(at.x, 4.0f);
    EXPECT_FLOAT_EQ(at.z, 2.0f);
    Soldier* s = unit();
    *s->GetPositionRef() = {-7.0f, 1.0f, 3.0f, 1.0f};
    v->carrier = s;
    v->GetCarrierPosition(&at);
    EXPECT_FLOAT_EQ(at.x, -7.0f);
    v->GetCarrierPosition(nullptr);
    // Its two muzzle frames start as the identity; a soldier has none.
    ASSERT_EQ(v->GetMatrixA(), &v->matrixA);
    ASSERT_EQ(v->GetMatrixB(), &v->matrixB);
    for (const SvMatrix* frame : {v->GetMatrixA(), v->GetMatrixB()})
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                EXPECT_EQ(frame->m[r][c], r == c ? 1.0f : 0.0f);
    EXPECT_EQ(s->GetMatrixA(), nullptr);
    EXPECT_EQ(s->GetMatrixB(), nullptr);
    // A vehicle unit over a member that is no vehicle has no link and no name.
    auto* odd = new SlgEnVehicle(root_, member());
    EXPECT_EQ(odd->GetVehicleLink(), nullptr);
    EXPECT_STREQ(odd->GetName(2), "");
    v->carrier = nullptr;
    odd->Kill();
    v->Kill();
    frame();
}

}  // namespace
