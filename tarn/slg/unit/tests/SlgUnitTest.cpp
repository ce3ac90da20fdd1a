/*
 * Checks one battle unit at a time: which state requests its message queue takes, how status bits
 * gate movement, drawing and posture, and what is let go when the unit ends. A request only queues
 * a message, and the state changes when the task system or ProcessMessages dispatches it, so the
 * cases run single phases or whole frames between asking and checking. Many cases walk a table of
 * inputs and set the status word directly through setStatus(). Several install shared hooks or
 * pointers, such as the send hooks, the light source, the designed effects and the current env,
 * and put null back at their end so that later cases start without them.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "tarn/framework/KdMlxResource.h"
#include "tarn/framework/ResourceServer.h"
#include "tarn/slg/core/network/NetworkProcess.h"
#include "tarn/slg/unit/BmUnitLink.h"
#include "tarn/slg/unit/BmUnitMotionPlayer.h"
#include "tarn/slg/unit/tests/SlgUnitTestSupport.h"
#include "tarn/sv/object/SvEnv.h"
#include "tarn/sv/object/SvModel.h"

using namespace unittest;

namespace {

// A soldier that records how its entity draw was set up.
class DrawnSoldier : public Soldier {
  public:
    using Soldier::Soldier;
    // Reads the attributes of the current env at the moment of the draw, because SlgUnit changes
    // them just around this call and restores them afterwards. The base draw is not called, so the
    // soldier records the attributes and does nothing else.
    void DrawEntity() override {
        const SvRenderAttr* a = SvGetCurrentEnv()->attr;
        blend = a->blendMode;
        alpha = a->colourA[3];
        flagsSeen = a->flags;
        ++draws;
    }
    uint8_t blend = 0;
    float alpha = 0.0f;
    uint32_t flagsSeen = 0;
    int draws = 0;
};

}  // namespace

class SlgUnitTest : public UnitTestBase {
  protected:
    // Puts the unit into `state` (made by the factory and left at once).
    void enter(SlgUnit* u, int32_t state) {
        // The request only puts a message in the queue; phase 1 dispatches it and makes the state
        // current. A failed ASSERT leaves this helper alone, and the calling test runs on.
        ASSERT_NE(u->RequestChangeState(state), nullptr);
        system_->RunPhase1();
        ASSERT_EQ(u->GetStateId(), state);
    }
};

// The rows come in pairs that differ in one input, so that each pair isolates one rule. Under
// guard, for example, a plain DAMAGE is refused while the same DAMAGE with a knock-down is taken,
// and at 0 body points a STAY needs the force mark that it does not need while well.
TEST_F(SlgUnitTest, ChangeRequestsAreAcceptedByStateStatusAndRequest) {
    // These are kinds of request, not states: kForcedStay is a STAY message marked as forced, and
    // kKnockDown is a DAMAGE message with a knock-down value.
    enum Request { kStay, kForcedStay, kDamage, kKnockDown, kBlownAway, kMoribund };
    const struct {
        const char* what;
        int32_t state;  // 0: no state yet
        uint32_t status;
        int32_t hp;
        Request request;
        bool accepted;
    } cases[] = {
        {"forced STAY at body 0", 0, 0, 0, kForcedStay, true},
        {"STAY at body 0", 0, 0, 0, kStay, false},
        {"STAY while well", kSlgUnitStateStay, 0, 50, kStay, true},
        {"STAY after DAMAGE without its first flag", kSlgUnitStateDamage, 0, 50, kStay, false},
        {"STAY after MORIBUND without force", kSlgUnitStateMoribund, 0, 50, kStay, false},
        {"forced STAY after MORIBUND", kSlgUnitStateMoribund, 0, 50, kForcedStay, true},
        {"STAY while down", kSlgUnitStateStay, kSlgStatusDown, 50, kStay, false},
        {"knock-down DAMAGE under guard", kSlgUnitStateStay, kSlgStatusGuard, 50, kKnockDown, true},
        {"DAMAGE under guard", kSlgUnitStateStay, kSlgStatusGuard, 50, kDamage, false},
        {"DAMAGE while standing", kSlgUnitStateStay, 0, 50, kDamage, true},
        {"DAMAGE while moving", kSlgUnitStateMove, 0, 50, kDamage, false},
        {"DAMAGE while down pending", kSlgUnitStateStay, kSlgStatusDownPending, 50, kKnockDown,
         false},
        {"BLOWNAWAY while well", kSlgUnitStateStay, 0, 50, kBlownAway, true},
        {"BLOWNAWAY while down pending", kSlgUnitStateStay, kSlgStatusDownPending, 50, kBlownAway,
         false},
        {"MORIBUND at body 0", kSlgUnitStateStay, 0, 0, kMoribund, true},
        {"AIMING-free request at body 0", kSlgUnitStateStay, 0, 0, kDamage, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Soldier* u = unit(0, 50);
        // The state is entered first, while the unit is well and has no status bits. With the
        // row's status or body points already set, the request that prepares the state could
        // itself be refused, as a STAY is while down.
        if (c.state)
            enter(u, c.state);
        setStatus(u, c.status);
        u->SetHp(c.hp);
        // Acceptance is read from the queue: an accepted request shows up as a new head. The
        // results collected in sent do not count.
        KdMessageRecord* queuedBefore = u->GetQueueHead();
        int sent = 0;
        switch (c.request) {
            case kStay:
            case kForcedStay: {
                SlgUnitStayMessage m(u);
                if (c.request == kForcedStay)
                    m.SetForced();
                sent = m.Send();
                break;
            }
            case kDamage:
            case kKnockDown: {
                SlgUnitDamageMessage m(u);
                m.SetParam2(0);
                m.SetParam4(0);
                if (c.request == kKnockDown)
                    m.SetKnockDown(5);
                sent = m.Send();
                break;
            }
            case kBlownAway:
                sent = u->RequestChangeState(kSlgUnitStateBlownAway) != nullptr;
                break;
            case kMoribund:
                sent = u->RequestChangeState(kSlgUnitStateMoribund) != nullptr;
                break;
        }
        (void)sent;
        EXPECT_EQ(u->GetQueueHead() != queuedBefore, c.accepted);
    }
}

TEST_F(SlgUnitTest, AKnockDownFromTheAttackersWeaponOrAPendingOneDecides) {
    Soldier* u = unit(0, 50);
    enter(u, kSlgUnitStateStay);
    // A knock-down already queued holds back a second one and any STAY.
    SlgUnitDamageMessage first(u);
    // No knock-down value is set on this message, yet with 2 here the unit counts as down pending
    // straight after the send. The table above passes 0 and has to call SetKnockDown for a
    // knock-down.
    first.SetParam2(2);
    first.SetParam4(0);
    ASSERT_EQ(first.Send(), 1);
    ASSERT_NE(u->GetQueueHead(), nullptr);
    EXPECT_TRUE(u->IsDownPending());
    SlgUnitStayMessage stay(u);
    stay.SetForced();
    stay.Send();
    // The forced STAY would be taken from a unit without a pending knock-down. A null queueNext
    // shows that the first DAMAGE is still the only record.
    EXPECT_EQ(u->GetQueueHead()->queueNext, nullptr);
    // Vehicles take every request.
    Vehicle* v = unit<Vehicle>(0, 50);
    // Both bits at once would make a soldier refuse: guard stops a plain DAMAGE and down stops a
    // STAY. The vehicle takes the DAMAGE and the BLOWNAWAY all the same.
    setStatus(v, kSlgStatusGuard | kSlgStatusDown);
    SlgUnitDamageMessage hit(v);
    hit.SetParam2(0);
    hit.SetParam4(0);
    hit.Send();
    EXPECT_NE(v->GetQueueHead(), nullptr);
    EXPECT_NE(v->RequestChangeState(kSlgUnitStateBlownAway), nullptr);
}

TEST_F(SlgUnitTest, DownCountsBitTwentyOnlyInAnUnfinishedDamage) {
    Soldier* u = unit();
    // With the down bit alone the unit is down in any case. Once the second bit is added, the
    // answer depends on the state: true only while the current state is a DAMAGE that has not
    // completed.
    const uint32_t both = kSlgStatusDown | kSlgStatusDamageDown;
    setStatus(u, kSlgStatusDown);
    EXPECT_TRUE(u->IsDown());
    setStatus(u, both);
    EXPECT_FALSE(u->IsDown());  // no state
    enter(u, kSlgUnitStateStay);
    EXPECT_FALSE(u->IsDown());
    u->RequestChangeState(kSlgUnitStateDamage);
    system_->RunPhase2();
    system_->RunPhase4();
    // DAMAGE made; a flinch without a behaviour object completes within a few updates.
    u->flags &= ~BmUnit::kPerFrameBits;
    // This dispatch makes DAMAGE the current state. A second dispatch in one frame does nothing,
    // so the per-frame bits have to be clear before the call.
    u->ProcessMessages();
    ASSERT_EQ(u->GetStateId(), kSlgUnitStateDamage);
    EXPECT_TRUE(u->IsDown());
    u->StepState();
    EXPECT_TRUE(u->IsDown()) << "still reacting";
    // The loop ends at completion or after five steps, so a reaction that never finishes fails the
    // next check and does not hang the test. The bits are cleared before each step because no
    // frame runs here to do it.
    for (int i = 0; i < 5 && !u->IsStateCompleted(); ++i) {
        u->flags &= ~BmUnit::kPerFrameBits;
        u->StepState();
    }
    EXPECT_TRUE(u->IsStateCompleted());
    EXPECT_FALSE(u->IsDown());
    setStatus(u, 0);
    EXPECT_FALSE(u->IsDown());
}

// The remaining move is held between 0 and the move base, and the answer is 1 when nothing is
// left. Starting at the base, a cost of a quarter leaves 0.75 of it, a cost of ten bases stops at
// 0 with answer 1, and a cost of minus ten bases refills to exactly one base with answer 0.
TEST_F(SlgUnitTest, ConsumeMoveStaysWithinTheMoveBase) {
    Soldier* u = unit();
    const float base = u->member->GetMoveBase();
    ASSERT_GT(base, 0.0f);
    u->member->SetRemainingMove(base);
    EXPECT_EQ(u->ConsumeMove(base * 0.25f), 0);
    EXPECT_FLOAT_EQ(u->member->GetRemainingMove(), base * 0.75f);
    EXPECT_EQ(u->ConsumeMove(base * 10.0f), 1);
    EXPECT_FLOAT_EQ(u->member->GetRemainingMove(), 0.0f);
    EXPECT_EQ(u->ConsumeMove(-base * 10.0f), 0);
    EXPECT_FLOAT_EQ(u->member->GetRemainingMove(), base);
    // Nothing is paid while the move is locked, while down or with "Infinity Move".
    for (uint32_t bits : {kSlgStatusMoveLock, kSlgStatusDown}) {
        setStatus(u, bits);
        EXPECT_EQ(u->ConsumeMove(base), 0);
        EXPECT_FLOAT_EQ(u->member->GetRemainingMove(), base);
    }
    // The status is cleared first, so the debug switch alone has to keep the move from being paid.
    setStatus(u, 0);
    switchesOn().push_back("Infinity Move");
    EXPECT_EQ(u->ConsumeMove(base), 0);
    EXPECT_FLOAT_EQ(u->member->GetRemainingMove(), base);
}

TEST_F(SlgUnitTest, ConsumeMoveChargesTheLegAbnormalRate) {
    Soldier* u = unit();
    const float base = u->member->GetMoveBase();
    // The cases below need room: at 40 or more, neither the starting value of 30 nor a payment of
    // 15 from the full base runs into a limit.
    ASSERT_GE(base, 40.0f);
    // Movement cost rate 0.5 at offset 0 of the abnormal-state record.
    alignas(4) static uint8_t record[48] = {};
    const float rate = 0.5f;
    // The record is read as raw bytes, so the rate is copied into its first four. The array is
    // static and aligned for a float because the slot keeps a pointer to it; its other fields stay
    // zero.
    std::memcpy(record, &rate, sizeof rate);
    BmRecordSlot* bringOn = BmGetWeaponBringOnUnwholesomeInfo();
    ASSERT_NE(bringOn, nullptr);
    bringOn->record = record;
    struct Case {
        bool legs;
        float paid;
    };
    // Without the flag the rate is not charged; with it 10 costs 15.
    for (const Case c : {Case{false, 10.0f}, Case{true, 15.0f}}) {
        // Effect 25 drives potential flag 0: a duration of 1 turns it on and -1 turns it off. It
        // is set in both cases because they share one unit.
        u->member->SetEffectDuration(25, c.legs ? 1 : -1);
        ASSERT_EQ(u->member->HasPotentialFlag(0), c.legs ? 1 : 0);
        u->member->SetRemainingMove(base);
        // The cost is multiplied by 1 plus the rate while the flag is on: 10 * (1 + 0.5) = 15.
        // With the flag off, the same record leaves the cost at 10.
        EXPECT_EQ(u->ConsumeMove(10.0f), 0);
        EXPECT_FLOAT_EQ(u->member->GetRemainingMove(), base - c.paid) << c.legs;
    }
    // 20 with half more costs all of 30.
    u->member->SetRemainingMove(30.0f);
    // The flag is still on from the last case, so 20 * 1.5 = 30 uses up the move exactly. Reaching
    // 0 without overshooting already answers 1.
    EXPECT_EQ(u->ConsumeMove(20.0f), 1);
    EXPECT_FLOAT_EQ(u->member->GetRemainingMove(), 0.0f);
    // Without the record nothing more is charged.
    bringOn->record = nullptr;
    u->member->SetRemainingMove(base);
    // The leg flag is still on, so the missing record alone brings the cost back to 10. The null
    // also detaches the slot from the test's array.
    u->ConsumeMove(10.0f);
    EXPECT_FLOAT_EQ(u->member->GetRemainingMove(), base - 10.0f);
}

TEST_F(SlgUnitTest, StatusMaskFortySixIsOutOfTheBattle) {
    Soldier* u = unit();
    // Some move has to be left, or CanMove could answer false for want of it and the status bits
    // would not be what is tested.
    u->member->SetRemainingMove(10.0f);
    // The three bits make up the mask: 0x2 + 0x4 + 0x40 = 0x46. Each is tried alone because any
    // one of them is enough.
    for (uint32_t bits : {0x2u, 0x4u, 0x40u}) {
        setStatus(u, bits);
        EXPECT_TRUE(u->IsOutOfBattle()) << bits;
        EXPECT_FALSE(u->CanMove()) << bits;
        EXPECT_FALSE(u->CanAttackNow()) << bits;
        EXPECT_EQ(u->FindStrongholdAt(nullptr), nullptr);
    }
    // Bits next to those of the mask, to show that it reaches no further. 0x1 is the mark of a
    // unit on the field.
    for (uint32_t bits : {0x1u, 0x8u, 0x20u, 0x80u}) {
        setStatus(u, bits);
        EXPECT_FALSE(u->IsOutOfBattle()) << bits;
        EXPECT_TRUE(u->CanMove()) << bits;
    }
}

TEST_F(SlgUnitTest, KillReleasesTheModelContainerStateAndRegistrations) {
    SlgScoutServer::Create();
    // The designed-effect player records the stop of the unit's effect.
    struct Stops : SlgDesignedEffects {
        int Exists() override { return 1; }
        int GetMatrix(int32_t, SvMatrix*) override { return 1; }
        void Stop(int32_t h, int fade, int, float time) override {
            handle = h;
            faded = fade;
            stopTime = time;
        }
        // The starting values differ from what the kill should pass, so a Stop that never comes is
        // not mistaken for one with a fade of 0.
        int32_t handle = -1;
        int faded = -1;
        float stopTime = 0.0f;
    } stops;
    SlgSetDesignedEffects(&stops);
    new SlgEffectManager(root_);
    Soldier* u = unit();
    // Plain storage with no object constructed in it. The test compares only its address and never
    // reads through the pointer.
    alignas(16) static uint8_t container[sizeof(KdMlxResource)];
    u->resources[2] = container;
    EXPECT_EQ(u->GetModelContainer(), reinterpret_cast<KdMlxResource*>(container));
    u->ActivateAtPlacement();
    u->SetUnitEffect(7);
    enter(u, kSlgUnitStateStay);
    // The id is taken while the unit is still in the table, since the lookup after the kill needs
    // it.
    const int32_t id = u->GetUnitId();
    const std::string log = capture([&] { u->Kill(); });
    // STAY is complete from its start: its end is always a normal one.
    EXPECT_NE(log.find("End. State:STAY"), std::string::npos);
    // The unit is examined between Kill and the next frame: the container, the state, the table
    // entry and the effect have to be gone at once, not when the task system next runs.
    EXPECT_EQ(u->GetModelContainer(), nullptr);
    EXPECT_EQ(u->GetState(), nullptr);
    EXPECT_EQ(SlgFindUnit(id), nullptr);
    EXPECT_EQ(stops.handle, 7);
    EXPECT_EQ(stops.faded, 0);
    EXPECT_EQ(stops.stopTime, 60.0f);
    frame();
    SlgSetDesignedEffects(nullptr);
}

TEST_F(SlgUnitTest, FullOpacityDrawsOpaqueAndBelowItTranslucent) {
    auto* env = new SvEnv(8);
    SvSetCurrentEnv(env);
    SvRenderAttr* attr = SvEnv::GetWritableAttr(env);
    ASSERT_NE(attr, nullptr);
    // The starting blend mode and alpha differ from what a translucent draw writes, so the table
    // can tell attributes left alone from attributes set by Draw.
    attr->blendMode = 1;
    attr->colourA[3] = 0.25f;
    auto* u = new DrawnSoldier(root_, member());
    // This soldier is built directly and not through unit(), so its influence and its battle area
    // are filled in by hand.
    u->influenceEntry = &BmGetSlgGameInfo()->battleInfo.influences[0];
    u->member->SetBattleAreaIndex(0);
    // From 1.0 upwards the env's own values stand, so 1.5 draws like 1.0. Below that, blend mode 3
    // is used and the alpha becomes the opacity itself, not its product with the 0.25 already
    // there: 0.999 gives 0.999.
    const struct {
        float opacity;
        uint8_t blend;
        float alpha;
    } cases[] = {{1.0f, 1, 0.25f}, {1.5f, 1, 0.25f}, {0.999f, 3, 0.999f}, {0.0f, 3, 0.0f}};
    for (const auto& c : cases) {
        u->opacity = c.opacity;
        u->Draw();
        EXPECT_EQ(u->blend, c.blend) << c.opacity;
        EXPECT_FLOAT_EQ(u->alpha, c.alpha) << c.opacity;
        if (c.blend == 3) {
            EXPECT_EQ(u->flagsSeen & 0xc10000u, 0xc10000u);
        }
        // Restored after the draw.
        EXPECT_EQ(SvGetCurrentEnv()->attr->blendMode, 1);
        EXPECT_FLOAT_EQ(SvGetCurrentEnv()->attr->colourA[3], 0.25f);
    }
    // All four rows reach the entity draw: an opacity of 0 does not skip it.
    EXPECT_EQ(u->draws, 4);
    // The current env is unset before the release, so that the global pointer does not outlive the
    // object.
    SvSetCurrentEnv(nullptr);
    env->Release();
}

TEST_F(SlgUnitTest, OwnershipQueriesWithAndWithoutAnOperator) {
    Soldier* u = unit();
    EXPECT_EQ(u->GetOperatorPlayerNo(), -1);
    EXPECT_EQ(u->GetOperatorMemberId(), -1);
    EXPECT_EQ(u->IsOperatorArmyPlayer(), 0);
    EXPECT_EQ(u->IsLocallyOperated(), 0);
    // Without an owner the player number is -1 but the member id is 0, so a member id of 0 alone
    // does not show that there is an owner.
    EXPECT_EQ(u->GetOwnerPlayerNo(), -1);
    EXPECT_EQ(u->GetOwnerMemberId(), 0);
    BmSlgGameInfo* slg = BmGetSlgGameInfo();
    BmSlgPlayer& p = slg->players[1];
    p.slot = 1;
    p.memberId = 0;
    slg->SetPlayer(1, &p);
    ASSERT_EQ(slg->GetPlayer(1), &p);
    // Leftover bits from before the operation; BeginOperation has to clear them, which the zero
    // status word below confirms.
    setStatus(u, kSlgStatusGuard | 0x1000u | 0x20000u);
    // Starting an operation links both sides: the unit learns its operator, the player records the
    // unit, and the slice names it as the acting unit. EndOperation undoes the links to the
    // operator.
    u->BeginOperation(1);
    EXPECT_EQ(u->GetOperatorPlayerNo(), 1);
    EXPECT_EQ(u->GetOperatorMemberId(), 0);
    EXPECT_EQ(u->IsOperatorArmyPlayer(), 1);
    EXPECT_EQ(p.operatedUnitId, u->GetUnitId());
    EXPECT_EQ(slg->GetSlice()->actingUnitId, u->GetUnitId());
    EXPECT_TRUE(u->IsActingUnit());
    EXPECT_EQ(u->IsLocallyOperated(), 1);
    EXPECT_EQ(u->GetStatusWord(), 0u);
    u->SetStatusBits(kSlgStatusAttacked | kSlgStatusCover);
    u->EndOperation();
    EXPECT_EQ(u->GetOperatorPlayerNo(), -1);
    EXPECT_EQ(p.operatedUnitId, -1);
    EXPECT_EQ(u->GetStatusWord(), 0u);
    // Ending the operation also refills the move, to the smaller of the member's range and its
    // base.
    EXPECT_FLOAT_EQ(u->member->GetRemainingMove(),
                    std::min(u->member->GetMoveRange(), u->member->GetMoveBase()));
}

TEST_F(SlgUnitTest, EnteringTheBattleTwiceRequestsStayTwiceAndKeepsOneEntry) {
    Soldier* u = unit();
    const int32_t id = u->GetUnitId();
    const int32_t count = SlgUnitSystem::GetInstance()->GetCount();
    u->EnterBattle();
    u->EnterBattle();
    EXPECT_EQ(SlgUnitSystem::GetInstance()->GetCount(), count);
    EXPECT_EQ(u->GetUnitId(), id);
    int stays = 0;
    // No frame runs after the two entries, so both requests are still queued. ints[7] holds the
    // requested state.
    for (const KdMessageRecord* m = u->GetQueueHead(); m; m = m->queueNext)
        stays += m->ints[7] == kSlgUnitStateStay;
    EXPECT_EQ(stays, 2);
    // Entering marks the member on the field (value 1), never defeated (value 2).
    EXPECT_EQ(u->GetStatusWord() & 0x3u, 0x1u);
    EXPECT_EQ(u->IsOutOfBattle(), 0);
    EXPECT_EQ(u->member->GetFlags() & 0x10, 0x10);
    // Of the two bits in this mask only the ready bit may be set; the other has to be gone once
    // the unit has entered.
    EXPECT_EQ(u->GetStatus() & 0xa0000000u, uint32_t(Task::kStatusReady));
    EXPECT_TRUE(u->IsRegistered());
}

TEST_F(SlgUnitTest, WeaponTypeThirtyOneLeavesUnlessGameFlagSixIsSet) {
    // The two records make weapon 43 a weapon of type 31, the type that the rule looks at.
    load({R("BmQzWeaponTypeInfo", 24).i32(0, 31),
          R("BmQzWeaponInfo", 128).i32(16, 31).i16(82, 43).i8(121, 2).i8(122, 0x7F)});
    for (int flag : {0, 1}) {
        SCOPED_TRACE(flag);
        // Bit 6 of the rule word is the flag: 0 << 6 leaves it clear and 1 << 6 gives 64. The
        // weapon is taken away during EnterBattle, so the flag has to be set before that call.
        gi_->SetWord(kBmSaveGameRule, flag << 6);
        Soldier* u = unit();
        u->member->PutWeapon(1, 43);
        ASSERT_NE(u->member->GetWeapon(1), nullptr);
        u->EnterBattle();
        EXPECT_EQ(u->member->GetWeapon(1) != nullptr, flag == 1);
    }
}

TEST_F(SlgUnitTest, RoutesAndStillFrames) {
    Soldier* u = unit();
    // Popping an empty route does nothing, and above all does not report an advance.
    u->PopRoutePoint();
    EXPECT_EQ(u->unitFlags & SlgUnit::kRouteAdvanced, 0u);
    const SvVector a{1, 2, 3, 1}, b{4, 5, 6, 1};
    ASSERT_EQ(u->AddRoutePoint(&a, 7), 1);
    ASSERT_EQ(u->AddRoutePoint(&b, 8), 1);
    EXPECT_EQ(u->routeHead->value, 7);
    // The points leave in the order they were added: the head goes from value 7 to value 8, and
    // the flag records the step.
    u->PopRoutePoint();
    EXPECT_EQ(u->routeHead->value, 8);
    EXPECT_NE(u->unitFlags & SlgUnit::kRouteAdvanced, 0u);
    u->ClearRoute();
    EXPECT_EQ(u->routeHead, nullptr);
    EXPECT_EQ(u->unitFlags & SlgUnit::kRouteAdvanced, 0u);

    u->EnterBattle();
    *u->GetPositionRef() = {0.05f, 0, 0, 1};
    frame();
    frame();
    EXPECT_EQ(u->stillFrames, 2);
    *u->GetPositionRef() = {0.5f, 0, 0, 1};
    frame();
    // The step from 0.05 to 0.5 counts as movement and starts the count again, while the small
    // offset before it still counted as standing still.
    EXPECT_EQ(u->stillFrames, 0);
    // A count of -1 is left alone by the update, even in a frame without movement.
    u->stillFrames = -1;
    frame();
    EXPECT_EQ(u->stillFrames, -1);
}

TEST_F(SlgUnitTest, DrawnByAreaStatusHiddenFlagsAndTheAi) {
    // A unit of influence 1 seen by a player of influence 0, so the hidden status works against
    // the viewer.
    Soldier* u = unit(1);
    BmGetSlgGameInfo()->GetSlice()->playerInfluence = 0;
    const struct {
        const char* what;
        int8_t area;
        uint32_t status;
        uint32_t hidden;
        int drawn;
    } cases[] = {
        {"plain", 0, 0, 0, 1},
        {"another battle area", 1, 0, 0, 0},
        {"never visible", 0, kSlgStatusNeverVisible | kSlgStatusAlwaysVisible, 0, 0},
        {"always visible though hidden", 0, kSlgStatusAlwaysVisible | kSlgStatusHidden, 4, 1},
        {"hidden from another influence", 0, kSlgStatusHidden, 0, 0},
        {"hidden flag 2", 0, 0, 2, 0},
        {"hidden flag 4", 0, 0, 4, 0},
    };
    for (const auto& c : cases) {
        u->member->SetBattleAreaIndex(c.area);
        setStatus(u, c.status);
        // 6 is both hidden flags, 2 and 4. Clearing them first keeps one row's flags out of the
        // next, since SetHiddenFlags is given only the bits to add.
        u->ClearHiddenFlags(6);
        u->SetHiddenFlags(c.hidden);
        EXPECT_EQ(u->IsDrawn(), c.drawn) << c.what;
    }
    u->member->SetBattleAreaIndex(0);
    setStatus(u, 0);
    u->ClearHiddenFlags(6);
    u->Hide();
    EXPECT_EQ(u->IsDrawn(), 0);
    EXPECT_EQ(u->IsDrawHidden(), 1);
    u->Show();
    EXPECT_EQ(u->IsDrawn(), 1);
    // The draw bit of the task (set until the unit is placed) hides it as well.
    EXPECT_EQ(u->IsDrawHidden(), 1);
    // The AI shows its acting unit when its view option asks, over the object's hidden flags
    // (not over the enemy's hidden status).
    u->Hide();
    EXPECT_EQ(u->IsDrawn(), 0);
    // The active force matches the unit's influence, 1. Drawing over the hidden flags needs this
    // match as well as the option and the acting unit: setting the force to 255 further down hides
    // the unit again with the other two unchanged.
    AISystem::Create()->SetActiveForce(1);
    AISystem::GetInstance()->SetStatusBits(AISystem::kActingDiscovered);
    BmGetSlgGameInfo()->GetSlice()->actingUnitId = u->GetUnitId();
    EXPECT_EQ(u->IsDrawn(), 1);
    setStatus(u, kSlgStatusHidden);
    EXPECT_EQ(u->IsDrawn(), 0);
    setStatus(u, 0);
    AISystem::GetInstance()->SetActiveForce(255);
    EXPECT_EQ(u->IsDrawn(), 0);
}

TEST_F(SlgUnitTest, RatesFromTheConvertTable) {
    load({R("BmQzParameterConvertTable", 80)
              .f32(24, 0.8f)
              .f32(28, 0.6f)
              .f32(32, 1.25f)
              .f32(44, 1.1f)
              .f32(48, 0.4f)
              .f32(52, 0.9f)});
    Soldier* u = unit(0);
    EXPECT_FLOAT_EQ(u->GetPostureRate(0), 1.0f);
    u->SetStatusBits(kSlgStatusCrouch);
    EXPECT_FLOAT_EQ(u->GetPostureRate(0), 0.8f);
    // Kinds 20 and 27 are not subject to posture: their rate stays 1 although the unit is
    // crouching.
    EXPECT_FLOAT_EQ(u->GetPostureRate(20), 1.0f);
    EXPECT_FLOAT_EQ(u->GetPostureRate(27), 1.0f);
    setStatus(u, kSlgStatusProne);
    EXPECT_FLOAT_EQ(u->GetPostureRate(0), 0.6f);
    EXPECT_FLOAT_EQ(u->GetBaseRate(), 1.25f);
    EXPECT_FLOAT_EQ(u->GetKindRate(), 0.4f);
    // The kind rate is read from a different column for a vehicle: byte 52 (0.9) where the soldier
    // uses byte 48 (0.4).
    EXPECT_FLOAT_EQ(unit<Vehicle>(0)->GetKindRate(), 0.9f);
    // The stronghold rate: 1 without one or without a rate class, else float 9 + class.
    EXPECT_FLOAT_EQ(u->GetStrongholdRate(), 1.0f);
    SlgMapDataObject* s = SlgMapDataServer::Create()->Add({7, 4, 0, 0, -1});
    u->AddContact(0, 7, nullptr, nullptr, nullptr);
    // The contact's attribute points at the stronghold, yet the rate stays 1 until the map object
    // has a rate class.
    u->contacts[0]->attributes[1] = 1000;
    EXPECT_FLOAT_EQ(u->GetStrongholdRate(), 1.0f);
    s->rateClass = 2;
    // Class 2 selects float 9 + 2 = 11, which lies at byte 44 of the record and holds 1.1.
    EXPECT_FLOAT_EQ(u->GetStrongholdRate(), 1.1f);
}

namespace {
std::vector<std::vector<uint8_t>> g_toOthers;
void captureToOthers(SlgNetCmdHeader* packet) {
    // The whole packet is copied, as long as its own size field says, so the checks do not depend
    // on the sender's buffer after the call.
    const auto* bytes = reinterpret_cast<const uint8_t*>(packet);
    g_toOthers.emplace_back(bytes, bytes + packet->size);
}
}  // namespace

TEST_F(SlgUnitTest, PostureAndGuardAreToldToTheOtherMembers) {
    g_toOthers.clear();
    NetworkSetSendHooks(nullptr, &captureToOthers, nullptr);
    Soldier* u = unit();
    enter(u, kSlgUnitStateStay);
    // Not the acting unit: the posture changes here only.
    u->Crouch();
    EXPECT_TRUE(u->IsCrouching());
    // A change of posture also queues a STAY request, whether or not it is sent to others.
    EXPECT_EQ(u->GetQueueHead()->ints[7], kSlgUnitStateStay);
    EXPECT_TRUE(g_toOthers.empty());
    u->StandUp();
    EXPECT_TRUE(u->IsStanding());
    EXPECT_TRUE(g_toOthers.empty());
    u->GoProne();
    EXPECT_TRUE(u->IsProne());
    EXPECT_FALSE(u->IsCrouching());
    u->ClearPosture();
    // Operated by the local member: crouch 7/8 and stand 7/9 go out with the transform.
    BmSlgGameInfo* slg = BmGetSlgGameInfo();
    BmSlgPlayer& p = slg->players[0];
    p.slot = 0;
    p.memberId = 0;
    slg->SetPlayer(0, &p);
    *u->GetPositionRef() = {1.5f, 2.0f, 3.0f, 1.0f};
    // From here on the unit is the acting one and is operated locally. The same calls that sent
    // nothing above now send one packet each, in call order, which is what the indices 0 to 3
    // below rely on.
    u->BeginOperation(0);
    u->Crouch();
    u->StandUp();
    u->SetGuard();
    u->ClearGuard();
    ASSERT_EQ(g_toOthers.size(), 4u);
    const auto word = [](const std::vector<uint8_t>& b, size_t at) {
        int32_t v;
        // The value is copied out because an offset into a byte vector is not sure to be aligned
        // for an int.
        std::memcpy(&v, &b[at], 4);
        return v;
    };
    const struct {
        uint8_t category, id;
        size_t size;
    } kinds[] = {{7, 8, 64}, {7, 9, 48}, {2, 40, 16}, {2, 40, 16}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(g_toOthers[i].size(), kinds[i].size) << i;
        // Byte 4 of a packet holds its category and byte 5 its id.
        EXPECT_EQ(g_toOthers[i][4], kinds[i].category) << i;
        EXPECT_EQ(g_toOthers[i][5], kinds[i].id) << i;
    }
    EXPECT_EQ(word(g_toOthers[0], 8), u->GetUnitId());
    float x;
    std::memcpy(&x, &g_toOthers[0][12], 4);
    EXPECT_FLOAT_EQ(x, 1.5f);
    // The guard packets carry the switch first, 1 for on and 0 for off, and the unit id after it
    // at 12; the posture packets have the unit id at 8 and the position from 12.
    EXPECT_EQ(word(g_toOthers[2], 8), 1);
    EXPECT_EQ(word(g_toOthers[2], 12), u->GetUnitId());
    EXPECT_EQ(word(g_toOthers[3], 8), 0);
    EXPECT_FALSE(u->HasStatusBits(kSlgStatusGuard));
    NetworkSetSendHooks(nullptr, nullptr, nullptr);
}

TEST_F(SlgUnitTest, ResourceReferencesCountAndGoWithTheKill) {
    Soldier* u = unit();
    // Id 0 stands for no resource: it counts as ready, and adding a reference succeeds without
    // making a list entry.
    EXPECT_EQ(u->IsResourceReady(0), 1);
    EXPECT_EQ(u->IsResourceFailed(0), 0);
    EXPECT_EQ(u->AddResourceRef(0), 1);
    EXPECT_EQ(u->resourceRefs, nullptr);
    const uint64_t id = RcsvCreateResource(12, "host0:/", "unit_missing.bin");
    ASSERT_NE(id, 0u);
    // Not referenced: neither ready nor failed.
    EXPECT_EQ(u->IsResourceReady(id), 0);
    EXPECT_EQ(u->IsResourceFailed(id), 0);
    EXPECT_EQ(u->AddResourceRef(id), 1);
    EXPECT_EQ(u->AddResourceRef(id), 1);
    ASSERT_NE(u->resourceRefs, nullptr);
    // A second reference to the same id raises the count of its entry and adds no new one.
    EXPECT_EQ(u->resourceRefs->count, 2);
    EXPECT_EQ(u->resourceRefs->next, nullptr);
    u->Kill();
    // The kill drops the whole entry, both references at once, before any frame runs.
    EXPECT_EQ(u->resourceRefs, nullptr);
    EXPECT_EQ(u->resourceCount, 0);
    // The unit held only references. The resource was created by the test, which destroys it
    // itself.
    ResourceServer::GetInstance()->DestroyResource(id);
    frame();
}

namespace {
int32_t g_area = 0;
int32_t lightIndex(BmUnit*) {
    return g_area;
}
// Area 0 is dark, area 1 lit at 1.0, area 2 at 0.5; directions along x, y and z.
int lightSet(int32_t index, BmUnitLightSet* out) {
    // An index outside 0 to 2 is refused before anything is written, which the last step of the
    // fade test uses. The check also keeps the direction index below within the three axes.
    if (index < 0 || index > 2)
        return 0;
    const float v = index == 0 ? 0.0f : index == 1 ? 1.0f : 0.5f;
    *out = {};
    for (int i = 0; i < 3; ++i)
        out->ambient[i] = out->colour[0][i] = out->colour[1][i] = v;
    out->ambient[3] = out->colour[0][3] = out->colour[1][3] = 1.0f;
    out->direction[0][index] = 1.0f;
    return 1;
}
}  // namespace

TEST_F(SlgUnitTest, AreaLightsCrossFadeOverThirtyTimeUnits) {
    // Static, because the setter takes a pointer that has to stay valid through the later updates;
    // it is set back to null at the end.
    static const BmUnitLightSource source = {&lightIndex, &lightSet};
    BmUnitSetLightSource(&source);
    Soldier* u = unit();
    g_area = 0;
    u->UpdateAreaLights(2.0f);
    EXPECT_EQ(u->areaIndex, -1);  // no lights made yet
    u->CreateLights();
    u->UpdateAreaLights(2.0f);
    // The first set after the lights are made is taken over directly, with no area to fade from.
    EXPECT_EQ(u->areaIndex, 0);
    EXPECT_FLOAT_EQ(u->areaLights[0].colour[0], 0.0f);
    // Into area 1: a third of the way after 10 units.
    g_area = 1;
    for (int i = 0; i < 5; ++i)
        u->UpdateAreaLights(2.0f);
    EXPECT_EQ(u->areaFading, 1);
    // Five updates of 2 make 10 of the 30 units, so the weight of the new area is 1/3. The light
    // goes from 0 to 1/3, and the direction moves from x towards y: x 2/3, y 1/3.
    EXPECT_FLOAT_EQ(u->fadeTime, 10.0f);
    EXPECT_NEAR(u->areaLights[0].colour[0], 1.0f / 3.0f, 1e-5f);
    EXPECT_NEAR(u->areaLights[1].direction[1], 1.0f / 3.0f, 1e-5f);  // blended, not normalised
    EXPECT_NEAR(u->areaLights[1].direction[0], 2.0f / 3.0f, 1e-5f);
    // Into area 2 during the fade: it blends from area 1 and keeps the time.
    g_area = 2;
    u->UpdateAreaLights(5.0f);
    EXPECT_EQ(u->previousAreaIndex, 1);
    // The time runs on, 10 + 5 = 15, so the weight is 0.5. The blend starts from area 1's full
    // value and not from the mix reached so far: 1.0 * 0.5 + 0.5 * 0.5 = 0.75.
    EXPECT_FLOAT_EQ(u->fadeTime, 15.0f);
    EXPECT_NEAR(u->areaLights[0].colour[0], 0.5f * 0.5f + 1.0f * 0.5f, 1e-5f);
    // At 30 the fade holds at its end; past it the new set stands and the fade ends.
    u->UpdateAreaLights(15.0f);
    // 15 + 15 = 30 gives the new area its full weight, but the fade ends only when the time goes
    // beyond 30, in the next update.
    EXPECT_EQ(u->areaFading, 1);
    EXPECT_NEAR(u->areaLights[0].colour[0], 0.5f, 1e-5f);
    u->UpdateAreaLights(1.0f);
    EXPECT_EQ(u->areaFading, 0);
    EXPECT_FLOAT_EQ(u->fadeTime, 0.0f);
    EXPECT_NEAR(u->areaLights[0].colour[0], 0.5f, 1e-5f);
    // A place without a light set changes nothing.
    g_area = 7;
    u->UpdateAreaLights(1.0f);
    EXPECT_EQ(u->areaLightFound, 0);
    EXPECT_EQ(u->areaIndex, 2);
    BmUnitSetLightSource(nullptr);
}

TEST_F(SlgUnitTest, AUnitDeletedWithoutItsKillLeavesTheUnitTable) {
    Soldier* u = unit();
    enter(u, kSlgUnitStateStay);
    // The id is read before the delete, since the unit cannot be asked afterwards.
    const int32_t id = u->GetUnitId();
    ASSERT_EQ(SlgFindUnit(id), u);
    const std::string log = capture([&] { delete u; });
    // Deleting alone still ends the current state, with its log line, and takes the unit out of
    // the table.
    EXPECT_NE(log.find("End. State:STAY, UnitId:" + std::to_string(id)), std::string::npos);
    EXPECT_EQ(SlgFindUnit(id), nullptr);
}

TEST_F(SlgUnitTest, MotionEndsAndWrapsBecomeFlagsThatPhaseFourClears) {
    Soldier* u = unit();
    ASSERT_EQ(u->CreateMotionController(), 1);
    KdMotionPlayer* player = u->motionController;
    ASSERT_NE(dynamic_cast<BmUnitMotionPlayer*>(player), nullptr);
    // The flags start from zero so that each callback's own bit can be read: 0x1 for a finished
    // motion and 0x2 for a wrap.
    u->flags = 0;
    player->OnMotionFinished();
    EXPECT_EQ(u->flags, 0x1u);
    player->OnMotionLooped();
    EXPECT_EQ(u->flags, 0x3u);
    // The world matrix rebuild and the message dispatch add 0x4 and 0x20; a second dispatch in
    // the same frame does nothing.
    u->MarkMatrixDirty();
    u->UpdateWorldMatrix();
    u->ProcessMessages();
    // 0x27 collects the four per-frame bits: 0x1 + 0x2 + 0x4 + 0x20. Phase 4 clears exactly these
    // here and leaves 0x100 standing.
    EXPECT_EQ(u->flags & 0x27u, 0x27u);
    u->flags |= 0x100;  // not a per-frame bit
    system_->RunPhase4();
    EXPECT_EQ(u->flags & 0x27u, 0u);
    EXPECT_EQ(u->flags & 0x100u, 0x100u);
}

TEST_F(SlgUnitTest, TheCharacterViewHoldsTwoInstancesUntilItsRelease) {
    Soldier* u = unit();
    // The counts are compared with this starting value because the object manager is shared and
    // may already hold other objects.
    const int32_t before = SvObjectManager::GetObjectCount();
    {
        BmCharacterView view(u, 5, 9);
        EXPECT_EQ(SvObjectManager::GetObjectCount(), before + 2);
        ASSERT_NE(view.GetMainInstance(), nullptr);
        ASSERT_NE(view.GetSecondInstance(), nullptr);
        EXPECT_NE(view.GetMainInstance(), view.GetSecondInstance());
        EXPECT_FALSE(view.GetMainInstance()->IsFailed());
        EXPECT_EQ(view.GetVariant(), -1);  // the detail level
        EXPECT_EQ(view.GetField12(), 0);
        // The palettes are stored as given; without a model the second instance draws nothing.
        SvModelObject paletteA, paletteB;
        // The palettes are borrowed: the view hands back the same pointers, and its release leaves
        // both objects alive for this scope to end.
        view.SetPalettes(&paletteA, &paletteB);
        EXPECT_EQ(view.GetMainPalette(), &paletteA);
        EXPECT_EQ(view.GetOwnerPalette(), &paletteB);
        EXPECT_EQ(view.DrawSecondInstance(), 0);
        EXPECT_EQ(view.GetMainTexture(), view.GetMainTexture2());
        view.Release();
        EXPECT_EQ(view.GetMainInstance(), nullptr);
        EXPECT_EQ(view.GetSecondInstance(), nullptr);
        // Drawing after the release answers 0, as it does without a model, so a released view may
        // still be asked to draw.
        EXPECT_EQ(view.DrawSecondInstance(), 0);
        EXPECT_EQ(SvObjectManager::GetObjectCount(), before + 2);  // the two palettes
    }
    EXPECT_EQ(SvObjectManager::GetObjectCount(), before);
    // A view ended without a release ends its instances.
    { BmCharacterView view(u, 5, 9); }
    EXPECT_EQ(SvObjectManager::GetObjectCount(), before);
}

// A view of one kind answers null or 0 to questions about the other kinds, so callers can test the
// result of a conversion; the base view is of no kind at all.
TEST_F(SlgUnitTest, EachViewAnswersOnlyItsOwnKind) {
    Soldier* u = unit();
    BmUnitView base(u);
    BmCharacterView character(u, 5, 9);
    BmVehicleView vehicle(u, 3, 11);
    BmObjectView object(u);
    const struct {
        const char* what;
        BmUnitView* view;
        int character, vehicle, object;
        int32_t createValue;
    } cases[] = {
        {"base", &base, 0, 0, 0, -1},
        {"character", &character, 1, 0, 0, 9},
        {"vehicle", &vehicle, 0, 1, 0, 11},
        {"object", &object, 0, 0, 1, -1},
    };
    for (const auto& c : cases) {
        // The conversions exist in a const and a non-const form, and the const pointer makes the
        // calls below reach the const one.
        const BmUnitView* asConst = c.view;
        EXPECT_EQ(c.view->IsCharacter(), c.character) << c.what;
        EXPECT_EQ(c.view->IsVehicle(), c.vehicle) << c.what;
        EXPECT_EQ(c.view->IsObject(), c.object) << c.what;
        EXPECT_EQ(c.view->AsCharacter() != nullptr, c.character == 1) << c.what;
        EXPECT_EQ(asConst->AsCharacter() != nullptr, c.character == 1) << c.what;
        EXPECT_EQ(c.view->AsVehicle() != nullptr, c.vehicle == 1) << c.what;
        EXPECT_EQ(asConst->AsVehicle() != nullptr, c.vehicle == 1) << c.what;
        EXPECT_EQ(c.view->AsObject() != nullptr, c.object == 1) << c.what;
        EXPECT_EQ(asConst->AsObject() != nullptr, c.object == 1) << c.what;
        // The create value is the last constructor argument, 9 or 11 here; the views made without
        // one answer -1.
        EXPECT_EQ(c.view->GetCreateValue(), c.createValue) << c.what;
        EXPECT_EQ(c.view->GetUnit(), u) << c.what;
    }
    EXPECT_EQ(character.AsCharacter(), &character);
    EXPECT_EQ(object.GetCharacterId(), -1);
    EXPECT_EQ(object.GetVehicleId(), -1);
    EXPECT_EQ(object.GetCharacterEntry(), nullptr);
    EXPECT_EQ(object.GetVehicleRecord(), nullptr);
}
