/*
 * Tests large data transfers in both directions without a real transport. Sending is driven by
 * calling Phase2Begin by hand, one call standing for one frame, and judged by the chunks left in a
 * connection's send ring. Receiving is driven by packets handed to busReceive and judged by the
 * bytes of a target buffer. In both cases the end callback writes to a shared log that shows how
 * often a transfer ended and with what result.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "tarn/slg/core/network/NetworkLargeData.h"
#include "tarn/slg/core/network/tests/NetworkTestSupport.h"

namespace {

// Global because the callback is a plain function pointer and cannot carry a test object; SetUp
// empties it so that no test sees another's entries.
std::vector<std::pair<uint32_t, int32_t>> g_ends;
void onEnd(uint32_t id, int32_t result) {
    g_ends.emplace_back(id, result);
}

class NetworkLargeDataTest : public NetworkFixture {
  protected:
    void SetUp() override {
        NetworkFixture::SetUp();
        g_ends.clear();
    }
    // The chunk headers written to a ring so far.
    static std::vector<NetworkLargeDataChunk> chunks(const NetworkRingBuffer& ring) {
        std::vector<NetworkLargeDataChunk> out;
        int32_t at = 0;
        // Walks from offset 0 by each packet's size word, which holds only while the ring has not
        // wrapped.
        while (at < ring.GetWritePosition()) {
            NetworkLargeDataChunk c;
            std::memcpy(&c, ring.GetData() + at, sizeof c);
            out.push_back(c);
            at += static_cast<int32_t>(c.header.size);
        }
        return out;
    }
};

TEST_F(NetworkLargeDataTest, TenThousandBytesGoInThreeChunksOnThreeFrames) {
    TestMatch* m = online(0, 0, {1});
    auto* c = new NetworkConnection(0x10000);
    m->connections[1] = c;
    std::vector<uint8_t> data(10000);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<uint8_t>(i * 7);
    auto* task = new NetworkLargeDataManage(process_);
    // The last argument is a mask of receiving members; bit 1 stands for member 1.
    task->StartSend(data.data(), 10000, 1, 4, &onEnd, 1u << 1);
    // Taken after StartSend, so the difference below counts just what the three frames sent.
    const int32_t sent = process_->GetSentBytes();
    for (int f = 0; f < 3; ++f) {
        task->Phase2Begin();
        EXPECT_EQ(static_cast<int>(chunks(c->sendRing).size()), f + 1);
    }
    const auto list = chunks(c->sendRing);
    ASSERT_EQ(list.size(), 3u);
    // 10000 splits into 4096 + 4096 + 1808, and each offset is the sum of the lengths before it.
    const int32_t lengths[] = {4096, 4096, 1808};
    const int32_t offsets[] = {0, 4096, 8192};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(list[i].length, lengths[i]);
        EXPECT_EQ(list[i].offset, offsets[i]);
        EXPECT_EQ(list[i].total, 10000);
        EXPECT_EQ(list[i].header.size, static_cast<uint32_t>(lengths[i] + 28));
        EXPECT_EQ(list[i].header.category, 0);
        EXPECT_EQ(list[i].header.id, 10);
        EXPECT_EQ(list[i].announceCategory, 1);
        EXPECT_EQ(list[i].announceId, 4);
    }
    ASSERT_EQ(g_ends.size(), 1u);
    EXPECT_EQ(g_ends[0].second, 0);
    // The 10000 data bytes plus three chunk headers of 28 bytes: 10000 + 84.
    EXPECT_EQ(process_->GetSentBytes() - sent, 10084);
}

TEST_F(NetworkLargeDataTest, ARingWith8191BytesFreeGetsNothingThatFrame) {
    TestMatch* m = online(0, 0, {2});
    // Four bytes of a ring stay free, so a capacity of 8195 offers 8191. The chunk would need just
    // 128 bytes, so it is held back by a limit on free space and not by its own size.
    auto* c = new NetworkConnection(8191 + 4);
    m->connections[2] = c;
    std::vector<uint8_t> data(100, 1);
    auto* task = new NetworkLargeDataManage(process_);
    task->StartSend(data.data(), 100, 1, 4, &onEnd, 1u << 2);
    task->Phase2Begin();
    EXPECT_EQ(c->sendRing.GetUsed(), 0);
    EXPECT_EQ(task->GetProgress(2), 0);
    EXPECT_TRUE(g_ends.empty());
    // A member that left is given up: the transfer still ends with 0.
    m->members[2].state = 9;
    task->Phase2Begin();
    ASSERT_EQ(g_ends.size(), 1u);
    EXPECT_EQ(g_ends[0].second, 0);
}

struct ChunkPacket {
    NetworkLargeDataChunk head;
    // The 64 spare bytes let the test build a chunk longer than 4096 without reading past this
    // struct.
    uint8_t data[4096 + 64];
};

TEST_F(NetworkLargeDataTest, TheReceiverTakesOnlyChunksInsideItsBuffer) {
    TestMatch* m = online(0, 1, {1});
    m->connections[1] = new NetworkConnection();
    // These are static because the handler below is a lambda used as a plain function pointer,
    // which cannot capture locals; they are set anew for each run.
    static std::vector<uint8_t> buffer;
    static uint32_t s_id;
    static uint32_t s_capacity;
    // The buffer has 300 bytes but 256 are announced as its capacity, so the 0xEE bytes from 256
    // on reveal a write past the end.
    buffer.assign(300, 0xEE);
    s_id = 0;
    s_capacity = 256;
    // A chunk with an unknown task id reaches the handler of the announce kind it names, here (5,
    // 1), which supplies the buffer.
    static const NetworkHandlerRow rows[] = {
        {5, 1, 16,
         [](SlgNetCmdHeader* a) {
             s_id = NetworkProcess::GetInstance()->CreateLargeDataReceiver(a, buffer.data(),
                                                                           s_capacity, &onEnd);
         }},
        {-1, 0, 0, nullptr}};
    static const NetworkHandlerRow* const list[] = {rows, nullptr};
    process_->SetGameReceiveTables(nullptr, list);

    auto chunk = [](uint32_t id, int32_t offset, int32_t length, int32_t total, uint32_t size) {
        ChunkPacket p = {};
        NetworkPacket::Init(&p.head.header, 0, 10, size);
        p.head.taskId = id;
        p.head.offset = offset;
        p.head.length = length;
        p.head.total = total;
        p.head.announceCategory = 5;
        p.head.announceId = 1;
        std::memset(p.data, 0x11, sizeof p.data);
        return p;
    };
    // An announce beyond the buffer creates no task.
    ChunkPacket big = chunk(0x104, 0, 100, 257, 128);
    busReceive(&big, 128, 1);
    EXPECT_EQ(s_id, 0u);
    EXPECT_EQ(process_->FindLargeDataTask(0x104), nullptr);

    ChunkPacket first = chunk(0x204, 0, 100, 256, 128);
    busReceive(&first, 128, 1);
    ASSERT_EQ(s_id, 0x204u);
    EXPECT_EQ(buffer[0], 0x11);
    EXPECT_EQ(buffer[99], 0x11);
    EXPECT_EQ(buffer[100], 0xEE);

    // Rejected: negative offset, over 4096, past the announced length, more than the packet
    // carries; each writes nothing.
    struct Bad {
        int32_t offset, length, total;
        uint32_t size;
    };
    // In the third row 200 + 57 = 257 passes the end by one; in the fourth 200 + 40 fits, but its
    // total of 300 disagrees with the announced 256; in the fifth a size of 60 leaves 32 data
    // bytes for a claimed 50.
    const Bad bad[] = {
        {-4, 10, 256, 38},  {100, 4097, 256, 28 + 4097}, {200, 57, 256, 85},
        {200, 40, 300, 68}, {100, 50, 256, 60},
    };
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.offset);
        ChunkPacket p = chunk(0x204, b.offset, b.length, b.total, b.size);
        busReceive(&p, std::min<size_t>(b.size, sizeof p), 1);
        EXPECT_EQ(buffer[100], 0xEE);
        EXPECT_EQ(buffer[255], 0xEE);
        EXPECT_TRUE(g_ends.empty());
    }
    // 100 + 156 = 256 fills the rest exactly, so the transfer ends with 0 and byte 256 keeps its
    // guard value.
    ChunkPacket last = chunk(0x204, 100, 156, 256, 28 + 156);
    busReceive(&last, 28 + 156, 1);
    EXPECT_EQ(buffer[255], 0x11);
    EXPECT_EQ(buffer[256], 0xEE);
    ASSERT_EQ(g_ends.size(), 1u);
    EXPECT_EQ(g_ends[0], std::make_pair(0x204u, 0));

    // A data chunk addressed to a sending task is not written.
    std::vector<uint8_t> data(64, 3);
    auto* sender = new NetworkLargeDataManage(process_, 0x304);
    sender->StartSend(data.data(), 64, 5, 1, nullptr, 1u << 1);
    ChunkPacket toSender = chunk(0x304, 4, 8, 64, 36);
    busReceive(&toSender, 36, 1);
    EXPECT_EQ(data[4], 3);
    // A zero-length chunk from a member marks it done there.
    ChunkPacket done = chunk(0x304, 4, 0, 64, 28);
    busReceive(&done, 28, 1);
    EXPECT_EQ(sender->GetProgress(1), -1);
}

TEST_F(NetworkLargeDataTest, TaskIdsSkipZeroAndFinishRunsOnce) {
    // Counting on from the highest value wraps to 0, which is skipped, so the task gets count 1
    // and the id 1 << 2 = 4.
    NetworkLargeDataManage::SetIdCounter(0xFFFFFFFFu);
    auto* task = new NetworkLargeDataManage(process_);
    EXPECT_EQ(task->GetTaskId(), 1u << 2);
    uint8_t buffer[4];
    task->StartReceive(1, buffer, 4, &onEnd);
    task->Finish(1);
    // The second call has no effect: the log keeps one entry, with the first result.
    task->Finish(0);
    ASSERT_EQ(g_ends.size(), 1u);
    EXPECT_EQ(g_ends[0].second, 1);
    // Offline (no match) a transfer ends with 1 at its next update.
    auto* other = new NetworkLargeDataManage(process_);
    other->StartReceive(1, buffer, 4, &onEnd);
    other->Phase2Begin();
    ASSERT_EQ(g_ends.size(), 2u);
    EXPECT_EQ(g_ends[1].second, 1);
}

}  // namespace
