/*
 * Presses buttons on the network test screen through Step and sends test packets straight to their
 * handlers, with no match installed. Offline each packet loops back at once, so the sent and
 * received counters grow together. The handlers report by printing, so the tests capture the
 * output and count phrases in it.
 */
#include <gtest/gtest.h>

#include <string>

#include "tarn/slg/core/network/NetworkTest.h"
#include "tarn/slg/core/network/tests/NetworkTestSupport.h"

namespace {

using NetworkTestScreenTest = NetworkFixture;

TEST_F(NetworkTestScreenTest, OfflineUpPressesLoopThePatternPacketBack) {
    auto* screen = new NetworkTest(process_);
    screen->Step(0x2, 0);  // menu cursor down to "ONLINE TEST" and back up
    screen->Step(0x1, 0);
    screen->Step(0x20, 0);  // circle: "OFFLINE TEST"
    ASSERT_EQ(screen->GetMode(), NetworkTest::kOffline);
    EXPECT_STREQ(NetworkTest::ModeName(screen->GetMode()), "MODE_OFFLINE");
    const std::string out = capture([&] {
        for (int i = 1; i <= 3; ++i) {
            screen->Step(0x1, 0);
            // One press sends one 256-byte packet, so the third leaves both counters at 768.
            EXPECT_EQ(process_->GetSentBytes(), 256 * i);
            EXPECT_EQ(process_->GetReceivedBytes(), 256 * i);
        }
        screen->Step(0x2, 0);  // (1, 1): the leader's packet of 40 bytes, no action
        screen->Step(0x4, 0);  // (1, 2)
    });
    EXPECT_EQ(count(out, "invalid"), 0);
    EXPECT_EQ(process_->GetSentBytes(), 768 + 80);
    EXPECT_EQ(process_->GetReceivedBytes(), 768 + 80);
    // Zero here means that each packet kind sent by the presses found a handler that accepted its
    // size.
    EXPECT_EQ(process_->GetUnhandledCount(), 0);
    screen->Step(0x10, 0);
    EXPECT_EQ(screen->GetMode(), NetworkTest::kMenu);
}

TEST_F(NetworkTestScreenTest, TheTestPacketHandlersCheckTheirPatterns) {
    uint8_t bytes[256];
    SlgNetCmdHeader* packet = NetworkBuildTestPacket(0, bytes);
    // Flips one payload bit and leaves the header alone, so the packet is still dispatched and
    // only the pattern check fails.
    bytes[100] ^= 1;
    std::string out = capture([&] { NetworkSendPacket(packet); });
    EXPECT_EQ(count(out, "ReceiveSampleTestCC: invalid."), 1);

    // The variable packet: a size of 12 checks nothing; a wrong value is reported.
    int32_t words[6] = {0, 0, 7, 0, 1, 5};
    NetworkPacket::Init(reinterpret_cast<SlgNetCmdHeader*>(words), 1, 3, 12);
    out = capture([&] { NetworkSendPacket(reinterpret_cast<SlgNetCmdHeader*>(words)); });
    EXPECT_EQ(count(out, "invalid"), 0);
    EXPECT_EQ(count(out, "valid. number = 7"), 1);
    // Only the size word changes: at 24 bytes the three values belong to the packet and are
    // checked.
    NetworkPacket::SetSize(reinterpret_cast<SlgNetCmdHeader*>(words), 24);
    out = capture([&] { NetworkSendPacket(reinterpret_cast<SlgNetCmdHeader*>(words)); });
    EXPECT_EQ(count(out, "ReceiveSampleTestCCVariable: invalid."), 1);
    // Shorter than 12: not handled.
    NetworkPacket::SetSize(reinterpret_cast<SlgNetCmdHeader*>(words), 8);
    out = capture([&] { NetworkSendPacket(reinterpret_cast<SlgNetCmdHeader*>(words)); });
    EXPECT_EQ(count(out, "number"), 0);
}

}  // namespace
