#include <gtest/gtest.h>

#include "tarn/slg/unit/tests/SlgUnitTestSupport.h"
#include "tarn/yq/YqLog.h"
#include "tarn/yq/YqTag.h"

using namespace unittest;

namespace {

// A state with a message map of its own: it counts the code-1601 messages it handles and can
// ask for a change from inside its update.
class CountingState : public SlgUnitState {
  public:
    CountingState(SlgUnit* unit, int32_t id, KdMessageRecord* message)
        : SlgUnitState(unit, id, message) {
        static const BmUnitStateMapEntry kMap[] = {
            {1601, "TEST_ROTATE", BmStateHandler(&CountingState::OnRotate), "CountingState"},
            {0, nullptr, nullptr, nullptr}};
        messages.AddMap(kMap);
    }
    void Update() override {
        ++updates;
        if (changeTo) {
            slgUnit->RequestChangeState(changeTo);
            changeTo = 0;
        }
    }
    void End() override { Complete(); }
    int OnRotate(KdMessageRecord* m) {
        handled += m->ints[2];
        return 1;
    }
    int updates = 0;
    int handled = 0;
    int32_t changeTo = 0;
};

// A soldier whose states 10005 and 10002 are counting states (the factory makes the others).
class CountingSoldier : public Soldier {
  public:
    using Soldier::Soldier;
    BmUnitState* CreateState(int32_t id, KdMessageRecord* message) override {
        if (id == kSlgUnitStateMove || id == kSlgUnitStateStay)
            return new CountingState(this, id, message);
        return Soldier::CreateState(id, message);
    }
    CountingState* counting() const { return static_cast<CountingState*>(state); }
};

}  // namespace

class SlgUnitStateTest : public UnitTestBase {};

TEST_F(SlgUnitStateTest, FactoryHoldsTheThirteenStatesInOrder) {
    const struct {
        int32_t id;
        const char* name;
        const char* tag;
    } rows[] = {{10001, "INIT", "USIN"},       {10002, "STAY", "USST"},
                {10005, "MOVE", "USMV"},       {10003, "ACTIVE_START", "USAS"},
                {10004, "ACTIVE_END", "USES"}, {10019, "AIMING", "USAM"},
                {10011, "ATTACK", "USAT"},     {10006, "DAMAGE", "USAT"},
                {10016, "BLOWNAWAY", "USBA"},  {10007, "MORIBUND", "USMD"},
                {10013, "REPAIR", "USRP"},     {10008, "MEDICAL", "USMD"},
                {10012, "RESCUE", "USRC"}};
    ASSERT_EQ(std::size(rows), size_t(kSlgUnitStateRows));
    Soldier* u = unit();
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(rows[i].name);
        EXPECT_EQ(kSlgUnitStateTable[i].id, rows[i].id);
        EXPECT_STREQ(kSlgUnitStateTable[i].name, rows[i].name);
        SlgUnitState* s = SlgUnitStateCreate(rows[i].id, u, nullptr);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->GetTag(), YqMakeTag(*reinterpret_cast<const char(*)[5]>(rows[i].tag)));
        EXPECT_EQ(s->GetId(), rows[i].id);
        EXPECT_EQ(s->bhvMotion, -1);
        EXPECT_EQ(s->bhvResult, 3);
        delete s;
    }
    for (int32_t missing : {10009, 10010, 10014, 10015, 10017, 10018, 0})
        EXPECT_EQ(SlgUnitStateCreate(missing, u, nullptr), nullptr) << missing;
}

TEST_F(SlgUnitStateTest, AStateWithoutARowKeepsItsRequestQueued) {
    Soldier* u = unit();
    ASSERT_NE(u->RequestChangeState(10009), nullptr);
    for (int i = 0; i < 3; ++i)
        frame();
    EXPECT_EQ(u->GetState(), nullptr);
    EXPECT_EQ(u->GetStateId(), 0);
    const KdMessageRecord* held = u->GetActiveHead();
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->ints[7], 10009);
    // The held change blocks the one behind it until it is gone.
    u->RequestChangeState(kSlgUnitStateStay);
    frame();
    EXPECT_EQ(u->GetStateId(), 0);
}

TEST_F(SlgUnitStateTest, ChangeFromInsideUpdateTakesEffectAtTheNextFramesPhaseOne) {
    CountingSoldier* u = unit<CountingSoldier>();
    u->RequestChangeState(kSlgUnitStateMove);
    frame();
    ASSERT_EQ(u->GetStateId(), kSlgUnitStateMove);
    CountingState* move = u->counting();
    EXPECT_EQ(move->updates, 1);  // made and updated in the same phase 1
    move->changeTo = kSlgUnitStateStay;
    system_->RunPhase1();
    // The requesting state finishes its update; the change waits.
    EXPECT_EQ(u->GetState(), move);
    EXPECT_EQ(move->updates, 2);
    system_->RunPhase2();
    system_->RunPhase4();
    system_->RunPhase1();
    EXPECT_EQ(u->GetStateId(), kSlgUnitStateStay);
    EXPECT_EQ(u->counting()->updates, 1);
}

TEST_F(SlgUnitStateTest, TwoRequestsInOneFrameEndInTheSecondWithoutTheFirstUpdating) {
    Soldier* u = unit();
    u->RequestChangeState(kSlgUnitStateInit);
    u->RequestChangeState(kSlgUnitStateAiming);
    const std::string log = capture([&] { frame(); });
    EXPECT_EQ(u->GetStateId(), kSlgUnitStateAiming);
    // INIT was made and dropped before its update could complete it.
    EXPECT_NE(log.find("[SLG][UnitState] End(Aborted). State:INIT,"), std::string::npos) << log;
    EXPECT_EQ(log.find("End. State:INIT"), std::string::npos) << log;
}

TEST_F(SlgUnitStateTest, PostedMessagesReachOnlyTheStateTheyName) {
    CountingSoldier* u = unit<CountingSoldier>();
    u->RequestChangeState(kSlgUnitStateMove);
    frame();
    for (int32_t named : {kSlgUnitStateStay, kSlgUnitStateMove}) {
        SlgUnitPostStateMessage post(u);
        post.SetInt(6, named);
        post.SetParam2(named == kSlgUnitStateMove ? 7 : 100);
        EXPECT_EQ(post.Send(), 1);
    }
    frame();
    EXPECT_EQ(u->counting()->handled, 7);
    // A unit without a state drops them too.
    Soldier* bare = unit();
    SlgUnitPostStateMessage post(bare);
    EXPECT_EQ(post.Send(), 1);
    frame();
    EXPECT_EQ(bare->GetActiveHead(), nullptr);
    EXPECT_EQ(bare->GetQueueHead(), nullptr);
}

TEST_F(SlgUnitStateTest, OnDemandDispatchStillDeliversMessagesForTheCurrentState) {
    CountingSoldier* u = unit<CountingSoldier>();
    u->RequestChangeState(kSlgUnitStateMove);
    frame();
    u->flags |= BmUnit::kOnDemandDispatch;
    // A message for the current state reaches it without a state change: queued until one,
    // the change would drop it with the old state (the aim's turns never reached the soldier).
    SlgUnitPostStateMessage post(u);
    post.SetInt(6, kSlgUnitStateMove);
    post.SetParam2(1);
    post.Send();
    frame();
    EXPECT_EQ(u->GetQueueHead(), nullptr);
    EXPECT_EQ(u->counting()->handled, 1);
    // A change waits for the unit's dispatch as before; a message sent behind it waits too and
    // reaches the new state.
    CountingState* old = u->counting();
    u->RequestChangeState(kSlgUnitStateMove);
    SlgUnitPostStateMessage behind(u);
    behind.SetInt(6, kSlgUnitStateMove);
    behind.SetParam2(2);
    behind.Send();
    EXPECT_EQ(u->counting(), old);
    EXPECT_EQ(old->handled, 1);
    frame();
    EXPECT_EQ(u->GetQueueHead(), nullptr);
    EXPECT_EQ(u->GetStateId(), kSlgUnitStateMove);
    EXPECT_EQ(u->counting()->handled, 2);
}

TEST_F(SlgUnitStateTest, CompletionIsTheBitTheBattleReads) {
    Soldier* u = unit();
    u->RequestChangeState(kSlgUnitStateInit);
    frame();
    ASSERT_EQ(u->GetStateId(), kSlgUnitStateInit);
    EXPECT_FALSE(u->IsStateCompleted());  // its files still load
    settle(u);
    EXPECT_TRUE(u->IsStateCompleted());
    EXPECT_EQ(u->GetState()->status & 0x08000000u, 0x08000000u);
    // INIT asks for no next state: whoever asked for it moves the unit on.
    frame();
    EXPECT_EQ(u->GetStateId(), kSlgUnitStateInit);
    u->RequestChangeState(kSlgUnitStateStay);
    frame();
    EXPECT_EQ(u->GetStateId(), kSlgUnitStateStay);
    EXPECT_FALSE(u->IsStateCompleted());
    // Bit 27 alone is what counts.
    u->GetState()->status |= 0x08000000u;
    EXPECT_TRUE(u->IsStateCompleted());
}

TEST_F(SlgUnitStateTest, StartAndEndLinesFollowThePrintLevel) {
    // Another soldier loads the files first, so that no load line comes between.
    Soldier* first = unit();
    first->RequestChangeState(kSlgUnitStateInit);
    settle(first);
    Soldier* u = unit(1);
    const int32_t id = u->GetUnitId();
    const std::string tail = ", UnitId:" + std::to_string(id) + ", BattlePhase:1, MemberId:" +
                             std::to_string(u->member->GetMemberId()) +
                             ", CharId:5, VehicleId:-1\n";
    std::string log = capture([&] {
        u->RequestChangeState(kSlgUnitStateInit);
        settle(u);
        u->RequestChangeState(kSlgUnitStateStay);
        frame();
        u->RequestChangeState(kSlgUnitStateMove);
        frame();
    });
    EXPECT_EQ(log, "[SLG][UnitState] Start. State:INIT" + tail +
                       "[SLG][UnitState] End. State:INIT" + tail +
                       "[SLG][UnitState] Start. State:STAY" + tail +
                       "[SLG][UnitState] End. State:STAY" + tail +
                       "[SLG][UnitState] Start. State:MOVE" + tail);
    YqLogSetOutputLevel(0);
    log = capture([&] {
        u->RequestChangeState(kSlgUnitStateAttack);
        frame();
    });
    EXPECT_EQ(log, "");
}

TEST_F(SlgUnitStateTest, BehaviourTestsFollowTheMotionStatus) {
    Soldier* u = unit();
    StepBehaviour behaviour;
    // Made before the behaviour is given, so the idle pose asks for no motion.
    SlgUnitStateStay stay(u, nullptr);
    stay.behaviour = &behaviour;
    u->behaviour = &behaviour;
    // Without a request every test passes, even while a motion runs.
    behaviour.RequestMotion(3);
    EXPECT_TRUE(stay.IsBhvEnded());
    EXPECT_TRUE(stay.IsBhvStartAccepted());
    EXPECT_EQ(stay.StartBehaviour(12), 1);
    // status: 1 running, 2 end phase, 3 end mark; then another motion takes over (0).
    const struct { int ended, current, settled; } steps[] = {{0, 1, 0}, {1, 1, 0}, {1, 1, 1}};
    for (const auto& s : steps) {
        EXPECT_EQ(stay.IsBhvEnded(), s.ended);
        EXPECT_EQ(stay.IsBhvCurrent(), s.current);
        EXPECT_EQ(stay.IsBhvSettled(), s.settled);
        behaviour.Advance();
    }
    behaviour.RequestMotion(40);
    EXPECT_FALSE(stay.IsBhvCurrent());
    EXPECT_FALSE(stay.IsBhvEnded());
    stay.bhvResult = 2;
    EXPECT_FALSE(stay.IsBhvStartAccepted());
    // No behaviour object: nothing to wait for.
    u->behaviour = nullptr;
    SlgUnitStateStay bare(u, nullptr);
    bare.bhvMotion = 12;
    bare.bhvResult = 2;
    EXPECT_TRUE(bare.IsBhvStartAccepted() && bare.IsBhvEnded() && bare.IsBhvSettled());
}

TEST_F(SlgUnitStateTest, TurnTowardFacesTheEntityInSinglePrecision) {
    Soldier* u = unit();
    Soldier* other = unit();
    SlgUnitStateStay stay(u, nullptr);
    *u->GetPositionRef() = {10.0f, 0.0f, 10.0f, 1.0f};
    u->GetRotationRef()->x = 100;
    const struct {
        float dx, dz;
        int32_t yaw;
    } cases[] = {{0, 5, 0}, {5, 0, 16384}, {0, -5, 32768}, {-5, 0, -16384}, {3, 3, 8192}};
    for (const auto& c : cases) {
        *other->GetPositionRef() = {10.0f + c.dx, 4.0f, 10.0f + c.dz, 1.0f};
        stay.TurnToward(other);
        EXPECT_EQ(u->GetRotationRef()->y, c.yaw) << c.dx << "," << c.dz;
        EXPECT_EQ(u->GetRotationRef()->x, 0);
    }
}

namespace {
class FrameState : public SlgUnitStateBasic {
  public:
    FrameState(SlgUnit* unit, int* count)
        : SlgUnitStateBasic(unit, kSlgUnitStateStay, nullptr, YqMakeTag("USST"), "STAY", 1),
          count_(count) {}
    void OnFrameBegin() override { ++*count_; }

  private:
    int* count_;
};
}  // namespace

TEST_F(SlgUnitStateTest, TheBattlesFrameStepReachesEveryAttachedUnitsState) {
    Soldier* a = unit();
    Soldier* b = unit();
    Soldier* stray = new Soldier(root_, member());
    int count = 0;
    a->state = new FrameState(a, &count);
    b->state = new FrameState(b, &count);
    stray->state = new FrameState(stray, &count);
    SlgUnitSystemFrameStep();
    EXPECT_EQ(count, 2);
    b->Kill();
    SlgUnitSystemFrameStep();
    EXPECT_EQ(count, 3);
    SlgUnitSystem::Destroy();
    SlgUnitSystemFrameStep();
    EXPECT_EQ(count, 3);
    frame();
}
