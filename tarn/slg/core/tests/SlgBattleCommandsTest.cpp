#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "tarn/framework/BmGameInfo.h"
#include "tarn/gameinfo/BmGameRecord.h"
#include "tarn/gameinfo/GameInfo.h"
#include "tarn/slg/core/SlgBattleCommands.h"
#include "tarn/slg/core/network/NetworkProcess.h"
#include "tarn/slg/core/packet/SlgPacket.h"
#include "tarn/slg/core/tests/SlgTestSupport.h"

namespace {

using slgtest::BattleTest;
using slgtest::Mission;

std::vector<int32_t> g_events;
void onEvent(int32_t event, const int32_t*, int32_t) {
    g_events.push_back(event);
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
    template <class T>
    static void arrive(const T& packet, int8_t sender) {
        std::vector<uint64_t> copy(T::kSize / 8 + 1);
        std::memcpy(copy.data(), &packet, T::kSize);
        NetworkTransportReceive(reinterpret_cast<uint8_t*>(copy.data()), T::kSize, sender);
    }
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
    arrive(set, 5);
    for (int m : {0, 1, 3})
        EXPECT_EQ(g_pSlgControl->GetWord(m), 0u) << m;
    SlgNetCmdControlFlagClear clear;
    clear.Init(0x10);
    arrive(clear, 2);
    EXPECT_EQ(g_pSlgControl->GetWord(2), 0x20u);
}

TEST_F(SlgBattleCommandsTest, TheLeadersGameRecordBecomesTheBattles) {
    boot();
    BmGameRecord* current = BmGameRecord::GetCurrent();
    ASSERT_NE(current, nullptr);
    SlgNetCmdGameRecord record;
    record.Init();
    for (int i = 0; i < 33; ++i)
        record.record.words[i] = 1000 + i;
    arrive(record, 0);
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
        ASSERT_EQ(SlgGetMySide(), 0);
        SlgNetCmdBattleResult r;
        r.Init();
        r.result = c.result;
        r.reason = c.reason;
        r.side = c.side;
        NetworkSendPacket(&r.header);
        EXPECT_EQ(endKind(), c.kind);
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
    EXPECT_EQ(info->influenceGauges[1], 100);
    EXPECT_TRUE(g_events.empty());
    frame();
    EXPECT_EQ(g_pSlgSystem->GetCurrentNumber(), kSlgStateSelectUnit);
}

}  // namespace
