/*
 * Feeds battle command packets into a running battle and checks what their handlers change:
 * control flags, the game record, phase and end states, gauges, strikes, the AI and shots in
 * flight. Each test first calls boot, which brings the battle to the unit selection state and
 * drops the events raised on the way. Packets then enter through NetworkSendPacket, as this
 * machine's own, or through arrive, as a named member's. Results are read from the battle's global
 * objects and from the events that onEvent records; state changes are looked at after a frame has
 * run.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

#include "tarn/framework/BmGameInfo.h"
#include "tarn/gameinfo/BmGameRecord.h"
#include "tarn/gameinfo/GameInfo.h"
#include "tarn/slg/ai/AISystem.h"
#include "tarn/slg/battle/SlgAttackServer.h"
#include "tarn/slg/core/SlgBattleCommands.h"
#include "tarn/slg/core/SlgStrikeManager.h"
#include "tarn/slg/core/network/NetworkProcess.h"
#include "tarn/slg/core/packet/SlgPacket.h"
#include "tarn/slg/core/tests/SlgTestSupport.h"

namespace {

using slgtest::BattleTest;
using slgtest::Mission;

// Event numbers in the order raised; boot empties the list once the battle is waiting.
std::vector<int32_t> g_events;
// The values of the last event raised.
std::vector<int32_t> g_eventValues;
void onEvent(int32_t event, const int32_t* values, int32_t count) {
    g_events.push_back(event);
    g_eventValues.assign(values, values + count);
}

// A battle waiting in its first phase, with the battle system's handlers in the tables.
class SlgBattleCommandsTest : public BattleTest {
  protected:
    void SetUp() override {
        BattleTest::SetUp();
        g_events.clear();
        SlgSetBattleEventHook(&onEvent);
        network_ = new NetworkProcess(root_);
    }
    void TearDown() override {
        SlgSetBattleEventHook(nullptr);
        BattleTest::TearDown();
    }
    void boot(const Mission& m = Mission{}) {
        bindMission(m);
        startBattle();
        ASSERT_GE(runUntil(kSlgStateSelectUnit), 0);
        // Only the handlers' events count here.
        g_events.clear();
    }
    // Works on a copy, so the caller can alter one field of its packet and send it again. The
    // uint64_t storage keeps the bytes aligned for a packet type, and the extra word covers sizes
    // that are not a multiple of 8.
    template <class T>
    static void arrive(const T& packet, int8_t sender) {
        std::vector<uint64_t> copy(T::kSize / 8 + 1);
        std::memcpy(copy.data(), &packet, T::kSize);
        NetworkTransportReceive(reinterpret_cast<uint8_t*>(copy.data()), T::kSize, sender);
    }
    // Runs one frame, then reports the kind of the end state, or -100 if the battle has not ended,
    // a value that the expected kinds 0 and 1 cannot be confused with.
    int32_t endKind() {
        frame();
        auto* end = dynamic_cast<SlgSysStateEndBattle*>(current());
        return end ? end->GetKind() : -100;
    }
    NetworkProcess* network_ = nullptr;
};

TEST_F(SlgBattleCommandsTest, ControlFlagsGoToTheStampedSendersEntryOnly) {
    boot();
    SlgControlClearAll(0xffffffffu);
    SlgNetCmdControlFlagSet set;
    set.Init(0x30);
    arrive(set, 2);
    EXPECT_EQ(g_pSlgControl->GetWord(2), 0x30u);
    // There are entries for members 0 to 3 only, so a packet stamped 5 must change nothing; entry
    // 2 still holding 0x30 is confirmed by the clear below.
    arrive(set, 5);
    for (int m : {0, 1, 3})
        EXPECT_EQ(g_pSlgControl->GetWord(m), 0u) << m;
    SlgNetCmdControlFlagClear clear;
    clear.Init(0x10);
    arrive(clear, 2);
    // Clearing removes just the named bits: 0x30 without 0x10 leaves 0x20.
    EXPECT_EQ(g_pSlgControl->GetWord(2), 0x20u);
}

TEST_F(SlgBattleCommandsTest, TheLeadersGameRecordBecomesTheBattles) {
    boot();
    BmGameRecord* current = BmGameRecord::GetCurrent();
    ASSERT_NE(current, nullptr);
    SlgNetCmdGameRecord record;
    record.Init();
    // Every word gets a different value, so a shifted or shortened copy would show at the first or
    // the last of the 33.
    for (int i = 0; i < 33; ++i)
        record.record.words[i] = 1000 + i;
    arrive(record, 0);
    // current was fetched before the packet arrived, so the new words must have been written into
    // that same record.
    EXPECT_EQ(current->words[0], 1000);
    EXPECT_EQ(current->words[32], 1032);
}

TEST_F(SlgBattleCommandsTest, TheEndPhaseCommandEndsThePhaseOnEveryMember) {
    boot();
    SlgNetCmdEndPhase end;
    end.Init();
    NetworkSendPacket(&end.header);
    frame();
    EXPECT_EQ(g_pSlgSystem->GetCurrentNumber(), kSlgStateEndPhase);
}

TEST_F(SlgBattleCommandsTest, TheBattleResultIsSeenFromTheOwnSide) {
    // With reason 2, result 1 for side 0 gives kind 1, the same result for side 1 gives 0, and
    // result 0 for side 1 gives 1 again: a result naming the other side is turned round. Reason 7
    // depends on the mission as well, giving 0 for type 4 and 1 for type 0.
    struct Case {
        int32_t result, reason;
        int8_t side;
        int32_t type;
        int32_t kind;
    };
    // The own side is 0.
    const Case cases[] = {
        {1, 2, 0, 0, 1}, {1, 2, 1, 0, 0}, {0, 2, 1, 0, 1}, {1, 7, 0, 4, 0}, {1, 7, 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.result << " " << c.reason << " " << int(c.side));
        Mission m;
        m.type = c.type;
        boot(m);
        // The expected kinds hold only when this machine plays side 0.
        ASSERT_EQ(SlgGetMySide(), 0);
        SlgNetCmdBattleResult r;
        r.Init();
        r.result = c.result;
        r.reason = c.reason;
        r.side = c.side;
        NetworkSendPacket(&r.header);
        EXPECT_EQ(endKind(), c.kind);
        // A case leaves the battle in its end state, so the next one needs a fresh fixture. The
        // last pass also ends with SetUp, which gives the framework's own TearDown something to
        // take down.
        TearDown();
        SetUp();
    }
}

TEST_F(SlgBattleCommandsTest, AGaugeRunningOutEndsTheBattleForItsSide) {
    boot();
    BmSlgGameInfo* info = BmGetSlgGameInfo();
    info->influenceGauges[0] = 3;
    SlgNetCmdValue v;
    v.Init();
    v.delta = -5;
    v.side = 0;
    NetworkSendPacket(&v.header);
    // 3 - 5 would be -2; the gauge stops at 0, and reaching it raises event 33 and ends the battle
    // with kind 0, as side 0 is the own side.
    EXPECT_EQ(info->influenceGauges[0], 0);
    EXPECT_EQ(g_events, (std::vector<int32_t>{33}));
    EXPECT_EQ(endKind(), 0);

    // The leader's relayed copy only applies; a gauge never passes 100.
    TearDown();
    SetUp();
    boot();
    info = BmGetSlgGameInfo();
    info->influenceGauges[1] = 90;
    v.delta = 30;
    v.side = 1;
    NetworkPacket::SetRoute(&v.header, 1);
    arrive(v, 0);
    // 90 + 30 would be 120, so the upper limit applies.
    EXPECT_EQ(info->influenceGauges[1], 100);
    EXPECT_TRUE(g_events.empty());
    frame();
    // The battle goes on: a relayed change neither raises an event nor ends it.
    EXPECT_EQ(g_pSlgSystem->GetCurrentNumber(), kSlgStateSelectUnit);
}

// The packets sent to the others: {category, id, two words}: 2/47's strike id and value (+32,
// +36), the others' words at +8 and +12.
std::vector<std::array<int32_t, 4>> g_sent;
// Serves as both send hooks, so packets of either path land in one list in sending order. It reads
// eight bytes, from +32 for 2/47 and from +8 for the rest.
void recordSent(SlgNetCmdHeader* packet) {
    int32_t words[2];
    const bool add = NetworkPacket::GetCategory(packet) == 2 && NetworkPacket::GetId(packet) == 47;
    std::memcpy(words, reinterpret_cast<const uint8_t*>(packet) + (add ? 32 : 8), 8);
    g_sent.push_back(
        {NetworkPacket::GetCategory(packet), NetworkPacket::GetId(packet), words[0], words[1]});
}

TEST_F(SlgBattleCommandsTest, TheLeadersStrikesKeepTheOthersListsTheSame) {
    boot();
    SlgStrikeManager* strikes = g_pSlgStrikeManager;
    ASSERT_NE(strikes, nullptr);
    strikes->Clear();
    // The leader's strike 77 of kind 1 for influence 1 in area 2 (the list byte), weapon 7.
    SlgNetCmdStrikeAdd add;
    add.Init();
    // The packet's value carries the influence and its player field the area, as the checks on the
    // stored request show.
    add.strikeId = 77;
    add.value = 1;
    add.kind = 1;
    add.player = 2;
    add.weaponCode = 7;
    add.position[0] = 5.0f;
    arrive(add, 0);
    const SlgStrikeRequest* r = strikes->FindRequest(77);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->area, 2);
    EXPECT_EQ(r->influence, 1);
    EXPECT_EQ(r->kind, 1);
    EXPECT_EQ(r->weapon, 7);
    EXPECT_EQ(r->position[0], 5.0f);
    EXPECT_EQ(r->ready, 0);
    EXPECT_EQ(strikes->GetRequestCount(2), 1);
    // Refused: kind 2, no weapon, id 0, an area past the five.
    struct Bad {
        int32_t id;
        uint8_t kind, area;
        int16_t weapon;
    };
    // Each entry breaks one rule and is otherwise like the accepted strike. All four fields are
    // set every time, so the fault of one entry does not linger in the next.
    for (const Bad& b : {Bad{78, 2, 2, 7}, Bad{79, 1, 2, -1}, Bad{0, 1, 2, 7}, Bad{80, 1, 5, 7}}) {
        add.strikeId = b.id;
        add.kind = b.kind;
        add.player = b.area;
        add.weaponCode = b.weapon;
        arrive(add, 0);
        EXPECT_EQ(strikes->FindRequest(b.id), nullptr) << b.id;
    }
    EXPECT_EQ(strikes->GetRequestCount(2), 1);
    // 2/48: strike 77 runs; another id changes nothing.
    SlgNetCmdStrikeDone done;
    // No request has id 12, so strike 77 must stay unready.
    done.Init()->value = 12;
    arrive(done, 0);
    EXPECT_EQ(r->ready, 0);
    done.value = 77;
    arrive(done, 0);
    EXPECT_EQ(r->ready, 1);
    // 2/49: 1 the start step is done, 0 the end step.
    strikes->Clear();
    // Resets the start step (1) and the end step (0), so both flags are known to be down before
    // the packets raise them one at a time.
    strikes->ResetPhase(1);
    strikes->ResetPhase(0);
    EXPECT_EQ(strikes->IsStartPhaseDone(), 0);
    SlgNetCmdStrikeFlag flag;
    flag.Init()->value = 1;
    arrive(flag, 0);
    EXPECT_EQ(strikes->IsStartPhaseDone(), 1);
    EXPECT_EQ(strikes->IsEndPhaseDone(), 0);
    flag.value = 0;
    arrive(flag, 0);
    EXPECT_EQ(strikes->IsEndPhaseDone(), 1);
}

TEST_F(SlgBattleCommandsTest, TheLeaderTellsTheOthersOfItsStrikes) {
    boot();
    SlgStrikeManager* strikes = g_pSlgStrikeManager;
    ASSERT_NE(strikes, nullptr);
    strikes->Clear();
    g_sent.clear();
    // From here on, packets for the others are recorded instead of sent.
    NetworkSetSendHooks(&recordSent, &recordSent, nullptr);
    // A kind-1 request goes out (2/47: id, influence), a kind-3 one has no packet; the run of a
    // strike (2/48) and the two steps done (2/49: 1 start, 0 end).
    const float at[4] = {1.0f, 2.0f, 3.0f, 1.0f};
    // The manager picks the id, so it is kept to find the request again and to compare with the
    // packets.
    const int32_t first = strikes->Request(1, 1, 2, at, 7);
    ASSERT_GT(first, 0);
    ASSERT_GT(strikes->Request(3, 0, 2, at, 7), 0);
    strikes->Execute(strikes->FindRequest(first), 2);
    strikes->StartPhase(1, 0);
    strikes->EndPhase(0);
    // The hooks go back before the assertions, so a failing one cannot leave recordSent installed.
    network_->InstallOfflineHooks();
    ASSERT_GE(g_sent.size(), 1u);
    // Four entries for five calls: the kind-3 request was accepted but leaves no trace here.
    EXPECT_EQ(g_sent, (std::vector<std::array<int32_t, 4>>{
                          {2, 47, first, 1}, {2, 48, first, 0}, {2, 49, 1, 0}, {2, 49, 0, 0}}));
    strikes->Clear();
}

TEST_F(SlgBattleCommandsTest, TheLeadersAiAndAreaReachTheOthers) {
    boot();
    std::vector<int32_t> selected;
    // selectArea is a plain function pointer, so its lambda reaches the local vector through this
    // static. The saved hooks are put back below before the vector goes away.
    static std::vector<int32_t>* s_selected;
    s_selected = &selected;
    SlgBootMapHooks map = SlgGetBootMapHooks();
    // Only selectArea is replaced; the other hooks keep working and the whole set is restored from
    // this copy.
    const SlgBootMapHooks saved = map;
    map.selectArea = [](int32_t area) { s_selected->push_back(area); };
    SlgSetBootMapHooks(&map);
    // 2/56: the interface centres on area 3 and the area switch follows; a negative slot is
    // refused.
    SlgNetCmdBattleArea area;
    area.Init()->slot = -1;
    arrive(area, 0);
    EXPECT_TRUE(g_events.empty());
    area.slot = 3;
    arrive(area, 0);
    EXPECT_EQ(g_events, (std::vector<int32_t>{67}));
    // The area comes first among the event's four values.
    EXPECT_EQ(g_eventValues, (std::vector<int32_t>{3, 0, 0, 0}));
    EXPECT_EQ(selected, (std::vector<int32_t>{3}));
    SlgSetBootMapHooks(&saved);
    // 8/0: the AI takes the change of area as a request; an area past 4 is refused.
    const bool made = AISystem::GetInstance() == nullptr;
    AISystem* ai = made ? AISystem::Create() : AISystem::GetInstance();
    ASSERT_NE(ai, nullptr);
    SlgNetCmdAiChangeArea change;
    change.Init();
    change.value = 0x1000;
    change.word12 = 2;
    change.area = 5;
    arrive(change, 0);
    // -1 means no area has been requested, so the refused packet left nothing behind.
    EXPECT_EQ(ai->GetRequestedArea(), -1);
    change.area = 1;
    arrive(change, 0);
    EXPECT_EQ(ai->GetRequestedArea(), 1);
    EXPECT_NE(ai->GetStatus() & AISystem::kAreaRequest, 0u);
    // 8/1: the AI's unit and target, and event 66 with the unit; no unit (-1) is refused.
    g_events.clear();
    SlgNetCmdAiFocus focus;
    focus.Init();
    // Sent as Init leaves it, without a unit.
    arrive(focus, 0);
    EXPECT_TRUE(g_events.empty());
    focus.value = 0x2000;
    focus.word12 = 0x3000;
    arrive(focus, 0);
    EXPECT_EQ(ai->GetCurrentUnit(), 0x2000);
    EXPECT_EQ(ai->currentTarget, 0x3000);
    EXPECT_EQ(g_events, (std::vector<int32_t>{66}));
    EXPECT_EQ(g_eventValues, (std::vector<int32_t>{0x2000, 0}));
    if (made)
        AISystem::Destroy();
}

TEST_F(SlgBattleCommandsTest, TheOwnersShotFlightReachesItsAttacksCopyOnly) {
    load(soldierRecords(-1));  // weapon 40
    boot();
    auto* attacks = new SlgAttackServer(root_);
    // The copy of member 3's attack 0x3005 and this machine's own attack 0x0006, two shots each.
    SlgAttackRecord r;
    r.Init();
    r.weaponWord = 40;
    r.area = 0;
    SlgAttack* made[2] = {};
    // The member is read from the bits above the low twelve: 0x3005 belongs to member 3, 0x0006 to
    // member 0, this machine.
    const int16_t ids[2] = {0x3005, 0x0006};
    for (int i = 0; i < 2; ++i) {
        r.attackId = ids[i];
        made[i] = attacks->CreateAttackFromRecord(r);
        ASSERT_NE(made[i], nullptr);
        ASSERT_NE(made[i]->NewShot(), nullptr);
        ASSERT_NE(made[i]->NewShot(), nullptr);
    }
    ASSERT_FALSE(made[0]->IsOwnAttack());
    ASSERT_TRUE(made[1]->IsOwnAttack());
    SlgNetCmdAttackTrack track;
    for (int i = 0; i < 2; ++i) {
        track.Init();
        track.position[0] = 7.0f;
        track.second[2] = -3.0f;
        track.word48 = 12;
        track.flags = 0x21;
        // The attack id fills the upper half of the key, so 0x3005 gives 0x30050001.
        track.attackKey = ids[i] << 16 | 1;
        arrive(track, 3);
        // Both shots of the copy must take the new flight, while those of the own attack keep
        // their zeros even though the packet names it.
        for (SlgAttackShot* shot = made[i]->shotHead; shot; shot = shot->next) {
            SCOPED_TRACE(ids[i]);
            EXPECT_EQ(shot->record.origin[0], i == 0 ? 7.0f : 0.0f);
            EXPECT_EQ(shot->record.velocity[2], i == 0 ? -3.0f : 0.0f);
            EXPECT_EQ(shot->record.duration, i == 0 ? 12 : 0);
            EXPECT_EQ(shot->record.stateFlags, i == 0 ? 0x21u : 0u);
        }
    }
    // No key (-1) is refused.
    track.Init();
    // The key is still -1 after Init, so this 9 must not replace the 7 stored earlier.
    track.position[0] = 9.0f;
    arrive(track, 3);
    EXPECT_EQ(made[0]->shotHead->record.origin[0], 7.0f);
    attacks->DestroyAll();
}

}  // namespace
