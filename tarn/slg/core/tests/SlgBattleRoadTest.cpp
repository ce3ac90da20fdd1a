/*
 * Drives a battle part frame by frame, from boot through its phases to its end, and checks state
 * numbers, log lines, sent packets and the words that pick the next sequence. The interface hooks
 * read file-level variables, so a test steers the briefing answer and the screen waits by changing
 * those between frames. The numbers compared with GetCurrentNumber are 1 for BOOT, 2 for the unit
 * selection, 3 for the phase start, 4 for END_PHASE and 7 for END_BATTLE. State requests are sent
 * as commands and show their effect only after a following frame. Tests that boot repeatedly must
 * tear the part and its scenes down between rounds.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <vector>

#include "tarn/framework/BmGameInfo.h"
#include "tarn/framework/BmSimpleFade.h"
#include "tarn/framework/ResourceServer.h"
#include "tarn/framework/tests/TestFolder.h"
#include "tarn/gameinfo/BmArmyInfo.h"
#include "tarn/script/text/MtpaServer.h"
#include "tarn/slg/ai/AISystem.h"
#include "tarn/slg/core/SysStateMove.h"
#include "tarn/slg/core/network/NetworkProcess.h"
#include "tarn/slg/core/packet/SlgPacket.h"
#include "tarn/slg/core/tests/SlgTestSupport.h"
#include "tarn/vok/SlgBootSelectors.h"
#include "tools/tarnfixtures/MtpaBuilder.h"

namespace {

using slgtest::BattleTest;
using slgtest::Mission;

// The answer BOOT gets from the briefing: with 1 the battle goes on to its first phase, with 2 it
// is left at once. It has to be set before the frames that run BOOT.
int g_briefing = 1;
int briefing() {
    return g_briefing;
}
// Screen ids in the order the battle opened them, so a comparison checks both the choice of
// screens and their sequence.
std::vector<int32_t> g_screens;
void openScreen(int32_t screen) {
    g_screens.push_back(screen);
}
// Non-zero reports screen 0 as busy. The game-over test sets it before ending a phase, so that
// END_PHASE is still the current state when the result order arrives.
int g_holdPhase = 0;
int g_gaugeBusy = 0;
// Only screens 25 and 0 can hold the battle up. Other ids, such as the result screens 42 to 44,
// answer 0, so an end runs through them without input.
int screenBusy(int32_t screen) {
    if (screen == 25)
        return g_gaugeBusy;
    return screen == 0 ? g_holdPhase : 0;
}
const SlgInterfaceHooks kHooks = {&briefing, &screenBusy, &openScreen};

class SlgBattleRoadTest : public BattleTest {
  protected:
    // The hook variables and the game information outlive a single test, so they are put back
    // here. The next-sequence words start at 0, which lets a test tell a battle that wrote its
    // successor from one that has not.
    void SetUp() override {
        BattleTest::SetUp();
        g_briefing = 1;
        g_screens.clear();
        g_holdPhase = 0;
        g_gaugeBusy = 0;
        SlgSetInterfaceHooks(&kHooks);
        BmGameInfoSetWord(kBmGameInfoNextSequenceId, 0);
        BmGameInfoSetWord(kBmGameInfoNextSequenceArg, 0);
    }
    // The mission has to be bound before the part starts, because BOOT reads it. Tests that need
    // something between the two steps call them separately.
    void boot(const Mission& m) {
        bindMission(m);
        startBattle();
    }
    // Requests END_BATTLE from whatever state is current; a reason of -1 goes with the kinds that
    // have none. The ASSERT leaves only this helper, so callers still check the state they reach.
    static void endBattle(int32_t kind, int32_t reason) {
        SlgSysChangeStateEndBattle end;
        end.SetInt(0, kind);
        end.SetInt(1, reason);
        end.SetForced();
        ASSERT_EQ(end.Send(), 1);
    }
    // Frames until the battle part is marked finished.
    int runToTheEnd(int limit = 400) {
        // The status is tested before each frame, so the result is the number of frames run: a
        // part that finishes during the third frame gives 3. It is -1 when the limit runs out,
        // which the callers catch with a comparison against 0.
        for (int i = 0; i < limit; ++i) {
            if (process_->GetStatus() & Task::kStatusFinished)
                return i;
            frame();
        }
        return -1;
    }
    // Reading 0 is ambiguous: it is the value set at the start and also what an end of kind 9
    // leaves.
    int32_t next() const { return BmGameInfoGetWord(kBmGameInfoNextSequenceId); }
};

TEST_F(SlgBattleRoadTest, BootReachesTheFirstPhaseOfTheActiveInfluence) {
    boot(Mission{});
    int frames = -1;
    // The capture returns only the log, so the frame count leaves the lambda by reference; it
    // stays a failure at -1 if state 2 is not reached.
    const std::string log = capture([&] { frames = runUntil(2); });
    ASSERT_GE(frames, 0) << log;
    // Counting exactly one start and one end also catches a state that is entered twice, which a
    // plain search of the log would miss.
    EXPECT_EQ(count(log, "[SLG][SysState] Start. State:BOOT"), 1);
    EXPECT_EQ(count(log, "[SLG][SysState] End. State:BOOT"), 1);
    EXPECT_EQ(count(log, "[SLG][SysState] Start. State:START_PHASE"), 1);
    EXPECT_EQ(count(log, "[SLG][Boot] Players. Influence:0 Area:0"), 1);
    EXPECT_TRUE(g_pSlgSystem->IsActive());
    const BmSlgSave* s = BmGetSlgGameInfo()->GetSlice();
    EXPECT_EQ(s->activePhase, 0);
    EXPECT_EQ(s->playerInfluence, 0);
    EXPECT_EQ(s->turnNumber, 1);
    EXPECT_EQ(SlgGetMyInfluence(), 0);
    EXPECT_EQ(SlgGetViewGroup(), BmGetInfluenceGroup(0));
    EXPECT_EQ(BmGetSlgGameInfo()->GetPlayerAt(4)->GetInfluence(), 1);
    // The human phase waits in the unit selection.
    for (int i = 0; i < 20; ++i)
        frame();
    // Twenty frames without input have passed; a human phase that ended by itself would have moved
    // on from state 2.
    EXPECT_EQ(g_pSlgSystem->GetCurrentNumber(), 2);
    EXPECT_EQ(next(), 0);
}

// The phase start waits while the command point gauge counts towards the new points.
TEST_F(SlgBattleRoadTest, ThePhaseStartWaitsForTheCommandPointGauge) {
    g_gaugeBusy = 1;
    boot(Mission{});
    // The gauge is busy for the whole run, so 120 frames must not reach state 2. The check for
    // state 3 that follows proves the wait is in the phase start and not earlier in BOOT.
    ASSERT_EQ(runUntil(2, 120), -1);
    EXPECT_EQ(g_pSlgSystem->GetCurrentNumber(), 3);
    g_gaugeBusy = 0;
    EXPECT_GE(runUntil(2, 20), 0);
}

namespace {
std::vector<std::vector<uint8_t>> g_sent;
void recordSend(SlgNetCmdHeader* p) {
    const auto* b = reinterpret_cast<const uint8_t*>(p);
    // The size in the header covers the header itself, so the copy starts at the header and takes
    // the whole packet. Copying the bytes lets the test read them after the send has returned.
    g_sent.emplace_back(b, b + p->size);
}
}  // namespace

// The AI's unit-state command (a retreat of a unit that does not act) is packet 2/18 of 32
// bytes to everybody: unit at 8, state at 12, player at 16.
TEST_F(SlgBattleRoadTest, TheAisUnitStateCommandGoesToEverybody) {
    boot(Mission{});
    ASSERT_GE(runUntil(2), 0);
    const AISystemHooks& h = AISystemGetHooks();
    ASSERT_NE(h.sendUnitState, nullptr);
    g_sent.clear();
    // The recorder is installed just around the one call and removed directly after it, so neither
    // boot traffic nor later packets disturb the count of one.
    NetworkSetSendHooks(&recordSend, nullptr, nullptr);
    h.sendUnitState(0x41010000, 3, 4);
    NetworkSetSendHooks(nullptr, nullptr, nullptr);
    ASSERT_EQ(g_sent.size(), 1u);
    const std::vector<uint8_t>& p = g_sent[0];
    ASSERT_EQ(p.size(), 32u);
    const auto* header = reinterpret_cast<const SlgNetCmdHeader*>(p.data());
    EXPECT_EQ(header->category, 2);
    EXPECT_EQ(header->id, 18);
    int32_t unit = 0, state = 0;
    // Unit and state are four-byte values copied out of the raw bytes, while the player is a
    // single byte at offset 16.
    std::memcpy(&unit, p.data() + 8, 4);
    std::memcpy(&state, p.data() + 12, 4);
    EXPECT_EQ(unit, 0x41010000);
    EXPECT_EQ(state, 3);
    EXPECT_EQ(p[16], 4);
}

TEST_F(SlgBattleRoadTest, BootLoadsTheBattleTextPackAndWaitsForIt) {
    std::filesystem::path folder;
    ASSERT_NO_FATAL_FAILURE(kdtest::openTestFolder(&folder));
    ASSERT_EQ(YqFsAssign("root+", 9, "host0:/", 1), 1);
    std::filesystem::create_directories(folder / "data/resource/mtpa");
    tarnfix::MtpaDesc pack;
    pack.records = {{703030019, {"End this phase?"}}};
    // The pack must lie in the folder before the battle boots, since BOOT asks for it and then
    // waits until it is ready.
    kdtest::writeTestFile(folder, "data/resource/mtpa/mtpa_slg.mtp",
                          tarnfix::build(tarnfix::mtpaChunk(pack)));
    RcsvProcessCreate(root_, "ResourceServer", 0, 0);
    auto* texts = static_cast<MtpaServer*>(MtpaServer::Create(root_, "MtpaServer", 0, 0));
    boot(Mission{});
    int frames = -1;
    const std::string log = capture([&] {
        for (int i = 0; i < 200 && frames < 0; ++i) {
            // The file system is stepped before each frame, so that the read BOOT is waiting for
            // can make progress while the battle runs.
            YqFsUpdate();
            frame();
            if (g_pSlgSystem && g_pSlgSystem->GetCurrentNumber() == 2)
                frames = i;
        }
    });
    ASSERT_GE(frames, 0) << log;
    EXPECT_EQ(g_pSlgSystem->GetTextPack(), 3);
    EXPECT_STREQ(MtpaServer::GetText(703030019), "End this phase?");
    // Asked for after the match barrier; the mission data waits for it.
    EXPECT_LT(log.find("[SLG][Boot] Match barrier."), log.find("type=3 is set ready."));
    EXPECT_LT(log.find("type=3 is set enable."), log.find("[SLG][Boot] Mission data.")) << log;
    // Teardown runs against the order of creation: the text server goes first, with a frame to
    // carry out the kill, then the resource server, and the file server last.
    texts->Kill();
    frame();
    ResourceServer::Destroy();
    YqFsDestroyServer();
}

TEST_F(SlgBattleRoadTest, ADebugStartAsksTheMissionSelectorWhenTheDebugSwitchIsOn) {
    bindMission(Mission{});
    int32_t mission = -1;
    // Counting down leaves the lowest mission that has a record: with records at 1 and 5, the loop
    // stores 5 first and then overwrites it with 1.
    for (int32_t m = 288; m >= 0; --m)
        if (g_pBmGameInfo->missions[m].record)
            mission = m;
    ASSERT_GE(mission, 0);
    // Binding has chosen a mission, so the choice is taken back here while the records stay
    // loaded; otherwise the selector would not be what decides the mission.
    BmGetSlgGameInfo()->SetMissionId(-1);
    KdSystemSetDebugSwitch(1);
    process_ = new SlgPartProcess(root_, 1);
    SlgMissionSelector* selector = nullptr;
    for (int i = 0; i < 40 && !selector; ++i) {
        frame();
        // Both casts give null while another state is current or the debug screen is not up yet,
        // so the loop simply tries again, for at most 40 frames.
        if (auto* boot = dynamic_cast<SlgSysStateBoot*>(current()))
            selector = dynamic_cast<SlgMissionSelector*>(boot->GetDebugScreen());
    }
    ASSERT_NE(selector, nullptr);
    for (int i = 0; i < 5; ++i)
        frame();
    EXPECT_EQ(g_pSlgSystem->GetCurrentNumber(), 1);  // BOOT waits for the choice
    selector->Step();                                // the entries; no input yet
    selector->FindById(1)->SetValue(DebugValue::Int(mission));
    selector->Select(0);
    selector->Pad() = DebugPadState{0, kDebugPadDecide, kDebugPadDecide};
    selector->Step();
    ASSERT_TRUE(selector->IsDone());
    const std::string log = capture([&] {
        for (int i = 0; i < 5; ++i)
            frame();
    });
    EXPECT_EQ(count(log, "[SLG][Boot] Mission data. Mission:" + std::to_string(mission)), 1) << log;
    EXPECT_EQ(BmGetSlgGameInfo()->GetMissionId(), mission);
    EXPECT_EQ(BmGetSlgGameInfo()->IsTestMission(), 0);
    // The debug switch is global and would otherwise make later battles ask for a mission too.
    KdSystemSetDebugSwitch(0);
}

TEST_F(SlgBattleRoadTest, LeavingAtTheBriefingEndsTheBattleWithoutAPhase) {
    g_briefing = 2;
    boot(Mission{});
    int frames = -1;
    const std::string log = capture([&] { frames = runToTheEnd(); });
    ASSERT_GE(frames, 0) << log;
    EXPECT_EQ(next(), 10);
    EXPECT_EQ(BmGameInfoGetWord(kBmGameInfoNextSequenceArg), 5);
    // Neither a phase nor END_BATTLE is entered: the part finishes with BOOT still the current
    // state, and the argument 5 sets this exit apart from a won battle's 3.
    EXPECT_EQ(count(log, "START_PHASE"), 0);
    EXPECT_EQ(g_pSlgSystem->GetCurrentNumber(), 1);
}

TEST_F(SlgBattleRoadTest, TheTurnConditionEndsTheBattleAtTheEndOfThatTurnsPhase) {
    // The computer's phases end at once; the player ends each of its phases as the battle
    // interface's end-of-turn does. Turn 10 wins.
    Mission m;
    m.victoryKind = 6;
    m.victoryValue = 10;
    boot(m);
    frame();
    std::vector<int32_t> endTurns;
    int32_t turnAtEnd = -1;
    // The bound of 2000 frames ends the loop if the turn condition never fires; the check after it
    // then reports the wrong state instead of hanging.
    for (int i = 0; i < 2000 && g_pSlgSystem->GetCurrentNumber() != 7; ++i) {
        const int32_t before = g_pSlgSystem->GetCurrentNumber();
        if (before == 2) {
            SlgSysChangeStateEndPhase endTurn;
            endTurn.Send();
        }
        frame();
        // Comparing with the state before the frame records each phase end once, even when
        // END_PHASE lasts for several frames.
        if (before != 4 && g_pSlgSystem->GetCurrentNumber() == 4)
            endTurns.push_back(BmGetSlgGameInfo()->GetTurnNumber());
        turnAtEnd = BmGetSlgGameInfo()->GetTurnNumber();
    }
    ASSERT_EQ(g_pSlgSystem->GetCurrentNumber(), 7);
    auto* end = static_cast<SlgSysStateEndBattle*>(g_pSlgSystem->GetCurrentState());
    EXPECT_EQ(end->GetKind(), 1);
    EXPECT_EQ(turnAtEnd, 10);
    // Two phases a turn: the first phase reaching turn 10 ends it.
    ASSERT_EQ(endTurns.size(), 19u);
    EXPECT_EQ(endTurns.back(), 10);
    EXPECT_EQ(endTurns[17], 9);
    EXPECT_EQ(end->GetVictoryCode(), 9);  // reason 10
    EXPECT_GE(runToTheEnd(), 0);
    EXPECT_EQ(next(), 10);
    EXPECT_EQ(BmGameInfoGetWord(kBmGameInfoNextSequenceArg), 3);
}

TEST_F(SlgBattleRoadTest, AStrongholdHeldLongEnoughEndsTheBattle) {
    // Stronghold 5, held by the computer's influence 1, wins after two ended phases: the
    // player loses.
    Mission m;
    m.victoryKind = 9;
    m.victoryValue = 5;
    m.victoryValue1 = 2;
    boot(m);
    ASSERT_GE(runUntil(2), 0);
    // A hand-made stronghold stands in for map data: its id 5 goes to offset 112 of the record,
    // matching the mission's victoryValue. Both buffers are locals that the global battle
    // information points to, so they must be unhooked before the test returns.
    uint8_t record[128] = {};
    const int32_t id = 5;
    std::memcpy(record + 112, &id, 4);
    uint8_t mapObject[64] = {};
    BmBattleInfo& battle = BmGetSlgGameInfo()->battleInfo;
    battle.strongholds[0].record = record;
    battle.strongholds[0].mapObject = mapObject;
    battle.strongholdCount = 1;
    // The owner is fixed at influence 1, so ownership never changes and the held count can grow
    // with each ended phase.
    BmSetStrongholdInfluenceQuery([](const uint8_t*) -> int8_t { return 1; });
    int ends = 0;
    for (int i = 0; i < 400 && g_pSlgSystem->GetCurrentNumber() != 7; ++i) {
        if (g_pSlgSystem->GetCurrentNumber() == 2) {
            SlgSysChangeStateEndPhase endTurn;
            endTurn.Send();
        }
        const int32_t before = g_pSlgSystem->GetCurrentNumber();
        frame();
        // The comparison adds 1 only in the frame that enters END_PHASE. The player's phase gives
        // the first and the computer's the second, so the battle ends within two phases.
        ends += before != 4 && g_pSlgSystem->GetCurrentNumber() == 4;
    }
    ASSERT_EQ(g_pSlgSystem->GetCurrentNumber(), 7);
    EXPECT_EQ(ends, 2);
    // Despite its name the counter advances per ended phase, not per full turn.
    EXPECT_EQ(battle.strongholds[0].heldTurns, 2);
    auto* end = static_cast<SlgSysStateEndBattle*>(g_pSlgSystem->GetCurrentState());
    EXPECT_EQ(end->GetKind(), 0);
    EXPECT_EQ(end->GetDefeatCode(), 7);  // reason 10
    BmSetStrongholdInfluenceQuery(nullptr);
    battle.strongholds[0].Reset();
    battle.strongholdCount = 0;
}

TEST_F(SlgBattleRoadTest, TheGameOverResultIsSeenFromTheLocalSide) {
    // The result is given from the view of the row's side and 0 is the local one. A result of 1
    // for side 1 is therefore seen as 0 here, and 0 is seen as 1. The two reason 7 rows with side
    // 0 differ only in the mission type, which alone turns the seen result from 1 to 0.
    const struct {
        int32_t type, result, reason, side, seen;
    } rows[] = {
        {0, 1, 10, 1, 0},                    // the other side wins: lost
        {0, 0, 10, 1, 1},                    // the other side loses: won
        {0, 1, 10, 0, 1},                    // the own side wins
        {0, 2, 10, 0, -1}, {4, 1, 7, 0, 0},  // reason 7 in a versus mission
        {0, 1, 7, 0, 1},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message()
                     << r.type << " " << r.result << " " << r.reason << " " << r.side);
        Mission m;
        m.type = r.type;
        boot(m);
        ASSERT_GE(runUntil(2), 0);
        g_holdPhase = 1;
        SlgSysChangeStateEndPhase endPhase;
        endPhase.Send();
        ASSERT_GE(runUntil(4), 0);
        SlgSysPostEndPhaseOrder order;
        order.SetInt(0, r.result);
        order.SetInt(1, r.reason);
        order.SetByte(2, r.side);
        // A result of 2 is refused when it is sent, so END_PHASE receives nothing and the row's
        // seen value of -1 is not compared.
        ASSERT_EQ(order.Send(), r.result == 2 ? 0 : 1);
        frame();
        auto* state = static_cast<SlgSysStateEndPhase*>(g_pSlgSystem->GetCurrentState());
        EXPECT_EQ(state->IsResultReceived(), r.result == 2 ? 0 : 1);
        if (r.result != 2) {
            EXPECT_EQ(state->GetResult(), r.seen);
        }
        g_holdPhase = 0;
        // SetUp does not run between rows, so each round removes its own part and scenes. The list
        // is cleared after the release so that no scene in it is released a second time.
        process_->Kill();
        system_->Cleanup();
        for (KdScene* s : scenes_)
            SceneServer::ReleaseScene(s);
        scenes_.clear();
    }
}

TEST_F(SlgBattleRoadTest, TheEndKindsTakeTheirRoads) {
    // Each row gives an end request and what must follow: the next sequence, the codes and the
    // screens in order. A code of -1 means that side of the outcome does not apply, so a victory
    // has no defeat code and a plain exit has neither.
    const struct {
        int32_t kind, reason, type;
        bool missionEntry;
        int32_t next, victoryCode, defeatCode;
        std::vector<int32_t> screens;
    } rows[] = {
        {5, -1, 0, true, 5, -1, -1, {44}},
        {0, 10, 0, true, 5, -1, 7, {44}},
        {1, 10, 0, true, 10, 9, -1, {42, 43}},
        {1, 10, 4, true, 10, 9, -1, {42}},       // versus: from screen 42 to the fade and the end
        {1, 10, 0, false, 10, 9, -1, {42, 43}},  // no mission entry: still the result screens
        {4, -1, 0, true, 2, -1, -1, {}},
        {9, -1, 0, true, 0, -1, -1, {}},
    };
    // Every end stops the interception with every engaged interceptor.
    static int stopsAll;
    // The hook is a plain function pointer, so its lambda cannot capture and the counter it raises
    // has to be static. It is set back to 0 for each row.
    static const SlgMoveInterceptHooks kIntercept = {nullptr, nullptr, nullptr, [] { ++stopsAll; }};
    SlgSetMoveInterceptHooks(&kIntercept);
    for (const auto& r : rows) {
        stopsAll = 0;
        SCOPED_TRACE(testing::Message() << "kind " << r.kind << " type " << r.type);
        g_screens.clear();
        BmGameInfoSetWord(kBmGameInfoNextSequenceId, 0);
        Mission m;
        m.type = r.type;
        if (r.missionEntry)
            bindMission(m);
        else
            BmGetSlgGameInfo()->SetMissionId(1);
        startBattle();
        // One frame lets the battle system come up before the request; the frame after the request
        // must already show state 7, so an end is taken even while the battle is still booting.
        frame();
        endBattle(r.kind, r.reason);
        frame();
        ASSERT_EQ(g_pSlgSystem->GetCurrentNumber(), 7);
        auto* end = static_cast<SlgSysStateEndBattle*>(g_pSlgSystem->GetCurrentState());
        EXPECT_EQ(end->GetVictoryCode(), r.victoryCode);
        EXPECT_EQ(end->GetDefeatCode(), r.defeatCode);
        // The slice keeps the kind of the end in reserved0, so this field is in use.
        EXPECT_EQ(BmGetSlgGameInfo()->GetSlice()->reserved0, r.kind);
        EXPECT_EQ(stopsAll, 1);
        EXPECT_GE(runToTheEnd(), 60);  // the wait of 60 ticks comes first
        EXPECT_EQ(next(), r.next);
        EXPECT_EQ(g_screens, r.screens);
        // END_BATTLE holds every later request back.
        EXPECT_EQ(g_pSlgSystem->GetLock(), 1);
        process_->Kill();
        system_->Cleanup();
        for (KdScene* s : scenes_)
            SceneServer::ReleaseScene(s);
        scenes_.clear();
    }
    SlgSetMoveInterceptHooks(nullptr);
}

TEST_F(SlgBattleRoadTest, AVictoryKeepsTheMissionsClearRecord) {
    boot(Mission{});
    ASSERT_GE(runUntil(2), 0);
    BmGetSlgGameInfo()->SetTurnNumber(6);
    uint8_t* save = BmGetMissionEntry(1)->save;
    // 0xff reads as -1 when the byte is taken as signed, as the rank checks below do.
    save[5] = save[7] = 0xff;  // never cleared
    endBattle(1, 10);
    ASSERT_GE(runToTheEnd(), 0);
    const uint8_t* record = BmGetMissionEntry(1)->save;
    int32_t clears = 0;
    std::memcpy(&clears, record, 4);
    EXPECT_EQ(clears, 1);
    // The turn count is expected at bytes 4 and 6 and the rank at 5 and 7, behind the four-byte
    // clear count. For a first clear both pairs hold the same values.
    EXPECT_EQ(record[4], 6);
    EXPECT_EQ(static_cast<int8_t>(record[5]), 1);  // rank 1 for 6 turns
    EXPECT_EQ(record[6], 6);
    EXPECT_EQ(static_cast<int8_t>(record[7]), 1);
}

TEST_F(SlgBattleRoadTest, ControlFlagsOfflineAndInAMatch) {
    startBattle();
    frame();
    ASSERT_NE(g_pSlgControl, nullptr);
    SlgControlClearAll(0xff);
    EXPECT_EQ(SlgControlSendFlags(0x20), 0);
    // Consuming succeeds once and clears the bit, so the same request fails directly afterwards.
    EXPECT_EQ(SlgControlConsumeAll(0x20), 1);
    EXPECT_EQ(g_pSlgControl->GetWord(0), 0u);
    EXPECT_EQ(SlgControlConsumeAll(0x20), 0);
    // Nobody has set 0x40, but offline there is no other member to wait for, so the condition
    // holds.
    EXPECT_EQ(SlgControlOthersHave(0x40), 1);
    // Words exist for members 0 to 3; flags for member 4 must be dropped without touching a
    // neighbour.
    g_pSlgControl->SetFlags(4, 0x20);
    for (int m = 0; m < 4; ++m)
        EXPECT_EQ(g_pSlgControl->GetWord(m), 0u);

    // Members 0 and 2 play; member 1 never matters, member 2 without the bit blocks.
    static const SlgMatchHooks match = {
        [] { return 1; },
        [](int32_t m) { return m == 0 || m == 2 ? 8 : 0; },
        [] { return int32_t{0}; },
        nullptr,
    };
    SlgControlSetMatchHooks(&match);
    SlgControlSendFlags(0x80);
    EXPECT_EQ(SlgControlAllHave(0x80), 0);
    EXPECT_EQ(SlgControlOthersHave(0x80), 0);
    // This is the last missing bit. Member 1 tests as having it although it was never set, so it
    // cannot block, and consuming then clears the bit for member 2 as well.
    g_pSlgControl->SetFlags(2, 0x80);
    EXPECT_EQ(g_pSlgControl->TestFlags(1, 0x80), 1);
    EXPECT_EQ(SlgControlConsumeAll(0x80), 1);
    EXPECT_EQ(g_pSlgControl->GetWord(2), 0u);
}

}  // namespace

TEST_F(SlgBattleRoadTest, TheArmyTravelsThroughTheNetworkProcessWhileThePartLives) {
    auto* network = new NetworkProcess(root_);
    // The received armies are global and survive a battle, so they are cleared here and again
    // before the last send; otherwise an old arrival would pass for a new one.
    SlgGetReceivedArmies().Reset();
    boot(Mission{});
    ASSERT_GE(runUntil(2), 0);
    // Offline the machine is its own leader: the leader-side row took the army of member 0.
    const SlgReceivedArmies& r = SlgGetReceivedArmies();
    EXPECT_EQ(r.received[0], 1);
    EXPECT_EQ(r.received[1], 0);
    EXPECT_GT(network->GetSentBytes(), 0);
    // Once the part is gone its tables are too: an army sent then reaches no receiver.
    endBattle(5, -1);
    ASSERT_GE(runToTheEnd(), 0);
    // The kill is followed by a frame so that the part is really gone before the packet is sent.
    process_->Kill();
    frame();
    SlgGetReceivedArmies().Reset();
    static SlgNetCmdArmy packet;
    packet.Init();
    packet.SetArmy(*BmGetArmyInfo()->GetArmySave(), 0);
    NetworkSendPacket(&packet.header);
    EXPECT_EQ(SlgGetReceivedArmies().received[0], 0);
}

namespace {

int32_t g_prepared = -1;
// The squad preparation as the unit folder installs it: the battle's own squad.
void prepareSquad(int32_t withFixed) {
    // Emptying the current squad makes the change visible: the count drops from 1 to 0 at boot and
    // returns to 1 only if the backup is restored.
    g_prepared = withFixed;
    if (BmSquad* squad = BmGetArmyInfo()->GetCurrentSquad())
        squad->ClearMembers();
}

TEST_F(SlgBattleRoadTest, BootPreparesTheSquadAndTheArmyGetsItsOwnBackAfterTheBattle) {
    bindMission(Mission{});
    BmArmyInfo* army = BmGetArmyInfo();
    BmSquad* squad = army ? army->GetCurrentSquad() : nullptr;
    ASSERT_NE(squad, nullptr);
    load(soldierRecords(-1));
    const BmMember* m = army->GetMemberList().AddCharacter(0);
    ASSERT_NE(m, nullptr);
    squad->ClearMembers();
    ASSERT_EQ(squad->AddMember(m->GetMemberId()), 1);
    // Value initialisation leaves the other hooks null, so only the squad preparation is replaced.
    SlgBootUnitHooks hooks{};
    hooks.prepareSquad = &prepareSquad;
    SlgSetBootUnitHooks(&hooks);
    g_prepared = -1;
    startBattle();
    int frames = -1;
    const std::string log = capture([&] { frames = runUntil(2); });
    ASSERT_GE(frames, 0) << log;
    EXPECT_EQ(g_prepared, 1);  // with the mission's fixed participants
    EXPECT_EQ(squad->GetCount(), 0);
    // The battle part's end puts the squad its battle system backed up at its start back.
    process_->Kill();
    system_->Cleanup();
    EXPECT_EQ(squad->GetCount(), 1);
    EXPECT_EQ(squad->GetMemberId(0), m->GetMemberId());
    // The hooks are a local of this test, so the pointer to them must be withdrawn before it
    // returns.
    SlgSetBootUnitHooks(nullptr);
}

}  // namespace
