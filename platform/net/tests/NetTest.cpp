/*
 * Checks ad hoc networking from the packet parsers up to a running group. The parser tests feed in
 * bytes made by the fixture builders; the call tests drive one handheld and compare return codes
 * and virtual times. In the group tests a guest thread makes the PSP calls while the test plays
 * the others over loopback: FakePeer sends datagrams to the handheld's datagram port, and
 * tcpToGate opens stream connections to its gate. Waiting through waitFor lets the socket service
 * handle them. Such a test runs freshHandheld, the guest thread under runScheduler, leaveAll,
 * requestStop and endHandheld in that order.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/net/NetPacket.h"
#include "platform/net/tests/NetTestHelpers.h"
#include "tools/netfixtures/NetPacketBuilder.h"

namespace {

using netfixtures::DatagramFields;
using netfixtures::Mac;

// Starts from one valid record and breaks one thing at a time, so a wrong verdict points at a
// single rule of the parser.
TEST(NetPacket, ReaderTakesOnlyWellFormedRecords) {
    DatagramFields good;
    good.kind = 2;
    good.group = "QM4PSP";
    good.matchPort = 7;
    good.opt = {1, 2, 3, 4, 5};
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        bool ok;
    };
    // Works on a copy, so a change made for one case does not carry over into the next.
    auto with = [&](auto change) {
        DatagramFields s = good;
        change(s);
        return netfixtures::datagram(s);
    };
    std::vector<uint8_t> longer = netfixtures::datagram(good);
    longer.push_back(0);
    std::vector<uint8_t> cut = netfixtures::datagram(good);
    cut.resize(20);
    // A datagram is a 32-byte header and exactly optLen bytes of data, 1024 at most: with 5 data
    // bytes, a length of 6, a length of 0 or one byte more at the end is refused. A source address
    // must not be zero or have the group bit (lowest bit of the first byte, as in 0x03) set, and
    // after the first zero in the group name only zeros may follow.
    const std::vector<Case> cases = {
        {"good", netfixtures::datagram(good), true},
        {"no data, kind depart", with([](DatagramFields& s) { s.kind = 11, s.opt.clear(); }), true},
        {"header cut", cut, false},
        {"empty", {}, false},
        {"a byte past the data", longer, false},
        {"data shorter than its length", with([](DatagramFields& s) { s.optLen = 6; }), false},
        {"length 0 with data", with([](DatagramFields& s) { s.optLen = 0; }), false},
        {"magic", with([](DatagramFields& s) { s.magic = 0x4844414F; }), false},
        {"version", with([](DatagramFields& s) { s.version = 2; }), false},
        {"kind 0", with([](DatagramFields& s) { s.kind = 0; }), false},
        {"kind 12", with([](DatagramFields& s) { s.kind = 12; }), false},
        {"data over 1024", with([](DatagramFields& s) { s.opt.assign(1025, 7); }), false},
        {"data of 1024", with([](DatagramFields& s) { s.opt.assign(1024, 7); }), true},
        {"group source", with([](DatagramFields& s) { s.src = {0x03, 0, 0, 0, 0, 1}; }), false},
        {"zero source", with([](DatagramFields& s) { s.src = {}; }), false},
        {"group name not padded",
         with([](DatagramFields& s) { s.group = std::string("AB\0C", 4); }), false},
    };
    for (const Case& c : cases) {
        net::Datagram d;
        EXPECT_EQ(net::parseDatagram(c.bytes.data(), c.bytes.size(), d), c.ok) << c.what;
        if (c.ok) {
            // The data is not copied: opt points into the caller's bytes just behind the header,
            // so those bytes must outlive the Datagram.
            EXPECT_EQ(d.header.optLen + 32u, c.bytes.size()) << c.what;
            EXPECT_EQ(d.opt, c.bytes.data() + 32) << c.what;
        }
    }
    net::Datagram d;
    const std::vector<uint8_t> g = netfixtures::datagram(good);
    ASSERT_TRUE(net::parseDatagram(g.data(), g.size(), d));
    EXPECT_EQ(d.kind(), net::Kind::Hello);
    EXPECT_EQ(d.header.matchPort, 7);
    EXPECT_EQ(std::string(d.header.group, 6), "QM4PSP");

    netfixtures::PtpHeaderFields ph;
    net::PtpHeader h;
    std::vector<uint8_t> b = netfixtures::ptpHeader(ph);
    ASSERT_EQ(b.size(), 20u);
    ASSERT_TRUE(net::parsePtpHeader(b.data(), b.size(), h));
    EXPECT_EQ(h.srcPort, 3);
    EXPECT_EQ(h.dstPort, 5);
    // The length must be exactly 20: one byte less and one byte more are both refused.
    EXPECT_FALSE(net::parsePtpHeader(b.data(), 19, h));
    b.push_back(0);
    EXPECT_FALSE(net::parsePtpHeader(b.data(), b.size(), h));
    // The lambdas capture nothing, so they convert to one function pointer type and fit in one
    // list. Each gets a fresh valid header and breaks one field: magic, target port, target
    // address or source address.
    for (auto change : std::vector<void (*)(netfixtures::PtpHeaderFields&)>{
             [](netfixtures::PtpHeaderFields& s) { s.magic = 1; },
             [](netfixtures::PtpHeaderFields& s) { s.dstPort = 0; },
             [](netfixtures::PtpHeaderFields& s) { s.dst = {}; },
             [](netfixtures::PtpHeaderFields& s) { s.src = {0x01, 0, 0, 0, 0, 0}; }}) {
        netfixtures::PtpHeaderFields s;
        change(s);
        const std::vector<uint8_t> bad = netfixtures::ptpHeader(s);
        EXPECT_FALSE(net::parsePtpHeader(bad.data(), bad.size(), h));
    }
}

TEST(NetSettings, MacFromTheSettingOrTheNicknameAndTheHostSettings) {
    // Brings up a new handheld with just these settings and returns the address it reports, so two
    // calls can be compared without state left from the first.
    auto mac = [](std::vector<std::string> settings) {
        nettest::freshHandheld(std::move(settings));
        EXPECT_TRUE(nettest::netUp());
        SceNetEtherAddr a{};
        EXPECT_EQ(sceNetGetLocalEtherAddr(&a), 0);
        return std::vector<uint8_t>(a.data, a.data + 6);
    };
    EXPECT_EQ(mac({"mac=02:1a:2B:3c:4D:5e"}),
              (std::vector<uint8_t>{0x02, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E}));
    // The address is derived from the nickname: the same name must give the same address again,
    // another name another one. The first byte 0x02 marks a locally administered address of a
    // single station.
    const std::vector<uint8_t> a = mac({"nickname=Alice"});
    const std::vector<uint8_t> b = mac({"nickname=Bob"});
    EXPECT_EQ(a[0], 0x02);
    EXPECT_EQ(b[0], 0x02);
    EXPECT_NE(a, b);
    EXPECT_EQ(mac({"nickname=Alice"}), a);
    EXPECT_EQ(mac({}), mac({"nickname=Player"}));

    // In turn: five bytes, seven bytes, the wrong separator, a digit that is not hexadecimal, the
    // group bit set, all zero.
    for (const char* bad :
         {"mac=02:00:00:00:00", "mac=02:00:00:00:00:01:02", "mac=02-00-00-00-00-01",
          "mac=0g:00:00:00:00:01", "mac=01:00:00:00:00:01", "mac=00:00:00:00:00:00"}) {
        nettest::freshHandheld({bad});
        std::string error;
        EXPECT_FALSE(host::checkSystemParamSettings(error)) << bad;
        // A run that reads it anyway falls back to the nickname's address.
        EXPECT_EQ(mac({bad}), mac({}));
    }
    struct Setting {
        const char* text;
        bool ok;
    };
    // The port base is tried on both sides of its limits, 1024 and 65439. Channel 11 uses base +
    // 64 to base + 95, so the highest base ends at 65534 and still fits a port number. An exponent
    // is no number here, and an address needs all four numeric parts.
    for (const Setting& c :
         {Setting{"adhoc_port_base=1024", true}, Setting{"adhoc_port_base=65439", true},
          Setting{"adhoc_port_base=1023", false}, Setting{"adhoc_port_base=65440", false},
          Setting{"adhoc_port_base=3e4", false}, Setting{"adhoc_address=192.168.1.255", true},
          Setting{"adhoc_address=192.168.1", false}, Setting{"adhoc_address=lan", false}}) {
        nettest::freshHandheld({c.text});
        std::string error;
        EXPECT_EQ(host::checkSystemParamSettings(error), c.ok) << c.text;
    }
    nettest::endHandheld();
}

// Goes from nothing loaded to everything shut down and tries calls too early, twice and with bad
// arguments on the way. It runs without the scheduler, so the PTP calls that could wait are made
// with their last argument, nonblock, set to 1.
TEST(NetCalls, OrderAndArgumentCodes) {
    nettest::freshHandheld({"mac=02:00:00:00:00:01"});
    SceNetEtherAddr own{{0x02, 0, 0, 0, 0, 0x01}};
    SceNetEtherAddr other{{0x02, 0, 0, 0, 0, 0x02}};
    SceNetAdhocctlAdhocId product{};
    EXPECT_EQ(sceNetAdhocInit(), int(0x8002013A));  // the ad hoc module not loaded
    EXPECT_EQ(sceUtilityLoadModule(PSP_MODULE_NET_COMMON), 0);
    EXPECT_EQ(sceUtilityLoadModule(PSP_MODULE_NET_ADHOC), 0);
    // The module is loaded now, but sceNetInit has not run: starting ad hoc and shutting the net
    // down fail with the same code.
    EXPECT_EQ(sceNetAdhocInit(), int(0x80410002));
    EXPECT_EQ(sceNetTerm(), int(0x80410002));
    EXPECT_EQ(sceNetInit(0x20000, 40, 0, 40, 0), 0);
    EXPECT_EQ(sceNetInit(0x20000, 40, 0, 40, 0), int(0x80410001));
    // Group control and matching both need sceNetAdhocInit first and give the same code without
    // it.
    EXPECT_EQ(sceNetAdhocctlInit(4096, 30, &product), int(0x80410712));
    EXPECT_EQ(sceNetAdhocMatchingInit(0x8000), int(0x80410712));
    EXPECT_EQ(sceNetAdhocInit(), 0);
    EXPECT_EQ(sceNetAdhocInit(), int(0x80410713));
    EXPECT_EQ(sceNetAdhocctlAddHandler(nettest::ctlHandler, nullptr), int(0x80410B07));
    EXPECT_EQ(sceNetAdhocctlInit(4096, 30, &product), 0);
    EXPECT_EQ(sceNetAdhocctlInit(4096, 30, &product), int(0x80410B02));
    // There are four handler slots, numbered from 0, and the same function may take several of
    // them. The fifth is refused; a slot can be deleted once.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(sceNetAdhocctlAddHandler(nettest::ctlHandler, nullptr), i);
    EXPECT_EQ(sceNetAdhocctlAddHandler(nettest::ctlHandler, nullptr), int(0x80410B12));
    EXPECT_EQ(sceNetAdhocctlDelHandler(2), 0);
    EXPECT_EQ(sceNetAdhocctlDelHandler(2), int(0x80410B04));
    // Bytes after the first zero of a name must be zero too, the same rule the datagram parser
    // applies to the group field. An empty name is refused as well.
    SceNetAdhocctlGroupName bad{{'A', 0, 'B'}};
    EXPECT_EQ(sceNetAdhocctlConnect(&bad), int(0x80410B04));
    SceNetAdhocctlGroupName empty{};
    EXPECT_EQ(sceNetAdhocctlConnect(&empty), int(0x80410B04));
    SceNetAdhocctlPeerInfo info;
    // The address is unknown in both calls, yet the short size gives another code: the size is
    // checked before the peer is looked up.
    EXPECT_EQ(sceNetAdhocctlGetPeerInfo(&other, sizeof(info), &info), int(0x80410B09));
    EXPECT_EQ(sceNetAdhocctlGetPeerInfo(&other, sizeof(info) - 1, &info), int(0x80410B04));

    // Matching.
    auto create = [](int mode, int peers, int port, int buf, unsigned hello, unsigned keep,
                     int count, unsigned rexmt) {
        return sceNetAdhocMatchingCreate(mode, peers, port, buf, hello, keep, count, rexmt,
                                         nettest::matchHandler);
    };
    EXPECT_EQ(create(3, 16, 7, 1024, 5000000, 10000000, 3, 500000), int(0x80410813));
    EXPECT_EQ(sceNetAdhocMatchingInit(0x8000), 0);
    EXPECT_EQ(sceNetAdhocMatchingInit(0x8000), int(0x80410812));
    struct Bad {
        int mode, peers, port, buf;
        unsigned hello, keep;
        int count;
        unsigned rexmt;
    };
    // Each row is a valid set with one value out of range: mode 0 and 4, 0 and 17 peers, then zero
    // for the port, the buffer, each of the three times and the count.
    for (const Bad& b : {Bad{0, 16, 7, 1024, 1, 1, 3, 1}, Bad{4, 16, 7, 1024, 1, 1, 3, 1},
                         Bad{3, 0, 7, 1024, 1, 1, 3, 1}, Bad{3, 17, 7, 1024, 1, 1, 3, 1},
                         Bad{3, 16, 0, 1024, 1, 1, 3, 1}, Bad{3, 16, 7, 0, 1, 1, 3, 1},
                         Bad{3, 16, 7, 1024, 0, 1, 3, 1}, Bad{3, 16, 7, 1024, 1, 0, 3, 1},
                         Bad{3, 16, 7, 1024, 1, 1, 0, 1}, Bad{3, 16, 7, 1024, 1, 1, 3, 0}})
        EXPECT_EQ(create(b.mode, b.peers, b.port, b.buf, b.hello, b.keep, b.count, b.rexmt),
                  int(0x80410804))
            << b.mode << " " << b.peers << " " << b.port;
    const int id = create(3, 16, 7, 1024, 5000000, 10000000, 3, 500000);
    EXPECT_GT(id, 0);
    // The same arguments are refused while the first matching still exists.
    EXPECT_EQ(create(3, 16, 7, 1024, 5000000, 10000000, 3, 500000), int(0x80410808));
    EXPECT_EQ(sceNetAdhocMatchingStop(id), int(0x8041080E));
    // An id that was never handed out gets its own code, the one a deleted matching gives further
    // down.
    EXPECT_EQ(sceNetAdhocMatchingStart(id + 100, 16, 4096, 16, 0, 0, nullptr), int(0x80410806));
    // Hello data may be 1024 bytes long at most, and a length above zero needs a pointer.
    EXPECT_EQ(sceNetAdhocMatchingStart(id, 16, 4096, 16, 0, 1025, "x"), int(0x80410804));
    EXPECT_EQ(sceNetAdhocMatchingStart(id, 16, 4096, 16, 0, 4, nullptr), int(0x80410804));
    EXPECT_EQ(sceNetAdhocMatchingSelectTarget(id, &other, 0, nullptr), int(0x8041080E));
    EXPECT_EQ(sceNetAdhocMatchingStart(id, 16, 4096, 16, 0, 4, "helo"), 0);
    EXPECT_EQ(sceNetAdhocMatchingStart(id, 16, 4096, 16, 0, 4, "helo"), int(0x8041080D));
    // The matching runs now, so the code changes from not running to a target it has never heard.
    EXPECT_EQ(sceNetAdhocMatchingSelectTarget(id, &other, 0, nullptr), int(0x8041080F));
    EXPECT_EQ(sceNetAdhocMatchingCancelTarget(id, &other), int(0x8041080F));
    EXPECT_EQ(sceNetAdhocMatchingStop(id), 0);
    EXPECT_EQ(sceNetAdhocMatchingDelete(id), 0);
    EXPECT_EQ(sceNetAdhocMatchingDelete(id), int(0x80410806));

    // PTP.
    EXPECT_EQ(sceNetAdhocPtpOpen(&other, 3, &other, 5, 8192, 500000, 20, 0), int(0x80410702));
    // The source must be this handheld's own address and the target somebody else's; both mistakes
    // give the same code. A zero target port and a zero buffer size each have their own.
    EXPECT_EQ(sceNetAdhocPtpOpen(&own, 3, &own, 5, 8192, 500000, 20, 0), int(0x80410702));
    EXPECT_EQ(sceNetAdhocPtpOpen(&own, 3, &other, 0, 8192, 500000, 20, 0), int(0x80410703));
    EXPECT_EQ(sceNetAdhocPtpOpen(&own, 3, &other, 5, 0, 500000, 20, 0), int(0x80410704));
    const int client = sceNetAdhocPtpOpen(&own, 3, &other, 5, 8192, 500000, 20, 0);
    EXPECT_GT(client, 0);
    // Local port 3 is still held by the first socket. The listener on port 5 is protected in the
    // same way below.
    EXPECT_EQ(sceNetAdhocPtpOpen(&own, 3, &other, 5, 8192, 500000, 20, 0), int(0x8041070A));
    EXPECT_EQ(sceNetAdhocPtpListen(&own, 0, 8192, 500000, 20, 1, 0), int(0x80410703));
    const int listener = sceNetAdhocPtpListen(&own, 5, 8192, 500000, 20, 1, 0);
    EXPECT_GT(listener, 0);
    EXPECT_EQ(sceNetAdhocPtpListen(&own, 5, 8192, 500000, 20, 1, 0), int(0x8041070A));
    char buf[8] = {};
    int len = sizeof(buf);
    EXPECT_EQ(sceNetAdhocPtpSend(client, buf, &len, 0, 1), int(0x8041070B));
    EXPECT_EQ(sceNetAdhocPtpRecv(client, buf, &len, 0, 1), int(0x8041070B));
    // A listener carries no data: using it for a receive gives the code of a socket that does not
    // exist, not that of one without a connection.
    EXPECT_EQ(sceNetAdhocPtpRecv(listener, buf, &len, 0, 1), int(0x80410701));
    // The peer was never heard: the connect cannot complete.
    EXPECT_EQ(sceNetAdhocPtpConnect(client, 30000, 1), int(0x80410715));
    // Nobody is waiting to be accepted, which gives the same code as a time-out even though the
    // call does not wait.
    EXPECT_EQ(sceNetAdhocPtpAccept(listener, nullptr, nullptr, 30000, 1), int(0x80410715));
    EXPECT_EQ(sceNetAdhocPtpClose(client, 0), 0);
    EXPECT_EQ(sceNetAdhocPtpClose(client, 0), int(0x80410701));

    // Also closes the listener that was left open and ends group control, as the next two codes
    // show: an unknown socket, and the code AddHandler gave before sceNetAdhocctlInit.
    EXPECT_EQ(sceNetAdhocTerm(), 0);
    EXPECT_EQ(sceNetAdhocPtpClose(listener, 0), int(0x80410701));
    EXPECT_EQ(sceNetAdhocctlTerm(), int(0x80410B07));
    EXPECT_EQ(sceNetTerm(), 0);
    nettest::endHandheld();
}

// A handheld alone in a group: its clock is paced to the host's, yet two runs see the same
// virtual times at every step (time-outs end at their virtual deadlines).
TEST(NetTime, LoneHandheldRepeatsItsVirtualTimes) {
    auto run = [] {
        // Static, because the guest lambda captures nothing and still has to write here. The
        // return copies it, so clearing it for the second run leaves the first result alone.
        static std::vector<uint64_t> times;
        times.clear();
        nettest::freshHandheld({"mac=02:00:00:00:00:01",
                                "adhoc_port_base=" + std::to_string(nettest::testPortBase())});
        host::startGuestThread("lone", [] {
            EXPECT_TRUE(nettest::joinGroup(nettest::testGroup()));
            times.push_back(host::nowUs());
            sceNetAdhocMatchingInit(0x8000);
            // The 20 ms hello and keep-alive periods make the matching's own timers fall among the
            // waits below, which add up to 26.2 ms and another 45 ms, so their work is part of
            // what must repeat.
            const int id = sceNetAdhocMatchingCreate(3, 16, 7, 1024, 20000, 20000, 3, 10000,
                                                     nettest::matchHandler);
            sceNetAdhocMatchingStart(id, 16, 4096, 16, 0, 4, "lone");
            SceNetEtherAddr own{{0x02, 0, 0, 0, 0, 0x01}};
            const int listener = sceNetAdhocPtpListen(&own, 5, 1024, 500000, 20, 1, 0);
            // Nobody connects, so each accept runs into its time-out. With the entry after the
            // join, these five, the delay and the leaving make the 8 times expected below.
            for (unsigned t : {3000u, 7000u, 200u, 11000u, 5000u}) {
                EXPECT_EQ(sceNetAdhocPtpAccept(listener, nullptr, nullptr, t, 0), int(0x80410715));
                times.push_back(host::nowUs());
            }
            sceKernelDelayThread(45000);
            times.push_back(host::nowUs());
            nettest::leaveAll();
            times.push_back(host::nowUs());
            host::requestStop();
            return 0;
        });
        host::runScheduler();
        nettest::endHandheld();
        return times;
    };
    const std::vector<uint64_t> first = run();
    ASSERT_EQ(first.size(), 8u);
    // Each time-out lasts its virtual time (the kernel calls between them cost a little).
    const uint64_t waits[] = {3000, 7000, 200, 11000, 5000};
    // Entry 0 is the end of the join, so step i ends at entry i: first[3] - first[2] covers the
    // 200 us accept.
    for (size_t i = 1; i < 6; ++i)
        EXPECT_GE(first[i] - first[i - 1], waits[i - 1]) << i;
    EXPECT_EQ(run(), first);
}

// A peer played by the test over its own sockets.
struct FakePeer {
    int fd = -1;
    // Higher than the 02:00:00:00:00:01 the handheld uses in these tests, which decides whose
    // request stands when two of them cross.
    Mac mac{0x02, 0, 0, 0, 0, 0x77};
    std::string group;
    // Port 0 lets the system pick a free port, so the peer takes none from the handheld's range.
    // The socket does not block, which lets received() read until nothing is left.
    FakePeer() {
        fd = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof(a));
    }
    ~FakePeer() { close(fd); }
    // Takes bytes as they are, so malformed packets can be sent too. The target port is 0 while
    // the handheld is outside a group, so the join has to come first.
    void sendRaw(const std::vector<uint8_t>& b) const {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(host::netDatagramPort());
        sendto(fd, b.data(), b.size(), 0, reinterpret_cast<sockaddr*>(&a), sizeof(a));
    }
    // The kinds the tests use: 1 beacon, 2 hello, 3 request, 4 accept, 5 complete, 6 request
    // withdrawn, 7 refusal, 8 bye, 9 keep-alive, 10 leave, 11 departure from the group. Port 7 is
    // the one the tests create their matching on.
    void send(uint8_t kind, std::vector<uint8_t> opt = {}, uint16_t matchPort = 7) const {
        DatagramFields s;
        s.kind = kind;
        s.src = mac;
        s.group = group;
        s.matchPort = matchPort;
        s.tcpPort = 1;
        s.opt = std::move(opt);
        sendRaw(netfixtures::datagram(s));
    }
    // Kinds of the datagrams addressed to this peer so far.
    std::vector<int> received() const {
        // Each call empties the socket, so a datagram is reported once. A caller that counts over
        // several polls has to collect the results itself.
        std::vector<int> kinds;
        uint8_t b[2048];
        for (;;) {
            const ssize_t n = recv(fd, b, sizeof(b), 0);
            if (n < 0)
                break;
            // Bytes 14 to 19 of the header hold the target address and byte 5 the kind; what is
            // meant for others, or is shorter than a header, is passed over.
            if (n >= 32 && std::memcmp(b + 14, mac.data(), 6) == 0)
                kinds.push_back(b[5]);
        }
        return kinds;
    }
};

// The system completes a connection to a listening port by itself, so this blocking connect does
// not need the gate to run meanwhile. The caller closes the returned socket; -1 means there was no
// connection.
int tcpToGate(const std::vector<uint8_t>& first) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(host::netGatePort());
    if (connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof(a)) != 0) {
        close(fd);
        return -1;
    }
    ::send(fd, first.data(), first.size(), MSG_NOSIGNAL);
    return fd;
}

// Up to `n` bytes the other end sends within `limitMs` (read without blocking, so the socket
// service keeps running); stops early when it closes.
std::string readFrom(int fd, size_t n, int limitMs) {
    std::string got;
    bool closed = false;
    nettest::waitFor(
        [&] {
            char b[256];
            for (;;) {
                // Never asks for more than is still missing, so later bytes stay in the socket for
                // the next call. Once n bytes are in, the length is 0 and recv cannot return more
                // than that, which ends the loop.
                const ssize_t r = recv(fd, b, std::min(sizeof(b), n - got.size()), MSG_DONTWAIT);
                if (r == 0)
                    closed = true;
                if (r <= 0)
                    break;
                got.append(b, size_t(r));
            }
            return closed || got.size() >= n;
        },
        limitMs);
    return got;
}

// One byte of answer from the gate, 0 when it closed without one.
int answerOf(int fd) {
    // The gate answers 1 for accepted and 2 for refused. Silence for the whole 3 s also comes out
    // as 0.
    const std::string a = readFrom(fd, 1, 3000);
    return a.empty() ? 0 : static_cast<uint8_t>(a[0]);
}

TEST(NetGroup, FakePeerMatchesConnectsAndMalformedPacketsAreCounted) {
    nettest::freshHandheld({"mac=02:00:00:00:00:01", "nickname=Local",
                            "adhoc_port_base=" + std::to_string(nettest::testPortBase())});
    // Guest lambdas return an int, so they use EXPECT checks: a failing ASSERT returns without a
    // value, which does not compile here.
    host::startGuestThread("test", [] {
        using namespace nettest;
        FakePeer peer;
        peer.group = testGroup();
        const uint8_t* f = peer.mac.data();
        EXPECT_TRUE(joinGroup(peer.group));
        EXPECT_EQ(sceNetAdhocMatchingInit(0x8000), 0);
        // The later steps rely on these values: 256 bytes is the data limit one malformed datagram
        // exceeds, 100 ms is the hello period, 5 the count behind the time-out and 50 ms the pace
        // at which an accept is repeated.
        const int id =
            sceNetAdhocMatchingCreate(3, 16, 7, 256, 100000, 100000, 5, 50000, matchHandler);
        EXPECT_EQ(sceNetAdhocMatchingStart(id, 16, 4096, 16, 0, 4, "mine"), 0);

        // Presence: the peer's beacon names it.
        peer.send(1, {'R', 'e', 'm', 'o', 't', 'e'});
        SceNetEtherAddr fm;
        std::memcpy(fm.data, f, 6);
        SceNetAdhocctlPeerInfo info{};
        EXPECT_TRUE(waitFor(
            [&] { return sceNetAdhocctlGetPeerInfo(&fm, sizeof(info), &info) == 0; }, 3000));
        EXPECT_STREQ(info.nickname.data, "Remote");

        // Hello, request, our accept, the peer's complete.
        peer.send(2, std::vector<uint8_t>(128, 0x33));
        EXPECT_TRUE(
            waitFor([&] { return sawMatchEvent(PSP_ADHOC_MATCHING_EVENT_HELLO, f); }, 2000));
        EXPECT_EQ(matchEvents().back().opt, std::vector<uint8_t>(128, 0x33));
        peer.send(3, {'j', 'o', 'i', 'n'});
        EXPECT_TRUE(
            waitFor([&] { return sawMatchEvent(PSP_ADHOC_MATCHING_EVENT_REQUEST, f); }, 2000));
        EXPECT_EQ(matchEvents().back().opt, (std::vector<uint8_t>{'j', 'o', 'i', 'n'}));
        // The peer has asked by now, so selecting it accepts its request instead of sending one.
        EXPECT_EQ(sceNetAdhocMatchingSelectTarget(id, &fm, 0, nullptr), 0);
        // Gathers the kinds over many polls. Two accepts are wanted, since one alone would not
        // show that the accept is repeated until the peer completes.
        std::vector<int> kinds;
        EXPECT_TRUE(waitFor(
            [&] {
                for (int k : peer.received())
                    kinds.push_back(k);
                return std::count(kinds.begin(), kinds.end(), 4) >= 2;  // accept, sent again
            },
            2000));
        peer.send(5);
        EXPECT_TRUE(
            waitFor([&] { return sawMatchEvent(PSP_ADHOC_MATCHING_EVENT_ESTABLISHED, f); }, 2000));
        // Established: keep-alives come instead of accepts.
        kinds.clear();
        EXPECT_TRUE(waitFor(
            [&] {
                for (int k : peer.received())
                    kinds.push_back(k);
                return std::count(kinds.begin(), kinds.end(), 9) >= 1;
            },
            2000));
        // Leaving ends the link but does not make the peer unknown: its bye still raises an event
        // of its own.
        peer.send(10);
        EXPECT_TRUE(
            waitFor([&] { return sawMatchEvent(PSP_ADHOC_MATCHING_EVENT_LEAVE, f); }, 2000));
        peer.send(8);
        EXPECT_TRUE(waitFor([&] { return sawMatchEvent(PSP_ADHOC_MATCHING_EVENT_BYE, f); }, 2000));
        // Heard again, then silent: timed out after (initCount + 1) hello intervals.
        peer.send(2);
        // With a count of 5 and a period of 100 ms that is 6 * 100 = 600 ms of silence, well
        // inside the limit of 3 s.
        EXPECT_TRUE(
            waitFor([&] { return sawMatchEvent(PSP_ADHOC_MATCHING_EVENT_TIMEOUT, f); }, 3000));

        // PTP through the gate: refused without a listener, then accepted, data both ways.
        netfixtures::PtpHeaderFields ph;
        // The header names both ends: port 9 is the fake peer's, port 5 the one the listener opens
        // below, and the target is the handheld's own address.
        ph.src = peer.mac;
        ph.srcPort = 9;
        ph.dstPort = 5;
        ph.dst = {0x02, 0, 0, 0, 0, 0x01};
        int fd = tcpToGate(netfixtures::ptpHeader(ph));
        EXPECT_EQ(answerOf(fd), 2);
        close(fd);
        SceNetEtherAddr own{{0x02, 0, 0, 0, 0, 0x01}};
        const int listener = sceNetAdhocPtpListen(&own, 5, 64, 500000, 20, 1, 0);
        EXPECT_GT(listener, 0);
        fd = tcpToGate(netfixtures::ptpHeader(ph));
        SceNetEtherAddr from{};
        uint16_t fromPort = 0;
        // The address and port handed back are those of the header, not of the TCP connection,
        // whose own port the system picked.
        const int conn = sceNetAdhocPtpAccept(listener, &from, &fromPort, 1000000, 0);
        EXPECT_GT(conn, 0);
        EXPECT_EQ(std::memcmp(from.data, f, 6), 0);
        EXPECT_EQ(fromPort, 9);
        EXPECT_EQ(answerOf(fd), 1);
        char buf[16] = {};
        int len = sizeof(buf);
        const uint64_t before = host::nowUs();
        // An empty connection gives the same code with and without waiting; the elapsed time shows
        // that the second call lasted its full 50 ms.
        EXPECT_EQ(sceNetAdhocPtpRecv(conn, buf, &len, 0, 1), int(0x80410715));
        EXPECT_EQ(sceNetAdhocPtpRecv(conn, buf, &len, 50000, 0), int(0x80410715));
        EXPECT_GE(host::nowUs() - before, 50000u);
        ::send(fd, "hello", 5, MSG_NOSIGNAL);
        // The length works both ways: the size of the buffer goes in, the number of bytes received
        // comes out. It has to be set again before a receive that should use the whole buffer.
        len = sizeof(buf);
        EXPECT_EQ(sceNetAdhocPtpRecv(conn, buf, &len, 1000000, 0), 0);
        EXPECT_EQ(std::string(buf, size_t(len)), "hello");
        len = 5;
        EXPECT_EQ(sceNetAdhocPtpSend(conn, "world", &len, 1000000, 0), 0);
        EXPECT_EQ(sceNetAdhocPtpFlush(conn, 1000000, 0), 0);
        EXPECT_EQ(readFrom(fd, 5, 3000), "world");
        close(fd);
        // After the other end has closed, a receive gives a code of its own instead of running
        // into its time-out. Our socket still exists and has to be closed separately.
        len = sizeof(buf);
        EXPECT_EQ(sceNetAdhocPtpRecv(conn, buf, &len, 1000000, 0), int(0x8041070C));
        EXPECT_EQ(sceNetAdhocPtpClose(conn, 0), 0);

        // Malformed datagrams and headers: dropped and counted, nothing else changes.
        const uint64_t dropped = host::netDroppedPackets();
        // A valid hello; each entry made by add() is a copy of it with one fault, so a drop can be
        // put down to that fault.
        DatagramFields base;
        base.kind = 2;
        base.src = peer.mac;
        base.group = peer.group;
        base.matchPort = 7;
        std::vector<std::vector<uint8_t>> bad;
        auto add = [&](auto change) {
            DatagramFields s = base;
            change(s);
            bad.push_back(netfixtures::datagram(s));
        };
        add([](DatagramFields& s) { s.magic = 0; });
        add([](DatagramFields& s) { s.version = 9; });
        add([](DatagramFields& s) { s.kind = 0; });
        add([](DatagramFields& s) { s.kind = 200; });
        add([](DatagramFields& s) { s.opt = {1, 2, 3}, s.optLen = 4; });
        add([](DatagramFields& s) { s.opt = {1, 2, 3}, s.optLen = 2; });
        add([](DatagramFields& s) { s.src = {}; });
        add([](DatagramFields& s) { s.src = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}; });
        add([](DatagramFields& s) { s.opt.assign(300, 1); });  // over the matching's 256 bytes
        // One byte short of a header, and then more than the 32 + 1024 = 1056 bytes a datagram can
        // have.
        bad.push_back(std::vector<uint8_t>(31, 0));
        bad.push_back(std::vector<uint8_t>(1100, 0xEE));
        for (const auto& b : bad)
            peer.sendRaw(b);
        // Another group's datagram is no fault, and not ours.
        DatagramFields stranger = base;
        stranger.group = "OTHER";
        stranger.src = {0x02, 0, 0, 0, 0, 0x55};
        peer.sendRaw(netfixtures::datagram(stranger));
        // There are 9 changed datagrams and 2 raw ones, so 11 drops. With the two bad gate headers
        // below the count must be exactly 13, which also shows that the other group's datagram was
        // not counted.
        EXPECT_TRUE(
            waitFor([&] { return host::netDroppedPackets() >= dropped + bad.size(); }, 3000));
        netfixtures::PtpHeaderFields wrong = ph;
        wrong.magic = 0x12345678;
        fd = tcpToGate(netfixtures::ptpHeader(wrong));
        EXPECT_EQ(answerOf(fd), 0);
        close(fd);
        // Half of a 20-byte header and then a close: the gate has to give up the connection and
        // count it, although the header was never complete.
        std::vector<uint8_t> part = netfixtures::ptpHeader(ph);
        part.resize(10);
        fd = tcpToGate(part);
        close(fd);
        EXPECT_TRUE(
            waitFor([&] { return host::netDroppedPackets() == dropped + bad.size() + 2; }, 3000));
        SceNetEtherAddr sm{{0x02, 0, 0, 0, 0, 0x55}};
        EXPECT_EQ(sceNetAdhocctlGetPeerInfo(&sm, sizeof(info), &info), int(0x80410B09));

        // The peer leaves the group: gone from the list at once.
        EXPECT_EQ(sceNetAdhocctlGetPeerInfo(&fm, sizeof(info), &info), 0);
        peer.send(11);
        EXPECT_TRUE(waitFor(
            [&] { return sceNetAdhocctlGetPeerInfo(&fm, sizeof(info), &info) == int(0x80410B09); },
            2000));
        // One beacon lists the peer again, so the disconnect below has an entry to clear.
        peer.send(1);
        EXPECT_TRUE(waitFor(
            [&] { return sceNetAdhocctlGetPeerInfo(&fm, sizeof(info), &info) == 0; }, 2000));

        EXPECT_EQ(sceNetAdhocctlDisconnect(), 0);
        EXPECT_TRUE(waitFor([] { return sawCtlEvent(PSP_ADHOCCTL_EVENT_DISCONNECT); }, 2000));
        EXPECT_EQ(sceNetAdhocctlGetPeerInfo(&fm, sizeof(info), &info), int(0x80410B09));
        leaveAll();
        host::requestStop();
        return 0;
    });
    // Any stop other than the guest thread's own request fails here.
    EXPECT_EQ(host::runScheduler(), host::StopReason::Requested);
    nettest::endHandheld();
}

// Our side asks: the peer refuses, then accepts; our cancels; the peer's withdrawn request;
// crossing requests.
TEST(NetMatching, RequestsRefusalsAndCancels) {
    nettest::freshHandheld(
        {"mac=02:00:00:00:00:01", "adhoc_port_base=" + std::to_string(nettest::testPortBase())});
    host::startGuestThread("test", [] {
        using namespace nettest;
        FakePeer peer;
        peer.group = testGroup();
        const uint8_t* f = peer.mac.data();
        SceNetEtherAddr fm;
        std::memcpy(fm.data, f, 6);
        EXPECT_TRUE(joinGroup(peer.group));
        sceNetAdhocMatchingInit(0x8000);
        const int id =
            sceNetAdhocMatchingCreate(3, 16, 7, 1024, 100000, 100000, 5, 50000, matchHandler);
        // A matching may start without hello data: length 0 goes with a null pointer.
        EXPECT_EQ(sceNetAdhocMatchingStart(id, 16, 4096, 16, 0, 0, nullptr), 0);
        peer.send(2);
        EXPECT_TRUE(
            waitFor([&] { return sawMatchEvent(PSP_ADHOC_MATCHING_EVENT_HELLO, f); }, 2000));
        // Waits until the peer has been sent a datagram of `kind`.
        auto peerGets = [&](int kind) {
            return waitFor(
                [&] {
                    // Everything read along with the wanted kind is thrown away, so two kinds that
                    // may arrive together cannot be checked by two calls in a row.
                    const std::vector<int> k = peer.received();
                    return std::find(k.begin(), k.end(), kind) != k.end();
                },
                2000);
        };
        // Counts over the whole record, which is why the peer's later requests are awaited as 1
        // and then 2.
        auto count = [](int event) {
            return std::count_if(matchEvents().begin(), matchEvents().end(),
                                 [&](const Event& e) { return e.event == event; });
        };

        // The peer has only said hello, so selecting it sends a request. The refusal that follows
        // does not bar it: the same call succeeds again afterwards.
        EXPECT_EQ(sceNetAdhocMatchingSelectTarget(id, &fm, 3, "ask"), 0);
        EXPECT_TRUE(peerGets(3));
        peer.send(7);
        EXPECT_TRUE(waitFor([&] { return sawMatchEvent(PSP_ADHOC_MATCHING_EVENT_DENY, f); }, 2000));

        EXPECT_EQ(sceNetAdhocMatchingSelectTarget(id, &fm, 3, "ask"), 0);
        EXPECT_TRUE(peerGets(3));
        // Crossing requests: ours (the lower address) stands, the peer's raises nothing.
        peer.send(3, {'x'});
        // The accept answers our request. It raises ACCEPT and then ESTABLISHED, which is why the
        // event before the last is looked at, and the handheld replies with a complete.
        peer.send(4);
        EXPECT_TRUE(
            waitFor([&] { return sawMatchEvent(PSP_ADHOC_MATCHING_EVENT_ESTABLISHED, f); }, 2000));
        EXPECT_EQ(count(PSP_ADHOC_MATCHING_EVENT_REQUEST), 0);
        EXPECT_EQ(matchEvents()[matchEvents().size() - 2].event, PSP_ADHOC_MATCHING_EVENT_ACCEPT);
        EXPECT_TRUE(peerGets(5));
        // What a cancel sends depends on the state: on an established link it is a leave (10), on
        // a request of the peer still waiting for an answer, as at the end of this test, a refusal
        // (7).
        EXPECT_EQ(sceNetAdhocMatchingCancelTarget(id, &fm), 0);
        EXPECT_TRUE(peerGets(10));

        // With no request of ours pending any more, the peer's request is reported this time.
        peer.send(3);
        EXPECT_TRUE(waitFor([&] { return count(PSP_ADHOC_MATCHING_EVENT_REQUEST) == 1; }, 2000));
        // The peer takes its request back before it was answered. That closes the matter, so its
        // next request is reported as a new one.
        peer.send(6);
        EXPECT_TRUE(
            waitFor([&] { return sawMatchEvent(PSP_ADHOC_MATCHING_EVENT_CANCEL, f); }, 2000));
        peer.send(3);
        EXPECT_TRUE(waitFor([&] { return count(PSP_ADHOC_MATCHING_EVENT_REQUEST) == 2; }, 2000));
        EXPECT_EQ(sceNetAdhocMatchingCancelTarget(id, &fm), 0);
        EXPECT_TRUE(peerGets(7));

        leaveAll();
        host::requestStop();
        return 0;
    });
    EXPECT_EQ(host::runScheduler(), host::StopReason::Requested);
    nettest::endHandheld();
}

// What others can make a handheld keep is bounded: 64 group peers, 16 gate connections
// waiting for their headers.
TEST(NetGroup, BoundsWhatOthersCanMakeItKeep) {
    nettest::freshHandheld(
        {"mac=02:00:00:00:00:01", "adhoc_port_base=" + std::to_string(nettest::testPortBase())});
    host::startGuestThread("test", [] {
        using namespace nettest;
        FakePeer peer;
        peer.group = testGroup();
        EXPECT_TRUE(joinGroup(peer.group));
        // Builds the address 02:00:00:00:01:i, the one under which the loop below sends its beacon
        // number i.
        auto listed = [](int i) {
            SceNetEtherAddr m{{0x02, 0, 0, 0, 1, static_cast<uint8_t>(i)}};
            SceNetAdhocctlPeerInfo info;
            return sceNetAdhocctlGetPeerInfo(&m, sizeof(info), &info) == 0;
        };
        // One socket plays 70 peers by changing its address before each beacon. The first 64,
        // numbers 0 to 63, fill the list; the last 6 must be turned away and must not push out an
        // earlier one.
        for (int i = 0; i < 70; ++i) {
            peer.mac = {0x02, 0, 0, 0, 1, static_cast<uint8_t>(i)};
            peer.send(1);
        }
        EXPECT_TRUE(waitFor([&] { return listed(63); }, 3000));
        // Number 63 being listed does not mean that the beacons after it have been handled; these
        // 50 ms give them the time to be, so that their absence says something.
        waitFor([] { return false; }, 50);
        EXPECT_TRUE(listed(0));
        for (int i = 64; i < 70; ++i)
            EXPECT_FALSE(listed(i)) << i;

        // Read after the beacons, so whatever those did to the counter does not matter to the sum
        // below.
        const uint64_t dropped = host::netDroppedPackets();
        std::vector<int> fds;
        // Connected without blocking (the gate takes them when this thread waits).
        for (int i = 0; i < 20; ++i) {
            const int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
            sockaddr_in a{};
            a.sin_family = AF_INET;
            a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            a.sin_port = htons(host::netGatePort());
            connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof(a));
            fds.push_back(fd);
            // A limit of 0 only gives the gate a turn, so the connections are taken as they come
            // instead of piling up.
            waitFor([] { return false; }, 0);
        }
        // None of the 20 sends a header: 16 are kept waiting and 20 - 16 = 4 are dropped. They
        // stay open until this is seen, since closing them early would free places.
        EXPECT_TRUE(waitFor([&] { return host::netDroppedPackets() == dropped + 4; }, 3000));
        for (int fd : fds)
            close(fd);
        leaveAll();
        host::requestStop();
        return 0;
    });
    EXPECT_EQ(host::runScheduler(), host::StopReason::Requested);
    nettest::endHandheld();
}

// Every port of the channel taken: joining fails through the handler's error event, and the
// handheld stays out of the group.
TEST(NetGroup, NoFreePortGivesAnErrorEvent) {
    const int base = nettest::testPortBase();
    nettest::freshHandheld(
        {"mac=02:00:00:00:00:01", "adhoc_channel=11", "adhoc_port_base=" + std::to_string(base)});
    // The sockets are bound before the guest thread starts, so no port of the range is left when
    // it tries to join.
    std::vector<int> taken;
    for (int i = 0; i < 32; ++i) {
        const int fd = socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(static_cast<uint16_t>(base + 64 + i));  // channel 11's range
        ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof(a)), 0) << i;
        taken.push_back(fd);
    }
    host::startGuestThread("test", [] {
        using namespace nettest;
        EXPECT_FALSE(joinGroup(testGroup()));
        EXPECT_TRUE(sawCtlEvent(PSP_ADHOCCTL_EVENT_ERROR));
        EXPECT_FALSE(sawCtlEvent(PSP_ADHOCCTL_EVENT_CONNECT));
        // Port 0 stands for not being in a group, so no socket was left open by the failed join.
        EXPECT_EQ(host::netDatagramPort(), 0);
        leaveAll();
        host::requestStop();
        return 0;
    });
    EXPECT_EQ(host::runScheduler(), host::StopReason::Requested);
    // The ports stay taken until the scheduler has ended; freeing one earlier could let the join
    // succeed.
    for (int fd : taken)
        close(fd);
    nettest::endHandheld();
}

}  // namespace
