// The map object list: the leader sends its enabled synchronised objects as 10/6 packets of
// 32 ids, and a member ends with exactly that set enabled.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "tarn/framework/TaskSystem.h"
#include "tarn/framework/tests/KdTestSupport.h"
#include "tarn/slg/core/network/NetworkMatch.h"
#include "tarn/slg/core/network/NetworkProcess.h"
#include "tarn/slg/core/packet/SlgNetCmd.h"
#include "tarn/slg/core/packet/SlgPacket.h"
#include "tarn/slg/map/SlgMapDataServer.h"

namespace {

// Checks both ends of the object list exchange. On the leader's side, SendObjectList reaches the
// send hook, which copies packets into g_sent for the tests to read. On the member's side a packet
// built by hand goes in through the receive table or straight to its handler, and the objects'
// enabled state is read back. The fixture sets no match, and SendObjectList then sends as a leader
// does; becomeMember must run first for the other role.
std::vector<SlgNetCmdMapObjectStates> g_sent;

void capturePacket(SlgNetCmdHeader* packet) {
    // Copied whole, so the tests can read it after the send has returned. The cast holds only for
    // object list packets.
    g_sent.push_back(*reinterpret_cast<SlgNetCmdMapObjectStates*>(packet));
}

class SlgMapObjectListTest : public KdTestBase {
  protected:
    void SetUp() override {
        KdTestBase::SetUp();
        system_ = std::make_unique<TaskSystem>();
        process_ = new NetworkProcess(new Task(system_.get()));
        NetworkSetSendHooks(&capturePacket, nullptr, nullptr);
        g_sent.clear();
        server_ = SlgMapDataServer::Create();
    }
    void TearDown() override {
        SlgMapDataServer::Destroy();
        // The process was built on a task of system_, so it goes before the task system does.
        delete process_;
        system_.reset();
        g_sent.clear();
        KdTestBase::TearDown();
    }
    // Ids run from 1 and the synchronised objects come first: (70, 5) gives 1..70 with the flag
    // and 71..75 without.
    void makeObjects(int32_t synchronised, int32_t others) {
        for (int32_t i = 1; i <= synchronised + others; ++i) {
            SlgMapDataObject* o = server_->CreateObject(i, -1, 0, 1, 0, 0);
            ASSERT_NE(o, nullptr);
            if (i <= synchronised)
                o->flags = SlgMapDataObject::kSynchronised;
        }
    }
    void becomeMember() {
        auto* match = new NetworkMatch();
        // An own id that differs from the leader's is what makes this machine a member.
        match->myMemberId = 1;
        match->leaderId = 0;
        process_->SetMatch(match);
    }
    std::unique_ptr<TaskSystem> system_;
    NetworkProcess* process_ = nullptr;
    SlgMapDataServer* server_ = nullptr;
};

TEST_F(SlgMapObjectListTest, SeventySynchronisedObjectsGoAsThreePackets) {
    makeObjects(70, 5);
    // A disabled synchronised object is not sent.
    server_->CreateObject(200, -1, 0, 1, 0, 0)->flags = 0x4000 | 0x2000;
    server_->SendObjectList();
    ASSERT_EQ(g_sent.size(), 3u);
    // 70 objects split as 32 + 32 + 6.
    const int32_t counts[] = {32, 32, 6};
    // Bit 31 marks the first packet and bit 30 the last, so the middle one has neither.
    const uint32_t flags[] = {0x80000000u, 0u, 0x40000000u};
    // The all-list runs newest first: ids 70, 69, ...
    int32_t next = 70;
    // The count in next runs on across the packets: 70..39, then 38..7, then 6..1.
    for (size_t p = 0; p < 3; ++p) {
        SCOPED_TRACE(p);
        const SlgNetCmdMapObjectStates& s = g_sent[p];
        EXPECT_EQ(s.header.size, 80u);
        EXPECT_EQ(s.header.category, 10);
        EXPECT_EQ(s.header.id, 6);
        EXPECT_EQ(s.header.route, 1);
        EXPECT_EQ(s.count, counts[p]);
        EXPECT_EQ(static_cast<uint32_t>(s.flags), flags[p]);
        for (int32_t i = 0; i < s.count; ++i)
            EXPECT_EQ(s.entries[i], next--);
        // Entries past the count are sent as zero.
        for (int32_t i = s.count; i < 32; ++i)
            EXPECT_EQ(s.entries[i], 0);
    }
    // No synchronised object: one packet, first and last.
    g_sent.clear();
    // A new server has no objects, yet the list still goes out with both marks and a count of 0.
    SlgMapDataServer::Destroy();
    server_ = SlgMapDataServer::Create();
    server_->SendObjectList();
    ASSERT_EQ(g_sent.size(), 1u);
    EXPECT_EQ(static_cast<uint32_t>(g_sent[0].flags), 0xC0000000u);
    EXPECT_EQ(g_sent[0].count, 0);
}

TEST_F(SlgMapObjectListTest, AMemberKeepsExactlyTheLeadersEnabledSet) {
    makeObjects(4, 1);
    becomeMember();
    // A member sends nothing.
    server_->SendObjectList();
    EXPECT_TRUE(g_sent.empty());
    SlgNetCmdMapObjectStates packet;
    packet.Init();
    packet.flags = int32_t(0x80000000u);
    packet.count = 2;
    packet.entries[0] = 2;
    packet.entries[1] = 4;
    // Object 2 starts disabled, to show that being listed enables it again.
    server_->FindObject(2, true)->SetDisabled(true);
    // Through the battle's member-side receive table.
    RegisterBattlePacketTables();
    process_->ReceiveAsMember(&packet.header);
    UnregisterBattlePacketTables();
    // Objects 1 and 3 are synchronised but not listed, so they go off; object 5 is not
    // synchronised and stays as it was.
    const bool enabled[] = {false, true, false, true, true};
    for (int32_t i = 1; i <= 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(server_->FindObject(i, false) != nullptr, enabled[i - 1]);
        // Passing true also finds disabled objects, whose record carries bit 0x20 in byte 21.
        EXPECT_EQ(server_->FindObject(i, true)->record[21] & 0x20, enabled[i - 1] ? 0 : 0x20);
    }
    // A later packet without the first bit only enables; a malformed one is dropped.
    packet.flags = 0x40000000;
    packet.count = 1;
    packet.entries[0] = 1;
    // The receive tables are unregistered by now, so the handler is called directly.
    SlgMapReceiveObjectListPacket(&packet.header);
    EXPECT_NE(server_->FindObject(1, false), nullptr);
    EXPECT_NE(server_->FindObject(2, false), nullptr);
    packet.flags = int32_t(0x80000000u);
    // One more than the 32 entries a packet holds.
    packet.count = 33;
    SlgMapReceiveObjectListPacket(&packet.header);
    EXPECT_NE(server_->FindObject(1, false), nullptr);
}

}  // namespace
