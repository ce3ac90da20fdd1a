// ATTACK on a fake behaviour: a requested motion runs (1), ends (2) and marks its end (3) one step
// a frame, its frame counts up and wraps at the motion's length, and the fire motion carries the
// shot events the test gives. Sounds go to a recording sink.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "tarn/gameinfo/BmGameInfoEntries.h"
#include "tarn/slg/ai/AISystem.h"
#include "tarn/slg/battle/BmBhvMotUnit.h"
#include "tarn/slg/battle/SlgAttackServer.h"
#include "tarn/slg/battle/SlgShotEventList.h"
#include "tarn/slg/unit/SlgUnitHelpers.h"
#include "tarn/slg/unit/SlgUnitMessage.h"
#include "tarn/slg/unit/SlgUnitStates.h"
#include "tarn/slg/unit/tests/SlgUnitTestSupport.h"

namespace {

using namespace unittest;

// The sound hooks are plain function pointers and cannot carry a fixture pointer, so the recorded
// ids live in a global that SetUp empties for each test.
std::vector<int32_t> g_sounds;
void recordSe(int32_t id, const SvVector*) {
    g_sounds.push_back(id);
}
void noVoice(int32_t, int32_t, int32_t) {}
const SlgUnitSoundHooks kSinks = {&recordSe, &noVoice};

constexpr float kLength = 6.0f;

// Stands in for a unit's motion player. Every motion has the same length and the same shot events,
// so a test controls the firing rhythm through eventFrames alone.
class FireBehaviour : public RecordingBehaviour {
  public:
    void Step() {
        Advance();
        // Counts 0 to 5 and then returns to 0, because 5 + 1 reaches the length of 6. A loop
        // therefore takes six steps.
        frame_ = frame_ + 1.0f >= kLength ? 0.0f : frame_ + 1.0f;
    }
    int32_t GetShotEvents(int32_t, SlgShotEvent* out, int32_t max) const override {
        int32_t n = 0;
        for (float f : eventFrames) {
            // Writes no more than the caller's array holds and returns the number written; an
            // empty eventFrames gives 0.
            if (n >= max)
                break;
            out[n] = SlgShotEvent{};
            out[n].shots[0] = 1;
            out[n].frame = f;
            ++n;
        }
        return n;
    }
    float GetMotionLength(int32_t) const override { return kLength; }
    // The motion unit the upper-body aim is set on.
    CBmBhvMotUnit* GetBhvUnit() const override { return &motion; }
    std::vector<float> eventFrames = {1.0f};
    // Mutable because the const getter hands out a non-const pointer, through which the aim is
    // set.
    mutable CBmBhvMotUnit motion{0};
};

// An attack whose shots stay in flight for 30 updates of the attack server, longer than the
// fire and end-of-burst motions take.
class FlightShot : public SlgAttackShot {
  public:
    explicit FlightShot(SlgAttack* a) : SlgAttackShot(a) {}
    void Update() override {
        // The shot marks itself done on its 30th update.
        if (++updates >= 30)
            flags |= kDone;
    }
    void Draw() override {}
    int updates = 0;
};
class FlightAttack : public SlgAttack {
  public:
    using SlgAttack::SlgAttack;
    SlgAttackShot* CreateShot() override { return new FlightShot(this); }
};
// Starts the chain that brings the slow shots in: this parameter creates a FlightAttack, and that
// attack creates a FlightShot for each shot asked of it.
class FlightParam : public SlgAttackParam {
  public:
    SlgAttack* CreateAttack(const SlgAttackRecord* record) override {
        return new FlightAttack(*this, record);
    }
};

class SlgUnitAttackStateTest : public UnitTestBase {
  protected:
    void SetUp() override {
        UnitTestBase::SetUp();
        g_sounds.clear();
        SlgSetUnitSoundHooks(&kSinks);
    }
    void TearDown() override {
        // Takes the recording sinks out again so that they do not stay installed for later tests.
        SlgSetUnitSoundHooks(nullptr);
        UnitTestBase::TearDown();
    }
    // A soldier whose selected weapon has weapon type `type` and a sweep angle of 40 degrees
    // (the record all soldiers share: make the soldiers first).
    Soldier* shooter(int32_t type, Soldier* s = nullptr) {
        // Passing a soldier reuses it with a new weapon type instead of making another, which lets
        // one test run through several types.
        if (!s)
            s = unit();
        s->behaviour = &bhv_;
        BmWeaponEntry* w = s->member->GetWeapon(s->member->GetSelectedSlot());
        EXPECT_NE(w, nullptr);
        if (w && w->record) {
            auto* r = const_cast<uint8_t*>(w->record);
            std::memcpy(r + 16, &type, 4);
            const float sweep = 40.0f;
            std::memcpy(r + 64, &sweep, 4);
        }
        return s;
    }
    // Sends the attack message and runs one step, after which the unit must already be in ATTACK.
    // A failed ASSERT_EQ leaves only this helper, not the calling test.
    void attack(SlgUnit* u, int32_t shots, int32_t target) {
        SlgUnitAttackMessage m(u);
        m.SetShots(shots);
        m.SetTargetUnitId(target);
        m.Send();
        step();
        ASSERT_EQ(u->GetStateId(), kSlgUnitStateAttack);
    }
    // The unit runs first and the behaviour after it, so a motion requested in a frame advances in
    // the same step, and the state sees the result in the next one.
    void step() {
        frame();
        bhv_.Step();
    }
    // The cast holds only while the unit is in ATTACK, so callers check GetStateId() first and
    // fetch the state anew after each step.
    SlgUnitStateAttack* state(SlgUnit* u) {
        return static_cast<SlgUnitStateAttack*>(u->GetUnitState());
    }
    FireBehaviour bhv_;
};

TEST_F(SlgUnitAttackStateTest, AShotCountOfZeroFiresOneShotAndStandsAgain) {
    Soldier* s = shooter(0);
    Soldier* target = unit(1);
    *target->GetPositionRef() = {0.0f, 0.0f, 50.0f, 1.0f};
    attack(s, 0, target->unitId);
    SlgUnitStateAttack* a = state(s);
    EXPECT_EQ(a->shotsToFire, 1);
    int frames = 0;
    int16_t fired = 0;
    while (s->GetStateId() == kSlgUnitStateAttack && frames < 100) {
        // Read before the step, since the state can no longer be asked once the unit is back in
        // STAY; the last value read is the final count. The limit of 100 frames ends the loop if
        // the attack never does.
        fired = state(s)->shotsFired;
        step();
        ++frames;
    }
    EXPECT_EQ(s->GetStateId(), kSlgUnitStateStay);
    EXPECT_EQ(fired, 1);
    // Aim 100, fire 101, end of burst 102, then the standing motion.
    ASSERT_GE(bhv_.requests.size(), 4u);
    EXPECT_EQ(bhv_.requests[0], 100);
    EXPECT_EQ(bhv_.requests[1], 101);
    EXPECT_EQ(bhv_.requests[2], 102);
    EXPECT_EQ(bhv_.requests[3], 0);
}

TEST_F(SlgUnitAttackStateTest, AnAimedFireMotionAimsTheUpperBodyAtTheTarget) {
    // The computer's attack turns to the target and aims at it. The target's aim point lies 5
    // above its feet, 50 ahead: the pitch is atan(5 / 50) downward (the height is negated),
    // limited to 70 degrees (50 the other way for weapon type 9).
    AISystem* ai = AISystem::Create(root_);
    ASSERT_NE(ai, nullptr);
    ai->SetActiveForce(0);
    // About -5.71 degrees, well inside either limit, so the twist is the unclamped angle and the
    // limits are checked separately through twistParams.
    const float pitch = -std::atan2(5.0f, 50.0f) * 180.0f / 3.14159265f;
    const struct {
        int32_t type, fire;
        bool aimed;
        float second;
    } cases[] = {{0, 101, true, 70.0f},
                 {9, 101, true, 50.0f},
                 {21, 141, true, 70.0f},
                 {31, 131, false, 70.0f},
                 {32, 121, false, 70.0f}};
    Soldier* s = shooter(0);
    Soldier* target = unit(1);
    // The aim point 5 above the feet is half of this height.
    target->height = 10.0f;
    *target->GetPositionRef() = {0.0f, 0.0f, 50.0f, 1.0f};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        // The motion unit is shared by all rows. Without this reset, the target state left by an
        // earlier row could be mistaken for one set by the current row.
        bhv_.motion.SetCustom(0, -1);
        bhv_.motion.SetTwist(0.0f, 0.0f, 0.0f);
        shooter(c.type, s);
        attack(s, 1, target->unitId);
        for (int i = 0;
             i < 40 && s->GetStateId() == kSlgUnitStateAttack && state(s)->currentMotion != c.fire;
             ++i)
            step();
        ASSERT_EQ(s->GetStateId(), kSlgUnitStateAttack);
        ASSERT_EQ(state(s)->currentMotion, c.fire);
        if (c.aimed) {
            EXPECT_EQ(bhv_.motion.custom.targetState, c.fire);
            EXPECT_NEAR(bhv_.motion.GetTwist(), pitch, 0.01f);
            EXPECT_FLOAT_EQ(bhv_.motion.twistParams[1], c.second);
            EXPECT_FLOAT_EQ(bhv_.motion.twistParams[2], 70.0f);
        } else {
            EXPECT_NE(bhv_.motion.custom.targetState, c.fire);
        }
        // Lets the attack run out before the next row rewrites the shared weapon record and sends
        // a new message.
        for (int i = 0; i < 200 && s->GetStateId() == kSlgUnitStateAttack; ++i)
            step();
        ASSERT_EQ(s->GetStateId(), kSlgUnitStateStay);
    }
}

TEST_F(SlgUnitAttackStateTest, WithoutShotEventsASoldierFiresOneShotALoopAndStandsAgain) {
    bhv_.eventFrames.clear();
    Soldier* s = shooter(0);
    Soldier* target = unit(1);
    *target->GetPositionRef() = {0.0f, 0.0f, 50.0f, 1.0f};
    attack(s, 3, target->unitId);
    int frames = 0;
    int16_t fired = 0;
    std::vector<int> shotFrames;
    while (s->GetStateId() == kSlgUnitStateAttack && frames < 200) {
        // Notes the frame at which a higher count is first seen. The count is read before each
        // step, so every entry is late by the same amount and the gaps between entries are exact.
        if (state(s)->shotsFired != fired)
            shotFrames.push_back(frames);
        fired = state(s)->shotsFired;
        step();
        ++frames;
    }
    EXPECT_EQ(s->GetStateId(), kSlgUnitStateStay);
    EXPECT_EQ(fired, 3);
    // One shot a loop of the six-frame fire motion (the first loop starts with its request).
    ASSERT_EQ(shotFrames.size(), 3u);
    EXPECT_GE(shotFrames[1] - shotFrames[0], 5);
    EXPECT_EQ(shotFrames[2] - shotFrames[1], 6);
}

TEST_F(SlgUnitAttackStateTest, AUnitWithoutMotionsFiresItsShotsAndStandsAgain) {
    Vehicle* v = unit<Vehicle>();
    // The vehicle does not go through shooter(), so it has no fake behaviour, and target id -1
    // gives it nothing to aim at; its two shots must come without either.
    attack(v, 2, -1);
    int frames = 0;
    int16_t fired = 0;
    while (v->GetStateId() == kSlgUnitStateAttack && frames < 50) {
        fired = state(v)->shotsFired;
        step();
        ++frames;
    }
    EXPECT_EQ(v->GetStateId(), kSlgUnitStateStay);
    EXPECT_EQ(fired, 2);
    EXPECT_TRUE(bhv_.requests.empty());
}

TEST_F(SlgUnitAttackStateTest, ASweepSpansTheFireLengthsItsShotsNeed) {
    struct Case {
        int32_t shots;
        float lengths;
    } cases[] = {{4, 2.0f}, {3, 1.0f}};
    bhv_.eventFrames = {1.0f, 3.0f};
    Soldier* second = unit();
    Soldier* shooters[2] = {shooter(6), shooter(6, second)};
    for (const Case& c : cases) {
        // Each row has its own soldier, because the sweep turns the one that fires and the yaw
        // check below expects an unturned start.
        Soldier* s = shooters[&c - cases];
        attack(s, c.shots, -1);
        SlgUnitStateAttack* a = state(s);
        EXPECT_TRUE(a->flags & SlgUnitStateAttack::kSweep) << c.shots;
        // With two shot events a loop, 4 shots take 2 lengths (12 frames) and 3 shots take 1 (6
        // frames): the odd shot adds no further length.
        EXPECT_FLOAT_EQ(a->sweepTime, c.lengths * kLength) << c.shots;
        // The soldier turned to half the sweep (20 degrees) from where it stood.
        EXPECT_EQ(s->GetYaw(), static_cast<int32_t>(40.0f * 65536.0f / 360.0f * 0.5f)) << c.shots;
    }
}

TEST_F(SlgUnitAttackStateTest, WeaponTypeEighteenReleasesNoShotOnItsFirstEvent) {
    Soldier* s = shooter(18);
    bhv_.eventFrames = {1.0f, 3.0f};
    attack(s, 1, -1);
    std::vector<int16_t> fired;
    for (int i = 0; i < 40 && s->GetStateId() == kSlgUnitStateAttack; ++i) {
        fired.push_back(state(s)->shotsFired);
        const SlgUnitStateAttack* a = state(s);
        // nextEvent is 1 once the event at frame 1 has been handled and the one at frame 3 has
        // not, which is the span in which no shot may have left.
        if (a->currentMotion == a->fireMotion && a->nextEvent == 1) {
            EXPECT_EQ(a->shotsFired, 0) << "the first event is the launcher's sound only";
        }
        step();
    }
    EXPECT_EQ(fired.back(), 1);
    int launches = 0;
    for (int32_t id : g_sounds)
        launches += id == 300037;
    EXPECT_EQ(launches, 1);
    EXPECT_EQ(bhv_.requests[0], 110) << "the launcher's aim motion";
}

TEST_F(SlgUnitAttackStateTest, APauseHoldsTheBehaviourOutsidePhaseOneAndResumesItsPhase) {
    Soldier* s = shooter(0);
    s->attackParams[0] = 1;
    s->attackParams[2] = -1;
    KdMessageRecord change = {};
    // The state is built by hand and driven by Update() alone, so each call is one step and the
    // phases can be followed exactly.
    SlgUnitStateAttack a(s, &change);
    ASSERT_EQ(a.phase, 1);
    KdMessageRecord pause = {};
    // A first integer of 1 asks for the pause; the zeroed record used later asks to resume. Either
    // takes effect in the next Update().
    pause.ints[0] = 1;
    a.OnSetPause(&pause);
    a.Update();
    EXPECT_EQ(a.phase, 15);
    EXPECT_FLOAT_EQ(bhv_.GetPlaySpeed(), 1.0f) << "a pause in phase 1 keeps the motion";
    KdMessageRecord go = {};
    a.OnSetPause(&go);
    a.Update();
    EXPECT_EQ(a.phase, 1) << "back in the saved phase";
    a.Update();
    a.Update();
    ASSERT_EQ(a.phase, 5);
    a.OnSetPause(&pause);
    a.Update();
    EXPECT_EQ(a.phase, 15);
    EXPECT_EQ(a.savedPhase, 5);
    // In phase 5 the pause also stops the motion by setting its speed to 0, and resuming must
    // restore both the phase and the speed of 1.
    EXPECT_FLOAT_EQ(bhv_.GetPlaySpeed(), 0.0f);
    a.OnSetPause(&go);
    a.Update();
    EXPECT_EQ(a.phase, 5);
    EXPECT_FLOAT_EQ(bhv_.GetPlaySpeed(), 1.0f);
}

}  // namespace

namespace {

TEST_F(SlgUnitAttackStateTest, ShotsGoThroughTheAttackObjectAndTheStateWaitsForThemToLand) {
    auto* server = new SlgAttackServer(root_);
    Soldier* s = shooter(0);
    Soldier* target = unit(1);
    *target->GetPositionRef() = {0.0f, 0.0f, 50.0f, 1.0f};
    FlightParam param;
    param.memberId = s->member->GetMemberId();
    param.SetAttackerUnit(s->unitId, 0x80);
    SlgAttack* a = server->CreateAttack(param);
    ASSERT_NE(a, nullptr);
    // The id is kept rather than the pointer, because the attack is destroyed when the state ends
    // and only a lookup by id can show that.
    const int16_t id = a->attackId;
    // Built here and not through attack(), which sets no attack object id.
    SlgUnitAttackMessage m(s);
    m.SetShots(2);
    m.SetTargetUnitId(target->unitId);
    m.SetAttackObjectId(id);
    m.Send();
    step();
    ASSERT_EQ(s->GetStateId(), kSlgUnitStateAttack);
    int32_t shots = 0;
    int inFlightWhenOver = 0;
    int flightFrames = 0;
    for (int frames = 0; s->GetStateId() == kSlgUnitStateAttack && frames < 100; ++frames) {
        const SlgAttack* live = server->FindAttack(id);
        ASSERT_NE(live, nullptr);
        // Saved in every pass, since the attack can no longer be asked for its count after the
        // loop.
        shots = live->GetShotCount();
        const bool inFlight = live->shotHead != nullptr;
        flightFrames += inFlight;
        const bool wasOver = state(s)->IsCompleted();
        step();
        // The state may end only once no shot of its attack is in flight.
        if (!wasOver && s->GetStateId() == kSlgUnitStateAttack && state(s)->IsCompleted() &&
            inFlight)
            ++inFlightWhenOver;
    }
    EXPECT_EQ(s->GetStateId(), kSlgUnitStateStay);
    EXPECT_EQ(shots, 2);
    // Proves that shots really were in flight during the attack; otherwise the zero below would
    // hold without testing anything.
    EXPECT_GT(flightFrames, 0);
    EXPECT_EQ(inFlightWhenOver, 0);
    // The ended state destroys its attack.
    EXPECT_EQ(server->FindAttack(id), nullptr);
}

}  // namespace

namespace {

class SlgUnitShotEffectsTest : public unittest::UnitTestBase {};

TEST_F(SlgUnitShotEffectsTest, AShotsHitKindFollowsTheWeaponsEffectType) {
    // A shot hitting a soldier's material (1000): by the effect class of the weapon record's
    // effect type (i16 at +80), class 0 gives 5, or 7 with a critical hit; class 1 gives 10; a
    // weapon without an effect type (class 5) gives 7.
    const SlgShotEffectHooks* hooks = SlgGetShotEffectHooks();
    // The hooks are reached through a table of pointers, so both the table and its entry are
    // checked before the call.
    ASSERT_NE(hooks, nullptr);
    ASSERT_NE(hooks->chooseHitEffect, nullptr);
    const struct {
        int16_t effectType;
        int32_t critical, kind;
    } cases[] = {{100, 0, 5}, {100, 1, 7}, {400, 0, 10}, {0, 0, 7}};
    for (const auto& c : cases) {
        // A zeroed record with only the effect type filled in. By the results, 100 falls in class
        // 0 and 400 in class 1, while 0 means no effect type.
        alignas(4) uint8_t record[128] = {};
        std::memcpy(record + 80, &c.effectType, 2);
        BmWeaponEntry weapon{};
        weapon.record = record;
        EXPECT_EQ(hooks->chooseHitEffect(&weapon, 1000, 10, c.critical), c.kind)
            << c.effectType << " " << c.critical;
    }
}

}  // namespace
