/*
 * Sends battle packets and system messages and checks what they do to units, members, players and
 * the battle. The fixture sets up a network process, the packet handlers and player 0 on influence
 * 0. Packet effects are checked straight after NetworkSendPacket returns, while the unit action
 * tests run frames until the expected state is reached. Answers from the leader are caught by
 * plain functions installed as packet handlers, which store them in file-level vectors. Those
 * handlers and the input, ground and script hooks outlive a single test, so whoever installs one
 * has to take it out again.
 */
#include "tarn/slg/unit/SlgUnitPackets.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

#include "tarn/slg/battle/SlgMoveInput.h"
#include "tarn/slg/core/SlgBattleCommands.h"
#include "tarn/slg/core/SlgSysRequest.h"
#include "tarn/slg/core/SlgSystem.h"
#include "tarn/slg/core/SysStateMove.h"
#include "tarn/slg/core/network/NetworkProcess.h"
#include "tarn/slg/core/packet/SlgPacket.h"
#include "tarn/slg/map/SlgMapCollision.h"
#include "tarn/slg/map/SlgMapDataServer.h"
#include "tarn/slg/unit/SlgUnitStates.h"
#include "tarn/slg/unit/tests/SlgUnitTestSupport.h"

using namespace unittest;

namespace {

// At file level because the handler is a plain function and cannot carry a pointer to the test.
// Only the header is copied, so tests can check a reply's id but not its payload.
std::vector<SlgNetCmdHeader> g_replies;
void reply(SlgNetCmdHeader* packet) {
    g_replies.push_back(*packet);
}

class SlgUnitPacketsTest : public UnitTestBase {
  protected:
    void SetUp() override {
        // The base comes first: the network process below is created under its root task.
        UnitTestBase::SetUp();
        network_ = new NetworkProcess(root_);
        SlgInstallUnitPacketHandlers();
        RegisterBattlePacketTables();
        BmSlgGameInfo* slg = BmGetSlgGameInfo();
        slg->battleInfo.influences[0].bound = 1;
        slg->players[0].Setup(0, 0);
        slg->players[0].memberId = 0;
        slg->SetPlayer(0, &slg->players[0]);
        // Emptied before the handler goes in, so replies left by an earlier test are not counted.
        g_replies.clear();
        SlgSetBattlePacketHandler(2, 15, &reply);
    }
    // Undoes SetUp backwards: the handler first, then the packet tables, then the base fixture.
    void TearDown() override {
        SlgSetBattlePacketHandler(2, 15, nullptr);
        UnregisterBattlePacketTables();
        UnitTestBase::TearDown();
    }
    // Init() runs before the fields are filled in. Player 0 is the one who would pay for the loss,
    // and the result can be read as soon as this returns.
    static void lose(SlgUnit* u, int32_t reason) {
        SlgNetCmdUnitLost lost;
        lost.Init()->unitId = u->unitId;
        lost.reason = reason;
        lost.player = 0;
        NetworkSendPacket(&lost.header);
    }
    NetworkProcess* network_ = nullptr;
};

// Reason 6 costs one command point, so 5 must become 4. A packet applied both when sent and when
// received would take a second point.
TEST_F(SlgUnitPacketsTest, ALossSentToEverybodyTakesEffectOnce) {
    BmSlgPlayer* p = BmGetSlgGameInfo()->GetPlayerAt(0);
    Soldier* u = unit();
    setStatus(u, 0x1);
    p->commandPoints = 5;
    lose(u, 6);
    EXPECT_EQ(p->commandPoints, 4);
    EXPECT_NE(u->GetFlags() & Task::kKillRequested, 0u);

    // The leader refuses a costly loss the player cannot pay, and any loss of a member that is
    // not in the battle (status bit 0).
    Soldier* poor = unit();
    setStatus(poor, 0x1);
    // Reason 7 has a price too, and with 0 points the leader must neither kill the unit nor push
    // the points below 0.
    p->commandPoints = 0;
    lose(poor, 7);
    Soldier* out = unit();
    setStatus(out, 0x0);
    // Reason 0 is tried on a member without status bit 0, so here the status is what stops the
    // loss.
    lose(out, 0);
    EXPECT_EQ(p->commandPoints, 0);
    EXPECT_EQ(poor->GetFlags() & Task::kKillRequested, 0u);
    EXPECT_EQ(out->GetFlags() & Task::kKillRequested, 0u);
}

// Refusals come back as packet 2/15, while a grant sends none of these and shows in the unit's
// operator instead.
TEST_F(SlgUnitPacketsTest, TheLeaderGrantsAFreeUnitAndRefusesAnOperatedOrMissingOne) {
    Soldier* u = unit();
    u->BeginOperation(0);
    SlgNetCmdSelectRequest request;
    request.Init()->select.unitId = u->unitId;
    request.select.player = 0;
    NetworkSendPacket(&request.header);
    // The same packet goes out again with an id that belongs to no unit, which must be answered
    // like an operated one.
    request.select.unitId = 0x7fff0000;
    NetworkSendPacket(&request.header);
    ASSERT_EQ(g_replies.size(), 2u);
    for (const SlgNetCmdHeader& h : g_replies)
        EXPECT_EQ(h.id, 15);

    // A free unit is taken into action by the player it was asked for.
    Soldier* free = unit();
    setStatus(free, 0x1);
    BmGetSlgGameInfo()->GetPlayerAt(0)->commandPoints = 20;
    if (BmSlgSave* save = BmGetSlgGameInfo()->GetSlice())
        save->activePhase = 0;
    // Checks the preconditions set above (status bit 0, points, active phase), so that a failure
    // below points at the packet and not at the setup.
    ASSERT_TRUE(free->CanSelect(0, 0));
    request.select.unitId = free->unitId;
    NetworkSendPacket(&request.header);
    // Still the two refusals from before: the grant added none.
    EXPECT_EQ(g_replies.size(), 2u);
    EXPECT_EQ(free->GetOperatorPlayerNo(), 0);
}

}  // namespace

namespace {

// Follows one action through the system states: the forced start message, the ACTIVE_START state,
// MOVE, and then the end of the action asked for by the pad's start button.
TEST_F(SlgUnitPacketsTest, AUnitActionRunsFromTheLeadersGrantToTheEndOfTheAction) {
    Soldier* u = unit();
    setStatus(u, 0x1);
    settle(u);
    BmSlgGameInfo* slg = BmGetSlgGameInfo();
    slg->GetPlayerAt(0)->commandPoints = 20;
    BmSlgSave* save = slg->GetSlice();
    ASSERT_NE(save, nullptr);
    save->activePhase = 0;
    // The unit has to stand in the current battle area, and the index is stored as a signed byte.
    u->member->SetBattleAreaIndex(static_cast<int8_t>(BmGetCurrentBattleArea()));
    ASSERT_TRUE(u->CanSelect(0, 0));
    new SlgSystem(root_, 0);
    SlgSysChangeStateStartUnitAction start;
    start.SetInt(0, u->unitId);
    start.SetForced();
    ASSERT_EQ(start.Send(), 1);
    std::string log = capture([&] {
        // Stops as soon as MOVE is reached. The limit of 60 frames turns a stuck sequence into a
        // failed assertion that prints the log, not an endless loop.
        for (int i = 0; i < 60 && g_pSlgSystem->GetCurrentNumber() != kSlgStateMove; ++i)
            frame();
    });
    ASSERT_EQ(g_pSlgSystem->GetCurrentNumber(), kSlgStateMove) << log;
    EXPECT_EQ(u->GetOperatorPlayerNo(), 0);
    EXPECT_NE(log.find("State:ACTIVE_START"), std::string::npos) << log;
    ASSERT_NE(SysStateMove::GetInstance(), nullptr);
    EXPECT_EQ(SysStateMove::GetInstance()->HandleInput(SysStateMove::kPadStart), 1);
    // The log is replaced, not extended, so the search below sees only the text of these four
    // frames.
    log = capture([&] {
        for (int i = 0; i < 4; ++i)
            frame();
    });
    EXPECT_NE(log.find("Start. State:END_UNIT_ACTION"), std::string::npos) << log;
}

}  // namespace

namespace {

// The pad's stick (the camera looks down -z: pushing down is +z) and a soldier whose walk
// motion steps one unit a frame, over flat ground.
float g_stickY = 0.0f;
// Lambdas without captures convert to the plain function pointers of this table. That is why the
// stick's value is a global and not a member of the test.
const SlgMoveInputSource kStick = {
    nullptr,
    [](SvVector* eye, SvVector* look) {
        *eye = {0.0f, 0.0f, 10.0f, 1.0f};
        *look = {0.0f, 0.0f, 0.0f, 1.0f};
        return 1;
    },
    nullptr,
    [](float* x, float* y, float) {
        *x = 0.0f;
        *y = g_stickY;
    },
};
// The unnamed namespace keeps this class apart from the one with the same name in the MOVE state
// tests.
class WalkBehaviour : public SlgBehaviour {
  public:
    WalkBehaviour() { motion_ = 20; }
    void GetMotionVelocity(SvVector* out) const override { *out = {0.0f, 0.0f, 1.0f, 0.0f}; }
    int32_t GetPlayPhase() const override { return 3; }
};
// The soldier keeps a pointer to this after the test body ends, so it must not be a local of the
// test.
WalkBehaviour g_walk;

// Three phases share one gauge of 3.5: hold the stick, let it go, and hold it until the gauge is
// spent. The unit is never put back in between, so the final position is the sum of all steps.
TEST_F(SlgUnitPacketsTest, TheStickWalksTheActingSoldierAndItStopsWhenLetGo) {
    Soldier* u = unit();
    setStatus(u, 0x1);
    settle(u);
    u->behaviour = &g_walk;
    BmSlgGameInfo* slg = BmGetSlgGameInfo();
    slg->GetPlayerAt(0)->commandPoints = 20;
    slg->GetSlice()->activePhase = 0;
    u->member->SetBattleAreaIndex(static_cast<int8_t>(BmGetCurrentBattleArea()));
    SlgSetMoveInputSource(&kStick);
    SlgSetUnitGroundPointQuery([](const SlgUnit*, const SvVector*, SlgUnitGroundPoint* out) {
        out->height = 0.0f;
        out->attributes = 3;
        return 1;
    });
    SlgSetUnitObstacleProbe([](SlgUnit*, const SvVector*, SlgObstacleProbe*) { return 0; });
    new SlgSystem(root_, 0);
    // Player 0 plays here.
    slg->players[0].slot = 0;
    // The soldier is operated by player 0, so that player has to be the local one for this pad to
    // steer it.
    SlgSetLocalPlayer(&slg->players[0], nullptr);
    SlgSysChangeStateStartUnitAction start;
    start.SetInt(0, u->unitId);
    start.SetForced();
    ASSERT_EQ(start.Send(), 1);
    // Waits for both conditions: the system must have its MOVE state and the unit must rest in
    // STAY before the stick is touched.
    for (int i = 0;
         i < 60 && !(SysStateMove::GetInstance() && u->GetStateId() == kSlgUnitStateStay); ++i)
        frame();
    ASSERT_NE(SysStateMove::GetInstance(), nullptr);
    // Gauge, position and yaw are set only once the action is running, so the figures below start
    // from known values whatever the start did to them.
    u->member->SetRemainingMove(3.5f);
    *u->GetPositionRef() = {0.0f, 0.0f, 0.0f, 1.0f};
    u->GetRotationRef()->y = 0;
    // Position and yaw were written straight through references, so the unit has to be told that
    // its matrix is out of date.
    u->MarkMatrixDirty();
    // Held down: the soldier walks toward +z, paying the distance from its gauge.
    g_stickY = -1.0f;
    for (int i = 0; i < 3; ++i)
        frame();
    EXPECT_EQ(u->GetStateId(), kSlgUnitStateMove);
    const float walked = u->GetPositionRef()->z;
    EXPECT_GE(walked, 1.0f);
    // Compared with the distance really walked, since part of the three frames may go to entering
    // MOVE. Two steps, for example, leave 1.5.
    EXPECT_NEAR(u->member->GetRemainingMove(), 3.5f - walked, 0.01f);
    // Let go: it stays where it is.
    g_stickY = 0.0f;
    // Two frames, to let the move end and the unit change back to STAY.
    frame();
    frame();
    EXPECT_EQ(u->GetStateId(), kSlgUnitStateStay);
    const float stopped = u->GetPositionRef()->z;
    frame();
    EXPECT_EQ(u->GetPositionRef()->z, stopped);
    // Held again until the gauge runs out: the last step is taken whole (four steps of one for a
    // gauge of 3.5), then it stops with nothing left and the stick no longer takes it into MOVE.
    // The spent gauge raises the unit's out-of-move script event once.
    static std::vector<std::array<int32_t, 3>> events;
    // Static so that the hook below can use it without a capture, and therefore cleared, or a
    // repeated run would start with old events.
    events.clear();
    SlgSetBattleScriptEventHook([](int32_t event, int32_t a, int32_t b) {
        events.push_back({event, a, b});
        return 0;
    });
    g_stickY = -1.0f;
    for (int i = 0; i < 10; ++i) {
        // Looked at before each frame: as long as some gauge is left, the event must not have been
        // raised. Ten frames are more than the walk needs, so a second event would show up in the
        // list.
        if (u->member->GetRemainingMove() > 0.0f) {
            EXPECT_TRUE(events.empty());
        }
        frame();
    }
    SlgSetBattleScriptEventHook(nullptr);
    EXPECT_EQ(u->member->GetRemainingMove(), 0.0f);
    EXPECT_EQ(u->GetStateId(), kSlgUnitStateStay);
    // Steps of one take the gauge from 3.5 to 2.5, 1.5 and 0.5. The fourth is also taken whole,
    // which gives z = 4 and a gauge held at 0.
    EXPECT_NEAR(u->GetPositionRef()->z, 4.0f, 0.01f);
    EXPECT_EQ(events, (std::vector<std::array<int32_t, 3>>{{16, u->unitId, -1}}));
    SlgSetLocalPlayer(nullptr, nullptr);
    SlgSetMoveInputSource(nullptr);
    SlgSetUnitGroundPointQuery(nullptr);
    SlgSetUnitObstacleProbe(nullptr);
}

// A ladder whose far end is (55, 0, 55) from anywhere.
class FarEnd : public SlgMapCollision {
  public:
    const SvVector* Query6(const SvVector*) override { return &end; }
    SvVector end = {55.0f, 0.0f, 55.0f, 1.0f};
};

// These hooks take no unit; they work on whichever unit is selected for action. The same
// contactPoint call therefore fails before SelectUnit and succeeds after it.
TEST_F(SlgUnitPacketsTest, MoveReadsTheActingUnitsMapObjectsAndMarksItsCoverAttack) {
    constexpr int32_t kLadder = 15, kGimmick = 16;
    SlgMapDataServer* maps = SlgMapDataServer::Create();
    // Each row is id, kind and flags as 32-bit values, so the flags are narrowed to the object's
    // 16-bit field.
    for (const auto [id, kind, flags] :
         {std::array<int32_t, 3>{kLadder, 7, 0}, std::array<int32_t, 3>{kGimmick, 3, 0x40}}) {
        SlgMapDataObject o;
        o.instanceId = id;
        o.kind = kind;
        o.flags = static_cast<uint16_t>(flags);
        maps->Add(o);
    }
    auto* collisions = new SlgMapCollisionServer;
    auto* ladder = new FarEnd;
    ASSERT_TRUE(ladder->Attach(kLadder));
    Soldier* u = unit();
    setStatus(u, 0x1);
    const SlgMoveUnitHooks& h = SlgGetMoveUnitHooks();
    float end[3] = {};
    // Nobody acts: no point.
    EXPECT_EQ(h.contactPoint(kLadder, end), 0);
    ASSERT_EQ(SlgUnitSystem::GetInstance()->SelectUnit(0, u->unitId), 1);
    *u->GetPositionRef() = {1.0f, 2.0f, 3.0f, 1.0f};
    EXPECT_EQ(h.contactPoint(kLadder, end), 1);
    EXPECT_EQ((std::array<float, 3>{end[0], end[1], end[2]}),
              (std::array<float, 3>{55.0f, 0.0f, 55.0f}));
    // An object without a collision leaves the unit where it stands.
    EXPECT_EQ(h.contactPoint(kGimmick, end), 1);
    EXPECT_EQ((std::array<float, 3>{end[0], end[1], end[2]}),
              (std::array<float, 3>{1.0f, 2.0f, 3.0f}));
    uint32_t flags = 0;
    int32_t kind = 0;
    EXPECT_EQ(h.mapObject(kGimmick, &flags, &kind), 1);
    EXPECT_EQ(flags, 0x40u);
    EXPECT_EQ(kind, 3);
    // An id that is not registered, and the id 0, both answer 0.
    EXPECT_EQ(h.mapObject(99, &flags, &kind), 0);
    EXPECT_EQ(h.mapObject(0, &flags, &kind), 0);
    EXPECT_EQ(u->GetStatusWord() & 0x40000000u, 0u);
    // Sets one bit in the acting unit's status word. The check before it shows that the bit was
    // clear.
    h.markCover();
    EXPECT_EQ(u->GetStatusWord() & 0x40000000u, 0x40000000u);
    delete ladder;
    delete collisions;
}

// The rows build on each other from status 0x1: packet 39 switches 0x800 and packet 40 switches
// 0x400. The word goes 0x801, 0xc01, 0x401 and back to 0x1, so each packet must leave the other's
// bit alone.
TEST_F(SlgUnitPacketsTest, TheMemberBitsAndTheUnitNumberFollowTheirPackets) {
    Soldier* u = unit();
    setStatus(u, 0x1);
    struct Case {
        uint8_t id;
        int32_t on;
        uint32_t status;
    };
    const Case cases[] = {{39, 1, 0x801}, {40, 1, 0xc01}, {39, 0, 0x401}, {40, 0, 0x1}};
    for (const Case& c : cases) {
        SlgNetCmdStatusFlagA flag;
        flag.Init()->unitId = u->unitId;
        flag.on = c.on;
        // Both ids are sent in the same packet type, so the id is overwritten after Init().
        flag.header.id = c.id;
        NetworkSendPacket(&flag.header);
        // The id is cast because a uint8_t would be printed as a character.
        EXPECT_EQ(u->member->GetSave()->status, c.status) << int(c.id) << " " << c.on;
    }
    // A unit id of 0 fails the kinds' rule.
    SlgNetCmdGuard none;
    none.Init()->unitId = 0;
    none.on = 1;
    NetworkSendPacket(&none.header);
    // Unchanged from the last row: the packet without a unit did not reach this soldier.
    EXPECT_EQ(u->member->GetSave()->status, 0x1u);

    SlgNetCmdUnitNumber number;
    number.Init()->unitId = u->unitId;
    number.unitNumber = 6;
    NetworkSendPacket(&number.header);
    EXPECT_EQ(u->unitNumber, 6);
}

}  // namespace

namespace {

std::vector<int32_t> g_rideReplies;
void rideReply(SlgNetCmdHeader* packet) {
    g_rideReplies.push_back(reinterpret_cast<const SlgNetCmdRideReply*>(packet)->result);
}

// Result 2 refuses and 1 lets the soldier board. Room is counted for the selected vehicle: one
// place, less the members of the side already marked as carried.
TEST_F(SlgUnitPacketsTest, TheLeaderLetsASoldierBoardWhileTheVehicleHasRoom) {
    // The squad's custom vehicle (fixed vehicle 9) whose body part 5 has room for one.
    load({R("BmQzVehiclePartsTypeInfo", 4).i32(0, 0), R("BmQzVehiclePartsTypeInfo", 4).i32(0, 1),
          R("BmQzVehiclePartsBodyInfo", 72).i16(4, 5).i8(70, 1),
          R("BmQzFixedVehicleInfo", 106).i32(0, 9).i32(4, 3).i32(8, 1).i32(12, 1).i8(26, 1)});
    BmVehicleBuild* build = BmGetSquadBuild(-1);
    ASSERT_NE(build, nullptr);
    build->SetPart(0, 5);
    BmMember* vm = BmGetArmyInfo()->GetMemberList().FindMemberById(9);
    ASSERT_NE(vm, nullptr);
    ASSERT_EQ(vm->Vehicle().GetCustomValue(), 1);
    auto* vehicle = new Vehicle(root_, vm);
    vehicle->influenceEntry = &BmGetSlgGameInfo()->battleInfo.influences[0];
    vehicle->unitId = SlgMakeUnitId(0, 0, ++serial_, vm->GetMemberId());
    SlgUnitSystem::GetInstance()->AttachUnit(vehicle);
    new SlgSystem(root_, 0);
    SlgSetBattlePacketHandler(2, 42, &rideReply);
    // Returns a copy of the answers to this one request. The list is cleared first, so a missing
    // or doubled reply would show in the comparison.
    auto ask = [](SlgUnit* u) {
        g_rideReplies.clear();
        SlgNetCmdRideRequest ride;
        ride.Init()->unitId = u->unitId;
        NetworkSendPacket(&ride.header);
        return g_rideReplies;
    };
    Soldier* s = unit();
    setStatus(s, 0x1);
    // No selected vehicle: no room.
    EXPECT_EQ(ask(s), (std::vector<int32_t>{2}));
    EXPECT_EQ(s->GetFlags() & Task::kKillRequested, 0u);
    g_pSlgSystem->SetSelectedUnit(vehicle);
    // A member of the side already carried fills the room.
    BmMember* carried = BmGetSlgGameInfo()->players[0].GetMemberList().AddVehicle(3);
    ASSERT_NE(carried, nullptr);
    // Status bit 0x20000 marks a carried member. One place less one carried leaves none, and
    // clearing the bit frees the place again.
    carried->GetSave()->status = 0x20000;
    EXPECT_EQ(ask(s), (std::vector<int32_t>{2}));
    carried->GetSave()->status = 0;
    EXPECT_EQ(ask(s), (std::vector<int32_t>{1}));
    // The boarding is the soldier's loss with reason 5: carried from now on.
    EXPECT_NE(s->member->GetSave()->status & 0x20000u, 0u);
    EXPECT_NE(s->GetFlags() & Task::kKillRequested, 0u);
    // The fixture's TearDown takes out only the handler of 2/15, so this one is removed here.
    SlgSetBattlePacketHandler(2, 42, nullptr);
}

}  // namespace

namespace {

TEST_F(SlgUnitPacketsTest, HitPointsAndResuppliesReachThePlayersUnit) {
    // A unit system made for the bound influence 0 keeps its unit list.
    SlgUnitSystem::Destroy();
    // Made anew because SetUp binds influence 0 only after the base fixture has been set up.
    SlgUnitSystem::Create();
    BmSlgGameInfo* slg = BmGetSlgGameInfo();
    BmMember* m = slg->players[0].GetMemberList().AddVehicle(3);
    ASSERT_NE(m, nullptr);
    m->SetHp(50);
    auto* u = new Vehicle(root_, m);
    u->influenceEntry = &slg->battleInfo.influences[0];
    u->listData = &slg->players[0];
    u->unitId = SlgMakeUnitId(0, 0, ++serial_, m->GetMemberId());
    SlgUnitSystem::GetInstance()->AttachUnit(u);
    // The packets below name a player and a member, not a unit id, so this lookup has to work
    // first.
    ASSERT_EQ(SlgUnitSystem::GetInstance()->FindPlayerUnit(0, m->GetMemberId()), u);
    auto change = [&](int32_t delta, int32_t flags) {
        SlgNetCmdHpChange hp;
        hp.Init()->delta = delta;
        hp.memberId = m->GetMemberId();
        hp.player = 0;
        hp.flags = flags;
        NetworkSendPacket(&hp.header);
        return u->GetHp();
    };
    // From 50, a change of -20 leaves 30, and -40 then stops at 0 instead of going to -10.
    EXPECT_EQ(change(-20, 0), 30);
    EXPECT_EQ(change(-40, 0), 0);
    // A fallen unit rises only with the revive flag.
    EXPECT_EQ(change(25, 0), 0);
    // The same change of 25 with flag 1 raises the unit from 0 to 25.
    EXPECT_EQ(change(25, 1), 25);

    SlgNetCmdResupply resupply;
    resupply.Init()->memberId = m->GetMemberId();
    resupply.player = 0;
    NetworkSendPacket(&resupply.header);
    // The resupply is recorded as a bit in the member's saved status.
    EXPECT_NE(m->GetSaveStatus() & 0x4000000u, 0u);
}

}  // namespace

namespace {

// The two packets carry different angles, so the second check cannot pass on the yaw left by the
// first. No frame runs in between, which is what shows that the turn is immediate.
TEST_F(SlgUnitPacketsTest, AnotherInfluencesUnitTakesARotationAtOnce) {
    Soldier* u = unit(1);
    // The turn (2/27) and its stop (2/29) both set the angle.
    for (const auto& [id, angle] : {std::pair<uint8_t, int32_t>{27, 0x2000}, {29, 0x1000}}) {
        SlgNetCmdRotateY turn;
        turn.Init()->value = 1;
        turn.header.id = id;
        turn.unitId = u->unitId;
        turn.angles[0] = angle;
        NetworkSendPacket(&turn.header);
        EXPECT_EQ(u->GetRotationRef()->y, angle) << int(id);
    }
}

}  // namespace

namespace {
std::vector<SlgNetCmdBattleResult> g_results;
void result(SlgNetCmdHeader* packet) {
    // The whole packet is copied, because the test reads its result, reason and side after the
    // send.
    g_results.push_back(*reinterpret_cast<const SlgNetCmdBattleResult*>(packet));
}
void put32(uint8_t* at, int32_t v) {
    // Copied bytewise, since the target is a place inside a raw byte buffer and not an int32_t
    // object.
    std::memcpy(at, &v, 4);
}
}  // namespace

// A capture (2/35) moves the capturing unit on every member; the leader ends the battle when the
// capture leaves no other stronghold to another side (win rule 2).
TEST_F(SlgUnitPacketsTest, ACaptureOfTheLastStrongholdWinsTheBattle) {
    const struct {
        const char* name;
        int32_t kind;    // map object kind of the captured object
        int32_t others;  // strongholds of the battle besides the captured one (nobody's)
        int8_t side;     // capturing side (-1: the packet fails its check)
        bool moved;
        bool won;
    } rows[] = {
        {"the last stronghold", 4, 0, 0, true, true},
        {"another stronghold still nobody's", 4, 1, 0, true, false},
        {"no stronghold", 3, 0, 0, false, false},
        {"no side", 4, 0, -1, false, false},
    };
    SlgSetBattlePacketHandler(2, 36, &result);
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        g_results.clear();
        SlgMapDataServer* maps = SlgMapDataServer::Create();
        // A header of 64 bytes and a payload of 32. The stronghold id goes to byte 68 and ties
        // this map object to the first stronghold record below.
        std::vector<uint8_t> object(64 + 32, 0);
        put32(object.data() + 64 + 4, 501);  // payload word 1: the stronghold id
        SlgMapDataObject o;
        o.instanceId = 90;
        o.kind = r.kind;
        o.record = object.data();
        o.recordSize = static_cast<uint32_t>(object.size());
        ASSERT_NE(maps->Add(o), nullptr);
        BmBattleInfo& b = BmGetSlgGameInfo()->battleInfo;
        // The ids run on from 501 in the last word of each 116-byte record. With one other
        // stronghold the list is 501 and 502, and 502 stays uncaptured, so the battle goes on.
        std::vector<std::vector<uint8_t>> records(1 + r.others, std::vector<uint8_t>(116, 0));
        for (size_t i = 0; i < records.size(); ++i) {
            put32(records[i].data() + 112, static_cast<int32_t>(501 + i));
            b.strongholds[i].record = records[i].data();
        }
        b.strongholdCount = static_cast<int8_t>(records.size());
        std::vector<uint8_t> detail(448, 0);
        // Two tables of five slots, at bytes 252 and 352. Only the first slot of the first holds a
        // rule; the others get -1 in place of the buffer's zero fill.
        for (uint32_t i = 0; i < 5; ++i) {
            put32(detail.data() + 252 + 4 * i, i == 0 ? 2 : -1);  // victory: all strongholds
            put32(detail.data() + 352 + 4 * i, -1);
        }
        b.detailedInfo = detail.data();
        Soldier* u = unit();
        SlgNetCmdOccupy occupy;
        occupy.Init()->instanceId = 90;
        occupy.value = 5;
        occupy.side = r.side;
        occupy.memberId = 0;
        occupy.transform.unitId = u->unitId;
        // An x that serves as a marker: the unit is at 12 only if the packet moved it.
        occupy.transform.position[0] = 12.0f;
        NetworkSendPacket(&occupy.header);
        EXPECT_EQ(u->GetPositionRef()->x == 12.0f, r.moved);
        // An assertion and not an expectation, because the lines below index the first result.
        ASSERT_EQ(g_results.size(), r.won ? 1u : 0u);
        if (r.won) {
            EXPECT_EQ(g_results[0].result, 1);
            EXPECT_EQ(g_results[0].reason, 2);
            EXPECT_EQ(g_results[0].side, 0);
        }
        // The battle info is global but these buffers belong to one pass of the loop, so its
        // pointers are cleared before the buffers go.
        b.detailedInfo = nullptr;
        for (size_t i = 0; i < records.size(); ++i)
            b.strongholds[i].record = nullptr;
        b.strongholdCount = 0;
        // Destroyed while the object's record is still alive, so each row starts with a new server
        // and a single object 90.
        SlgMapDataServer::Destroy();
    }
    SlgSetBattlePacketHandler(2, 36, nullptr);
}
