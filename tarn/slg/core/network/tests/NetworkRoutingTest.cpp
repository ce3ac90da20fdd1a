/*
 * Runs the process with no match, where a send that includes this machine is dispatched to the
 * handler tables before the send call returns. Each handler appends its own number to g_calls, so
 * a test can compare which handlers ran and in what order. The byte counters tell apart the
 * packets that were never sent, those sent but not received, and those received without a handler.
 * SetUp installs the game tables and empties g_calls; a test that swaps the tables affects only
 * its own process.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "tarn/framework/TaskSystem.h"
#include "tarn/framework/tests/KdTestSupport.h"
#include "tarn/slg/core/network/NetworkProcess.h"

namespace {

// Header and payload come to 32 bytes, enough for the largest kind sent here, (2,1).
struct Packet {
    SlgNetCmdHeader header;
    int32_t words[6];
};

std::vector<int> g_calls;
// Starts as a non-null marker that is never dereferenced, so a null found later must have been
// stored by sender().
SlgNetCmdHeader* g_seenAfterSend = reinterpret_cast<SlgNetCmdHeader*>(1);

void memberA(SlgNetCmdHeader*) {
    g_calls.push_back(1);
}
void memberB(SlgNetCmdHeader*) {
    g_calls.push_back(2);
}
void leaderA(SlgNetCmdHeader*) {
    g_calls.push_back(3);
}
void inner(SlgNetCmdHeader*) {
    g_calls.push_back(5);
}
// Sends from inside a handler. The inner packet is dispatched during NetworkSendPacket, so inner()
// has already run when the dispatching packet is read on the last line.
void sender(SlgNetCmdHeader*) {
    g_calls.push_back(6);
    static Packet p;
    std::memset(&p, 0, sizeof p);
    NetworkPacket::Init(&p.header, 2, 6, 16);
    NetworkSendPacket(&p.header);
    g_seenAfterSend = NetworkGetDispatchingPacket();
}

// Game member rows: (2,0) twice (the later wins), (2,1) short kind of 32 bytes, (2,5) sends
// (2,6); (1,0) shadowed by nothing here, (0,15) present only in the game list.
const NetworkHandlerRow kMemberRows[] = {
    {2, 0, 16, &memberA}, {2, 0, 16, &memberB}, {2, 1, 32, &memberA},
    {2, 5, 16, &sender},  {2, 6, 16, &inner},   {-1, 0, 0, nullptr},
};
// Two levels of termination: a null pointer ends the list of tables, and a row with category -1
// ends each table.
const NetworkHandlerRow* const kMemberList[] = {kMemberRows, nullptr};
const NetworkHandlerRow kLeaderRows[] = {{2, 0, 16, &leaderA}, {-1, 0, 0, nullptr}};
const NetworkHandlerRow* const kLeaderList[] = {kLeaderRows, nullptr};

// Owns a process with both game tables set and no match, which makes this machine member 0 and its
// own leader.
class NetworkRoutingTest : public KdTestBase {
  protected:
    void SetUp() override {
        KdTestBase::SetUp();
        system_ = std::make_unique<TaskSystem>();
        process_ = new NetworkProcess(new Task(system_.get()));
        // The leader's list comes first, the members' list second.
        process_->SetGameReceiveTables(kLeaderList, kMemberList);
        g_calls.clear();
    }
    void TearDown() override {
        // The process goes first because its task was built on system_.
        delete process_;
        system_.reset();
        KdTestBase::TearDown();
    }
    // Builds a packet with a zeroed payload. The size is only what the header claims; the struct
    // stays 32 bytes, so size must not exceed that.
    Packet make(uint8_t category, uint8_t id, uint8_t route, uint32_t size = 16) {
        Packet p{};
        NetworkPacket::Init(&p.header, category, id, size);
        NetworkPacket::SetRoute(&p.header, route);
        return p;
    }
    std::unique_ptr<TaskSystem> system_;
    NetworkProcess* process_ = nullptr;
};

TEST_F(NetworkRoutingTest, OfflineSendsReachTheTablesByRouteAndMode) {
    enum Mode { kAll, kOthers, kMember, kUnreliable };
    struct Case {
        Mode mode;
        int member;
        uint8_t category, id, route;
        std::vector<int> calls;
        int sent, received;
    };
    const Case cases[] = {
        {kAll, 0, 2, 0, 0, {2}, 16, 16},         // route 0: member side, later row wins
        {kAll, 0, 2, 0, 1, {2}, 16, 16},         // route 1: member side
        {kAll, 0, 2, 0, 2, {3}, 16, 16},         // route 2: leader side (own leader offline)
        {kOthers, 0, 2, 0, 0, {}, 0, 0},         // nobody else
        {kMember, 0, 2, 0, 0, {2}, 16, 16},      // member 0 is this machine
        {kMember, 1, 2, 0, 0, {}, 0, 0},         // members 1..3 do not exist
        {kMember, 3, 2, 0, 0, {}, 0, 0},         //
        {kAll, 0, 2, 0, 3, {}, 16, 0},           // route 3: sent, never received
        {kAll, 0, 16, 0, 0, {}, 16, 16},         // category 16: counted, not handled
        {kAll, 0, 2, 7, 0, {}, 16, 16},          // id beyond the category's count
        {kAll, 0, 2, 3, 0, {}, 16, 16},          // empty slot
        {kUnreliable, 0, 2, 0, 0, {2}, 16, 16},  // unreliable to all: same offline
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " category " << int(c.category)
                                        << " id " << int(c.id) << " route " << int(c.route));
        // Without the reset, the counters would add up over the cases and the expected figures
        // would hold only for the first.
        process_->ResetCounters();
        g_calls.clear();
        Packet p = make(c.category, c.id, c.route);
        switch (c.mode) {
            case kAll:
                NetworkSendPacket(&p.header);
                break;
            case kOthers:
                NetworkSendPacketToOthers(&p.header);
                break;
            case kMember:
                NetworkSendPacketToMember(&p.header, c.member);
                break;
            case kUnreliable:
                NetworkSendPacketUnreliable(&p.header);
                break;
        }
        // Only a send that includes this machine counts here: kOthers and members 1 to 3 leave
        // both counters at 0. Route 3 is the split case, with 16 bytes sent and none received.
        EXPECT_EQ(g_calls, c.calls);
        EXPECT_EQ(process_->GetSentBytes(), c.sent);
        EXPECT_EQ(process_->GetReceivedBytes(), c.received);
    }
    EXPECT_TRUE(process_->IsLeader());
    EXPECT_EQ(process_->GetMyMemberId(), 0);
    EXPECT_EQ(process_->GetLeaderId(), 0);
}

TEST_F(NetworkRoutingTest, AShortPacketRunsNoHandlerButIsCounted) {
    Packet p = make(2, 1, 0, 16);  // its kind is 32 bytes
    NetworkSendPacket(&p.header);
    EXPECT_TRUE(g_calls.empty());
    EXPECT_EQ(process_->GetReceivedBytes(), 16);
    EXPECT_EQ(process_->GetUnhandledCount(), 1);
    // The same kind at its full 32 bytes reaches memberA, so the size alone decided the first
    // result.
    p = make(2, 1, 0, 32);
    NetworkSendPacket(&p.header);
    EXPECT_EQ(g_calls, std::vector<int>{1});
}

TEST_F(NetworkRoutingTest, AFrameworkRowShadowsAGameRowAndClearedTablesOnlyCount) {
    // A game row for a framework kind is never reached while the framework handles it.
    static const NetworkHandlerRow rows[] = {{1, 0, 8, &memberA}, {-1, 0, 0, nullptr}};
    static const NetworkHandlerRow* const list[] = {rows, nullptr};
    // Replaces both lists set in SetUp, so from here on there is no leader table at all.
    process_->SetGameReceiveTables(nullptr, list);
    Packet p = make(1, 0, 0, 16);  // the framework's (1,0) is 256 bytes: not handled at all
    NetworkSendPacket(&p.header);
    // The game row would accept these 16 bytes, since it asks for only 8. An empty list shows that
    // a packet too short for the framework's row is not passed on to the game's row.
    EXPECT_TRUE(g_calls.empty());
    EXPECT_EQ(process_->GetReceivedBytes(), 16);

    process_->SetGameReceiveTables(nullptr, nullptr);
    g_calls.clear();
    process_->ResetCounters();
    // One packet for the member side (route 0) and one for the leader side (route 2) check both
    // cleared lists; together they make the 32 bytes counted.
    p = make(2, 0, 0);
    NetworkSendPacket(&p.header);
    p = make(2, 0, 2);
    NetworkSendPacket(&p.header);
    EXPECT_TRUE(g_calls.empty());
    EXPECT_EQ(process_->GetReceivedBytes(), 32);
}

TEST_F(NetworkRoutingTest, AHandlerThatSendsSeesTheInnerPacketHandledThenNull) {
    Packet p = make(2, 5, 0);
    NetworkSendPacket(&p.header);
    // The outer handler records 6 before it sends, and the nested one then records 5.
    EXPECT_EQ(g_calls, (std::vector<int>{6, 5}));
    // After a nested send the dispatching packet is null and does not go back to the outer one. A
    // handler that needs its current packet must therefore use it before it sends anything.
    EXPECT_EQ(g_seenAfterSend, nullptr);
    EXPECT_EQ(process_->GetSentBytes(), 32);
    EXPECT_EQ(process_->GetReceivedBytes(), 32);
    EXPECT_EQ(NetworkGetDispatchingPacket(), nullptr);
}

TEST_F(NetworkRoutingTest, SendsWithoutAProcessDoNothing) {
    delete process_;
    // TearDown deletes process_ again, so it has to be null by then.
    process_ = nullptr;
    Packet p = make(2, 0, 0);
    NetworkSendPacket(&p.header);
    NetworkSendPacketToOthers(&p.header);
    NetworkSendPacketToMember(&p.header, 0);
    NetworkSendPacketUnreliable(&p.header);
    NetworkSendPacketToOthersUnreliable(&p.header);
    NetworkDispatchPacket(&p.header);
    EXPECT_TRUE(g_calls.empty());
    // Deleting the process also clears the global instance, which is how the free functions above
    // know to do nothing.
    EXPECT_EQ(NetworkProcess::GetInstance(), nullptr);
}

}  // namespace
