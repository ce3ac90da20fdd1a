#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <string>
#include <vector>

#include "tarn/framework/BmGameInfo.h"
#include "tarn/gameinfo/BmArmyInfo.h"
#include "tarn/gameinfo/BmBattleInfo.h"
#include "tarn/gameinfo/BmMember.h"
#include "tarn/gameinfo/BmMemberList.h"
#include "tarn/gameinfo/BmSpawnSource.h"
#include "tarn/gameinfo/GameInfo.h"
#include "tarn/slg/battle/CamSys.h"
#include "tarn/slg/battle/CamSysEvent.h"
#include "tarn/slg/battle/SlgPotentialManager.h"
#include "tarn/slg/core/SlgBattleCommands.h"
#include "tarn/slg/core/SlgEventQueue.h"
#include "tarn/slg/core/network/NetworkProcess.h"
#include "tarn/slg/core/network/tests/NetworkTestSupport.h"
#include "tarn/slg/core/packet/SlgPacket.h"
#include "tarn/slg/core/tests/SlgTestSupport.h"
#include "tarn/sv/object/SvCamera.h"
#include "tarn/sv/object/SvScreen.h"
#include "tarn/yq/sound/KdSoundService.h"

namespace {

using slgtest::BattleTest;
using slgtest::Mission;

// The unit folder as START_UNIT_ACTION sees it: one unit, 42, whose check bits and start the
// test sets.
int32_t g_checkBits = 0;
std::vector<int32_t> g_started;
int g_starting = 0;
int g_localUnit = 0;
const SlgActionUnitHooks kUnits = {
    [](int32_t id) { return id == 42 ? g_checkBits : int32_t{1}; },
    [](int32_t id) { g_started.push_back(id); },
    [](int32_t) { return g_starting; },
    [](int32_t) { return int32_t{1}; },
    [](int32_t) { return 0; },
    [](int32_t) { return g_localUnit; },
    nullptr,
    nullptr,
};
// The interface events raised, in order.
std::vector<int32_t> g_events;
// The battle script events raised {event, a, b, interface events before it, units started
// before it}; a raised event's script runs while `g_holdScript` is set.
std::vector<std::array<int32_t, 5>> g_scriptEvents;
int g_holdScript = 0;
int g_scriptRuns = 0;
int raiseScript(int32_t event, int32_t a, int32_t b) {
    g_scriptEvents.push_back({event, a, b, static_cast<int32_t>(g_events.size()),
                              static_cast<int32_t>(g_started.size())});
    g_scriptRuns = g_holdScript;
    return g_scriptRuns;
}
// The acting unit 42 as the potentials see it: a soldier whose one potential (90) fires at
// timing 0 with a rate the roll always passes.
BmMember* g_member = nullptr;
int actingSoldier(SlgPotentialUnit* out) {
    out->unitId = 42;
    out->member = g_member;
    out->canAct = 1;
    return g_member != nullptr;
}
// The leader's answer to 2/14: 0 grants, 1 denies.
int32_t g_answer = 0;
std::vector<SlgNetSelectPayload> g_requests;
void leader(SlgNetCmdHeader* packet) {
    g_requests.push_back(reinterpret_cast<const SlgNetCmdSelectRequest*>(packet)->select);
    SlgPostToCurrentState(100000, &g_answer, 1);
}

class SlgPhaseStatesTest : public BattleTest {
  protected:
    void SetUp() override {
        BattleTest::SetUp();
        g_checkBits = 0;
        g_started.clear();
        g_starting = 0;
        g_answer = 0;
        g_requests.clear();
        g_localUnit = 0;
        g_events.clear();
        SlgSetBattleEventHook([](int32_t event, const int32_t* values, int32_t count) {
            g_events.push_back(event);
            g_events.insert(g_events.end(), values, values + count);
        });
        g_scriptEvents.clear();
        g_holdScript = 0;
        g_scriptRuns = 0;
        SlgSetBattleScriptEventHook(&raiseScript);
        SlgSetEventScriptQuery([] { return g_scriptRuns; });
        std::vector<tarnfix::QzeRecord> records = soldierRecords(-1);
        records.push_back(tarnfix::QzeRecordBuilder("BmQzPotentialInfo", 44)
                              .i32(0, 90)
                              .i32(12, 0)
                              .i32(16, -1)
                              .f32(24, 1.5f)
                              .i32(40, 24));
        load(records);
        g_member = BmGetArmyInfo()->GetMemberList().AddCharacter(0);
        ASSERT_NE(g_member, nullptr);
        ASSERT_EQ(g_member->Char().SetPotentialSlot(0, 90), 1);
        SlgPotentialHooks potentialHooks;
        potentialHooks.acting = &actingSoldier;
        SlgPotentialSetHooks(&potentialHooks);
        potentials_ = new SlgPotentialManager(root_);
        potentials_->Start();
        ASSERT_EQ(potentials_->IsStarted(), 1);
        SlgSetActionUnitHooks(&kUnits);
        SlgSetBattlePacketHandler(2, 14, &leader);
        network_ = new NetworkProcess(root_);
        bindMission(mission_);
        startBattle();
        ASSERT_GE(runUntil(kSlgStateSelectUnit), 0);
        // The phase opened with its opening camera on area 0 at the origin (67; no unit
        // folder here), its banner (14, 28) and the command points (39).
        EXPECT_EQ(g_events, (std::vector<int32_t>{67, 0, 0, 0, 0, 14, 28, 39}));
        // BOOT's event queue ran the battle's opening request (8) and its scripted opening (1);
        // the phase's script event 2 (-1, -1) came after the banner and before the command
        // points.
        EXPECT_EQ(g_scriptEvents, (std::vector<std::array<int32_t, 5>>{
                                      {8, -1, -1, 0, 0}, {1, -1, -1, 0, 0}, {2, -1, -1, 7, 0}}));
        g_events.clear();
        g_scriptEvents.clear();
    }
    // The forced start of `influence`'s phase, run until SELECT_UNIT follows it (-1 never).
    int openPhase(int32_t influence) {
        SlgSysChangeStateStartPhase phase;
        phase.SetInt(0, influence);
        phase.SetForced();
        phase.Send();
        frame();
        return runUntil(kSlgStateSelectUnit, 20);
    }
    void TearDown() override {
        SlgSetBattleEventHook(nullptr);
        SlgSetBattleScriptEventHook(nullptr);
        SlgSetEventScriptQuery(nullptr);
        SlgPotentialSetHooks(nullptr);
        g_member = nullptr;
        SlgSetActionUnitHooks(nullptr);
        SlgSetBattlePacketHandler(2, 14, nullptr);
        BattleTest::TearDown();
    }
    SlgPotentialManager* potentials_ = nullptr;
    // Asks for unit `id` (none when negative) and runs `frames` frames; the states started, in
    // order.
    std::vector<std::string> act(int32_t id, int frames = 8, int32_t mode = 1) {
        if (id >= 0) {
            SlgSysChangeStateStartUnitAction start;
            start.SetInt(0, id);
            start.SetInt(1, mode);
            EXPECT_EQ(start.Send(), 1);
        }
        const std::string log = capture([&] {
            for (int i = 0; i < frames; ++i)
                frame();
        });
        std::vector<std::string> states;
        const std::string mark = "[SLG][SysState] Start. State:";
        for (size_t at = log.find(mark); at != std::string::npos; at = log.find(mark, at + 1))
            states.push_back(log.substr(at + mark.size(), log.find('\n', at) - at - mark.size()));
        return states;
    }
    NetworkProcess* network_ = nullptr;
    Mission mission_;
};

// The same battle as a versus mission (kind 4).
class SlgVersusPhaseTest : public SlgPhaseStatesTest {
  protected:
    SlgVersusPhaseTest() { mission_.type = 4; }
};

TEST_F(SlgPhaseStatesTest, AGrantedUnitIsAnnouncedStartsAndMovesThenTheActionEnds) {
    // The mission gives 3 gauge points to the side of a unit taken into action by selection.
    BmGetGameInfo()->potentialDefine.values[8] = 3;
    BmGetSlgGameInfo()->influenceGauges[1] = 40;
    g_starting = 1;
    g_localUnit = 1;
    EXPECT_EQ(act(42, 12), (std::vector<std::string>{"START_UNIT_ACTION"}));
    ASSERT_EQ(g_requests.size(), 1u);
    EXPECT_EQ(g_requests[0].unitId, 42);
    EXPECT_EQ(g_requests[0].player, SlgGetMyPlayerNo());
    EXPECT_EQ(g_requests[0].selectionMode, 1);
    EXPECT_EQ(g_started, (std::vector<int32_t>{42}));
    EXPECT_EQ(BmGetSlgGameInfo()->influenceGauges[1], 43);
    // The gauge (33: side 1 at 43) and the action start (31) of unit 42; no potentials before
    // MOVE.
    EXPECT_EQ(g_events, (std::vector<int32_t>{33, 1, 43, 31, 42}));
    EXPECT_EQ(potentials_->GetLastFired(), nullptr);
    // MOVE waits until the unit has started; the hand-over triggers the potentials of timing 0.
    g_starting = 0;
    EXPECT_EQ(act(-1, 10), (std::vector<std::string>{"MOVE", "END_UNIT_ACTION", "SELECT_UNIT"}));
    EXPECT_EQ(g_started.size(), 1u);
    ASSERT_NE(potentials_->GetLastFired(), nullptr);
    EXPECT_EQ(potentials_->GetLastFired()->id, 90);
}

TEST_F(SlgPhaseStatesTest, TheUnitsScriptEventRunsBeforeTheUnitStarts) {
    // Event 11 for unit 42 after its action start (31, 42) and before ACTIVE_START; the unit
    // waits while the script runs.
    g_holdScript = 1;
    EXPECT_EQ(act(42, 12), (std::vector<std::string>{"START_UNIT_ACTION"}));
    EXPECT_EQ(g_scriptEvents, (std::vector<std::array<int32_t, 5>>{{11, 42, -1, 2, 0}}));
    EXPECT_TRUE(g_started.empty());
    g_scriptRuns = 0;
    EXPECT_EQ(act(-1, 12), (std::vector<std::string>{"MOVE", "END_UNIT_ACTION", "SELECT_UNIT"}));
    EXPECT_EQ(g_started, (std::vector<int32_t>{42}));
    EXPECT_EQ(g_scriptEvents.size(), 1u);
}

// The battle camera's view of unit 42: at (5, 0, 7), facing 0x1000; the close-up bit's switches.
std::vector<int> g_closeUpBits;
int cameraUnit(int32_t id, CamSysUnitInfo* out) {
    if (id != 42)
        return 0;
    *out = CamSysUnitInfo{};
    out->point = {5.0f, 0.0f, 7.0f, 1.0f};
    out->heading = 0x1000;
    return 1;
}

// A sound server that keeps only the music level offsets it is given.
class MusicOffsets : public KdSoundService {
  public:
    std::vector<float> offsets;
    void SetMusicLevelOffset(float offset) override { offsets.push_back(offset); }
    int32_t LoadSeSheet(const char*, int32_t, int32_t) override { return 0; }
    void PurgeSeSheet(int32_t, int32_t) override {}
    int32_t IsSeLoadDone(int32_t) override { return 0; }
    int32_t IsSeSheetLoaded(int32_t) override { return 0; }
    int32_t LoadVoicePack(const char*, int32_t) override { return 0; }
    int32_t IsVoicePackLoaded(int32_t) override { return 0; }
    void ReleaseVoicePacks() override {}
    int32_t PlayStream(int32_t, int32_t, int32_t, int32_t, float, float, float) override {
        return 0;
    }
    int32_t PlayPackVoice(int32_t, int32_t, int32_t, int32_t, float, float) override { return 0; }
    int32_t StopChannel(int32_t, float) override { return 0; }
    int32_t IsChannelBusy(int32_t) override { return 0; }
    int32_t GetChannelStatus(int32_t) override { return 0; }
    int32_t GetChannelIndex(int32_t) override { return -1; }
    void SetChannelPan(int32_t, float) override {}
    int32_t LoadBgm(int32_t, const char*, float) override { return 0; }
    void StartBgm() override {}
    void FadeOutBgm(float) override {}
    int32_t GetBgmId() override { return -1; }
    int32_t IsBgmPlaying() override { return 0; }
    int32_t GetBgmStatus() override { return 0; }
    int32_t PlaySe(int32_t, int32_t, int32_t, int32_t, float, float) override { return 0; }
    int32_t PlaySe3D(int32_t, int32_t, int32_t, const float*, int32_t, int32_t, float,
                     float) override {
        return 0;
    }
    int32_t StopSe(int32_t, int32_t) override { return 0; }
    int32_t SetSeVolume(int32_t, float) override { return 0; }
    int32_t IsSePlaying(int32_t) override { return 0; }
    void StopAllSe(int32_t) override {}
};

TEST_F(SlgPhaseStatesTest, TheUnitsCloseUpRunsBeforeItStartsAndTheEndReturnsToTheOverview) {
    SvCamera view;
    SvScreen screen;
    MusicOffsets sound;
    KdSoundSetService(&sound);
    struct Uninstall {
        ~Uninstall() { KdSoundSetService(nullptr); }
    } uninstall;
    auto* camera = new CamSys(root_, &view, &screen);
    g_closeUpBits.clear();
    SlgSystemCameraLink();
    CamSysHooks hooks = CamSysGetHooks();
    hooks.findUnit = &cameraUnit;
    hooks.closeUpBit = [](int on) { g_closeUpBits.push_back(on); };
    static std::vector<int32_t> displays;
    displays.clear();
    hooks.areaUnitDisplay = [](int32_t mode) { displays.push_back(mode); };
    CamSysSetHooks(&hooks);
    BmGetSlgGameInfo()->currentBattleArea = 3;
    EXPECT_EQ(g_pSlgSystem->GetViewFlag(), 2);
    EXPECT_EQ(act(42, 8), (std::vector<std::string>{"START_UNIT_ACTION"}));
    EXPECT_EQ(g_pSlgSystem->IsCameraWorkDone(), 0);
    // The animated close-up applies once the camera has settled; it holds the unit's start back.
    for (int i = 0; i < 60 && g_pSlgSystem->GetViewFlag() != 1; ++i)
        frame();
    ASSERT_EQ(g_pSlgSystem->GetViewFlag(), 1);
    EXPECT_TRUE(g_started.empty());
    EXPECT_EQ(g_pSlgSystem->IsCameraWorkDone(), 0);
    EXPECT_EQ(g_closeUpBits, (std::vector<int>{1}));
    EXPECT_EQ(sound.offsets, (std::vector<float>{-0.1f}));
    EXPECT_EQ(camera->followedUnit, 42);
    // Its 60 frame steps run out, then the unit starts and MOVE follows.
    const int closeUp = runUntil(kSlgStateMove);
    EXPECT_GE(closeUp, 25);
    EXPECT_EQ(g_started, (std::vector<int32_t>{42}));
    EXPECT_EQ(camera->yaw, 0x9000);
    EXPECT_EQ(camera->collisionLevel, 2);
    // MOVE's follow request finds the close-up holding and changes nothing.
    frame();
    EXPECT_EQ(g_closeUpBits, (std::vector<int>{1}));
    // END_UNIT_ACTION returns to the overview, animated; SELECT_UNIT comes once it has ended.
    ASSERT_GE(runUntil(kSlgStateEndUnitAction), 0);
    frame();
    EXPECT_EQ(g_pSlgSystem->GetViewFlag(), 0);
    EXPECT_EQ(g_pSlgSystem->GetReturnMark(), 1);
    EXPECT_EQ(g_pSlgSystem->IsCameraWorkDone(), 0);
    EXPECT_GE(runUntil(kSlgStateSelectUnit), 25);
    EXPECT_EQ(g_pSlgSystem->IsCameraWorkDone(), 1);
    EXPECT_EQ(g_closeUpBits, (std::vector<int>{1, 0}));
    // The close-up shows the area's units but the never visible (mode 1), the return only the
    // always visible (mode 0); the return centres the interface (67) on the camera's target in
    // the current area.
    EXPECT_EQ(displays, (std::vector<int32_t>{1, 0}));
    // The close-up lowers the music by 0.1, the return restores it.
    EXPECT_EQ(sound.offsets, (std::vector<float>{-0.1f, 0.0f}));
    const auto at = std::find(g_events.begin(), g_events.end(), 67);
    ASSERT_GE(g_events.end() - at, 5);
    EXPECT_EQ(at[1], 3);
    EXPECT_EQ(std::bit_cast<float>(at[2]), camera->lastTarget.x);
    EXPECT_EQ(std::bit_cast<float>(at[3]), camera->lastTarget.y);
    EXPECT_EQ(std::bit_cast<float>(at[4]), camera->lastTarget.z);
    // SELECT_UNIT's own return is refused in the overview; a close-up of a unit the camera does
    // not know is no camera work.
    g_pSlgSystem->StartFollowCamera(7, 0x8000, 2, 1);
    EXPECT_EQ(g_pSlgSystem->IsCameraWorkDone(), 1);
    EXPECT_EQ(g_closeUpBits, (std::vector<int>{1, 0}));
    CamSysSetHooks(nullptr);
    camera->Kill();
}

TEST_F(SlgPhaseStatesTest, OnlyASelectionOfTheLocalInfluenceBringsGaugeAndPotentials) {
    BmGetGameInfo()->potentialDefine.values[8] = 3;
    BmGetSlgGameInfo()->influenceGauges[1] = 40;
    EXPECT_EQ(act(42, 20, 0), (std::vector<std::string>{"START_UNIT_ACTION", "MOVE",
                                                        "END_UNIT_ACTION", "SELECT_UNIT"}));
    EXPECT_EQ(g_started, (std::vector<int32_t>{42}));
    EXPECT_EQ(BmGetSlgGameInfo()->influenceGauges[1], 40);
    // The action start (31, 42); MOVE's end clears the interface's target cursor (37, -1).
    EXPECT_EQ(g_events, (std::vector<int32_t>{31, 42, 37, -1}));
    EXPECT_EQ(potentials_->GetLastFired(), nullptr);
}

TEST_F(SlgPhaseStatesTest, ARefusedOrUnfitUnitEndsTheActionAtOnce) {
    struct Case {
        int32_t id;
        int32_t bits;
        int32_t answer;
        size_t requests;
    };
    const Case cases[] = {
        {7, 0, 0, 0},      // missing
        {42, 2, 0, 0},     // no hit points
        {42, 0x10, 0, 0},  // another battle area
        {42, 0, 1, 1},     // the leader denies
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id * 100 + c.bits * 10 + c.answer);
        g_checkBits = c.bits;
        g_answer = c.answer;
        g_requests.clear();
        g_started.clear();
        const std::vector<std::string> states = act(c.id);
        EXPECT_EQ(states, (std::vector<std::string>{"START_UNIT_ACTION", "END_UNIT_ACTION",
                                                    "SELECT_UNIT"}));
        EXPECT_EQ(g_requests.size(), c.requests);
        EXPECT_TRUE(g_started.empty());
    }
}

TEST_F(SlgPhaseStatesTest, TheEndOfPhaseRequestEndsAHumanPhase) {
    for (int i = 0; i < 5; ++i)
        frame();
    EXPECT_EQ(g_pSlgSystem->GetCurrentNumber(), kSlgStateSelectUnit);
    SlgControlSendFlags(8);
    frame();
    frame();
    EXPECT_EQ(g_pSlgSystem->GetCurrentNumber(), kSlgStateEndPhase);
}

TEST_F(SlgPhaseStatesTest, TheTurnCounterStopsAt99) {
    BmSlgSave* s = BmGetSlgGameInfo()->GetSlice();
    for (int32_t turn : {97, 98, 99}) {
        s->turnNumber = turn;
        SlgSysChangeStateStartPhase phase;
        phase.SetInt(0, 0);
        phase.SetForced();
        phase.Send();
        ASSERT_GE(runUntil(kSlgStateSelectUnit, 20), 0);
        frame();
        ASSERT_GE(runUntil(kSlgStateSelectUnit, 20), 0);
        EXPECT_EQ(s->turnNumber, std::min(turn + 1, 99)) << turn;
    }
}

// The lead changes (0/13) sent, by the member named.
std::vector<int32_t> g_leads;
void recordLead(SlgNetCmdHeader* packet) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(packet);
    if (NetworkPacket::GetCategory(packet) == 0 && NetworkPacket::GetId(packet) == 13) {
        int32_t member;
        std::memcpy(&member, bytes + 8, 4);
        g_leads.push_back(member);
    }
}

TEST_F(SlgVersusPhaseTest, TheLeaderHandsTheLeadToThePlayerWhosePhaseStarts) {
    BmSlgPlayer* other = BmGetSlgGameInfo()->FindPlayerByInfluence(1, 0);
    ASSERT_NE(other, nullptr);
    other->memberId = 1;
    auto* match = new TestMatch();
    match->myMemberId = 0;
    match->leaderId = 0;
    match->own.memberId = 0;
    match->own.state = 8;
    match->members[1].memberId = 1;
    network_->SetMatch(match);
    NetworkSetSendHooks(&recordLead, &recordLead, nullptr);
    struct Case {
        int8_t influence;
        int32_t state;
        std::vector<int32_t> leads;
    };
    // The other influence's player leads its phase when it plays; the own phase keeps the lead.
    const Case cases[] = {{1, 8, {1}}, {1, 7, {}}, {0, 8, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "influence " << int{c.influence} << ", state " << c.state);
        match->members[1].state = c.state;
        g_leads.clear();
        SlgSysChangeStateStartPhase phase;
        phase.SetInt(0, c.influence);
        phase.SetForced();
        phase.Send();
        frame();
        ASSERT_GE(runUntil(kSlgStateSelectUnit, 20), 0);
        EXPECT_EQ(g_leads, c.leads);
    }
    network_->SetMatch(nullptr);
    network_->InstallOfflineHooks();
}

TEST_F(SlgPhaseStatesTest, ThePhaseOpensOnItsLeadingUnitInTheCurrentArea) {
    static int32_t asked[2];
    static const SlgPhaseUnitHooks hooks = {
        nullptr, nullptr,
        [](int32_t influence, int32_t area, float* x, float* y, float* z) {
            asked[0] = influence;
            asked[1] = area;
            *x = 1.5f;
            *y = -2.0f;
            *z = 300.0f;
            return 1;
        },
        nullptr, nullptr};
    SlgSetPhaseUnitHooks(&hooks);
    BmGetSlgGameInfo()->currentBattleArea = 2;
    ASSERT_GE(openPhase(1), 0);
    SlgSetPhaseUnitHooks(nullptr);
    EXPECT_EQ(asked[0], 1);
    EXPECT_EQ(asked[1], 2);
    // 1.5, -2 and 300 as single-precision bit patterns, before the banner.
    ASSERT_GE(g_events.size(), 7u);
    EXPECT_EQ(std::vector<int32_t>(g_events.begin(), g_events.begin() + 7),
              (std::vector<int32_t>{67, 2, 0x3fc00000, int32_t(0xc0000000u), 0x43960000, 14, 28}));
}

// A stronghold's map object: 64-byte header (payload length at 4, area index at 17, position at
// 24) and a 32-byte stronghold payload (type word at 0; byte 28 here names the owner influence).
struct HoldObject {
    uint8_t bytes[96] = {};
    HoldObject(int8_t area, int32_t type, int8_t owner, float x, float y, float z) {
        bytes[4] = 32;
        bytes[17] = static_cast<uint8_t>(area);
        const float p[3] = {x, y, z};
        std::memcpy(bytes + 24, p, sizeof p);
        std::memcpy(bytes + 64, &type, 4);
        bytes[64 + 28] = static_cast<uint8_t>(owner);
    }
};

TEST_F(SlgPhaseStatesTest, WithoutAUnitThePhaseOpensOnTheAreaAndPlaceOfItsLeadingStronghold) {
    static const SlgPhaseUnitHooks hooks = {
        nullptr, nullptr, [](int32_t, int32_t, float*, float*, float*) { return 0; }, nullptr,
        nullptr};
    SlgSetPhaseUnitHooks(&hooks);
    BmSetStrongholdInfluenceQuery([](const uint8_t* o) { return static_cast<int8_t>(o[92]); });
    // Influence 1 owns a type-0 stronghold in area 3, then a type-1 one in area 4 (which
    // leads); the other influence's type-1 stronghold comes first.
    HoldObject other(1, 1, 0, 5.0f, 0.0f, 5.0f);
    HoldObject plain(3, 0, 1, 10.0f, 0.0f, 20.0f);
    HoldObject leading(4, 1, 1, 1.5f, -2.0f, 300.0f);
    BmBattleInfo* info = BmGetBattleInfo();
    ASSERT_NE(info, nullptr);
    info->strongholds[0].mapObject = other.bytes;
    info->strongholds[1].mapObject = plain.bytes;
    info->strongholds[2].mapObject = leading.bytes;
    info->strongholdCount = 3;
    BmGetSlgGameInfo()->currentBattleArea = 2;
    const int frames = openPhase(1);
    SlgSetPhaseUnitHooks(nullptr);
    BmSetStrongholdInfluenceQuery(nullptr);
    for (int i = 0; i < 3; ++i)
        info->strongholds[i].mapObject = nullptr;
    info->strongholdCount = 0;
    ASSERT_GE(frames, 0);
    ASSERT_GE(g_events.size(), 5u);
    EXPECT_EQ(std::vector<int32_t>(g_events.begin(), g_events.begin() + 5),
              (std::vector<int32_t>{67, 4, 0x3fc00000, int32_t(0xc0000000u), 0x43960000}));
}

// The map as the phase states see it: what it was sent, in order (the orders' reset as 2, turn t
// as 13000 + t, the phase of side s as 15000 + s, the areas' part effects as 1, a unit's action
// start as 17); it answers busy `g_mapBusy` more times, and the phase and action messages keep
// it busy `g_busyAfterPhase` and `g_busyAfterAction` more.
std::vector<int32_t> g_mapCalls;
int g_mapBusy = 0;
int g_busyAfterPhase = 0;
int g_busyAfterAction = 0;
const SlgPhaseMapHooks kMap = {
    [] { return g_mapBusy > 0 ? (--g_mapBusy, 1) : 0; },
    [](int32_t turn) { g_mapCalls.push_back(13000 + turn); },
    [](int32_t side) {
        g_mapCalls.push_back(15000 + side);
        g_mapBusy = g_busyAfterPhase;
    },
    [] { g_mapCalls.push_back(1); },
    [] { g_mapCalls.push_back(2); },
    [] {
        g_mapCalls.push_back(17);
        g_mapBusy = g_busyAfterAction;
    },
};

TEST_F(SlgPhaseStatesTest, TheMapOpensTheTurnAndThePhaseAndThePhaseWaitsForIt) {
    SlgSetPhaseMapHooks(&kMap);
    BmGetInfluenceInfo(0)->side = 0;
    BmGetInfluenceInfo(1)->side = 1;
    BmSlgSave* s = BmGetSlgGameInfo()->GetSlice();
    struct Case {
        int8_t influence;
        int busyBefore;
        int busyAfter;
        std::vector<int32_t> calls;
    };
    // The first influence's phase opens turn 5 and refreshes the areas; the other's only its
    // side. Each resets the orders. Every frame the map is busy before or after the phase message
    // holds the phase back.
    const Case cases[] = {
        {0, 0, 0, {13005, 1, 2, 15000}},
        {1, 0, 0, {2, 15001}},
        {0, 3, 0, {13005, 1, 2, 15000}},
        {1, 2, 4, {2, 15001}},
    };
    int plain = -1;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "influence " << int{c.influence} << ", busy "
                                        << c.busyBefore << "/" << c.busyAfter);
        s->turnNumber = 4;
        g_mapCalls.clear();
        g_mapBusy = c.busyBefore;
        g_busyAfterPhase = c.busyAfter;
        SlgSysChangeStateStartPhase phase;
        phase.SetInt(0, c.influence);
        phase.SetForced();
        phase.Send();
        frame();
        const int frames = runUntil(kSlgStateSelectUnit, 40);
        ASSERT_GE(frames, 0);
        EXPECT_EQ(g_mapCalls, c.calls);
        if (plain < 0)
            plain = frames;
        EXPECT_EQ(frames - plain, c.busyBefore + c.busyAfter);
    }
    SlgSetPhaseMapHooks(nullptr);
}

TEST_F(SlgPhaseStatesTest, TheUnitsAnnouncementWaitsWhileTheMapRunsItsActionStart) {
    SlgSetPhaseMapHooks(&kMap);
    g_mapCalls.clear();
    g_mapBusy = 0;
    g_busyAfterAction = 30;
    EXPECT_EQ(act(42, 20), (std::vector<std::string>{"START_UNIT_ACTION"}));
    EXPECT_EQ(g_mapCalls, (std::vector<int32_t>{17}));
    EXPECT_TRUE(g_started.empty());
    EXPECT_TRUE(g_scriptEvents.empty());
    EXPECT_GT(g_mapBusy, 0);
    EXPECT_EQ(act(-1, 30), (std::vector<std::string>{"MOVE", "END_UNIT_ACTION", "SELECT_UNIT"}));
    EXPECT_EQ(g_started, (std::vector<int32_t>{42}));
    EXPECT_EQ(g_mapCalls, (std::vector<int32_t>{17}));
    g_busyAfterAction = 0;
    SlgSetPhaseMapHooks(nullptr);
}

TEST_F(SlgPhaseStatesTest, PlayersOfAnInfluenceShareItsCommandPoints) {
    BmSlgGameInfo* slg = BmGetSlgGameInfo();
    // Three players of influence 0 (the local one and two more), one of influence 1.
    for (int8_t i = 1; i < 4; ++i) {
        slg->players[i].Setup(i, i == 3 ? 1 : 0);
        slg->SetPlayer(i, &slg->players[i]);
    }
    int32_t n = 0;
    while (slg->FindPlayerByInfluence(0, static_cast<int8_t>(n)))
        ++n;
    ASSERT_EQ(n, 3);
    for (int8_t i = 0; i < 3; ++i)
        slg->FindPlayerByInfluence(0, i)->commandPoints = i == 2 ? 18 : 0;
    slg->FindPlayerByInfluence(1, 0)->commandPoints = 5;
    SlgDistributeCommandPoints(0, 10);
    EXPECT_EQ(slg->FindPlayerByInfluence(0, 0)->commandPoints, 4);
    EXPECT_EQ(slg->FindPlayerByInfluence(0, 1)->commandPoints, 4);
    EXPECT_EQ(slg->FindPlayerByInfluence(0, 2)->commandPoints, 20);
    EXPECT_EQ(slg->FindPlayerByInfluence(1, 0)->commandPoints, 5);
}

}  // namespace

namespace {

uint32_t g_shown = 0;

TEST_F(SlgPhaseStatesTest, SelectUnitShowsWhosePhaseItIs) {
    SlgSetDisplayFlagsHook([](uint32_t keep, uint32_t set) { g_shown = (g_shown & keep) | set; });
    BmSlgSave* s = BmGetSlgGameInfo()->GetSlice();
    for (int8_t phase : {int8_t{0}, int8_t{1}}) {
        SCOPED_TRACE(phase);
        s->activePhase = phase;
        g_shown = 0;
        SlgSysChangeStateSelectUnit select;
        select.SetForced();
        ASSERT_EQ(select.Send(), 1);
        frame();
        frame();
        EXPECT_EQ(g_shown, phase == 0 ? 0x14039c3u : 0x14239c0u);
    }
    SlgSetDisplayFlagsHook(nullptr);
}

}  // namespace

TEST_F(SlgPhaseStatesTest, EventsOfKindsFourAndFiveWaitWhileAScriptRunsThenRunOneAFrame) {
    SlgEventQueue* events = SlgEventQueue::GetInstance();
    ASSERT_NE(events, nullptr);
    EXPECT_EQ(events->IsIdle(), 1);
    g_scriptRuns = 1;
    EXPECT_EQ(events->Post(4, 10, -1), 0);
    EXPECT_EQ(events->Post(5, 20, -1), 0);
    EXPECT_EQ(events->Post(4, 11, -1), 0);
    // Kinds outside 1..16 are refused.
    EXPECT_EQ(events->Post(0, 1, 1), 0);
    EXPECT_EQ(events->Post(17, 1, 1), 0);
    EXPECT_EQ(events->GetPendingCount(4), 2);
    EXPECT_EQ(events->GetPendingCount(5), 1);
    EXPECT_EQ(events->IsIdle(), 0);
    frame();
    EXPECT_TRUE(g_scriptEvents.empty());
    // Once no script runs, one a frame: the kind-5 list first; a kind-4 event posted while its
    // list still holds events joins it.
    g_scriptRuns = 0;
    frame();
    EXPECT_EQ(events->Post(4, 12, -1), 0);
    for (int i = 0; i < 5; ++i)
        frame();
    ASSERT_EQ(g_scriptEvents.size(), 4u);
    const int32_t order[4][2] = {{5, 20}, {4, 10}, {4, 11}, {4, 12}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(g_scriptEvents[i][0], order[i][0]);
        EXPECT_EQ(g_scriptEvents[i][1], order[i][1]);
    }
    EXPECT_EQ(events->IsIdle(), 1);
    // Without pending events another kind starts at once.
    EXPECT_EQ(events->Post(4, 13, -1), 0);
    EXPECT_EQ(events->GetPendingCount(4), 0);
    EXPECT_EQ(g_scriptEvents.size(), 5u);
}

TEST_F(SlgPhaseStatesTest, ThePhaseOpensOnTheAreaItsInfluenceLastOpenedOn) {
    static std::vector<int32_t> asked;
    asked.clear();
    static const SlgBootMapHooks areas = {nullptr, nullptr, nullptr, [] { return 0; },
                                          [](int32_t area) { asked.push_back(area); }};
    SlgSetBootMapHooks(&areas);
    // The local influence's phases opened on area 0 (the current one at the first phase); the
    // other influence's phase opens on its own area and shows no switch here.
    EXPECT_EQ(g_pSlgSystem->GetInfluenceArea(SlgGetMyInfluence()), 0);
    g_pSlgSystem->SetInfluenceArea(SlgGetMyInfluence(), 2);
    g_events.clear();
    SlgSysChangeStateStartPhase start;
    start.SetByte(0, static_cast<int8_t>(SlgGetMyInfluence()));
    start.SetForced();
    ASSERT_EQ(start.Send(), 1);
    ASSERT_GE(runUntil(kSlgStateStartPhase), 0);
    ASSERT_GE(runUntil(kSlgStateSelectUnit), 0);
    EXPECT_EQ(asked, (std::vector<int32_t>{2}));
    ASSERT_GE(g_events.size(), 2u);
    EXPECT_EQ(g_events[0], 67);
    EXPECT_EQ(g_events[1], 2);
    // Out-of-range areas are refused.
    SlgRequestBattleArea(5);
    SlgRequestBattleArea(-1);
    EXPECT_EQ(asked, (std::vector<int32_t>{2}));
    // An area asked for in the own phase is where the next own phase opens.
    SlgKeepLocalArea(3);
    SlgKeepLocalArea(7);
    EXPECT_EQ(g_pSlgSystem->GetInfluenceArea(SlgGetMyInfluence()), 3);
    SlgSetBootMapHooks(nullptr);
}
