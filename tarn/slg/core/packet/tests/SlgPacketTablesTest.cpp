#include <gtest/gtest.h>

#include <vector>

#include "tarn/slg/ai/SlgScoutServer.h"
#include "tarn/slg/core/network/tests/NetworkTestSupport.h"
#include "tarn/slg/core/packet/SlgPacket.h"
#include "tarn/yq/YqLog.h"

namespace {

std::vector<int> g_calls;

template <int Tag>
void note(SlgNetCmdHeader*) {
    g_calls.push_back(Tag);
}

class SlgPacketTablesTest : public NetworkFixture {
  protected:
    void SetUp() override {
        NetworkFixture::SetUp();
        network_ = process_;
        RegisterBattlePacketTables();
        g_calls.clear();
    }
    void TearDown() override {
        for (int c : {2, 3, 12})
            for (int i = 0; i < 64; ++i)
                SlgSetBattlePacketHandler(c, i, nullptr);
        UnregisterBattlePacketTables();
        NetworkFixture::TearDown();
    }
    // As the transport hands a datagram over, stamped with its sender.
    template <class T>
    void arrive(T& packet, int8_t sender) {
        busReceive(&packet, T::kSize, sender);
    }
    NetworkProcess* network_ = nullptr;
};

struct Side {
    int side;
    int categories[10];
    int rows[10];
};

TEST_F(SlgPacketTablesTest, EachSideListsTenTablesOfItsKinds) {
    const Side sides[] = {
        {0, {2, 3, 4, 6, -1, 8, 9, 5, -1, 12}, {17, 5, 3, 3, 0, 1, 3, 1, 0, 5}},
        {1, {2, 3, 4, 6, 7, 8, 9, 5, 10, 12}, {48, 8, 4, 8, 13, 2, 3, 1, 1, 4}},
    };
    for (const Side& s : sides) {
        NetworkHandlerList list = SlgGetBattlePacketTables(s.side);
        int t = 0;
        for (; list[t]; ++t) {
            ASSERT_LT(t, 10);
            int n = 0;
            for (const NetworkHandlerRow* row = list[t]; row->category >= 0; ++row, ++n) {
                EXPECT_EQ(row->category, s.categories[t]) << "side " << s.side << " table " << t;
                EXPECT_NE(row->handler, nullptr);
            }
            EXPECT_EQ(n, s.rows[t]) << "side " << s.side << " table " << t;
        }
        EXPECT_EQ(t, 10);
    }
}

TEST_F(SlgPacketTablesTest, RowsRunTheInstalledHandlerOnlyForValidPacketsWhileRegistered) {
    SlgSetBattlePacketHandler(2, 13, &note<13>);
    SlgSetBattlePacketHandler(2, 33, &note<33>);
    SlgNetCmdEndPhase end;
    end.Init();
    NetworkSendPacket(&end.header);
    // 2/33 with no result fails its rule.
    SlgNetCmdReinforceResult result;
    result.Init();
    NetworkSendPacket(&result.header);
    result.result = 1;
    NetworkSendPacket(&result.header);
    EXPECT_EQ(g_calls, (std::vector<int>{13, 33}));

    // Kinds 2/9 and 2/37 have no row on either side.
    const int before = network_->GetUnhandledCount();
    for (uint8_t id : {9, 37})
        for (uint8_t route : {1, 2}) {
            SlgNetCmdEndPhase odd;
            odd.Init();
            odd.header.id = id;
            odd.header.route = route;
            NetworkSendPacket(&odd.header);
        }
    EXPECT_EQ(network_->GetUnhandledCount(), before + 4);

    UnregisterBattlePacketTables();
    g_calls.clear();
    NetworkSendPacket(&end.header);
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(SlgPacketTablesTest, ALeadersReplyIsTakenOnlyFromTheLeader) {
    struct Reply {
        int category, id;
    };
    const Reply replies[] = {{2, 15}, {2, 16}, {2, 31}, {2, 42}, {3, 4}, {12, 2}};
    for (const Reply& r : replies)
        SlgSetBattlePacketHandler(r.category, r.id, &note<1>);
    SlgNetCmdSelectDeny deny;
    deny.Init()->unitId = 7;
    deny.reason = 1;
    SlgNetCmdSelectGrant grant;
    grant.Init()->select.unitId = 7;
    grant.select.player = 0;
    SlgNetCmdReinforceReply reinforce;
    reinforce.Init();
    reinforce.result = 1;
    reinforce.memberId = 0;
    reinforce.player = 0;
    SlgNetCmdRideReply ride;
    ride.Init()->result = 1;
    SlgNetCmdInterceptGrant intercept;
    intercept.Init()->unitId = 7;
    SlgNetCmdOrderReply order;
    order.Init()->order = 4;
    order.result = 3;
    order.requestingMember = 0;
    auto all = [&](int8_t sender) {
        g_calls.clear();
        arrive(deny, sender);
        arrive(grant, sender);
        arrive(reinforce, sender);
        arrive(ride, sender);
        arrive(intercept, sender);
        arrive(order, sender);
        return g_calls.size();
    };
    // Offline the machine (member 0) leads.
    EXPECT_EQ(all(0), 6u) << "a kind's rule refused the fixture";
    EXPECT_EQ(all(2), 0u);
    // The flag kinds are not replies: any stamped sender's packet runs.
    SlgSetBattlePacketHandler(2, 0, &note<0>);
    SlgNetCmdControlFlagSet flag;
    flag.Init(8);
    g_calls.clear();
    arrive(flag, 3);
    EXPECT_EQ(g_calls.size(), 1u);
}

}  // namespace

namespace {

TEST_F(SlgPacketTablesTest, TheScoutTakesModesZeroAndOneAndItsValue) {
    SlgScoutServer* scout = SlgScoutServer::Create();
    SlgNetCmdScoutSetA mode;
    mode.Init();
    for (int32_t value : {2, -1, 1}) {
        mode.value = value;
        NetworkSendPacket(&mode.header);
        EXPECT_EQ(scout->modeBits, value == 1 ? 0x2u : 0u) << value;
    }
    mode.value = 0;
    NetworkSendPacket(&mode.header);
    EXPECT_EQ(scout->modeBits, 0x3u);
    SlgNetCmdScoutSetB value;
    value.Init()->value = 17;
    NetworkSendPacket(&value.header);
    EXPECT_EQ(scout->currentValue, 17);
    SlgScoutServer::Destroy();
}

}  // namespace
