/*
 * Checks the battle packet tables: which rows each side lists, which packets a row's rule lets
 * through to the installed handler, and how scout packets change the scout server. The fixture
 * registers the tables before a test and unregisters them after it, because handlers are reached
 * only in between. Packets enter through NetworkSendPacket, or through arrive when the test needs
 * to choose the sender. Handlers and hooks are plain functions, so they record into shared vectors
 * that are cleared before the sends being counted.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "tarn/slg/ai/SlgScoutServer.h"
#include "tarn/slg/core/network/tests/NetworkTestSupport.h"
#include "tarn/slg/core/packet/SlgPacket.h"
#include "tarn/yq/YqLog.h"

namespace {

// Tags of the handlers that ran, in call order.
std::vector<int> g_calls;

// The tag is a template argument, so each instantiation is a separate function with the handler
// signature and one body can still tell which kind arrived.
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
        // The tests install handlers in categories 2, 3 and 12 only, with ids below 64, so this
        // sweep keeps a note from carrying over into the next test.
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

// Expected shape of one side's list: entry t gives the category shared by the rows of table t and
// the number of rows before its terminator. An empty table is written as -1 and 0, since its
// category is never compared.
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
        // Two terminators are at work: a null pointer ends the list of tables, and a negative
        // category ends the rows of one table.
        for (; list[t]; ++t) {
            // Stops before the expected arrays are indexed past their ten entries if a list grows
            // longer.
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
    // Tag 33 appears once although two reinforce results were sent: the first still had no result
    // and never reached its handler.
    EXPECT_EQ(g_calls, (std::vector<int>{13, 33}));

    // Kinds 2/9 and 2/37 have no row on either side.
    const int before = network_->GetUnhandledCount();
    // Two ids over two routes make four packets, each of which must raise the unhandled count by
    // one.
    for (uint8_t id : {9, 37})
        for (uint8_t route : {1, 2}) {
            SlgNetCmdEndPhase odd;
            odd.Init();
            // Only the id changes after Init, so the packet keeps a valid category and size and
            // misses solely for want of a row.
            odd.header.id = id;
            odd.header.route = route;
            NetworkSendPacket(&odd.header);
        }
    EXPECT_EQ(network_->GetUnhandledCount(), before + 4);

    // The handler for 2/13 stays installed here, so the silence that follows comes from the tables
    // being gone. TearDown unregisters a second time, so the call has to bear repeating.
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
    // Each packet gets values its own rule accepts, which leaves the sender as the only difference
    // between the two runs below.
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
    // Sends all six replies as one member and returns how many handlers ran; clearing first keeps
    // the runs apart.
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
    // The refused values 2 and -1 come first, while no bit is set yet, so a wrongly accepted one
    // would show. Mode 1 then sets bit 1, giving 0x2.
    for (int32_t value : {2, -1, 1}) {
        mode.value = value;
        NetworkSendPacket(&mode.header);
        EXPECT_EQ(scout->pendingChecks, value == 1 ? 0x2u : 0u) << value;
    }
    mode.value = 0;
    NetworkSendPacket(&mode.header);
    // Modes add up instead of replacing each other: bit 0 joins the 0x2 already there.
    EXPECT_EQ(scout->pendingChecks, 0x3u);
    SlgNetCmdScoutSetB value;
    value.Init()->value = 17;
    NetworkSendPacket(&value.header);
    EXPECT_EQ(scout->watchingPoint, 17);
    SlgScoutServer::Destroy();
}

}  // namespace

namespace {

std::vector<std::vector<uint8_t>> g_relayed;

// Copies the whole packet, header included, so its bytes can be examined after the send has
// returned.
void captureOthers(SlgNetCmdHeader* p) {
    const auto* b = reinterpret_cast<const uint8_t*>(p);
    g_relayed.emplace_back(b, b + p->size);
}

TEST_F(SlgPacketTablesTest, TheLeaderAppliesAndRelaysSeeAndUnseeOfItsMembers) {
    SlgScoutServer* scout = SlgScoutServer::Create();
    scout->ActivateInfluence(0);
    // Units 2 and 4 of side 0, 3 of side 1.
    SlgScoutUnitHooks units;
    units.exists = [](int32_t id) { return id >= 2 && id <= 4 ? 1 : 0; };
    units.getSide = [](int32_t id) { return id & 1; };
    SlgScoutSetUnitHooks(&units);
    online(0, 0, {1});
    NetworkSetSendHooks(nullptr, &captureOthers, nullptr);
    g_relayed.clear();
    // Static because a lambda without captures can reach it only that way; it is cleared since it
    // outlives the test body.
    static std::vector<int32_t> numbered;
    numbered.clear();
    SlgSetUnitNumberSyncHook([](int32_t id) { numbered.push_back(id); });
    SlgNetCmdScoutFound see;
    see.Init();
    see.header.route = 2;
    // unitId is the unit that was seen and otherUnitId the one that saw it: unit 2 of side 0
    // discovers unit 3.
    see.unitId = 3;
    see.otherUnitId = 2;
    see.words24[0] = 1;  // one way
    see.player = 0;
    see.otherPlayer = 1;
    see.senderMember = 1;
    arrive(see, 1);
    EXPECT_EQ(SlgScoutIsUnitDiscovered(3, 0), 1);
    ASSERT_EQ(g_relayed.size(), 1u);
    const std::vector<uint8_t>& r = g_relayed[0];
    ASSERT_EQ(r.size(), 48u);
    int32_t sender;
    std::memcpy(&sender, &r[36], 4);
    // The relay rewrites the route byte from 2 to 1 and the sender at +36 from member 1 to the
    // leader, 0; the 24 bytes from +8 pass through unchanged.
    EXPECT_EQ(r[7], 1);
    EXPECT_EQ(sender, 0);
    EXPECT_EQ(std::memcmp(&r[8], &see.unitId, 24), 0);
    // The relayed sighting numbers the seer, then the seen unit.
    EXPECT_EQ(numbered, (std::vector<int32_t>{2, 3}));
    // Seen again: nothing new, nothing relayed; a seer on the wrong side is dropped.
    arrive(see, 1);
    // Unit 3 belongs to side 1, so it cannot be the seer for player 0.
    see.otherUnitId = 3;
    arrive(see, 1);
    EXPECT_EQ(g_relayed.size(), 1u);
    EXPECT_EQ(numbered.size(), 2u);
    SlgNetCmdScoutLost unsee;
    unsee.Init();
    unsee.header.route = 2;
    unsee.unitId = 3;
    unsee.otherUnitId = 2;
    unsee.word16 = 0;
    unsee.player = 0;
    unsee.otherPlayer = 1;
    unsee.senderMember = 1;
    arrive(unsee, 1);
    EXPECT_EQ(SlgScoutIsUnitDiscovered(3, 0), 0);
    ASSERT_EQ(g_relayed.size(), 2u);
    EXPECT_EQ(g_relayed[1].size(), 32u);
    // The lost packet is shorter, 32 bytes, and holds its sender at +28.
    std::memcpy(&sender, &g_relayed[1][28], 4);
    EXPECT_EQ(sender, 0);
    EXPECT_EQ(numbered.size(), 2u) << "an unsee numbers nobody";
    SlgSetUnitNumberSyncHook(nullptr);
    NetworkProcess::InstallOfflineHooks();
    // units is a local, so the hooks are taken out while it still exists.
    SlgScoutSetUnitHooks(nullptr);
    SlgScoutServer::Destroy();
}

}  // namespace
