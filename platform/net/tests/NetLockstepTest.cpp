// Two handhelds in two processes taking turns (adhoc_lockstep): they match, one sends packets
// over PTP to the other, and the peer stops. Each side writes down when, in virtual time, each
// matching event and each received piece came; two rounds must give the same trace on both
// sides, which the paced clock of a run without turns cannot promise.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/net/tests/NetTestHelpers.h"

namespace {

// The peer therefore expects 60 * 1044 = 62640 bytes, a number the test below repeats as text. A
// packet's number fills its bytes, so more than 256 packets would repeat fill values.
constexpr int kPackets = 60;
constexpr int kPacketSize = 1044;

const uint8_t kMacA[6] = {0x02, 0, 0, 0, 0, 0x2A};
const uint8_t kMacB[6] = {0x02, 0, 0, 0, 0, 0x2B};

std::string g_trace;

// One line per entry: the time, a space, the text, a newline. The searches in the test include
// that space and newline, so they match a whole entry and not a part of one.
void note(const std::string& what) {
    g_trace += std::to_string(host::nowUs()) + " " + what + "\n";
}

// A sends kPackets packets to B's port 5; B receives them and then stops its matching.
void runSide(const uint8_t* own, const uint8_t* other, bool lead, const std::string& group) {
    g_trace.clear();
    host::startGuestThread("side", [=] {
        using namespace nettest;
        // An early way out has to request the stop itself, since that request is what ends
        // runScheduler below; the comma expression still makes the lambda return 0.
        if (!joinGroup(group))
            return note("no group"), host::requestStop(), 0;
        sceNetAdhocMatchingInit(0x8000);
        const int id =
            sceNetAdhocMatchingCreate(3, 16, 7, 1024, 100000, 100000, 5, 50000, matchHandler);
        std::vector<uint8_t> hello(128, own[5]);
        sceNetAdhocMatchingStart(id, 16, 4096, 16, 0, 128, hello.data());
        SceNetEtherAddr otherAddr, ownAddr;
        std::memcpy(otherAddr.data, other, 6);
        std::memcpy(ownAddr.data, own, 6);
        // The lead selects its target on the peer's hello, which asks; the other side waits for
        // that request, so its SelectTarget accepts instead of asking as well.
        const int ask = lead ? PSP_ADHOC_MATCHING_EVENT_HELLO : PSP_ADHOC_MATCHING_EVENT_REQUEST;
        if (!waitFor([&] { return sawMatchEvent(ask, other); }, 10000))
            return note("no peer"), host::requestStop(), 0;
        sceNetAdhocMatchingSelectTarget(id, &otherAddr, 0, nullptr);
        waitFor([&] { return sawMatchEvent(PSP_ADHOC_MATCHING_EVENT_ESTABLISHED, other); }, 10000);
        for (const Event& e : matchEvents())
            note("event " + std::to_string(e.event));
        note("established");
        if (lead) {
            const int s = sceNetAdhocPtpOpen(&ownAddr, 3, &otherAddr, 5, 8192, 500000, 20, 0);
            int r = -1;
            // The peer may not be listening yet, hence up to 200 tries. A time-out (0x80410715)
            // has already used its 30 ms; another error may come back at once, so the delay gives
            // it the same pace.
            for (int i = 0; i < 200 && r != 0; ++i) {
                r = sceNetAdhocPtpConnect(s, 30000, 0);
                if (r != 0 && r != int(0x80410715))
                    sceKernelDelayThread(30000);
            }
            note("connected " + std::to_string(r));
            uint8_t packet[kPacketSize];
            // n moves on only after a successful send, so a packet that timed out is tried again
            // with the same fill.
            for (int n = 0; n < kPackets;) {
                std::memset(packet, n, sizeof packet);
                int len = kPacketSize;
                if (sceNetAdhocPtpSend(s, packet, &len, 30000, 0) == 0)
                    ++n;
            }
            note("sent");
            waitFor([&] { return sawMatchEvent(PSP_ADHOC_MATCHING_EVENT_BYE, other); }, 10000);
            note(sawMatchEvent(PSP_ADHOC_MATCHING_EVENT_BYE, other) ? "bye" : "no bye");
        } else {
            const int listener = sceNetAdhocPtpListen(&ownAddr, 5, 8192, 500000, 20, 1, 0);
            int c = -1;
            for (int i = 0; i < 200 && c < 0; ++i)
                c = sceNetAdhocPtpAccept(listener, nullptr, nullptr, 30000, 0);
            note("accepted");
            int got = 0, bad = 0;
            uint8_t buf[4096];
            // Data comes as a byte stream, so a piece may end inside a packet. The limit counts
            // failed receives, not pieces: 2000 time-outs of 30 ms are about 60 s of virtual time.
            for (int waits = 0; got < kPackets * kPacketSize && waits < 2000;) {
                int len = sizeof buf;
                const int r = sceNetAdhocPtpRecv(c, buf, &len, 30000, 0);
                if (r != 0) {
                    ++waits;
                    continue;
                }
                // The position in the whole stream gives the expected value: with got at 1000, the
                // byte at i = 44 is number 1044, the first of packet 1, and must hold 1.
                for (int i = 0; i < len; ++i)
                    bad += buf[i] != uint8_t((got + i) / kPacketSize);
                got += len;
                note("piece " + std::to_string(len));
            }
            note("received " + std::to_string(got) + " bad " + std::to_string(bad));
            // The stop sends the goodbye the lead waits for. The wait after it has a condition
            // that is never true, so it leaves 200 ms for that before leaveAll takes the group
            // down.
            sceNetAdhocMatchingStop(id);
            waitFor([] { return false; }, 200);
        }
        leaveAll();
        host::requestStop();
        return 0;
    });
    host::runScheduler();
}

bool setUpSide(const uint8_t* own, const std::string& portBase, const std::string& lockstep) {
    char mac[18];
    std::snprintf(mac, sizeof(mac), "%02x:%02x:%02x:%02x:%02x:%02x", own[0], own[1], own[2], own[3],
                  own[4], own[5]);
    nettest::freshHandheld(
        {std::string("mac=") + mac, "adhoc_port_base=" + portBase, "adhoc_lockstep=" + lockstep});
    std::string error;
    const bool ok = host::startNetLockstep(error);
    EXPECT_TRUE(ok) << error;
    return ok;
}

std::string readFile(const std::string& path) {
    std::ifstream f(path);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

TEST(NetLockstep, TwoRoundsGiveTheSameTraceOnBothSides) {
    const std::string group = nettest::testGroup();
    std::string own[2], peer[2];
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // Each round on ports of its own (channel 1 uses 32 from the base), so nothing of the
        // first is heard in the second.
        const std::string portBase = std::to_string(nettest::testPortBase() + 32 * round);
        // Lies past the port ranges of both rounds: they use base to base + 63, the lockstep ports
        // are base + 64 and base + 65.
        const std::string lockstep = std::to_string(nettest::testPortBase() + 64 + round);
        const std::string tracePath =
            std::string(TEST_TMP_ROOT) + "/peer" + std::to_string(round) + ".txt";
        const pid_t pid = nettest::spawnPeerTest(
            "NetLockstep.PeerSide",
            {"NET_LOCKSTEP_GROUP=" + group, "NET_LOCKSTEP_PORT_BASE=" + portBase,
             "NET_LOCKSTEP_PORT=" + lockstep, "NET_LOCKSTEP_TRACE=" + tracePath});
        ASSERT_GT(pid, 0);
        ASSERT_TRUE(setUpSide(kMacA, portBase, lockstep));
        runSide(kMacA, kMacB, true, group);
        nettest::endHandheld();
        const int status = nettest::reapPeer(pid, 30000);
        // A gtest process exits with 0 only when its tests passed, so a failed check on the peer's
        // side shows up here.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        own[round] = g_trace;
        peer[round] = readFile(tracePath);
    }
    // The lead saw the link, sent everything and saw the peer go; the peer got every byte.
    EXPECT_NE(own[0].find(" established\n"), std::string::npos) << own[0];
    EXPECT_NE(own[0].find(" connected 0\n"), std::string::npos) << own[0];
    EXPECT_NE(own[0].find(" bye\n"), std::string::npos) << own[0];
    EXPECT_NE(peer[0].find(" received 62640 bad 0\n"), std::string::npos) << peer[0];
    EXPECT_EQ(own[0], own[1]);
    EXPECT_EQ(peer[0], peer[1]);
}

// The peer's side, run only in the process the test above starts.
TEST(NetLockstep, PeerSide) {
    const char* group = std::getenv("NET_LOCKSTEP_GROUP");
    // In an ordinary run of the whole suite the variable is not set, and there is no partner to
    // take turns with.
    if (group == nullptr)
        GTEST_SKIP() << "the peer process of NetLockstep.TwoRoundsGiveTheSameTraceOnBothSides";
    ASSERT_TRUE(
        setUpSide(kMacB, std::getenv("NET_LOCKSTEP_PORT_BASE"), std::getenv("NET_LOCKSTEP_PORT")));
    runSide(kMacB, kMacA, false, group);
    nettest::endHandheld();
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // process ends and the parent reads it.
    std::ofstream(std::getenv("NET_LOCKSTEP_TRACE")) << g_trace;
}

}  // namespace
