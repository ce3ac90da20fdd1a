// The action states ACTIVE_START, ACTIVE_END, MORIBUND, MEDICAL, REPAIR and RESCUE on a fake
// behaviour whose requested motion runs (1), ends (2) and marks its end (3) one step a frame,
// with recording sound and voice sinks and captured packets.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "tarn/gameinfo/BmGameInfoEntries.h"
#include "tarn/gameinfo/BmVehicleEachInfo.h"
#include "tarn/slg/battle/SlgBattleAreaManager.h"
#include "tarn/slg/battle/SlgShotEventList.h"
#include "tarn/slg/core/SlgSystem.h"
#include "tarn/slg/core/SysStateMove.h"
#include "tarn/slg/core/network/NetworkProcess.h"
#include "tarn/slg/core/packet/SlgNetCmd.h"
#include "tarn/slg/map/SlgMapDataServer.h"
#include "tarn/slg/map/SlgMapEntity.h"
#include "tarn/slg/unit/SlgUnitClasses.h"
#include "tarn/slg/unit/SlgUnitHelpers.h"
#include "tarn/slg/unit/SlgUnitMessage.h"
#include "tarn/slg/unit/SlgUnitMoveOffer.h"
#include "tarn/slg/unit/SlgUnitResources.h"
#include "tarn/slg/unit/SlgUnitStates.h"
#include "tarn/slg/unit/tests/SlgUnitTestSupport.h"

namespace {

using namespace unittest;

struct Played {
    int32_t id;
    int32_t frame;
};
// The sinks are plain function pointers and cannot reach the fixture, so what they record lives at
// namespace scope. SetUp must empty it, or one test would count the sounds, voices and packets of
// another.
std::vector<Played> g_sounds;
std::vector<std::vector<int32_t>> g_voices;
std::vector<std::vector<uint8_t>> g_packets;
int32_t g_frame = 0;

void recordSe(int32_t id, const SvVector*) {
    g_sounds.push_back({id, g_frame});
}
void recordVoice(int32_t speaker, int32_t situation, int32_t variant) {
    g_voices.push_back({speaker, situation, variant});
}
// Copies the packet's bytes, as many as its own size field says, so a test can look at them after
// the sender is done with the buffer.
void capturePacket(SlgNetCmdHeader* p) {
    const auto* b = reinterpret_cast<const uint8_t*>(p);
    g_packets.emplace_back(b, b + p->size);
}
const SlgUnitSoundHooks kSinks = {&recordSe, &recordVoice};

// Motions run 1 -> 2 -> 3, one step a frame; the motion's frame counts up from the request.
class FakeBehaviour : public RecordingBehaviour {
  public:
    // hold freezes the motion's status but not its frame count, so a motion can be kept running
    // while events timed by its frame still come due.
    void Step() {
        if (!hold)
            Advance();
        frame_ += 1.0f;
    }
    // Offers a single shot event at eventFrame. A negative eventFrame means no event, and a very
    // large one, such as the 1000 of the repair sound test, means an event that is not reached.
    int32_t GetShotEvents(int32_t, SlgShotEvent* out, int32_t max) const override {
        if (max < 1 || eventFrame < 0.0f)
            return 0;
        out[0] = SlgShotEvent{};
        out[0].shots[0] = 1;
        out[0].frame = eventFrame;
        return 1;
    }
    int GetRootDisplacement(SvVector* out, float* frame) const override {
        *out = displacement;
        *frame = frame_;
        return 1;
    }
    SvVector displacement = {0.0f, 0.0f, 0.0f, 0.0f};
    float eventFrame = 1.0f;
    bool hold = false;
};

class SlgUnitActionStateTest : public UnitTestBase {
  protected:
    void SetUp() override {
        UnitTestBase::SetUp();
        g_sounds.clear();
        g_voices.clear();
        g_packets.clear();
        g_frame = 0;
        SlgSetUnitSoundHooks(&kSinks);
        NetworkSetSendHooks(&capturePacket, &capturePacket, nullptr);
        NetworkSetUnreliableSendHooks(&capturePacket, &capturePacket, nullptr);
    }
    void TearDown() override {
        SlgSetUnitSoundHooks(nullptr);
        NetworkSetSendHooks(nullptr, nullptr, nullptr);
        NetworkSetUnreliableSendHooks(nullptr, nullptr, nullptr);
        UnitTestBase::TearDown();
    }
    template <class T>
    T* withBehaviour(T* u) {
        // Units passed here share the fixture's one behaviour and its list of requests. A test
        // with several such units therefore clears the requests before it looks at the next one.
        u->behaviour = &bhv_;
        return u;
    }
    // Enters the state (one frame dispatches the change).
    void enter(SlgUnit* u, int32_t state, int32_t i0 = 0, int32_t i1 = 0) {
        // The two arguments travel in int slots 0 and 1 of the change message. The ASSERT at the
        // end leaves this helper alone; the test itself runs on after a failure.
        SlgUnitChangeStateMessage m(u, state);
        m.SetInt(0, i0);
        m.SetInt(1, i1);
        m.Send();
        step();
        ASSERT_EQ(u->GetStateId(), state);
    }
    void step() {
        // The game frame runs first, then the motion advances, then the counter. A sound played
        // inside the frame is thus stamped with the number from before the increment, and a motion
        // requested in it has already moved one step when step() returns, unless hold is set.
        frame();
        bhv_.Step();
        ++g_frame;
    }
    // Frames until the unit leaves `state` (at most `limit`); answers the count.
    int runOut(SlgUnit* u, int32_t state, int limit = 400) {
        // The count includes the frame in which the state is left. A state that does not end in
        // time answers limit instead of hanging the test.
        int n = 0;
        while (u->GetStateId() == state && n < limit) {
            step();
            ++n;
        }
        return n;
    }
    int countPackets(int32_t kind, int32_t code) const {
        int n = 0;
        // Bytes 4 and 5 of a packet are its kind and code. The size test comes first so that a
        // short packet is skipped before it is indexed; each match adds 1.
        for (const auto& p : g_packets)
            n += p.size() > 6 && p[4] == kind && p[5] == code;
        return n;
    }
    FakeBehaviour bhv_;
};

TEST_F(SlgUnitActionStateTest, ActiveStartGoesToStayOrBlowsAnOverlappingSoldierAway) {
    Soldier* clear = unit();
    *clear->GetPositionRef() = {0.0f, 0.0f, 0.0f, 1.0f};
    enter(clear, kSlgUnitStateActiveStart);
    step();
    EXPECT_EQ(clear->GetStateId(), kSlgUnitStateActiveStart) << "the first update waits";
    step();
    EXPECT_EQ(clear->GetStateId(), kSlgUnitStateStay);

    // The first soldier still stands at the origin, 3 units away, which is close enough to
    // overlap. The same two updates that led to STAY above now lead to BLOWN_AWAY.
    Soldier* crowded = unit();
    *crowded->GetPositionRef() = {3.0f, 0.0f, 0.0f, 1.0f};
    enter(crowded, kSlgUnitStateActiveStart);
    step();
    step();
    ASSERT_EQ(crowded->GetStateId(), kSlgUnitStateBlownAway);
    EXPECT_EQ(crowded->GetUnitState()->GetChangeMessage().ints[0], -1) << "no attacker";
}

TEST_F(SlgUnitActionStateTest, ActiveEndOfAVehicleTakesThreeUpdates) {
    Vehicle* v = withBehaviour(unit<Vehicle>());
    // The first update runs in the frame that enters the state: 0 -> 3, then 3 -> 5, then End.
    enter(v, kSlgUnitStateActiveEnd);
    // The phases run 0, 3, 5, 4, so the numbers do not follow time: 4 is the finished one. The
    // state object is read up to that point and no further, since the next step puts STAY in its
    // place.
    auto* s = static_cast<SlgUnitStateActiveEnd*>(v->GetUnitState());
    EXPECT_EQ(s->phase, 3);
    step();
    EXPECT_EQ(s->phase, 5);
    step();
    EXPECT_EQ(s->phase, 4);
    EXPECT_TRUE(s->IsCompleted());
    step();
    EXPECT_EQ(v->GetStateId(), kSlgUnitStateStay);
    EXPECT_TRUE(bhv_.requests.empty());
    EXPECT_TRUE(g_sounds.empty());
}

TEST_F(SlgUnitActionStateTest, ActiveEndOfASoldierStandsItUpAndWaitsWhileCrowded) {
    Soldier* s = withBehaviour(unit());
    Soldier* other = unit();
    *other->GetPositionRef() = {2.0f, 0.0f, 0.0f, 1.0f};
    enter(s, kSlgUnitStateActiveEnd);
    const int n = runOut(s, kSlgUnitStateActiveEnd);
    EXPECT_EQ(s->GetStateId(), kSlgUnitStateStay);
    ASSERT_FALSE(bhv_.requests.empty());
    EXPECT_EQ(bhv_.requests[0], 0) << "a soldier of another country stands";
    // Motion ends (2 frames), phase 3, phase 1000 blocked, three waits, phase 5.
    const int crowded = n;
    *other->GetPositionRef() = {50.0f, 0.0f, 0.0f, 1.0f};
    bhv_.requests.clear();
    enter(s, kSlgUnitStateActiveEnd);
    // Comparing two runs of the same soldier leaves the motion's length out of the result. What
    // remains is the price of the neighbour 2 units away: 3 extra frames.
    EXPECT_EQ(crowded - runOut(s, kSlgUnitStateActiveEnd), 3);
}

TEST_F(SlgUnitActionStateTest, MoribundLaysASoldierDownAndStays) {
    Soldier* s = withBehaviour(unit());
    // A model is shown first so that the loop at the end can prove the state hides it.
    s->ShowWeaponModel(2, 0.0f);
    enter(s, kSlgUnitStateMoribund);
    for (int i = 0; i < 10; ++i)
        step();
    EXPECT_EQ(s->GetStateId(), kSlgUnitStateMoribund);
    EXPECT_EQ(static_cast<SlgUnitStateMoribund*>(s->GetUnitState())->phase, 2);
    ASSERT_EQ(bhv_.requests.size(), 1u);
    EXPECT_EQ(bhv_.requests[0], 2);
    for (int m = 0; m < 6; ++m)
        EXPECT_FALSE(s->IsWeaponModelShown(m)) << m;
}

TEST_F(SlgUnitActionStateTest, AVehicleEndsEachSupportStateWithoutMotions) {
    for (int32_t state : {kSlgUnitStateMedical, kSlgUnitStateRepair, kSlgUnitStateRescue}) {
        Vehicle* v = withBehaviour(unit<Vehicle>());
        bhv_.requests.clear();
        enter(v, state, -1, -1);
        EXPECT_LT(runOut(v, state), 8) << state;
        EXPECT_EQ(v->GetStateId(), kSlgUnitStateStay) << state;
        // The list stays empty even though the vehicle has entered STAY by now; a soldier's STAY
        // would have asked for the standing motion.
        EXPECT_TRUE(bhv_.requests.empty()) << state;
    }
}

TEST_F(SlgUnitActionStateTest, RepairNeedsAnEngineerClass) {
    Soldier* s = withBehaviour(unit());
    // Class 1 is turned away on entry, while class 4 in the repair tests below goes through. The
    // state still takes two frames to leave, and no repair motion is requested on the way.
    s->classNumber = 1;
    enter(s, kSlgUnitStateRepair, 0, -1);
    // Phase 0 -> 4 on entry, End on the next update, STAY dispatched on the one after.
    EXPECT_EQ(runOut(s, kSlgUnitStateRepair), 2);
    // Only STAY's standing motion.
    EXPECT_EQ(bhv_.requests, std::vector<int32_t>{0});
}

// A map object on the battle map: an entity of its own that is the map entity's owner.
class MapObject : public KdEntity, public SlgMapEntity {
  public:
    explicit MapObject(Task* parent) : KdEntity(parent) { SetOwner(this, 1); }
};

TEST_F(SlgUnitActionStateTest, RepairTurnsTowardTheMapObjectWithoutATargetUnit) {
    SlgMapDataServer* data = mapData();
    SlgMapDataObject o;
    o.instanceId = 77;
    o.area = 0;
    ASSERT_NE(data->Add(o), nullptr);
    auto* entities = new SlgMapEntityServer();
    auto* object = new MapObject(root_);
    *object->GetPositionRef() = {10.0f, 0.0f, 0.0f, 1.0f};
    ASSERT_TRUE(object->Attach(77, 0, 0, 0, 16));
    ASSERT_EQ(entities->FindEntity(77), object);

    Soldier* s = withBehaviour(unit());
    s->classNumber = 4;
    // The first argument is the map object's id, and the second, the target unit, is -1 for none.
    // A full turn is 65536 yaw units with 0 facing +z, so an object at +x asks for a quarter turn,
    // 16384.
    enter(s, kSlgUnitStateRepair, 77, -1);
    step();
    EXPECT_EQ(s->GetYaw(), 16384) << "facing the object at +x";
    entities->RemoveEntity(object);
    delete entities;
}

TEST_F(SlgUnitActionStateTest, RepairPlaysItsSoundAtFortyAndSeventyThree) {
    Soldier* s = withBehaviour(unit());
    s->classNumber = 4;
    bhv_.eventFrame = 1000.0f;
    enter(s, kSlgUnitStateRepair, 0, -1);
    // Hold the loop motion running so the repair step keeps going.
    int32_t loopFrame = -1;
    for (int i = 0; i < 200 && s->GetStateId() == kSlgUnitStateRepair; ++i) {
        step();
        if (loopFrame < 0 && !bhv_.requests.empty() && bhv_.requests.back() == 131) {
            loopFrame = g_frame;
            // Without the hold the fake motion would end within a few steps, long before the first
            // sound is due at 40. Keeping it past frame 73 and letting go after 100 lets both
            // sounds play and the state still finish.
            bhv_.hold = true;
        }
        if (g_frame - loopFrame > 100 && loopFrame >= 0)
            bhv_.hold = false;
    }
    // 130, 131, then STAY's standing motion.
    ASSERT_EQ(bhv_.requests.size(), 3u);
    EXPECT_EQ(bhv_.requests[0], 130);
    ASSERT_EQ(g_sounds.size(), 2u);
    EXPECT_EQ(g_sounds[0].id, 301036);
    EXPECT_EQ(g_sounds[0].frame - loopFrame, 40);
    EXPECT_EQ(g_sounds[1].frame - g_sounds[0].frame, 33);
    EXPECT_EQ(s->GetStateId(), kSlgUnitStateStay);
    EXPECT_TRUE(s->IsWeaponModelShown(0));
    EXPECT_FALSE(s->IsWeaponModelShown(3));
}

TEST_F(SlgUnitActionStateTest, AMedicWithStatusBitSevenRestoresFullHitPoints) {
    Soldier* medic = withBehaviour(unit());
    Soldier* hurt = unit(0, 20);
    medic->SetStatusBits(0x80);
    BmSlgSave* slice = BmGetSlgGameInfo()->GetSlice();
    ASSERT_NE(slice, nullptr);
    slice->actingUnitId = medic->unitId;
    enter(medic, kSlgUnitStateMedical, hurt->unitId);
    runOut(medic, kSlgUnitStateMedical);
    EXPECT_EQ(medic->GetStateId(), kSlgUnitStateStay);
    // The aim motion, then the second motion (101 for a weapon of type 0).
    ASSERT_EQ(bhv_.requests.size(), 3u) << "and STAY's standing motion";
    EXPECT_EQ(bhv_.requests[1], 101);
    ASSERT_EQ(countPackets(2, 44), 1);
    // This is filled by a matching packet alone, so the ASSERT on the count has to come before it
    // is read.
    SlgNetCmdHpChange sent;
    for (const auto& p : g_packets)
        if (p[4] == 2 && p[5] == 44)
            std::memcpy(&sent, p.data(), sizeof sent);
    // The amount sent is the target's whole maximum, not what is missing from its 20 hit points.
    EXPECT_EQ(sent.delta, hurt->GetMaxHp());
    EXPECT_EQ(sent.memberId, hurt->member->GetMemberId());
    EXPECT_EQ(sent.flags, 0) << "a living target is not revived";
}

TEST_F(SlgUnitActionStateTest, ARescueWhoseTargetIsGoneEndsWithoutTheLine) {
    Soldier* s = withBehaviour(unit());
    // No unit has this id. The state waits its time all the same and then ends, without a voice
    // and without the packet of kind 2, code 18.
    enter(s, kSlgUnitStateRescue, 0x7fff0000);
    const int n = runOut(s, kSlgUnitStateRescue);
    EXPECT_EQ(s->GetStateId(), kSlgUnitStateStay);
    EXPECT_GT(n, 60) << "the soldier waits 60 time units";
    EXPECT_TRUE(g_voices.empty());
    EXPECT_EQ(countPackets(2, 18), 0);
}

// Flat ground at height 0 unless a test raises it; counts its probes.
float g_groundHeight = 0.0f;
int g_groundProbes = 0;
// Takes the place of the ground query: it reports ground at g_groundHeight whatever the position,
// and the counter shows whether a step was tested against the ground at all.
int flatGround(const SlgUnit*, const SvVector*, float* h) {
    ++g_groundProbes;
    *h = g_groundHeight;
    return 1;
}

class SlgUnitThrownStateTest : public SlgUnitActionStateTest {
  protected:
    void SetUp() override {
        SlgUnitActionStateTest::SetUp();
        g_groundHeight = 0.0f;
        g_groundProbes = 0;
        SlgSetUnitGroundQuery(&flatGround);
    }
    void TearDown() override {
        SlgSetUnitGroundQuery(nullptr);
        SlgUnitActionStateTest::TearDown();
    }
    KdMessageRecord blastMessage(float x, float y, float z) {
        KdMessageRecord m = {};
        m.ints[0] = -1;
        m.floats[0] = x;
        m.floats[1] = y;
        m.floats[2] = z;
        return m;
    }
};

TEST_F(SlgUnitThrownStateTest, ABlastFromAheadThrowsSixtyToNinetyDegreesAside) {
    Soldier* s = unit();
    // The blast pushes back along -z (it comes from ahead of a unit facing +z).
    KdMessageRecord m = blastMessage(0.0f, 0.0f, -1.0f);
    int left = 0, right = 0;
    for (int i = 0; i < 64; ++i) {
        SlgUnitStateBlownAway state(s, &m);
        // This is the cosine of the angle between the throw and the push along -z. 60 degrees
        // gives 0.5 and 90 degrees gives 0, which are the two bounds with a little room for
        // rounding. The 64 rounds let both sides, told apart by the sign of x, come up.
        const float along = -state.direction.z;
        EXPECT_GE(along, -0.001f) << i;
        EXPECT_LE(along, 0.5001f) << i;
        (state.direction.x > 0.0f ? right : left)++;
    }
    EXPECT_GT(left, 0);
    EXPECT_GT(right, 0);
}

TEST_F(SlgUnitThrownStateTest, TheFlightFollowsTheGround) {
    struct Case {
        float step, ground;
        int probes;
        float z;
        bool blocked;
    } cases[] = {
        {0.0005f, 0.0f, 0, 0.0f, false},  // under 0.001: no move, no ground test
        {1.0f, 1.0f, 1, 0.0f, true},      // 45 degrees up: refused
        {2.0f, 1.0f, 1, 2.0f, false},     // 26.6 degrees up: taken
        {1.0f, -5.0f, 1, 1.0f, false},    // any step down is taken
    };
    float x = 0.0f;
    for (const Case& c : cases) {
        // Each case's soldier stands clear of the others.
        x += 100.0f;
        Soldier* s = withBehaviour(unit());
        bhv_.displacement = {0.0f, 0.0f, c.step, 0.0f};
        bhv_.hold = true;
        KdMessageRecord m = blastMessage(0.0f, 0.0f, 1.0f);
        SlgUnitStateBlownAway state(s, &m);
        state.Update();
        // The first update turned the unit; the table's steps are read facing +z from 0.
        *s->GetRotationRef() = {0, 0, 0, 0};
        *s->GetPositionRef() = {x, 0.0f, 0.0f, 1.0f};
        // The first update ran on the ground height left by the previous row and may have set the
        // blocked mark, so the mark is cleared before the update that is measured.
        state.flags = 0;
        g_groundHeight = c.ground;
        g_groundProbes = 0;
        state.Update();
        EXPECT_EQ(g_groundProbes, c.probes) << c.step << " " << c.ground;
        EXPECT_NEAR(s->GetPositionRef()->z, c.z, 1e-4f) << c.step << " " << c.ground;
        EXPECT_EQ(state.flags != 0, c.blocked) << c.step << " " << c.ground;
        // A step that was tested and allowed also puts the soldier on the ground it found, even at
        // -5. The row without a probe has no ground height to compare.
        if (!c.blocked && c.probes) {
            EXPECT_FLOAT_EQ(s->GetPositionRef()->y, c.ground);
        }
    }
}

TEST_F(SlgUnitThrownStateTest, TheLandingSoundPlaysOnce) {
    Soldier* s = withBehaviour(unit());
    bhv_.hold = true;
    KdMessageRecord m = blastMessage(1.0f, 0.0f, 0.0f);
    SlgUnitStateBlownAway state(s, &m);
    // The second request at i = 15 restarts the motion's frame, which is back at 10 by i = 26,
    // inside the 30 rounds. The sound must not play again then, so the state has to remember that
    // it played and cannot go by the frame alone.
    for (int i = 0; i < 30; ++i) {
        state.Update();
        bhv_.Step();
        if (i == 15)
            bhv_.RequestMotion(state.motion);  // the frame passes 10 a second time
    }
    int landings = 0;
    for (const Played& p : g_sounds)
        landings += p.id == 301019;
    EXPECT_EQ(landings, 1);
}

TEST_F(SlgUnitThrownStateTest, DamageVoicesNeverRepeatAVariant) {
    Soldier* s = unit();
    // Kind 0 has three variants in situation 31 and kind 1 has two in situation 32. A new state is
    // built for every hit, so the last variant has to be remembered outside the state. With two
    // variants the rule forces a strict alternation: 1, 2, 1, 2 or the reverse.
    for (int32_t kind : {0, 1}) {
        g_voices.clear();
        for (int i = 0; i < 24; ++i) {
            KdMessageRecord m = {};
            m.ints[1] = kind;
            m.ints[2] = -1;
            m.floats[2] = 1.0f;
            SlgUnitStateDamage state(s, &m);
            state.Update();
        }
        ASSERT_EQ(g_voices.size(), 24u);
        for (size_t i = 0; i < g_voices.size(); ++i) {
            EXPECT_EQ(g_voices[i][1], kind == 1 ? 32 : 31);
            EXPECT_GE(g_voices[i][2], 1);
            EXPECT_LE(g_voices[i][2], kind == 1 ? 2 : 3);
            if (i > 0) {
                EXPECT_NE(g_voices[i][2], g_voices[i - 1][2]) << i;
            }
        }
    }
}

TEST_F(SlgUnitThrownStateTest, AKnockedDownSoldierGetsUpIntoStay) {
    Soldier* s = withBehaviour(unit());
    SlgUnitChangeStateMessage m(s, kSlgUnitStateDamage);
    m.SetInt(2, 1);
    m.SetFloat(2, 1.0f);
    m.Send();
    std::vector<int32_t> seen;
    for (int i = 0; i < 20 && s->GetStateId() != kSlgUnitStateStay; ++i)
        step();
    EXPECT_EQ(s->GetStateId(), kSlgUnitStateStay);
    ASSERT_EQ(bhv_.requests.size(), 3u) << "and STAY's standing motion";
    EXPECT_EQ(bhv_.requests[1], 33) << "gets up";
    EXPECT_FALSE(s->HasStatusBits(kSlgStatusDown));
    ASSERT_FALSE(g_voices.empty());
    EXPECT_EQ(g_voices[0][1], 32);
}

TEST_F(SlgUnitActionStateTest, StayTurnsByAFifthOfTheRequestAStep) {
    struct Case {
        int32_t target;
        int32_t step;
        std::vector<int32_t> yaws;
    } cases[] = {
        // 100 degrees: 3640 a frame, five full steps and the last 4 units on the sixth frame.
        {18204, 3640, {3640, 7280, 10920, 14560, 18200, 18204, 18204}},
        // The present yaw: one degree a step and no turn.
        {0, 182, {0, 0}},
    };
    for (const Case& c : cases) {
        Soldier* s = unit();
        *s->GetRotationRef() = {0, 0, 0, 0};
        enter(s, kSlgUnitStateStay);
        // Code 1601 is STAY's rotate request, with the target yaw in parameter 2. As 65536 units
        // make a full turn, 18204 is 100 degrees; a fifth of it, 3640.8, is cut to 3640.
        SlgUnitPostMessage rotate(s, kSlgUnitStateStay, 1601);
        rotate.SetParam0(-1);
        rotate.SetParam1(0);
        rotate.SetParam2(c.target);
        rotate.Send();
        step();
        auto* stay = static_cast<SlgUnitStateStay*>(s->GetUnitState());
        EXPECT_EQ(stay->turn.turnSpeed, c.step) << c.target;
        // The step that delivered the request has already turned the soldier once, so the list
        // starts with the first 3640 and not with 0. The repeated 18204 at its end shows that the
        // turn stops on the target.
        std::vector<int32_t> seen = {s->GetYaw()};
        for (size_t i = 1; i < c.yaws.size(); ++i) {
            step();
            seen.push_back(s->GetYaw());
        }
        EXPECT_EQ(seen, c.yaws) << c.target;
    }
}

TEST_F(SlgUnitActionStateTest, AVehicleInStayTurnsItsHeadNotItsBody) {
    BmGetVehicle(3)->turnLimitB = 2000;
    auto* v = new SlgEnTurretVehicle(root_, vehicleMember());
    v->unitId = 77;
    enter(v, kSlgUnitStateStay);
    SlgUnitPostMessage rotate(v, kSlgUnitStateStay, 1601);
    rotate.SetParam0(-1);
    rotate.SetParam2(16384);
    rotate.Send();
    for (int i = 0; i < 6; ++i)
        step();
    // Six frames after a rotation to 16384 was asked for, the body still faces 0. The head message
    // is what moves the turret: its parameter 2 becomes the gun's pitch target and parameter 3 the
    // turret's yaw target.
    EXPECT_EQ(v->GetYaw(), 0);
    SlgUnitPostRotateHeadMessage head(v);
    head.SetParam0(-1);
    head.SetParam2(0x100);
    head.SetParam3(0x2000);
    head.Send();
    step();
    EXPECT_EQ(v->turretYawTarget, 0x2000);
    EXPECT_EQ(v->gunPitchTarget, 0x100);
    v->Kill();
    step();
}

TEST_F(SlgUnitActionStateTest, TheStopOfARotationIsReportedOnce) {
    Soldier* s = unit();
    s->operatorPlayer = nullptr;
    enter(s, kSlgUnitStateStay);
    for (int i = 0; i < 3; ++i) {
        SlgUnitPostStopRotateMessage stop(s);
        stop.SetParam0(-1);
        stop.Send();
        step();
    }
    const int stops = countPackets(2, 29);
    EXPECT_LE(stops, 1);
    auto* stay = static_cast<SlgUnitStateStay*>(s->GetUnitState());
    // Bit 0 of stayFlags marks the rotation as stopped. While it is set, further stop requests
    // send no new packet, which is why three requests give at most one.
    EXPECT_TRUE(stay->turn.stayFlags & 1);
    SlgUnitPostMessage rotate(s, kSlgUnitStateStay, 1601);
    rotate.SetParam0(-1);
    rotate.SetParam2(100);
    rotate.Send();
    step();
    EXPECT_FALSE(stay->turn.stayFlags & 1) << "a rotate request clears the mark";
}

TEST_F(SlgUnitActionStateTest, StayKeepsTheIdleMotionInStepWithThePosture) {
    struct Case {
        uint32_t status;
        int32_t motion;
        int32_t pose;
    } cases[] = {{0, 0, 0}, {kSlgStatusCrouch, 3, 1}, {kSlgStatusGuard, 5, 3}};
    for (const Case& c : cases) {
        Soldier* s = withBehaviour(unit());
        s->SetStatusBits(c.status);
        bhv_.requests.clear();
        enter(s, kSlgUnitStateStay);
        auto* stay = static_cast<SlgUnitStateStay*>(s->GetUnitState());
        EXPECT_EQ(stay->idlePose, c.pose) << c.status;
        ASSERT_FALSE(bhv_.requests.empty()) << c.status;
        EXPECT_EQ(bhv_.requests[0], c.motion) << c.status;
        // The count is taken after the state is entered, as entering is what requests the idle
        // motion. The two updates that follow see an unchanged pose and must leave the list as it
        // is.
        const size_t n = bhv_.requests.size();
        step();
        step();
        EXPECT_EQ(bhv_.requests.size(), n) << "the same pose asks for nothing more";
    }
}

TEST_F(SlgUnitActionStateTest, AProneSoldierOutsideAHideAreaGetsUpOnlyInTheCurrentBattleArea) {
    // No collision server: no ground is a hide area.
    Soldier* s = withBehaviour(unit());
    s->SetStatusBits(kSlgStatusProne);
    BmGetSlgGameInfo()->currentBattleArea = 1;
    enter(s, kSlgUnitStateStay);
    step();
    EXPECT_TRUE(s->IsProne()) << "its battle area is not the current one";
    BmGetSlgGameInfo()->currentBattleArea = 0;
    // Nor while the battle area manager has a switch asked for.
    auto* battle = new SlgSystem(root_, 0);
    SlgBattleAreaManager* areas = loadMap();
    ASSERT_NE(areas, nullptr);
    areas->RequestArea(1);
    step();
    EXPECT_TRUE(s->IsProne()) << "an area switch is asked for";
    // Taking down the map and the system removes the area manager, and with it the requested
    // switch. One frame lets the kill take effect; the step after the check runs without a
    // manager, and the soldier is standing afterwards.
    SlgMapEnd();
    battle->Kill();
    step();
    ASSERT_EQ(SlgMapGetAreaManager(), nullptr);
    step();
    EXPECT_FALSE(s->IsProne());
    EXPECT_EQ(static_cast<SlgUnitStateStay*>(s->GetUnitState())->idlePose, 0);
    EXPECT_EQ(bhv_.requests.back(), 0) << "the standing motion";
}

// Contact list 0 of `u`: map objects by id with their contact attribute, in walk order.
void touchObjects(SlgUnit* u, std::initializer_list<std::pair<int32_t, int32_t>> contacts) {
    u->ClearContacts(0);
    for (const auto& [id, attribute] : contacts) {
        ASSERT_EQ(u->AddContact(0, id, nullptr, nullptr, nullptr), 1);
        // The attribute goes to the entry at the head of list 0, which counts on AddContact having
        // just put the new contact there.
        u->contacts[0]->attributes[1] = attribute;
    }
}

TEST_F(SlgUnitActionStateTest, CrouchingIsLimitedToMarkedAreasUnderTheAreaGuard) {
    BmGetSlgGameInfo()->currentBattleArea = 0;
    auto* battle = new SlgSystem(root_, 0);
    SlgBattleAreaManager* areas = loadMap();
    ASSERT_NE(areas, nullptr);
    SlgMapDataServer* data = mapData();
    // 9061 a plain map object, 9062 one with flag bit 15.
    for (const auto& [id, flags] : {std::pair<int32_t, uint16_t>{9061, 0}, {9062, 0x8000}}) {
        SlgMapDataObject o;
        o.instanceId = id;
        o.area = 0;
        o.flags = flags;
        ASSERT_NE(data->Add(o), nullptr);
    }
    Soldier* s = withBehaviour(unit());
    setStatus(s, 0x1);
    struct Case {
        const char* what;
        std::initializer_list<std::pair<int32_t, int32_t>> contacts;
        uint32_t status;
        int32_t object;  // 0 none
        int force;
        int expected;
    };
    // An answer of 1 permits the crouch. A contact with attribute 100 grants it, provided the
    // object lacks bit 15. When an object is named, it must be the one touched: on the same
    // contact with 9061, naming 9061 passes and naming 9062 fails. A soldier already crouching
    // passes without a contact, unless force demands the area again.
    const Case cases[] = {
        {"no contact", {}, 0x1, 0, 0, 0},
        {"a mission area", {{9061, 100}}, 0x1, 0, 0, 1},
        {"behind it, another area", {{9062, 1000}, {9061, 100}}, 0x1, 0, 0, 1},
        {"a mission area of a bit-15 object", {{9062, 100}}, 0x1, 0, 0, 0},
        {"another attribute", {{9061, 1000}}, 0x1, 0, 0, 0},
        {"the named object", {{9061, 100}}, 0x1, 9061, 0, 1},
        {"another object named", {{9061, 100}}, 0x1, 9062, 0, 0},
        {"crouching already", {}, 0x1 | 0x8, 0, 0, 1},
        {"crouching, forced", {}, 0x1 | 0x8, 0, 1, 0},
        {"crouching, forced, in a mission area", {{9061, 100}}, 0x1 | 0x8, 0, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        touchObjects(s, c.contacts);
        setStatus(s, c.status);
        EXPECT_EQ(s->IsInMarkedArea(c.object ? data->Find(c.object) : nullptr, c.force),
                  c.expected);
    }
    setStatus(s, 0x1);
    touchObjects(s, {});
    // Outside the current battle area nothing limits.
    BmGetSlgGameInfo()->currentBattleArea = 1;
    // Force is set and there is no contact, here and in the call two lines down. The current
    // battle area alone turns the answer from 1 to 0.
    EXPECT_EQ(s->IsInMarkedArea(nullptr, 1), 1);
    BmGetSlgGameInfo()->currentBattleArea = 0;
    ASSERT_EQ(s->IsInMarkedArea(nullptr, 1), 0);
    // A soldier whose record has flag 4, and a vehicle, are limited everywhere.
    touchObjects(s, {{9061, 100}});
    ASSERT_EQ(s->IsInMarkedArea(nullptr, 0), 1);
    BmCharacterEntry* entry = s->member->Char().GetCharacter();
    ASSERT_TRUE(entry && entry->record);
    // This writes into the character record itself, which the rest of the test still uses, so the
    // byte is kept and put back right after the check.
    auto* record = const_cast<uint8_t*>(entry->record);
    const uint8_t kept = record[12];
    record[12] |= 0x4;  // the flag word at 12, little-endian
    EXPECT_EQ(s->IsInMarkedArea(nullptr, 0), 0);
    record[12] = kept;
    Vehicle* v = unit<Vehicle>();
    touchObjects(v, {{9061, 100}});
    EXPECT_EQ(v->IsInMarkedArea(nullptr, 0), 0);

    // MOVE offers a standing soldier in a mission area to crouch; a crouching one to stand up.
    SlgMoveOffer offer;
    SlgEvaluateMoveOffer(s, &offer);
    EXPECT_EQ(offer.offer, SysStateMove::kOfferCrouch);
    EXPECT_EQ(offer.targetObject, 9061);
    setStatus(s, 0x1 | 0x8);
    offer = SlgMoveOffer{};
    SlgEvaluateMoveOffer(s, &offer);
    EXPECT_EQ(offer.offer, SysStateMove::kOfferStandUp);

    // STAY keeps a crouching soldier down in a mission area and stands it up outside one, but
    // only in the current battle area.
    enter(s, kSlgUnitStateStay);
    step();
    EXPECT_TRUE(s->IsCrouching());
    // With no contact left, the current battle area decides: at 1 the soldier stays down, and one
    // step after it returns to 0 the soldier stands.
    touchObjects(s, {});
    BmGetSlgGameInfo()->currentBattleArea = 1;
    step();
    EXPECT_TRUE(s->IsCrouching()) << "its battle area is not the current one";
    BmGetSlgGameInfo()->currentBattleArea = 0;
    step();
    EXPECT_FALSE(s->IsCrouching());
    EXPECT_EQ(static_cast<SlgUnitStateStay*>(s->GetUnitState())->idlePose, 0);
    EXPECT_EQ(bhv_.requests.back(), 0) << "the standing motion";
    // Nor while an area switch is asked for.
    areas->RequestArea(1);
    // The same call, also without contacts, answered 0 earlier in this battle area; the requested
    // switch alone lifts the limit.
    EXPECT_EQ(s->IsInMarkedArea(nullptr, 1), 1);
    SlgMapEnd();
    battle->Kill();
}

TEST(SlgUnitResourceNamesTest, NamesFollowClassModelLinkFlagAndSide) {
    struct Case {
        int32_t cls, model, flag, influence;
        const char *motion, *behaviour, *palette;
    } cases[] = {
        {5, 1, 0, 0, "tnIaB51_mot.mlx", "tnIaB51.bhv", ""},
        {5, 1, 0, 1, "tnIaB51_mot.mlx", "tnIaB51.bhv", ""},
        {1, 1, 0, 1, "tnDaB01_mot.mlx", "tnDaB01.bhv", "tnEnemyPalette.mlx"},
        {2, 1, 1, 0, "tnEaB11_mot.mlx", "tnEaB11.bhv", ""},
        {2, 1, 1, 1, "tnEaB01_mot.mlx", "tnEaB01.bhv", "tnEnemyPalette.mlx"},
        {4, 1, 1, 0, "tnGaB01_mot.mlx", "tnGaB01.bhv", ""},
        {2, 108, 1, 0, "tnDaB01_mot.mlx", "tnDaB01.bhv", ""},
        {7, 243, 0, 2, "tnDaB01_mot.mlx", "tnDaB01.bhv", ""},
        {3, 1, 0, 2, "tnCaB01_mot.mlx", "tnCaB01.bhv", ""},
    };
    // Class 2 with flag 1 has 11 in its file names for influence 0, but 01 and the enemy palette
    // for influence 1. Class 5 keeps the same names for both and gets no palette. Model 108
    // overrides the class, turning the E of class 2 into D. A missing palette is an empty string
    // and not null, a difference EXPECT_STREQ would report.
    for (const Case& c : cases) {
        SlgUnitResourceNames n;
        SlgBuildUnitResourceNames(c.cls, c.model, c.flag, c.influence, &n);
        EXPECT_STREQ(n.motion, c.motion) << c.cls << " " << c.model;
        EXPECT_STREQ(n.behaviour, c.behaviour) << c.cls << " " << c.model;
        EXPECT_STREQ(n.palette, c.palette) << c.cls << " " << c.model;
    }
}

}  // namespace
