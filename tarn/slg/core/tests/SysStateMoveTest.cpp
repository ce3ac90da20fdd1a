#include "tarn/slg/core/SysStateMove.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "tarn/gameinfo/BmSlgPlayer.h"
#include "tarn/gameinfo/GameInfo.h"
#include "tarn/slg/ai/AISystem.h"
#include "tarn/slg/battle/CamSys.h"
#include "tarn/slg/battle/SlgActionCamera.h"
#include "tarn/slg/battle/SlgMoveInput.h"
#include "tarn/slg/core/SlgBattleCommands.h"
#include "tarn/slg/core/SlgStates.h"
#include "tarn/slg/core/SlgSysRequest.h"
#include "tarn/slg/core/SlgSystem.h"
#include "tarn/slg/core/network/NetworkProcess.h"
#include "tarn/slg/core/packet/SlgNetCmd.h"
#include "tarn/slg/core/packet/SlgPacket.h"
#include "tarn/slg/core/tests/SlgTestSupport.h"

namespace {

using slgtest::BattleTest;
using slgtest::Mission;

int g_lives = 1;
// The interface's display word and the words set whole (keep 0), in order.
uint32_t g_display = 0;
std::vector<uint32_t> g_displaySets;
void recordDisplay(uint32_t keep, uint32_t set) {
    g_display = (g_display & keep) | set;
    if (keep == 0)
        g_displaySets.push_back(set);
}
// The interface events raised, in order with their values.
std::vector<int32_t> g_battleEvents;
// The acting unit as MOVE sees it: its offer, the interface modes and postures it was given,
// whether the player sees it.
SlgMoveOffer g_offer;
std::vector<int32_t> g_modes;
std::vector<int32_t> g_postures;
int g_visible = 1;
// A downed neighbour the acting unit finds once (-1 none); whether it may attack.
int32_t g_downed = -1;
int g_canAttack = 1;
// The switches toggled (only 9 is one).
std::vector<int32_t> g_toggled;
// The unit's control: in its MOVE state, that state done, move left, a blocking condition; the
// state changes (1 MOVE, 0 STAY), turns and stops it was given.
int g_walking = 0;
int g_stateDone = 0;
int g_canMove = 1;
int g_blocked = 0;
int g_outOfMove = 0;
int g_down = 0;
int g_covers = 0;
// The unit's posture bits (0x8 crouching, 0x10 prone, 0x20 hidden), which standing up (5) and
// getting up (7) clear; whether it may crouch, lie and hide where it is; hidden bits cleared.
uint32_t g_postureBits = 0;
int g_mayCrouch = 1;
int g_mayLie = 1;
int g_mayHide = 1;
int g_unhidden = 0;
std::vector<int> g_toStates;
std::vector<int32_t> g_turns;
int g_stops = 0;
// The pad: stick and direction buttons; the camera looks along +z, so up is +z and right -x.
float g_stickX = 0.0f;
float g_stickY = 0.0f;
uint32_t g_directions = 0;
const SlgMoveInputSource kPad = {
    nullptr,
    [](SvVector* eye, SvVector* look) {
        *eye = {0.0f, 0.0f, -10.0f, 1.0f};
        *look = {0.0f, 0.0f, 0.0f, 1.0f};
        return 1;
    },
    [] { return g_directions; },
    [](float* x, float* y, float) {
        *x = g_stickX;
        *y = g_stickY;
    },
};
const SlgMoveUnitHooks kUnits = {
    [] { return g_lives; },
    [](SlgMoveOffer* offer) { *offer = g_offer; },
    [](int32_t mode) {
        if (g_modes.empty() || g_modes.back() != mode)
            g_modes.push_back(mode);
    },
    [](int32_t offer) {
        g_postures.push_back(offer);
        g_postureBits &= offer == 5 ? ~0x8u : offer == 7 ? ~0x30u : ~0u;
    },
    [] { return 1; },
    [](int) { return g_visible; },
    [] { return int32_t{77}; },
    [] { return int32_t{5}; },
    [](int32_t* rescue) {
        if (g_downed < 0)
            return 0;
        *rescue = g_downed;
        g_downed = -1;
        return 1;
    },
    [] { return g_canAttack; },
    [](int32_t object) {
        g_toggled.push_back(object);
        return int{object == 9};
    },
    [] { return g_walking; },
    [] { return g_stateDone; },
    [](int walk) {
        g_toStates.push_back(walk);
        g_walking = walk;
        g_stateDone = 0;
    },
    [] { return g_canMove; },
    [](int32_t yaw) { g_turns.push_back(yaw); },
    [] { ++g_stops; },
    [] { return g_blocked; },
    [] { return g_outOfMove; },
    [] { return g_down; },
    // The map: 5 a stronghold, 9 repairable, 12 with the object-action flag, 20 a ladder whose
    // far end is (1, 2, 3); 13 and 21 plain objects.
    [](int32_t object, uint32_t* flags, int32_t* kind) {
        *flags = object == 9 ? 0x8100u : object == 12 ? 0x40u : 0u;
        *kind = object == 5 ? 4 : 0;
        return int{object == 5 || object == 9 || object == 12 || object == 13 || object == 20 ||
                   object == 21};
    },
    [](int32_t object, float point[3]) {
        const float end[3] = {1.0f, 2.0f, 3.0f};
        std::memcpy(point, end, sizeof end);
        return int{object == 20};
    },
    [] { ++g_covers; },
    [] { return g_postureBits; },
    [] { return g_mayCrouch; },
    [] { return g_mayLie; },
    [] { return g_mayHide; },
    [] {
        ++g_unhidden;
        g_postureBits &= ~0x20u;
    },
};

class SysStateMoveTest : public BattleTest {
  protected:
    void SetUp() override {
        BattleTest::SetUp();
        g_lives = 1;
        g_offer = SlgMoveOffer{};
        g_modes.clear();
        g_postures.clear();
        g_visible = 1;
        g_downed = -1;
        g_canAttack = 1;
        g_toggled.clear();
        g_walking = g_stateDone = g_blocked = g_stops = g_outOfMove = g_down = g_covers = 0;
        g_postureBits = 0;
        g_mayCrouch = g_mayLie = g_mayHide = 1;
        g_unhidden = 0;
        g_canMove = 1;
        g_toStates.clear();
        g_turns.clear();
        g_stickX = g_stickY = 0.0f;
        g_directions = 0;
        SlgSetMoveInputSource(&kPad);
        SlgSetMoveUnitHooks(&kUnits);
        if (withNetwork_)
            new NetworkProcess(root_);
        bindMission(Mission{});
        startBattle();
        ASSERT_GE(runUntil(kSlgStateSelectUnit), 0);
    }
    void TearDown() override {
        SlgSetMoveUnitHooks(nullptr);
        SlgSetMoveInputSource(nullptr);
        BattleTest::TearDown();
    }
    bool withNetwork_ = false;
    // Back to SELECT_UNIT for the next case.
    void leaveMove() {
        SlgSysChangeStateSelectUnit back;
        back.SetForced();
        back.Send();
        frame();
    }
    void move() {
        SlgSysChangeStateMove change;
        change.SetForced();
        ASSERT_EQ(change.Send(), 1);
        frame();
        frame();
        ASSERT_NE(SysStateMove::GetInstance(), nullptr);
        ASSERT_EQ(g_pSlgSystem->GetCurrentNumber(), kSlgStateMove);
    }
};

TEST_F(SysStateMoveTest, RequestsNeedARunningMoveAndOneRunsAtATime) {
    EXPECT_EQ(SysStateMove::RequestOccupy(), nullptr);
    EXPECT_EQ(SysStateMove::RequestEndAction(), nullptr);
    move();
    SysStateMove* m = SysStateMove::GetInstance();
    // A request not yet started is replaced by the next.
    std::string log = capture([&] {
        ASSERT_NE(SysStateMove::RequestOccupy(), nullptr);
        SlgSysRequest* drop = SysStateMove::RequestDropOut();
        ASSERT_NE(drop, nullptr);
        drop->SetInt(0, 3);
        drop->SetInt(1, 5);
        drop->SetInt(2, 42);
    });
    EXPECT_EQ(count(log, "[SysStateMove] Accept action request:10"), 1);
    EXPECT_EQ(count(log, "[SysStateMove] Accept action request:13"), 1);
    EXPECT_EQ(m->GetRequestId(), 13);
    log = capture([&] {
        frame();
        frame();
    });
    EXPECT_EQ(count(log, "[SysStateMove] Start action request:13"), 1) << log;
    EXPECT_EQ(m->IsRequestStarted(), 1);
    log = capture([&] { EXPECT_EQ(SysStateMove::RequestEndAction(), nullptr); });
    EXPECT_EQ(count(log, "[SysStateMove] Deny action request:6"), 1);
    // DROP OUT hands the unit back: MOVE resumes without a request.
    log = capture([&] {
        for (int i = 0; i < 4; ++i)
            frame();
    });
    EXPECT_EQ(count(log, "[SysStateMove] End action request:13"), 1) << log;
    EXPECT_EQ(m->GetRequestId(), 0);
    EXPECT_EQ(g_pSlgSystem->GetCurrentNumber(), kSlgStateMove);
}

TEST_F(SysStateMoveTest, TheActionEndsOnStartOnTheEndRequestOrWhenTheUnitIsGone) {
    struct Case {
        const char* what;
        int how;
    };
    const Case cases[] = {
        {"start", 0}, {"end request", 1}, {"unit gone", 2}, {"unit gone with a request", 3}};
    SlgSetDisplayFlagsHook(&recordDisplay);
    SlgSetBattleEventHook([](int32_t event, const int32_t* values, int32_t n) {
        g_battleEvents.push_back(event);
        g_battleEvents.insert(g_battleEvents.end(), values, values + n);
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        move();
        g_display = 0;
        g_displaySets.clear();
        g_battleEvents.clear();
        SysStateMove* m = SysStateMove::GetInstance();
        EXPECT_EQ(m->HandleInput(0), 0);
        if (c.how == 0)
            EXPECT_EQ(m->HandleInput(SysStateMove::kPadStart), 1);
        else if (c.how == 1)
            ASSERT_NE(SysStateMove::RequestEndAction(), nullptr);
        else
            g_lives = 0;
        if (c.how == 3) {
            ASSERT_NE(SysStateMove::RequestOccupy(), nullptr);
        }
        const std::string log = capture([&] {
            for (int i = 0; i < 4; ++i)
                frame();
        });
        EXPECT_EQ(count(log, "Start. State:END_UNIT_ACTION"), 1) << log;
        EXPECT_EQ(count(log, "Start action request"), 0);
        // The request of a unit that is gone is cancelled, not carried out.
        EXPECT_EQ(count(log, "[SysStateMove] Cancel action request:10"), c.how == 3 ? 1 : 0);
        EXPECT_EQ(count(log, "Start. State:OCCUPY"), 0);
        EXPECT_EQ(SysStateMove::GetInstance(), nullptr);
        // The player's end shows the action's end (0x710cbc with flag 4); MOVE's end switches
        // flag 4 off again and clears the interface's target cursor (37 with -1) whatever ended
        // the action.
        const auto sets = std::count(g_displaySets.begin(), g_displaySets.end(), 0x710cbcu);
        EXPECT_EQ(sets, c.how == 0 ? 1 : 0);
        EXPECT_EQ(g_display & 0x4u, 0u);
        if (c.how == 0) {
            EXPECT_EQ(g_display & 0x710cb8u, 0x710cb8u);
        }
        EXPECT_EQ(std::count(g_battleEvents.begin(), g_battleEvents.end(), 37), 1);
        const auto cursor = std::find(g_battleEvents.begin(), g_battleEvents.end(), 37);
        ASSERT_NE(cursor, g_battleEvents.end());
        ASSERT_NE(cursor + 1, g_battleEvents.end());
        EXPECT_EQ(*(cursor + 1), -1);
        g_lives = 1;
        ASSERT_GE(runUntil(kSlgStateSelectUnit), 0);
    }
    SlgSetDisplayFlagsHook(nullptr);
    SlgSetBattleEventHook(nullptr);
}

TEST_F(SysStateMoveTest, ThePlannedMoveWalksTheUnitAndEndsTheActionOnceItStops) {
    SysStateMove::RunPlannedMove();  // no MOVE state: nothing to run
    move();
    SysStateMove* m = SysStateMove::GetInstance();
    SysStateMove::RunPlannedMove();
    EXPECT_TRUE(m->IsRunningPlannedMove());
    std::string log = capture([&] {
        for (int i = 0; i < 4; ++i)
            frame();
    });
    // The unit is sent into its MOVE state once and walks; the action goes on meanwhile.
    EXPECT_EQ(g_toStates, (std::vector<int>{1}));
    EXPECT_EQ(count(log, "Start. State:END_UNIT_ACTION"), 0) << log;
    EXPECT_EQ(g_pSlgSystem->GetCurrentNumber(), kSlgStateMove);
    // Out of its MOVE state (the route walked): the action ends.
    g_walking = 0;
    log = capture([&] {
        for (int i = 0; i < 4; ++i)
            frame();
    });
    EXPECT_EQ(count(log, "Start. State:END_UNIT_ACTION"), 1) << log;
    EXPECT_EQ(SysStateMove::GetInstance(), nullptr);
    // Only the end of MOVE asks for its stop (a unit in STAY keeps it).
    EXPECT_EQ(g_toStates, (std::vector<int>{1, 0}));
}

// Whether the computer still thinks for the acting unit.
int g_aiThinking = 1;

TEST_F(SysStateMoveTest, AfterItsWalkMoveIsDoneAndWaitsForTheComputersNextWord) {
    SlgSetMoveAiQuery([](int32_t unit) { return int{unit == 77 && g_aiThinking}; });
    enum Exit { kWalkAgain, kEndRequest, kStoredState, kAiStops, kUnitGone };
    const struct {
        const char* what;
        Exit exit;
        int32_t state;  // the state once the case has run
    } cases[] = {
        {"a new walk", kWalkAgain, kSlgStateMove},
        {"the end request", kEndRequest, kSlgStateSelectUnit},
        {"a state stored over it", kStoredState, kSlgStateMove},
        {"the computer stops thinking", kAiStops, kSlgStateSelectUnit},
        {"the unit is gone", kUnitGone, kSlgStateSelectUnit},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        g_aiThinking = 1;
        move();
        SysStateMove* m = SysStateMove::GetInstance();
        g_toStates.clear();
        SysStateMove::RunPlannedMove();
        frame();
        frame();
        g_walking = 0;  // the route is walked
        std::string log = capture([&] {
            for (int i = 0; i < 6; ++i)
                frame();
        });
        // MOVE stays, reports itself done and waits.
        ASSERT_EQ(SysStateMove::GetInstance(), m);
        EXPECT_EQ(count(log, "Start. State:END_UNIT_ACTION"), 0) << log;
        EXPECT_TRUE(m->IsWaitingForAi());
        EXPECT_TRUE(m->IsFinished());
        EXPECT_FALSE(m->IsRunningPlannedMove());
        EXPECT_EQ(g_toStates, (std::vector<int>{1}));
        switch (c.exit) {
            case kWalkAgain:
                SysStateMove::RunPlannedMove();
                break;
            case kEndRequest:
                ASSERT_NE(SysStateMove::RequestEndAction(), nullptr);
                break;
            case kStoredState: {
                SlgSysStoreStateAttack attack;
                ASSERT_EQ(attack.Send(), 1);
                break;
            }
            case kAiStops:
                g_aiThinking = 0;
                break;
            case kUnitGone:
                g_lives = 0;
                break;
        }
        frame();
        if (c.exit == kStoredState) {
            // Stored, MOVE is no longer done; restored, it acts on in its main loop.
            EXPECT_EQ(g_pSlgSystem->GetCurrentNumber(), kSlgStateAttack);
            EXPECT_FALSE(m->IsFinished());
        }
        log = capture([&] {
            for (int i = 0; i < 6; ++i)
                frame();
        });
        EXPECT_EQ(g_pSlgSystem->GetCurrentNumber(), c.state) << log;
        EXPECT_EQ(count(log, "Start. State:END_UNIT_ACTION"), c.state == kSlgStateMove ? 0 : 1)
            << log;
        if (c.state == kSlgStateMove) {
            EXPECT_FALSE(m->IsWaitingForAi());
            EXPECT_FALSE(m->IsFinished());
            // A new walk sends the unit into its MOVE state again.
            EXPECT_EQ(g_toStates,
                      c.exit == kWalkAgain ? (std::vector<int>{1, 1}) : (std::vector<int>{1}));
            leaveMove();
        }
        g_lives = 1;
        g_walking = 0;
        ASSERT_GE(runUntil(kSlgStateSelectUnit), 0);
    }
    SlgSetMoveAiQuery(nullptr);
}

TEST_F(SysStateMoveTest, TheComputersActionEndsOnceItNoLongerThinksForTheUnit) {
    SlgSetMoveAiQuery([](int32_t unit) { return int{unit == 77 && g_aiThinking}; });
    AISystem* ai = AISystem::Create();
    ai->SetActiveForce(1);
    g_aiThinking = 1;
    move();
    std::string log = capture([&] {
        for (int i = 0; i < 10; ++i)
            frame();
    });
    EXPECT_EQ(g_pSlgSystem->GetCurrentNumber(), kSlgStateMove) << log;
    g_aiThinking = 0;
    log = capture([&] {
        for (int i = 0; i < 4; ++i)
            frame();
    });
    EXPECT_EQ(count(log, "Start. State:END_UNIT_ACTION"), 1) << log;
    EXPECT_EQ(SysStateMove::GetInstance(), nullptr);
    AISystem::Destroy();
    SlgSetMoveAiQuery(nullptr);
}

TEST_F(SysStateMoveTest, APlannedWalkThatIsDoneOrOutOfMoveStopsTheUnit) {
    for (int done : {1, 0}) {
        SCOPED_TRACE(done);
        move();
        g_toStates.clear();
        SysStateMove::RunPlannedMove();
        frame();
        frame();
        ASSERT_EQ(g_toStates, (std::vector<int>{1}));
        // Its MOVE state reports done, or the unit can move no more: back to STAY, then the
        // action ends (MOVE's end asks for STAY once more).
        if (done)
            g_stateDone = 1;
        else
            g_canMove = 0;
        const std::string log = capture([&] {
            for (int i = 0; i < 8; ++i)
                frame();
        });
        EXPECT_EQ(g_toStates, (std::vector<int>{1, 0, 0})) << log;
        EXPECT_EQ(count(log, "Start. State:END_UNIT_ACTION"), 1) << log;
        g_canMove = 1;
        g_stateDone = 0;
        ASSERT_GE(runUntil(kSlgStateSelectUnit), 0);
    }
}

TEST_F(SysStateMoveTest, TheActionButtonCarriesOutTheOffer) {
    struct Case {
        int32_t offer;
        int32_t object;
        const char* state;           // the state stored, or null
        std::vector<int32_t> modes;  // the interface modes shown
        int32_t posture;             // the posture carried out, or 0
        const char* log;
    };
    const Case cases[] = {
        {1, 9, "REPAIR", {4}, 0, nullptr},
        {1, 0, nullptr, {4}, 0, "[SLG][SysStateMove] Action Button Warning!"},
        {2, 5, "OCCUPY", {1, -1}, 0, nullptr},
        {3, 5, "DROP OUT", {2}, 0, nullptr},
        {16, 0, "RIDE_ON_VEHICLE", {23}, 0, nullptr},
        {4, 0, nullptr, {12}, 4, nullptr},
        {5, 9, nullptr, {13}, 5, nullptr},
        {6, 0, nullptr, {14}, 6, nullptr},
        {7, 0, nullptr, {13}, 7, nullptr},
        {11, 5, nullptr, {0}, 0, nullptr},
        {15, 9, nullptr, {22}, 0, nullptr},
        {15, 7, nullptr, {22}, 0, nullptr},
    };
    SlgSetStrongholdQuery([](int32_t instance) { return int{instance == 5}; });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offer * 100 + c.object);
        move();
        g_offer = SlgMoveOffer{c.offer, -1, c.object, -1, 0, {}, -1};
        g_modes.clear();
        g_postures.clear();
        frame();
        SysStateMove* m = SysStateMove::GetInstance();
        ASSERT_NE(m, nullptr);
        g_toggled.clear();
        const int taken = c.state || c.posture || c.log || (c.offer == 15 && c.object == 9);
        EXPECT_EQ(m->HandleInput(0x20), taken);
        // Only the switch offer toggles its object.
        EXPECT_EQ(g_toggled,
                  c.offer == 15 ? std::vector<int32_t>{c.object} : std::vector<int32_t>{});
        const std::string log = capture([&] {
            frame();
            frame();
        });
        EXPECT_EQ(g_modes, c.modes);
        EXPECT_EQ(g_postures, c.posture ? std::vector<int32_t>{c.posture} : std::vector<int32_t>{});
        const std::string started = c.state ? std::string("Start. State:") + c.state : "Start.";
        EXPECT_EQ(count(log, started), c.state ? 1 : 0) << log;
        EXPECT_EQ(count(log, c.log ? c.log : "Warning!"), c.log ? 1 : 0) << log;
        // The stored states hand the unit back to MOVE (the ride on the leader's refusal).
        if (c.offer == 16) {
            const int32_t refused = 2;
            SlgPostToCurrentState(100000, &refused, 1);
        }
        for (int i = 0; i < 4; ++i)
            frame();
        EXPECT_EQ(g_pSlgSystem->GetCurrentNumber(), kSlgStateMove);
        leaveMove();
    }
}

TEST_F(SysStateMoveTest, TheMainLoopKeepsThePostureTheGroundAllows) {
    struct Case {
        uint32_t bits;
        int mayCrouch, mayLie, mayHide;
        std::vector<int32_t> postures;  // carried out: 5 stand up, 7 get up
        int unhidden;
        uint32_t after;
    };
    const Case cases[] = {
        {0x8, 1, 0, 0, {}, 0, 0x8},   {0x8, 0, 1, 1, {5}, 0, 0},  {0x30, 0, 1, 1, {}, 0, 0x30},
        {0x30, 1, 1, 0, {}, 1, 0x10}, {0x30, 1, 0, 0, {7}, 0, 0}, {0x10, 1, 0, 1, {7}, 0, 0},
        {0x0, 0, 0, 0, {}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bits << c.mayCrouch << c.mayLie << c.mayHide);
        move();
        g_postures.clear();
        g_unhidden = 0;
        g_postureBits = c.bits;
        g_mayCrouch = c.mayCrouch;
        g_mayLie = c.mayLie;
        g_mayHide = c.mayHide;
        // Once the posture is corrected, later frames leave it be.
        for (int i = 0; i < 3; ++i)
            frame();
        EXPECT_EQ(g_postures, c.postures);
        EXPECT_EQ(g_unhidden, c.unhidden);
        EXPECT_EQ(g_postureBits, c.after);
        g_mayCrouch = g_mayLie = g_mayHide = 1;
        leaveMove();
    }
}

// A state stored over MOVE, as its creator received it.
struct StoredState {
    int32_t number;
    std::array<int32_t, 5> ints;
    std::array<float, 3> floats;
};
std::vector<StoredState> g_stored;

template <int32_t N, class Passing>
SlgSysState* recordStored(Task* parent, KdMessageRecord* message) {
    StoredState s{N, {}, {}};
    for (int i = 0; i < 5; ++i)
        s.ints[i] = message->ints[i];
    for (int i = 0; i < 3; ++i)
        s.floats[i] = message->floats[i];
    g_stored.push_back(s);
    return new Passing(parent, message);
}

TEST_F(SysStateMoveTest, TheButtonUsesContactPointsCoverAttacksAndVehicleGimmicks) {
    SlgSetSysStateCreator(9, &recordStored<9, SlgSysStateAttackPassing>);
    SlgSetSysStateCreator(11, &recordStored<11, SlgSysStateClimbLadderPassing>);
    SlgSetSysStateCreator(16, &recordStored<16, SlgSysStateDestroyMapObjectPassing>);
    SlgSetSysStateCreator(26, &recordStored<26, SlgSysStateRepairObjectPassing>);
    struct Case {
        const char* what;
        int32_t offer, offerKind, object, ladderDown;
        int taken;
        // The state stored (0 none) with its integer and float parameters.
        StoredState stored;
        int warning;
    };
    const Case cases[] = {
        {"ladder up", 8, 7, 20, 0, 1, {11, {1, 0, 0, 0, 0}, {1.0f, 2.0f, 3.0f}}, 0},
        {"ladder down", 8, 7, 20, 1, 1, {11, {0, 0, 0, 0, 0}, {1.0f, 2.0f, 3.0f}}, 0},
        {"warp", 8, 9, 20, 0, 1, {11, {1, 0, 0, 0, 0}, {1.0f, 2.0f, 3.0f}}, 0},
        {"destroy", 8, 11, 21, 0, 1, {16, {21, 0, 0, 0, 0}, {}}, 0},
        {"other contact answer", 8, 10, 20, 0, 1, {}, 0},
        {"contact without object", 8, 7, 0, 0, 1, {}, 1},
        {"contact shown only", 9, 6, 20, 0, 0, {}, 0},
        {"cover attack", 12, 16, 0, 0, 1, {9, {33, -1, 1, 1, 8}, {4.0f, 5.0f, 6.0f}}, 0},
        {"cover shown only", 13, 15, 0, 0, 0, {}, 0},
        {"vehicle gimmick", 14, -1, 12, 0, 1, {26, {12, 0, 0, 0, 0}, {}}, 0},
        {"vehicle gimmick without the flag", 14, -1, 13, 0, 1, {}, 0},
        {"vehicle gimmick without object", 14, -1, 0, 0, 1, {}, 1},
        {"repair of an object without the flag", 1, -1, 13, 0, 1, {}, 0},
        {"occupy of no stronghold", 2, -1, 13, 0, 1, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        move();
        g_offer = SlgMoveOffer{};
        g_offer.offer = c.offer;
        g_offer.offerKind = c.offerKind;
        g_offer.targetObject = c.object;
        g_offer.ladderDown = c.ladderDown;
        g_offer.coverTarget = {1, 33, -1, {4.0f, 5.0f, 6.0f, 1.0f}};
        g_offer.coverWeapon = 8;
        g_stored.clear();
        g_modes.clear();
        frame();
        SysStateMove* m = SysStateMove::GetInstance();
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->HandleInput(0x20), c.taken);
        const std::string log = capture([&] {
            frame();
            frame();
        });
        EXPECT_EQ(count(log, "[SLG][SysStateMove] Action Button Warning!"), c.warning) << log;
        ASSERT_EQ(g_stored.size(), c.stored.number ? 1u : 0u) << log;
        if (c.stored.number) {
            EXPECT_EQ(g_stored[0].number, c.stored.number);
            EXPECT_EQ(g_stored[0].ints, c.stored.ints);
            EXPECT_EQ(g_stored[0].floats, c.stored.floats);
        }
        // The cover attack marks the unit and takes the offer off it while it attacks.
        EXPECT_EQ(g_covers, c.offer == 12 ? 1 : 0);
        if (c.offer == 12) {
            ASSERT_GE(g_modes.size(), 2u);
            EXPECT_EQ(std::vector<int32_t>(g_modes.begin(), g_modes.begin() + 2),
                      (std::vector<int32_t>{16, -1}));
        }
        g_covers = 0;
        // The stored states hand the unit back to MOVE.
        for (int i = 0; i < 4; ++i)
            frame();
        EXPECT_EQ(g_pSlgSystem->GetCurrentNumber(), kSlgStateMove);
        leaveMove();
    }
    for (int32_t n : {9, 11, 16, 26})
        SlgSetSysStateCreator(n, nullptr);
}

TEST_F(SysStateMoveTest, TheStickWalksTheUnitWhileItCanMoveAndTurnsItWhenItCannot) {
    move();
    frame();
    // Nothing held: the unit stays and stops turning.
    EXPECT_TRUE(g_toStates.empty());
    EXPECT_GT(g_stops, 0);
    // The stick walks it: one change to MOVE, kept while held.
    g_stickY = 1.0f;
    for (int i = 0; i < 3; ++i)
        frame();
    EXPECT_EQ(g_toStates, (std::vector<int>{1}));
    EXPECT_TRUE(g_turns.empty());
    // Let go: back to STAY and a stop.
    g_stickY = 0.0f;
    g_stops = 0;
    frame();
    EXPECT_EQ(g_toStates, (std::vector<int>{1, 0}));
    EXPECT_GT(g_stops, 0);
    // The direction buttons serve without a stick.
    g_directions = 0x1;
    frame();
    EXPECT_EQ(g_toStates, (std::vector<int>{1, 0, 1}));
    // A MOVE state that is done goes to STAY and the stick does nothing else in that frame.
    g_stateDone = 1;
    frame();
    EXPECT_EQ(g_toStates, (std::vector<int>{1, 0, 1, 0}));
    EXPECT_TRUE(g_turns.empty());
    g_directions = 0;
    // With no move left the stick turns the unit on the spot toward where it points (16-bit
    // yaw: up +z is 0, left +x a quarter turn, right -x minus a quarter); blocked, it stops.
    g_canMove = 0;
    struct Case {
        float x, y;
        int32_t yaw;
    };
    for (const Case c : {Case{0.0f, 1.0f, 0}, Case{-1.0f, 0.0f, 16383}, Case{1.0f, 0.0f, -16383}}) {
        g_turns.clear();
        g_stickX = c.x;
        g_stickY = c.y;
        frame();
        ASSERT_EQ(g_turns.size(), 1u) << c.x;
        EXPECT_NEAR(g_turns[0], c.yaw, 1) << c.x;
    }
    EXPECT_EQ(g_toStates, (std::vector<int>{1, 0, 1, 0}));
    g_blocked = 1;
    g_turns.clear();
    g_stops = 0;
    frame();
    EXPECT_TRUE(g_turns.empty());
    EXPECT_EQ(g_stops, 1);
    // Walking when the action ends: the unit stops where it is.
    g_blocked = 0;
    g_canMove = 1;
    frame();
    ASSERT_EQ(g_toStates.back(), 1);
    leaveMove();
    EXPECT_EQ(g_toStates.back(), 0);
    EXPECT_EQ(g_walking, 0);
}

TEST_F(SysStateMoveTest, TheAttackButtonStoresAttackWhenTheUnitMayAttack) {
    for (int can : {0, 1}) {
        SCOPED_TRACE(can);
        g_canAttack = can;
        move();
        frame();
        SysStateMove* m = SysStateMove::GetInstance();
        ASSERT_NE(m, nullptr);
        // The cancel button holds the attack back.
        EXPECT_EQ(m->HandleInput(0x2080), 0);
        EXPECT_EQ(m->IsAttackRequested(), 0);
        std::string log = capture([&] {
            EXPECT_EQ(m->HandleInput(0x80), 0);
            frame();
        });
        EXPECT_EQ(m->IsAttackRequested(), can);
        EXPECT_EQ(count(log, "Start. State:ATTACK"), can) << log;
        // The attack hands the unit back and MOVE goes on.
        for (int i = 0; i < 3; ++i)
            frame();
        EXPECT_EQ(g_pSlgSystem->GetCurrentNumber(), kSlgStateMove);
        EXPECT_EQ(m->IsAttackRequested(), 0);
        g_modes.clear();
        leaveMove();
        // MOVE's end takes the offer off the unit.
        EXPECT_EQ(g_modes, (std::vector<int32_t>{-1}));
    }
}

// The interception switched by MOVE: 1 on, 0 off, in order.
std::vector<int> g_intercepts;
int g_interceptOn = 0;
const SlgMoveInterceptHooks kIntercept = {
    [] { return g_interceptOn; },
    [] { g_intercepts.push_back(g_interceptOn = 1); },
    [] { g_intercepts.push_back(g_interceptOn = 0); },
    nullptr,
};

TEST_F(SysStateMoveTest, EnemiesInterceptWhileTheUnitActsAndThroughItsAttacksOnly) {
    SlgSetMoveInterceptHooks(&kIntercept);
    SlgSetStrongholdQuery([](int32_t) { return 0; });
    struct Case {
        const char* what;
        int32_t offer, object;
        uint32_t pad;
        int down, lives;
        std::vector<int> intercepts;
        int32_t state;  // the state once the case has run
    };
    const Case cases[] = {
        // A repair stores REPAIR without interception; it is back on with MOVE.
        {"repair", 1, 9, 0x20, 0, 1, {1, 0, 1}, kSlgStateMove},
        // A command that stores nothing leaves it on.
        {"warning", 1, 0, 0x20, 0, 1, {1, 0, 1}, kSlgStateMove},
        // An attack keeps it on; MOVE back finds it again.
        {"attack", 0, 0, 0x80, 0, 1, {1, 1}, kSlgStateMove},
        // The end of the action switches it off, and END_UNIT_ACTION clears it once more.
        {"end", 0, 0, 0x1000, 0, 1, {1, 0, 0}, kSlgStateSelectUnit},
        {"down and up", 0, 0, 0, 1, 1, {1, 0, 1}, kSlgStateMove},
        {"down for good", 0, 0, 0, 1, 0, {1, 0, 0}, kSlgStateSelectUnit},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_intercepts.clear();
        g_interceptOn = 0;
        move();
        EXPECT_EQ(g_intercepts, (std::vector<int>{1}));
        g_offer = SlgMoveOffer{};
        g_offer.offer = c.offer;
        g_offer.targetObject = c.object;
        frame();
        g_down = c.down;
        if (c.pad)
            SysStateMove::GetInstance()->HandleInput(c.pad);
        capture([&] {
            for (int i = 0; i < 3; ++i)
                frame();
            g_down = 0;
            g_lives = c.lives;
            for (int i = 0; i < 8; ++i)
                frame();
        });
        EXPECT_EQ(g_intercepts, c.intercepts);
        EXPECT_EQ(g_pSlgSystem->GetCurrentNumber(), c.state);
        g_lives = 1;
        g_offer = SlgMoveOffer{};
        if (c.state == kSlgStateMove)
            leaveMove();
    }
    SlgSetMoveInterceptHooks(nullptr);
}

TEST_F(SysStateMoveTest, AUnitOutOfMoveRaisesItsEventOnceAndWaitsForItsScript) {
    std::vector<std::array<int32_t, 3>> events;
    static std::vector<std::array<int32_t, 3>>* raised;
    static int running;
    raised = &events;
    running = 0;
    SlgSetBattleScriptEventHook([](int32_t event, int32_t a, int32_t b) {
        raised->push_back({event, a, b});
        running = 1;
        return 1;
    });
    SlgSetEventScriptQuery([] { return running; });
    move();
    for (int i = 0; i < 3; ++i)
        frame();
    EXPECT_TRUE(events.empty());
    // The gauge runs out: event 16 for unit 77; the stick does nothing while its script runs.
    g_outOfMove = 1;
    g_canMove = 0;
    g_stickY = 1.0f;
    for (int i = 0; i < 5; ++i)
        frame();
    EXPECT_EQ(events, (std::vector<std::array<int32_t, 3>>{{16, 77, -1}}));
    EXPECT_TRUE(g_turns.empty());
    running = 0;
    for (int i = 0; i < 5; ++i)
        frame();
    EXPECT_EQ(events.size(), 1u);
    EXPECT_FALSE(g_turns.empty());
    // The next action's MOVE raises it again.
    leaveMove();
    move();
    frame();
    EXPECT_EQ(events.size(), 2u);
    SlgSetEventScriptQuery(nullptr);
    SlgSetBattleScriptEventHook(nullptr);
    leaveMove();
}

TEST_F(SysStateMoveTest, AKnockedDownUnitWaitsUntilItIsUpAgain) {
    static uint32_t display;
    SlgSetDisplayFlagsHook([](uint32_t keep, uint32_t set) { display = (display & keep) | set; });
    for (int survives : {1, 0}) {
        SCOPED_TRACE(survives);
        move();
        display = 0xffffffffu;
        g_modes.clear();
        g_toStates.clear();
        // Down: its interface mode goes, display flag 0x4000 goes off, and the stick does
        // nothing.
        g_down = 1;
        g_stickY = 1.0f;
        for (int i = 0; i < 4; ++i)
            frame();
        EXPECT_EQ(g_modes, (std::vector<int32_t>{-1}));
        EXPECT_EQ(display & 0x4000u, 0u);
        EXPECT_TRUE(g_toStates.empty());
        EXPECT_EQ(g_pSlgSystem->GetCurrentNumber(), kSlgStateMove);
        g_down = 0;
        g_lives = survives;
        for (int i = 0; i < 4; ++i)
            frame();
        if (survives) {
            // Up again: the flag is back and the stick walks it.
            EXPECT_EQ(display & 0x4000u, 0x4000u);
            EXPECT_EQ(g_toStates, (std::vector<int>{1}));
            EXPECT_EQ(g_pSlgSystem->GetCurrentNumber(), kSlgStateMove);
            g_stickY = 0.0f;
            leaveMove();
        } else {
            // It did not live through it: the action ends.
            EXPECT_EQ(display & 0x4000u, 0u);
            EXPECT_NE(g_pSlgSystem->GetCurrentNumber(), kSlgStateMove);
        }
    }
    g_lives = 1;
    SlgSetDisplayFlagsHook(nullptr);
}

TEST_F(SysStateMoveTest, TheCameraTurnsToTheOverviewAfter180FrameStepsOutOfSight) {
    auto* camera = new CamSys(root_, nullptr, nullptr);
    move();
    frame();
    EXPECT_EQ(camera->mode, 2);
    EXPECT_EQ(SysStateMove::GetInstance()->IsCameraFollowing(), 1);
    g_visible = 0;
    // One frame step a frame: still following at 180, the overview of a character past it.
    for (int i = 0; i < 180; ++i)
        frame();
    EXPECT_EQ(camera->mode, 2);
    frame();
    EXPECT_EQ(camera->mode, 1);
    frame();
    EXPECT_EQ(camera->mode, 1);
    EXPECT_EQ(SysStateMove::GetInstance()->IsCameraFollowing(), 0);
    g_visible = 1;
    frame();
    EXPECT_EQ(camera->mode, 2);
    EXPECT_EQ(SysStateMove::GetInstance()->IsCameraFollowing(), 1);
}

}  // namespace

namespace {

TEST_F(SysStateMoveTest, AnOccupationOfNoStrongholdRestoresMoveInTheSameFrame) {
    SlgSetStrongholdQuery([](int32_t instance) { return int{instance == 5}; });
    for (int32_t object : {7, 5}) {
        SCOPED_TRACE(object);
        move();
        SlgSysRequest* occupy = SysStateMove::RequestOccupy();
        ASSERT_NE(occupy, nullptr);
        occupy->SetInt(0, object);
        frame();  // MOVE's main loop stores OCCUPY
        const std::string log = capture([&] { frame(); });
        EXPECT_EQ(count(log, "[SLG][SysState] OCCUPY: map object 7 is no stronghold."),
                  object == 7 ? 1 : 0)
            << log;
        // A stronghold's OCCUPY runs its frame before it hands the unit back.
        EXPECT_EQ(g_pSlgSystem->GetCurrentNumber(), object == 7 ? kSlgStateMove : kSlgStateOccupy)
            << log;
        frame();
        EXPECT_EQ(g_pSlgSystem->GetCurrentNumber(), kSlgStateMove);
        leaveMove();
    }
    SlgSetStrongholdQuery(nullptr);
}

// The battle-area switch: the areas asked for, busy while frames remain.
std::vector<int32_t> g_areasAsked;
int g_areaBusyFrames = 0;
const SlgBootMapHooks kAreaSwitch = {
    nullptr,
    nullptr,
    nullptr,
    [] { return g_areaBusyFrames > 0 ? g_areaBusyFrames-- : 0; },
    [](int32_t area) {
        g_areasAsked.push_back(area);
        g_areaBusyFrames = 5;
    },
};

// The other player's unit 12 stands in battle area 2.
const SlgActionUnitHooks kWatchedUnit = {
    nullptr, nullptr, nullptr, nullptr,
    nullptr, nullptr, nullptr, [](int32_t id) { return id == 12 ? 2 : -1; }};

TEST_F(SysStateMoveTest, LiveCameraShowsTheOtherPlayersUnitAndRestoresTheDisplay) {
    auto* camera = new CamSys(root_, nullptr, nullptr);
    // The camera system knows the other player's unit 12.
    CamSysHooks cameraUnits;
    cameraUnits.findUnit = [](int32_t id, CamSysUnitInfo* out) {
        *out = CamSysUnitInfo{};
        out->cameraClass = -1;
        return int{id == 12};
    };
    CamSysSetHooks(&cameraUnits);
    enum End { kUnitDone, kSkipped, kNoUnit };
    for (End end : {kUnitDone, kSkipped, kNoUnit}) {
        SCOPED_TRACE(static_cast<int>(end));
        move();
        BmSlgGameInfo* slg = BmGetSlgGameInfo();
        slg->players[1].Setup(1, 1);
        slg->SetPlayer(1, &slg->players[1]);
        BmSlgPlayer* other = BmGetSlgPlayer(1);
        ASSERT_NE(other, nullptr);
        other->operatedUnitId = end == kNoUnit ? -1 : 12;
        g_display = 0xffffffffu;
        g_displaySets.clear();
        SlgSetDisplayFlagsHook([](uint32_t keep, uint32_t set) {
            g_display = (g_display & keep) | set;
            if (keep == 0)
                g_displaySets.push_back(set);
        });
        g_areasAsked.clear();
        SlgSetBootMapHooks(&kAreaSwitch);
        SlgSetActionUnitHooks(&kWatchedUnit);
        SlgSysStoreStateLiveCamera live;
        live.SetInt(0, 1);
        ASSERT_EQ(live.Send(), 1);
        frame();
        // The view switches to the watched unit's area; the camera waits for the switch.
        EXPECT_EQ(g_areasAsked, end == kNoUnit ? std::vector<int32_t>{} : std::vector<int32_t>{2});
        for (int i = 0; i < 5 && g_areaBusyFrames > 0; ++i)
            frame();
        if (end == kNoUnit) {
            // Without a unit to show it restores at once and leaves the display to MOVE, which
            // sets its own for the player's phase.
            frame();
            EXPECT_EQ(g_pSlgSystem->GetCurrentNumber(), kSlgStateMove);
            EXPECT_EQ(g_displaySets, (std::vector<uint32_t>{0x16d94a0u}));
        } else {
            for (int i = 0; i < 6; ++i)
                frame();
            ASSERT_EQ(g_pSlgSystem->GetCurrentNumber(), 28);
            EXPECT_EQ(g_pSlgSystem->GetLiveViewPlayer(), 1);
            EXPECT_EQ(g_pSlgSystem->GetLiveViewUnit(), 12);
            EXPECT_EQ(g_display, 0x6104bcu);
            // The camera follows the other player's unit.
            EXPECT_EQ(camera->mode, 3);
            EXPECT_EQ(camera->followedUnit, 12);
            if (end == kSkipped) {
                auto* state = static_cast<SlgSysStateLiveCamera*>(g_pSlgSystem->GetCurrentState());
                EXPECT_EQ(state->HandleInput(0x0010), 0);
                EXPECT_EQ(state->HandleInput(0x1000), 1);
            } else {
                other->operatedUnitId = -1;
            }
            for (int i = 0; i < 4; ++i)
                frame();
            EXPECT_EQ(g_pSlgSystem->GetCurrentNumber(), kSlgStateMove);
            // LIVE_CAMERA's last word, then MOVE's on its return.
            ASSERT_GE(g_displaySets.size(), 2u);
            EXPECT_EQ(g_displaySets[g_displaySets.size() - 2], 0x14039c3u);
            EXPECT_EQ(g_displaySets.back(), 0x16d94a0u);
            EXPECT_EQ(camera->mode, 2);
            EXPECT_EQ(camera->flags & CamSys::kInputOff, 0u);
        }
        EXPECT_EQ(g_pSlgSystem->GetLiveViewPlayer(), 255);
        EXPECT_EQ(g_pSlgSystem->GetLiveViewUnit(), -1);
        SlgSetDisplayFlagsHook(nullptr);
        SlgSetBootMapHooks(nullptr);
        SlgSetActionUnitHooks(nullptr);
        other->operatedUnitId = -1;
        leaveMove();
    }
    CamSysSetHooks(nullptr);
}

int g_salvoStarts = 0;
int g_salvoFrames = 0;
const SlgSalvoUnitHooks kSalvo = {
    [](int32_t unit) {
        ++g_salvoStarts;
        g_salvoFrames = 3;
        return unit == 9 ? 1 : 0;
    },
    [](int32_t) { return g_salvoFrames-- > 0 ? 1 : 0; },
};

// Unit 9 stands at (100, 0, 50) in battle area 3, turned by nothing.
const SlgActionUnitHooks kSalvoUnit = {
    [](int32_t id) { return id == 9 ? 0 : int32_t{1}; },
    nullptr,
    nullptr,
    nullptr,
    [](int32_t) { return 0; },
    nullptr,
    [](int32_t id, SvMatrix* out) {
        SvMtxIdentity(out);
        const SvVector at = {100.0f, 0.0f, 50.0f, 1.0f};
        SvMtxSetTranslation(out, &at);
        return int{id == 9};
    },
    [](int32_t id) { return id == 9 ? int32_t{3} : int32_t{-1}; },
};

TEST_F(SysStateMoveTest, KatyushaFiresAfterThirtyFrameStepsThenSelectsAUnit) {
    new CamSys(root_, nullptr, nullptr);
    SlgSetActionUnitHooks(&kSalvoUnit);
    for (int32_t unit : {9, -1}) {
        SCOPED_TRACE(unit);
        move();
        g_salvoStarts = 0;
        SlgSetSalvoUnitHooks(&kSalvo);
        g_areasAsked.clear();
        g_areaBusyFrames = 0;
        SlgSetBootMapHooks(&kAreaSwitch);
        SlgSysStoreStateKatyusha katyusha;
        katyusha.SetInt(0, unit);
        ASSERT_EQ(katyusha.Send(), 1);
        // The view switches to the launcher's area (3) and the camera waits for the switch.
        frame();
        EXPECT_EQ(g_areasAsked, unit == 9 ? std::vector<int32_t>{3} : std::vector<int32_t>{});
        if (unit == 9) {
            EXPECT_EQ(SlgActionCamera::GetInstance(), nullptr);
        }
        float waited = -1.0f;
        int frames = 0;
        while (g_salvoStarts == 0 && frames < 200) {
            frame();
            ++frames;
            auto* state = dynamic_cast<SlgSysStateKatyusha*>(g_pSlgSystem->GetCurrentState());
            if (state && state->GetSalvoTimer() > 0.0f && waited < 0.0f)
                waited = 0.0f;
            else if (waited >= 0.0f && g_salvoStarts == 0)
                waited += SlgFrameStep();
        }
        ASSERT_EQ(g_salvoStarts, 1);
        // The action camera looks at the vehicle's head from one of its four corners.
        SlgActionCamera* camera = SlgActionCamera::GetInstance();
        if (unit == 9) {
            ASSERT_NE(camera, nullptr);
            EXPECT_FLOAT_EQ(camera->target.x, 100.0f);
            EXPECT_FLOAT_EQ(camera->target.y, 15.0f);
            EXPECT_FLOAT_EQ(camera->target.z, 50.0f);
            EXPECT_FLOAT_EQ(std::fabs(camera->eye.x - 100.0f), 20.0f);
            EXPECT_FLOAT_EQ(camera->eye.y, 5.0f);
            EXPECT_FLOAT_EQ(std::fabs(camera->eye.z - 50.0f), 100.0f);
        } else {
            // Started, but nothing to frame.
            ASSERT_NE(camera, nullptr);
            EXPECT_NE(camera->flags & SlgActionCamera::kNotPlaced, 0u);
        }
        // The timer starts at 30 and the salvo waits until it has run out.
        EXPECT_GE(waited + SlgFrameStep(), 30.0f);
        EXPECT_LT(waited, 30.0f);
        for (int i = 0; i < 8; ++i)
            frame();
        EXPECT_EQ(g_salvoStarts, 1);
        EXPECT_EQ(g_pSlgSystem->GetCurrentNumber(), kSlgStateSelectUnit);
        EXPECT_EQ(SlgActionCamera::GetInstance(), nullptr);
        SlgSetSalvoUnitHooks(nullptr);
        SlgSetBootMapHooks(nullptr);
    }
    SlgSetActionUnitHooks(nullptr);
}

int32_t g_rideAsked = -1;
int32_t g_rideAnswer = 0;

// The leader's side of a ride request: it answers with the real 2/42.
void answerRide(SlgNetCmdHeader* packet) {
    g_rideAsked = reinterpret_cast<SlgNetCmdRideRequest*>(packet)->unitId;
    SlgNetCmdRideReply reply;
    reply.Init()->result = g_rideAnswer;
    NetworkSendPacket(&reply.header);
}

// With the network process, so that packets run through the battle tables.
class SysStateRideTest : public SysStateMoveTest {
  protected:
    void SetUp() override {
        withNetwork_ = true;
        SysStateMoveTest::SetUp();
    }
};

TEST_F(SysStateRideTest, RideOnVehicleAsksTheLeaderAndRestoresMoveOnEitherAnswer) {
    SlgSetBattlePacketHandler(2, 41, &answerRide);
    for (int32_t answer : {1, 2}) {
        SCOPED_TRACE(answer);
        move();
        g_rideAsked = -1;
        g_rideAnswer = answer;
        SlgSysStoreStateRideOnVehicle ride;
        ride.SetInt(0, 4);
        ASSERT_EQ(ride.Send(), 1);
        int frames = 0;
        while (g_pSlgSystem->GetCurrentNumber() != 23 && frames++ < 10)
            frame();
        auto* state = static_cast<SlgSysStateRideOnVehicle*>(g_pSlgSystem->GetCurrentState());
        while (g_rideAsked < 0 && frames++ < 10)
            frame();
        EXPECT_EQ(g_rideAsked, 4);
        frames = 0;
        while (g_pSlgSystem->GetCurrentNumber() == 23 && frames++ < 10) {
            EXPECT_TRUE(state->GetReply() == 0 || state->GetReply() == answer);
            frame();
        }
        EXPECT_EQ(g_pSlgSystem->GetCurrentNumber(), kSlgStateMove);
        leaveMove();
    }
    SlgSetBattlePacketHandler(2, 41, nullptr);
}

}  // namespace

namespace {

// The stronghold 5 of kind `g_kind`, the captures the gimmick states heard of, the capture
// packets the leader received.
int32_t g_kind = 0;
int32_t g_eventArg = -1;
std::vector<std::pair<int32_t, int32_t>> g_captures;
std::vector<SlgNetCmdOccupy> g_occupyPackets;
const SlgOccupyHooks kOccupy = {
    [](int32_t id, int32_t* kind, int32_t* eventArg, float position[3]) {
        *kind = g_kind;
        *eventArg = g_eventArg;
        position[0] = position[1] = position[2] = 0.0f;
        return int{id == 5};
    },
    [](int32_t id, int32_t side) {
        g_captures.push_back({id, side});
    },
    [] { return int32_t{77}; },
    [] { return 0; },
    [] { return int32_t{0}; },
    [] { return 0; },
    [](int32_t* unitId, float*, int32_t*) { *unitId = 77; },
    [](int) {},
};
const SlgActionUnitHooks kActing = {[](int32_t id) { return id == 77 ? 0 : int32_t{1}; },
                                    nullptr,
                                    nullptr,
                                    nullptr,
                                    [](int32_t) { return 0; },
                                    nullptr,
                                    nullptr,
                                    nullptr};

class SysStateOccupyTest : public SysStateRideTest {
  protected:
    void SetUp() override {
        SysStateRideTest::SetUp();
        g_eventArg = -1;
        g_captures.clear();
        g_occupyPackets.clear();
        SlgSetStrongholdQuery([](int32_t instance) { return int{instance == 5}; });
        SlgSetOccupyHooks(&kOccupy);
        SlgSetActionUnitHooks(&kActing);
        SlgSetBattlePacketHandler(2, 35, [](SlgNetCmdHeader* p) {
            g_occupyPackets.push_back(*reinterpret_cast<const SlgNetCmdOccupy*>(p));
        });
    }
    void TearDown() override {
        SlgSetBattlePacketHandler(2, 35, nullptr);
        SlgSetActionUnitHooks(nullptr);
        SlgSetOccupyHooks(nullptr);
        SlgSetStrongholdQuery(nullptr);
        SysStateRideTest::TearDown();
    }
    // Stores OCCUPY of stronghold 5 over MOVE; the frames until MOVE is back (-1: not in 120).
    int occupy(int32_t remote) {
        move();
        SlgSysStoreStateOccupy occupy;
        occupy.SetInt(0, 5);
        occupy.SetInt(1, 9);
        occupy.SetInt(2, 0);
        occupy.SetInt(3, remote);
        EXPECT_EQ(occupy.Send(), 1);
        frame();
        EXPECT_EQ(g_pSlgSystem->GetCurrentNumber(), kSlgStateOccupy);
        for (int i = 1; i <= 120; ++i) {
            frame();
            if (g_pSlgSystem->GetCurrentNumber() == kSlgStateMove)
                return i;
        }
        return -1;
    }
};

TEST_F(SysStateOccupyTest, AStrongholdOfKindOneSkipsTheCutIn) {
    BmGetGameInfo()->potentialDefine.values[6] = 4;
    BmGetSlgGameInfo()->influenceGauges[0] = 10;
    g_kind = 1;
    const int quick = occupy(0);
    EXPECT_GT(quick, 0);
    EXPECT_LT(quick, 10);
    ASSERT_EQ(g_occupyPackets.size(), 1u);
    EXPECT_EQ(g_occupyPackets[0].instanceId, 5);
    EXPECT_EQ(g_occupyPackets[0].value, 9);
    EXPECT_EQ(g_occupyPackets[0].side, 0);
    EXPECT_EQ(g_occupyPackets[0].transform.unitId, 77);
    EXPECT_EQ(BmGetSlgGameInfo()->influenceGauges[0], 14);
    EXPECT_EQ(g_captures, (std::vector<std::pair<int32_t, int32_t>>{{5, 0}}));
    leaveMove();
    // Another kind waits 60 frame steps for its message before MOVE comes back.
    g_kind = 0;
    const int slow = occupy(0);
    EXPECT_GE(slow, quick + 60);
    EXPECT_EQ(g_occupyPackets.size(), 2u);
}

// The battle script events raised, and whether a raised event's script runs on.
std::vector<std::array<int32_t, 3>> g_scriptEvents;
int g_scriptRuns = 0;

TEST_F(SysStateOccupyTest, AStrongholdsEventScriptRunsAfterItsCutIn) {
    SlgSetBattleScriptEventHook([](int32_t event, int32_t a, int32_t b) {
        g_scriptEvents.push_back({event, a, b});
        g_scriptRuns = 1;
        return 1;
    });
    SlgSetEventScriptQuery([] { return g_scriptRuns; });
    struct Case {
        int32_t kind, eventArg;
        std::vector<std::array<int32_t, 3>> events;
    };
    const Case cases[] = {
        {0, 7, {{14, 7, -1}}},
        {2, 0, {{14, 0, -1}}},
        // No event named, or a stronghold of kind 1 (no cut-in): no event.
        {0, -1, {}},
        {1, 7, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << ", event " << c.eventArg);
        g_kind = c.kind;
        g_eventArg = c.eventArg;
        g_scriptEvents.clear();
        g_scriptRuns = 0;
        const int frames = occupy(0);
        EXPECT_EQ(g_scriptEvents, c.events);
        if (c.events.empty()) {
            EXPECT_GT(frames, 0);
        } else {
            // MOVE comes back only once the event's script has run.
            EXPECT_EQ(frames, -1);
            EXPECT_EQ(g_pSlgSystem->GetCurrentNumber(), kSlgStateOccupy);
            g_scriptRuns = 0;
            for (int i = 0; i < 10 && g_pSlgSystem->GetCurrentNumber() != kSlgStateMove; ++i)
                frame();
            EXPECT_EQ(g_pSlgSystem->GetCurrentNumber(), kSlgStateMove);
            EXPECT_EQ(g_scriptEvents.size(), 1u);
        }
        leaveMove();
    }
    SlgSetEventScriptQuery(nullptr);
    SlgSetBattleScriptEventHook(nullptr);
}

TEST_F(SysStateOccupyTest, ARemoteOccupationSendsAndCountsNothing) {
    BmGetGameInfo()->potentialDefine.values[6] = 4;
    BmGetSlgGameInfo()->influenceGauges[0] = 10;
    g_kind = 1;
    EXPECT_GT(occupy(1), 0);
    EXPECT_TRUE(g_occupyPackets.empty());
    EXPECT_EQ(BmGetSlgGameInfo()->influenceGauges[0], 10);
    EXPECT_EQ(g_captures, (std::vector<std::pair<int32_t, int32_t>>{{5, 0}}));
    leaveMove();
    // Member 1's announcement (7/12) starts the same remote occupation here.
    move();
    SlgNetCmdOccupyStart start;
    start.Init()->value = 5;
    start.value12 = 9;
    uint64_t copy[2];
    std::memcpy(copy, &start, 16);
    NetworkTransportReceive(reinterpret_cast<uint8_t*>(copy), 16, 1);
    frame();
    EXPECT_EQ(g_pSlgSystem->GetCurrentNumber(), kSlgStateOccupy);
    for (int i = 0; i < 10 && g_pSlgSystem->GetCurrentNumber() != kSlgStateMove; ++i)
        frame();
    EXPECT_EQ(g_pSlgSystem->GetCurrentNumber(), kSlgStateMove);
    EXPECT_TRUE(g_occupyPackets.empty());
    EXPECT_EQ(g_captures.size(), 2u);
}

}  // namespace

namespace {

// The acting unit's care: the unit states started, the frames it stays in them, whether the
// rescued target still lies with no hit points; the repairs sent to everybody.
std::vector<std::pair<int32_t, int32_t>> g_cares;
int g_careFrames = 0;
int g_targetDown = 0;
int g_canCare = 1;
std::vector<int32_t> g_repairs;
const SlgCareUnitHooks kCare = {
    [](int32_t state, int32_t target) {
        if (!g_canCare)
            return 0;
        g_cares.push_back({state, target});
        return 1;
    },
    [](int32_t) { return int{g_careFrames-- > 0}; },
    [](int32_t) { return g_targetDown; },
};

class SysStateCareTest : public SysStateOccupyTest {
  protected:
    void SetUp() override {
        SysStateOccupyTest::SetUp();
        g_cares.clear();
        g_careFrames = 3;
        g_targetDown = 0;
        g_canCare = 1;
        g_repairs.clear();
        SlgSetCareUnitHooks(&kCare);
        SlgSetBattlePacketHandler(7, 6, [](SlgNetCmdHeader* p) {
            g_repairs.push_back(reinterpret_cast<const SlgNetCmdGimmickRepair*>(p)->instanceId);
        });
    }
    void TearDown() override {
        SlgSetBattlePacketHandler(7, 6, nullptr);
        SlgSetCareUnitHooks(nullptr);
        SysStateOccupyTest::TearDown();
    }
    // Stores `state` over MOVE with parameter 0; the frames until MOVE is back (-1: not in 30).
    int care(SlgSysStoreState&& store, int32_t target) {
        move();
        store.SetInt(0, target);
        EXPECT_EQ(store.Send(), 1);
        for (int i = 1; i <= 30; ++i) {
            frame();
            if (g_pSlgSystem->GetCurrentNumber() == kSlgStateMove)
                return i;
        }
        return -1;
    }
};

TEST_F(SysStateCareTest, ARepairRunsTheUnitStateThenRepairsTheObjectForEverybody) {
    const int frames = care(SlgSysStoreStateRepair(), 9);
    EXPECT_GT(frames, 3);
    EXPECT_EQ(g_cares, (std::vector<std::pair<int32_t, int32_t>>{{10013, 9}}));
    EXPECT_EQ(g_repairs, (std::vector<int32_t>{9}));
    leaveMove();
    // Without an acting unit to repair with, nothing is repaired.
    g_canCare = 0;
    g_repairs.clear();
    EXPECT_GT(care(SlgSysStoreStateRepair(), 9), 0);
    EXPECT_TRUE(g_repairs.empty());
}

TEST_F(SysStateCareTest, ARescueWaitsWhileItsTargetLiesWithNoHitPoints) {
    BmGetGameInfo()->potentialDefine.values[7] = 2;
    BmGetSlgGameInfo()->influenceGauges[0] = 10;
    g_targetDown = 1;
    move();
    SlgSysStoreStateRescue rescue;
    rescue.SetInt(0, 31);
    ASSERT_EQ(rescue.Send(), 1);
    for (int i = 0; i < 12; ++i)
        frame();
    EXPECT_EQ(g_pSlgSystem->GetCurrentNumber(), 29);
    EXPECT_EQ(g_cares, (std::vector<std::pair<int32_t, int32_t>>{{10012, 31}}));
    EXPECT_EQ(BmGetSlgGameInfo()->influenceGauges[0], 12);
    g_targetDown = 0;
    for (int i = 0; i < 4 && g_pSlgSystem->GetCurrentNumber() != kSlgStateMove; ++i)
        frame();
    EXPECT_EQ(g_pSlgSystem->GetCurrentNumber(), kSlgStateMove);
    leaveMove();
    // MOVE rescues a downed neighbour of the local side by itself.
    g_cares.clear();
    g_targetDown = 0;
    g_careFrames = 1;
    move();
    g_downed = 33;
    for (int i = 0; i < 4 && g_cares.empty(); ++i)
        frame();
    EXPECT_EQ(g_cares, (std::vector<std::pair<int32_t, int32_t>>{{10012, 33}}));
    for (int i = 0; i < 8 && g_pSlgSystem->GetCurrentNumber() != kSlgStateMove; ++i)
        frame();
    EXPECT_EQ(g_pSlgSystem->GetCurrentNumber(), kSlgStateMove);
    leaveMove();
    // A dead acting unit gives MOVE back without a rescue.
    g_cares.clear();
    SlgSetActionUnitHooks(nullptr);
    EXPECT_GT(care(SlgSysStoreStateRescue(), 31), 0);
    EXPECT_TRUE(g_cares.empty());
}

}  // namespace

namespace {

// The reserve member as REINFORCE sees it: whether it exists and rides a carrier, the carrier's
// x, the leader's answer (0: none yet), the deployment's frames and what it was given.
int g_memberFound = 1;
int g_carried = 0;
float g_carrierX = 0.0f;
int32_t g_reinforceAnswer = 1;
int g_deployFrames = 2;
SlgReinforceDeploy g_deployed;
std::vector<SlgNetCmdReinforceRequest> g_reinforceRequests;
const SlgReinforceUnitHooks kReinforce = {
    [](SlgReinforceDeploy* d) {
        if (!g_memberFound)
            return 0;
        d->carried = g_carried;
        d->area = 0;
        d->position[0] = g_carrierX;
        return 1;
    },
    [](Task*, SlgReinforceDeploy* d) {
        g_deployed = *d;
        if (g_deployFrames-- > 0)
            return 0;
        d->unitId = 77;
        return 1;
    },
};

class SysStateReinforceTest : public SysStateRideTest {
  protected:
    void SetUp() override {
        SysStateRideTest::SetUp();
        g_memberFound = 1;
        g_carried = 0;
        g_carrierX = 0.0f;
        g_reinforceAnswer = 1;
        g_deployFrames = 2;
        g_deployed = SlgReinforceDeploy{};
        g_reinforceRequests.clear();
        SlgSetReinforceUnitHooks(&kReinforce);
        SlgSetBattlePacketHandler(2, 30, [](SlgNetCmdHeader* p) {
            g_reinforceRequests.push_back(*reinterpret_cast<const SlgNetCmdReinforceRequest*>(p));
        });
    }
    void TearDown() override {
        SlgSetBattlePacketHandler(2, 30, nullptr);
        SlgSetReinforceUnitHooks(nullptr);
        SysStateRideTest::TearDown();
    }
    // Starts REINFORCE for member 5 of player 0 at point 40 and runs `frames` frames, answering
    // the leader's way once the request is out; the states started in order and the unit the
    // action started with.
    std::vector<std::string> reinforce(int frames, int32_t* started = nullptr) {
        SlgSysChangeStateReinforce change;
        change.SetInt(0, 0);
        change.SetInt(1, 5);
        change.SetInt(2, 40);
        EXPECT_EQ(change.Send(), 1);
        const std::string log = capture([&] {
            for (int i = 0; i < frames; ++i) {
                frame();
                if (!g_reinforceRequests.empty() && g_reinforceAnswer != 0 &&
                    g_pSlgSystem->GetCurrentNumber() == 22) {
                    const int32_t reply[3] = {g_reinforceAnswer, 4, -1};
                    SlgPostToCurrentState(100000, reply, 3);
                    g_reinforceAnswer = 0;
                }
                if (auto* s = dynamic_cast<SlgSysStateStartUnitAction*>(current()); s && started)
                    *started = s->GetUnitId();
            }
        });
        std::vector<std::string> states;
        const std::string mark = "[SLG][SysState] Start. State:";
        for (size_t at = log.find(mark); at != std::string::npos; at = log.find(mark, at + 1))
            states.push_back(log.substr(at + mark.size(), log.find('\n', at) - at - mark.size()));
        return states;
    }
};

TEST_F(SysStateReinforceTest, AGrantedMemberIsDeployedAndActsAtOnce) {
    int32_t started = -1;
    EXPECT_EQ(reinforce(20, &started),
              (std::vector<std::string>{"REINFORCE", "START_UNIT_ACTION", "END_UNIT_ACTION",
                                        "SELECT_UNIT"}));
    ASSERT_EQ(g_reinforceRequests.size(), 1u);
    EXPECT_EQ(g_reinforceRequests[0].memberId, 5);
    EXPECT_EQ(g_reinforceRequests[0].deployTarget, 40);
    EXPECT_EQ(g_reinforceRequests[0].player, 0);
    EXPECT_EQ(g_reinforceRequests[0].entryPoint, 0);
    EXPECT_EQ(g_deployed.serial, 4);
    EXPECT_EQ(started, 77);
}

TEST_F(SysStateReinforceTest, NoMemberOrARefusalEndsTheActionWithoutADeployment) {
    struct Case {
        int found;
        int32_t answer;
        size_t requests;
    };
    for (const Case& c : {Case{0, 1, 0}, Case{1, 2, 1}}) {
        SCOPED_TRACE(c.found);
        g_memberFound = c.found;
        g_reinforceAnswer = c.answer;
        g_reinforceRequests.clear();
        g_deployed = SlgReinforceDeploy{};
        EXPECT_EQ(reinforce(12),
                  (std::vector<std::string>{"REINFORCE", "END_UNIT_ACTION", "SELECT_UNIT"}));
        EXPECT_EQ(g_reinforceRequests.size(), c.requests);
        EXPECT_EQ(g_deployed.memberId, -1);
    }
}

TEST_F(SysStateReinforceTest, ACarriedMemberArrivesWhereItsCarrierIsAtTheAnswer) {
    g_carried = 1;
    g_reinforceAnswer = 0;
    SlgSysChangeStateReinforce change;
    change.SetInt(0, 0);
    change.SetInt(1, 5);
    change.SetInt(2, 0);
    ASSERT_EQ(change.Send(), 1);
    for (int i = 0; i < 4; ++i)
        frame();
    ASSERT_EQ(g_reinforceRequests.size(), 1u);
    g_carrierX = 12.5f;
    frame();
    const int32_t reply[3] = {1, 4, -1};
    SlgPostToCurrentState(100000, reply, 3);
    g_carrierX = 30.0f;
    for (int i = 0; i < 4; ++i)
        frame();
    EXPECT_FLOAT_EQ(g_deployed.position[0], 12.5f);
}

}  // namespace
