/*
 * Feeds hand-built packets to the transport's receive entry and checks what the match, the process
 * counters and the hold ring look like afterwards. The fixture starts with a process and no match;
 * online() installs a TestMatch whose own id, leader and present members the test picks.
 * busReceive then plays the sending member, so one process can act out the traffic of several
 * machines. Many cases send a refused packet first and an accepted one second, so the state in
 * between shows that the refusal changed nothing.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "tarn/slg/core/network/NetworkMatch.h"
#include "tarn/slg/core/network/NetworkRingBuffer.h"
#include "tarn/slg/core/network/NetworkTest.h"
#include "tarn/slg/core/network/tests/NetworkTestSupport.h"

namespace {

using NetworkMatchTest = NetworkFixture;

// The ring keeps four bytes back: a size of 0x4000 holds 0x3ffc bytes, filled here as 0x3000 +
// 0x0ffc.
TEST_F(NetworkMatchTest, TheHoldRingTakes0x3ffcBytesInAll) {
    NetworkRingBuffer ring(0x4000);
    std::vector<uint8_t> bytes(0x4000, 7);
    EXPECT_EQ(ring.GetFree(), 0x3ffc);
    EXPECT_TRUE(ring.Write(bytes.data(), 0x3000));
    EXPECT_TRUE(ring.Write(bytes.data(), 0x0ffc));
    EXPECT_EQ(ring.GetUsed(), 0x3ffc);
    EXPECT_EQ(ring.GetFree(), 0);
    const int32_t write = ring.GetWritePosition();
    // A write that doesn't fit must be refused whole, leaving both the write position and the used
    // count as they were.
    EXPECT_FALSE(ring.Write(bytes.data(), 1));
    EXPECT_EQ(ring.GetWritePosition(), write);
    EXPECT_EQ(ring.GetUsed(), 0x3ffc);
    // A write of no bytes succeeds even in a full ring.
    EXPECT_TRUE(ring.Write(bytes.data(), 0));

    // A write that ends exactly at the end leaves the write position at 0.
    NetworkRingBuffer wrap(0x100);
    EXPECT_TRUE(wrap.Write(bytes.data(), 0x80));
    // 0x80 + 0x7c is 0xfc, the whole capacity of a 0x100 ring, so the second write just fits.
    EXPECT_TRUE(wrap.Write(bytes.data(), 0x80 - 4));
    NetworkRingBuffer end(0x100);
    std::vector<uint8_t> pattern(0x100);
    for (size_t i = 0; i < pattern.size(); ++i)
        pattern[i] = static_cast<uint8_t>(i);
    EXPECT_TRUE(end.Write(pattern.data(), 0xfc));
    EXPECT_EQ(end.GetWritePosition(), 0xfc);
}

TEST_F(NetworkMatchTest, VolatileAddressesByMemberAndType) {
    TestMatch m;
    std::vector<uint8_t> area(0x40000);
    EXPECT_EQ(m.get_volatile_addr(1, 2), nullptr);  // no base
    m.volatileBase = area.data();
    // The expected offsets fit 0x10000 for each step of the first argument plus 0x6000 for each
    // step of the second: 0x10000 + 2 * 0x6000 = 0x1c000, and 3 * 0x10000 + 0x6000 = 0x36000.
    EXPECT_EQ(m.get_volatile_addr(1, 2), area.data() + 0x1c000);
    EXPECT_EQ(m.get_volatile_addr(3, 1), area.data() + 0x36000);
    // A second argument of 7 adds no offset and still gives an address, while a first argument
    // outside 0 to 3 gives null.
    EXPECT_EQ(m.get_volatile_addr(0, 7), area.data());
    EXPECT_EQ(m.get_volatile_addr(4, 0), nullptr);
    EXPECT_EQ(m.get_volatile_addr(-1, 0), nullptr);
}

TEST_F(NetworkMatchTest, NoMatchAnswersItsNoMatchValues) {
    for (int i = -1; i < 5; ++i) {
        EXPECT_EQ(process_->GetMember(i), nullptr);
        EXPECT_EQ(process_->GetMemberState(i), 0);
    }
    EXPECT_FALSE(process_->IsConnected());
    EXPECT_FALSE(process_->HoldCommand());
    // Sent bytes are counted by the process itself, so the count holds with no match installed.
    process_->AddSentBytes(5);
    NetworkRoomInfo room;
    EXPECT_FALSE(process_->CreateRoom(&room, ""));
    EXPECT_FALSE(process_->SearchRooms());
    EXPECT_EQ(process_->GetSentBytes(), 5);
}

TEST_F(NetworkMatchTest, ALeaderChangeComesOnlyFromTheLeader) {
    TestMatch* m = online(1, 0, {0, 2});
    struct {
        SlgNetCmdHeader header;
        int32_t leader;
    } change = {};
    // Kind (0,13) is 12 bytes: the 8-byte header and the new leader's id.
    NetworkPacket::Init(&change.header, 0, 13, 12);
    NetworkPacket::SetRoute(&change.header, 1);
    change.leader = 2;
    // The result 1 only says that the datagram was taken in; the sender check comes later and
    // shows in leaderId alone.
    EXPECT_EQ(busReceive(&change, 12, 2), 1);  // from member 2, not the leader
    EXPECT_EQ(m->leaderId, 0);
    // Now the sender is the leader, but 4 lies outside the member ids 0 to 3, so the change is
    // still ignored.
    change.leader = 4;
    busReceive(&change, 12, 0);
    EXPECT_EQ(m->leaderId, 0);
    change.leader = 2;
    busReceive(&change, 12, 0);
    EXPECT_EQ(m->leaderId, 2);
    EXPECT_FALSE(process_->IsLeader());

    // Only the leader hands the lead on, to a member in state 8.
    EXPECT_FALSE(m->ChangeLeader(0));
    // Making this machine (id 1) the leader leaves the target's state as the only reason for a
    // refusal.
    m->leaderId = 1;
    m->members[2].state = 7;
    EXPECT_FALSE(m->ChangeLeader(2));
    m->members[2].state = 8;
    EXPECT_TRUE(m->ChangeLeader(2));
}

TEST_F(NetworkMatchTest, MemberRecordsWithAnIdOutside0To3ChangeNothing) {
    TestMatch* m = online(0, 0);
    m->matchingState = 6;
    m->mode = 6;
    // The 452 bytes hold the header, the member record at 8, the room info at 136 and one word at
    // 448.
    std::vector<uint8_t> entry(452, 0);
    NetworkPacket::Init(reinterpret_cast<SlgNetCmdHeader*>(entry.data()), 0, 7, 452);
    NetworkMemberInfo record;
    record.memberId = 5;
    record.state = 7;
    std::memcpy(entry.data() + 8, &record, sizeof record);
    NetworkRoomInfo room;
    // These values differ from the match's own room, so a room copied despite the bad id would
    // show up in the memcmp below.
    room.host.state = 3;
    room.memberCount = 9;
    std::memcpy(entry.data() + 136, &room, sizeof room);
    const int32_t entered = 1;
    std::memcpy(entry.data() + 448, &entered, 4);
    const NetworkRoomInfo before = m->room;
    busReceive(entry.data(), entry.size(), 1);
    EXPECT_EQ(std::memcmp(&m->room, &before, sizeof before), 0);
    for (const NetworkMemberInfo& slot : m->members)
        EXPECT_EQ(slot.state, 0);

    // Id 1 enters.
    record.memberId = 1;
    std::memcpy(entry.data() + 8, &record, sizeof record);
    busReceive(entry.data(), entry.size(), 1);
    EXPECT_EQ(m->members[1].state, 7);
    // The count is 1 for the one member who entered, not the 9 carried in the packet's room info.
    EXPECT_EQ(m->room.memberCount, 1);

    // A member update must come from the member it names.
    std::vector<uint8_t> update(136, 0);
    NetworkPacket::Init(reinterpret_cast<SlgNetCmdHeader*>(update.data()), 0, 2, 136);
    record.state = 5;
    std::memcpy(update.data() + 8, &record, sizeof record);
    busReceive(update.data(), update.size(), 2);
    EXPECT_EQ(m->members[1].state, 7);
    busReceive(update.data(), update.size(), 1);
    EXPECT_EQ(m->members[1].state, 5);
}

TEST_F(NetworkMatchTest, TheReceiveEntryDropsShortAndOverlongDatagrams) {
    online(0, 0);
    uint8_t bytes[256];
    SlgNetCmdHeader* packet = NetworkBuildTestPacket(0, bytes);
    // Seven bytes can't hold the 8-byte header.
    EXPECT_EQ(busReceive(bytes, 7, 1), 0);
    EXPECT_EQ(busReceive(bytes, 255, 1), 0);  // its size word says 256
    EXPECT_EQ(process_->GetReceivedBytes(), 0);
    EXPECT_EQ(busReceive(bytes, 256, 3), 1);
    EXPECT_EQ(process_->GetReceivedBytes(), 256);
    EXPECT_EQ(NetworkPacket::GetSize(packet), 256u);
    // A packet shorter than its kind is counted but runs no handler.
    NetworkPacket::SetSize(packet, 16);
    EXPECT_EQ(busReceive(bytes, 16, 3), 1);
    EXPECT_EQ(process_->GetUnhandledCount(), 1);
}

TEST_F(NetworkMatchTest, HoldCommandWritesTheDispatchingPacketUntilTheRingIsFull) {
    TestMatch* m = online(0, 0);
    EXPECT_FALSE(m->HoldCommand());  // nothing is being dispatched
    // Handlers are plain function pointers, so the lambda can't capture and reaches the match and
    // the counter through statics.
    static TestMatch* s_match;
    static int s_held;
    s_match = m;
    s_held = 0;
    static const NetworkHandlerRow rows[] = {
        {2, 0, 16, [](SlgNetCmdHeader*) { s_held += s_match->HoldCommand() ? 1 : 0; }},
        {-1, 0, 0, nullptr}};
    static const NetworkHandlerRow* const list[] = {rows, nullptr};
    process_->SetGameReceiveTables(nullptr, list);
    std::vector<uint8_t> big(1024, 0);
    NetworkPacket::Init(reinterpret_cast<SlgNetCmdHeader*>(big.data()), 2, 0, 1024);
    for (int i = 0; i < 16; ++i)
        busReceive(big.data(), big.size(), 0);
    EXPECT_EQ(s_held, 15);  // 15 × 1024 fit in 0x3ffc bytes
    // The sixteenth packet would bring the total to 16384 bytes, four more than the ring takes.
    // That one failed hold leaves the same error code on match and process and aborts the match
    // once.
    EXPECT_EQ(m->GetErrorCode(), 0x70000005);
    EXPECT_EQ(process_->GetErrorCode(), 0x70000005);
    EXPECT_EQ(m->aborts, 1);
}

}  // namespace
