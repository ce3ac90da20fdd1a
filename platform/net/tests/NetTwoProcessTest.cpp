// Two handhelds in two processes on loopback: they find each other, match, open a PTP
// connection each way, exchange thousands of packets both ways, and see the other end go (bye
// when it stops, timeout when it is killed). The test starts its own binary again as the peer.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/net/tests/NetTestHelpers.h"

namespace {

constexpr int kPackets = 3000;
constexpr int kPacketSize = 1044;
constexpr unsigned kStepUs = 30000;
constexpr int kTries = 350;

const uint8_t kMacA[6] = {0x02, 0, 0, 0, 0, 0x0A};
const uint8_t kMacB[6] = {0x02, 0, 0, 0, 0, 0x0B};

struct Result {
    bool matched = false;
    bool acceptBeforeEstablished = false;
    int sent = 0;
    int received = 0;
    int bad = 0;  // packets out of order or with wrong contents
    bool sawEnd = false;
    bool ptpEnded = false;
};

Result g_result;

void fillPacket(uint8_t* p, uint32_t seq, uint8_t from) {
    std::memcpy(p, &seq, 4);
    p[4] = from;
    for (int i = 5; i < kPacketSize; ++i)
        p[i] = static_cast<uint8_t>(seq * 7 + uint32_t(i) * 13 + from);
}

// Sends kPackets packets through a connection it opens to the peer's port 5.
int senderBody(const uint8_t* own, const uint8_t* other) {
    SceNetEtherAddr src, dst;
    std::memcpy(src.data, own, 6);
    std::memcpy(dst.data, other, 6);
    int id = sceNetAdhocPtpOpen(&src, 3, &dst, 5, 8192, 500000, 20, 0);
    bool connected = false;
    for (int i = 0; i < kTries && !connected && id > 0; ++i) {
        const int r = sceNetAdhocPtpConnect(id, kStepUs, 0);
        if (r == 0)
            connected = true;
        else if (r != int(0x80410715))
            sceKernelDelayThread(kStepUs);  // refused (no listener yet): try again
    }
    if (!connected)
        return 1;
    uint8_t packet[kPacketSize];
    for (uint32_t seq = 0; seq < uint32_t(kPackets);) {
        fillPacket(packet, seq, own[5]);
        int len = kPacketSize;
        const int r = sceNetAdhocPtpSend(id, packet, &len, kStepUs, 0);
        if (r == 0 && len == kPacketSize) {
            ++seq;
            ++g_result.sent;
        } else if (r != int(0x80410715)) {
            return 1;
        }
    }
    for (int i = 0; i < kTries && sceNetAdhocPtpFlush(id, kStepUs, 0) == int(0x80410715); ++i) {
    }
    return 0;
}

// Accepts the peer's connection on port 5 and reads kPackets packets, checking each.
int receiverBody(const uint8_t* own, const uint8_t* other, int* conn) {
    SceNetEtherAddr src;
    std::memcpy(src.data, own, 6);
    const int listener = sceNetAdhocPtpListen(&src, 5, 8192, 500000, 20, 1, 0);
    int id = -1;
    for (int i = 0; i < kTries && id < 0; ++i) {
        SceNetEtherAddr peer{};
        uint16_t port = 0;
        id = sceNetAdhocPtpAccept(listener, &peer, &port, kStepUs, 0);
        if (id >= 0 && (std::memcmp(peer.data, other, 6) != 0 || port != 3))
            ++g_result.bad;
    }
    if (id < 0)
        return 1;
    *conn = id;
    uint8_t packet[kPacketSize];
    uint8_t expected[kPacketSize];
    int got = 0;
    for (int waits = 0; g_result.received < kPackets && waits < 2000;) {
        int len = kPacketSize - got;
        const int r = sceNetAdhocPtpRecv(id, packet + got, &len, kStepUs, 0);
        if (r == int(0x80410715)) {
            ++waits;
            continue;
        }
        if (r != 0)
            return 1;
        got += len;
        if (got < kPacketSize)
            continue;
        got = 0;
        fillPacket(expected, uint32_t(g_result.received), other[5]);
        if (std::memcmp(packet, expected, kPacketSize) != 0)
            ++g_result.bad;
        ++g_result.received;
    }
    return 0;
}

bool waitThreadEnd(SceUID thread) {
    SceUInt timeout = 60000000;
    return sceKernelWaitThreadEnd(thread, &timeout) >= 0;
}

// One handheld's run. `lead` asks the other; `role` says how the peer's side ends.
void runSide(const uint8_t* own, const uint8_t* other, bool lead, const std::string& role,
             const std::string& group, pid_t peer) {
    g_result = {};
    host::startGuestThread("side", [=] {
        using namespace nettest;
        if (!joinGroup(group))
            return host::requestStop(), 0;
        sceNetAdhocMatchingInit(0x8000);
        const int id =
            sceNetAdhocMatchingCreate(3, 16, 7, 1024, 100000, 100000, 5, 50000, matchHandler);
        std::vector<uint8_t> hello(128, own[5]);
        sceNetAdhocMatchingStart(id, 16, 4096, 16, 0, 128, hello.data());
        SceNetEtherAddr otherAddr;
        std::memcpy(otherAddr.data, other, 6);
        // The lead asks once it has heard the other's hello; the other accepts the request
        // (which may come before any hello of the lead's).
        const int ask = lead ? PSP_ADHOC_MATCHING_EVENT_HELLO : PSP_ADHOC_MATCHING_EVENT_REQUEST;
        bool ok = waitFor([&] { return sawMatchEvent(ask, other); }, 10000) &&
                  sceNetAdhocMatchingSelectTarget(id, &otherAddr, 0, nullptr) == 0;
        ok = ok &&
             waitFor([&] { return sawMatchEvent(PSP_ADHOC_MATCHING_EVENT_ESTABLISHED, other); },
                     10000);
        g_result.matched = ok;
        if (lead) {
            int accept = -1, established = -1;
            for (size_t i = 0; i < matchEvents().size(); ++i) {
                if (matchEvents()[i].event == PSP_ADHOC_MATCHING_EVENT_ACCEPT && accept < 0)
                    accept = int(i);
                if (matchEvents()[i].event == PSP_ADHOC_MATCHING_EVENT_ESTABLISHED)
                    established = int(i);
            }
            g_result.acceptBeforeEstablished = accept >= 0 && accept < established;
        }
        if (!ok)
            return host::requestStop(), 0;

        static int conn = -1;
        conn = -1;
        const SceUID rx = host::startGuestThread(
            "rx", [=] { return receiverBody(own, other, &conn); }, 40, 0x2000);
        const SceUID tx = host::startGuestThread(
            "tx", [=] { return senderBody(own, other); }, 40, 0x2000);
        waitThreadEnd(rx);
        waitThreadEnd(tx);

        if (lead) {
            if (role == "kill")
                kill(peer, SIGKILL);
            const int end =
                role == "kill" ? PSP_ADHOC_MATCHING_EVENT_TIMEOUT : PSP_ADHOC_MATCHING_EVENT_BYE;
            g_result.sawEnd = waitFor([&] { return sawMatchEvent(end, other); }, 10000);
            g_result.ptpEnded = waitFor(
                [&] {
                    uint8_t b[16];
                    int len = sizeof(b);
                    return sceNetAdhocPtpRecv(conn, b, &len, 0, 1) == int(0x8041070C);
                },
                5000);
        } else if (role == "kill") {
            // Waits to be killed; ends on its own only when the lead never does it.
            waitFor([] { return false; }, 30000);
        } else {
            // Until the lead has all our packets: then the stop says bye.
            waitFor([&] { return false; }, 300);
            sceNetAdhocMatchingStop(id);
        }
        leaveAll();
        host::requestStop();
        return 0;
    });
    host::runScheduler();
}

void setUpSide(const uint8_t* own, const std::string& portBase) {
    char mac[18];
    std::snprintf(mac, sizeof(mac), "%02x:%02x:%02x:%02x:%02x:%02x", own[0], own[1], own[2], own[3],
                  own[4], own[5]);
    nettest::freshHandheld({std::string("mac=") + mac, "adhoc_port_base=" + portBase,
                            std::string("nickname=Side") + char('A' + own[5] - 0x0A)});
}

TEST(NetTwoProcess, MatchExchangeByeAndTimeout) {
    const std::string group = nettest::testGroup();
    const std::string portBase = std::to_string(nettest::testPortBase());
    for (const std::string role : {"bye", "kill"}) {
        SCOPED_TRACE(role);
        setUpSide(kMacA, portBase);
        const pid_t peer = nettest::spawnPeerTest(
            "NetTwoProcess.PeerSide",
            {"NET_PEER_ROLE=" + role, "NET_PEER_GROUP=" + group, "NET_PEER_PORT_BASE=" + portBase});
        ASSERT_GT(peer, 0);
        runSide(kMacA, kMacB, true, role, group, peer);
        nettest::endHandheld();
        const int status = nettest::reapPeer(peer, 20000);
        EXPECT_TRUE(g_result.matched);
        EXPECT_TRUE(g_result.acceptBeforeEstablished);
        EXPECT_EQ(g_result.sent, kPackets);
        EXPECT_EQ(g_result.received, kPackets);
        EXPECT_EQ(g_result.bad, 0);
        EXPECT_TRUE(g_result.sawEnd);
        EXPECT_TRUE(g_result.ptpEnded);
        if (role == "bye")
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        else
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
    }
}

// The peer's side, run only in the process the test above starts.
TEST(NetTwoProcess, PeerSide) {
    const char* role = std::getenv("NET_PEER_ROLE");
    if (role == nullptr)
        GTEST_SKIP() << "the peer process of NetTwoProcess.MatchExchangeByeAndTimeout";
    setUpSide(kMacB, std::getenv("NET_PEER_PORT_BASE"));
    runSide(kMacB, kMacA, false, role, std::getenv("NET_PEER_GROUP"), 0);
    nettest::endHandheld();
    EXPECT_TRUE(g_result.matched);
    EXPECT_EQ(g_result.sent, kPackets);
    EXPECT_EQ(g_result.received, kPackets);
    EXPECT_EQ(g_result.bad, 0);
}

}  // namespace
