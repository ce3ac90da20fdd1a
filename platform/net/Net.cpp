// Network and ad hoc init, group control, and the socket service: one host thread polls the
// sockets and hands each round of readiness to the scheduler as an interrupt, so every packet
// is read and acted on between guest threads, at the virtual time the scheduler takes it.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/base/HostOptions.h"
#include "platform/base/Log.h"
#include "platform/module/Module.h"
#include "platform/net/NetState.h"
#include "platform/utility/SystemParam.h"

namespace net {

namespace {

// Times are in microseconds: the first tick comes 100 ms after a connect and later ones 10 ms
// apart.
constexpr uint64_t kTickUs = 10000;
constexpr uint64_t kConnectDelayUs = 100000;
// Each channel group has 32 consecutive ports. This limits how many programs can share a channel
// on one machine, and it is also the number of ports a send to everyone goes through, so programs
// that are to meet must agree on it.
constexpr int kPortsPerChannel = 32;
// Bounds on what others can make us keep.
constexpr size_t kMaxGroupPeers = 64;
// Counts connections accepted at the gate whose header has not fully arrived.
constexpr size_t kMaxIncoming = 16;

// Created by the first call of N(). Code that must not create it by accident tests this pointer
// first.
NetState* g_state = nullptr;

// The socket thread and what it polls. The poll set is written on the scheduler's thread and
// read on the socket thread, under `lock`.
struct SocketThread {
    pthread_t thread{};
    bool running = false;
    // An eventfd that gets the thread out of poll; -1 while there is none.
    int wakeFd = -1;
    std::mutex lock;
    std::condition_variable served;
    bool stop = false;
    bool pending = false;  // a service round was raised and has not run yet
    // The state's generation when the thread was started. It travels with each raised round, so a
    // round left over from before a reset can be told apart.
    uint64_t generation = 0;
    // Holds the sockets but not wakeFd, which the loop adds to its own copy.
    host::HostVector<pollfd> set;
};

// Never destroyed: the thread may still poll while the program exits.
SocketThread& io() {
    static SocketThread* t = ::new (host::hostAlloc(sizeof(SocketThread))) SocketThread();
    return *t;
}

// Gets the socket thread out of poll so that it looks at `stop` and the poll set again. Several
// calls before the thread reads the counter merge into one wake-up, which is enough because the
// thread copies the newest set.
void poke() {
    if (io().wakeFd >= 0) {
        const uint64_t one = 1;
        [[maybe_unused]] ssize_t n = write(io().wakeFd, &one, sizeof(one));
    }
}

void serviceSockets(uint64_t generation);

// Runs on a host thread of its own: it allocates only host memory, never through the program's
// operator new (which serves the game's heaps).
void* socketLoop(void*) {
    host::HostVector<pollfd> fds;
    for (;;) {
        {
            std::lock_guard<std::mutex> l(io().lock);
            if (io().stop)
                return nullptr;
            // Copied so that poll can block without holding the lock; otherwise socketsChanged
            // would wait as long as the network is quiet.
            fds = io().set;
        }
        // wakeFd goes last: below, back() is the wake-up entry and the range up to end() - 1 holds
        // the sockets.
        fds.push_back({io().wakeFd, POLLIN, 0});
        const int n = poll(fds.data(), fds.size(), -1);
        if (n < 0 && errno != EINTR)
            return nullptr;
        // Reading sets the counter back to zero. Left unread, it would make the next poll return
        // at once, again and again.
        if (fds.back().revents != 0) {
            uint64_t v;
            [[maybe_unused]] ssize_t r = read(io().wakeFd, &v, sizeof(v));
        }
        // Errors and hang-ups set revents too, so they also lead to a service round.
        const bool ready =
            std::any_of(fds.begin(), fds.end() - 1, [](const pollfd& p) { return p.revents != 0; });
        if (!ready)
            continue;
        std::unique_lock<std::mutex> l(io().lock);
        if (io().stop)
            return nullptr;
        // Set before the interrupt is raised, so that a round which finishes quickly cannot clear
        // the flag before it is set and leave the thread waiting.
        io().pending = true;
        const uint64_t generation = io().generation;
        // serviceSockets takes this same lock at its end, so it must not be held while the
        // interrupt is raised.
        l.unlock();
        host::raiseInterrupt([generation] { serviceSockets(generation); });
        l.lock();
        // Keeps one round in flight at a time. Without the wait, poll would report the same unread
        // data again and raise a stream of interrupts before the scheduler had taken the first.
        io().served.wait(l, [] { return !io().pending || io().stop; });
    }
}

void startSocketThread() {
    if (io().running)
        return;
    io().wakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    // These fields are written before the thread exists, so they need no lock; pthread_create
    // makes them visible to it.
    io().stop = false;
    io().pending = false;
    io().generation = N().generation;
    io().running = pthread_create(&io().thread, nullptr, socketLoop, nullptr) == 0;
    if (!io().running)
        host::log(host::LogLevel::Error, "ad hoc: no thread for the sockets");
}

// The thread can be blocked in two places, waiting for a round to be served or in poll, so it
// takes both the notify and the poke to end it. wakeFd is closed after the join because the thread
// polls it until then.
void stopSocketThread() {
    if (!io().running)
        return;
    {
        std::lock_guard<std::mutex> l(io().lock);
        io().stop = true;
        io().served.notify_all();
    }
    poke();
    pthread_join(io().thread, nullptr);
    io().running = false;
    close(io().wakeFd);
    io().wakeFd = -1;
    io().set.clear();
}

// Without the setting the host's default applies silently. A bad value is logged, and the default
// is assigned again whatever the failed parse left in `base`.
uint16_t settingPortBase() {
    const std::string text = host::setting("adhoc_port_base");
    uint16_t base = host::kNetPortBase;
    if (!text.empty() && !host::parseAdhocPortBase(text, base)) {
        host::log(host::LogLevel::Warning, "bad setting adhoc_port_base=%s, using %d", text.c_str(),
                  host::kNetPortBase);
        base = host::kNetPortBase;
    }
    return base;
}

// Destination of datagrams for every peer: loopback unless a LAN broadcast address is set.
uint32_t settingAddress() {
    const std::string text = host::setting("adhoc_address", "127.0.0.1");
    uint32_t address = 0;
    if (!host::parseAdhocAddress(text, address)) {
        host::log(host::LogLevel::Warning, "bad setting adhoc_address=%s, using 127.0.0.1",
                  text.c_str());
        return htonl(INADDR_LOOPBACK);
    }
    return address;
}

// Takes an address in network byte order; the whole 127.x.x.x block counts, not just 127.0.0.1.
bool loopback(uint32_t ip) {
    return (ntohl(ip) >> 24) == 127;
}

// Channel 6 gives 1, 11 gives 2 and other values give 0. With port base B, channel 1 uses B to
// B+31, channel 6 B+32 to B+63 and channel 11 B+64 to B+95.
int channelIndex(int channel) {
    return channel == 6 ? 1 : channel == 11 ? 2 : 0;
}

// The -1 makes a second close harmless and tells the `>= 0` tests elsewhere that the socket is
// gone.
void closeFd(int& fd) {
    if (fd >= 0)
        close(fd);
    fd = -1;
}

// Binds the datagram socket to the first free port of the channel's range and opens the gate.
bool openSockets() {
    NetState& s = N();
    s.destIp = settingAddress();
    // With a loopback destination the sockets are reachable from this machine alone; otherwise
    // they listen on its network interfaces too.
    const uint32_t bindIp = loopback(s.destIp) ? htonl(INADDR_LOOPBACK) : htonl(INADDR_ANY);
    s.portLo =
        static_cast<uint16_t>(settingPortBase() + kPortsPerChannel * channelIndex(s.channel));
    s.udpFd = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (s.udpFd < 0)
        return false;
    if (!loopback(s.destIp)) {
        const int on = 1;
        setsockopt(s.udpFd, SOL_SOCKET, SO_BROADCAST, &on, sizeof(on));
    }
    bool bound = false;
    // Programs on one machine spread out over the range: on channel 6 with base B, the first one
    // gets B+32 and the second finds that taken and gets B+33.
    for (int i = 0; i < kPortsPerChannel && !bound; ++i) {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = bindIp;
        a.sin_port = htons(static_cast<uint16_t>(s.portLo + i));
        if (bind(s.udpFd, reinterpret_cast<sockaddr*>(&a), sizeof(a)) == 0) {
            bound = true;
            s.udpPort = static_cast<uint16_t>(s.portLo + i);
        }
    }
    if (!bound) {
        host::log(host::LogLevel::Error, "ad hoc: every port of %u..%u is taken", s.portLo,
                  s.portLo + kPortsPerChannel - 1);
        closeFd(s.udpFd);
        return false;
    }
    s.gateFd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = bindIp;
    socklen_t len = sizeof(a);
    // The port is left at zero, so the system picks a free one and getsockname reads it back. It
    // need not be known beforehand, since outgoing datagrams carry it in tcpPort.
    if (s.gateFd < 0 || bind(s.gateFd, reinterpret_cast<sockaddr*>(&a), sizeof(a)) != 0 ||
        listen(s.gateFd, 16) != 0 ||
        getsockname(s.gateFd, reinterpret_cast<sockaddr*>(&a), &len) != 0) {
        closeFd(s.gateFd);
        closeFd(s.udpFd);
        return false;
    }
    s.gatePort = ntohs(a.sin_port);
    host::log(host::LogLevel::Info, "ad hoc: datagrams on port %u, PTP gate on port %u", s.udpPort,
              s.gatePort);
    return true;
}

// Empties the datagram socket, checks whether each packet is meant for us, refreshes the sender's
// entry and passes on what is not a beacon. At most 1024 packets are taken per call, so a flood
// cannot hold up the scheduler for good.
void readDatagrams() {
    NetState& s = N();
    uint8_t buf[sizeof(DatagramHeader) + kMaxOptLen + 1];
    for (int guard = 0; guard < 1024 && s.udpFd >= 0; ++guard) {
        sockaddr_in from{};
        socklen_t fromLen = sizeof(from);
        // MSG_TRUNC returns the datagram's real length even when it did not fit in the buffer, so
        // an oversized packet is dropped instead of being parsed cut short.
        const ssize_t n = recvfrom(s.udpFd, buf, sizeof(buf), MSG_TRUNC,
                                   reinterpret_cast<sockaddr*>(&from), &fromLen);
        if (n < 0)
            return;
        Datagram d;
        if (static_cast<size_t>(n) > sizeof(buf) || !parseDatagram(buf, size_t(n), d)) {
            dropPacket("datagram");
            continue;
        }
        const Mac src = toMac(d.header.src);
        const Mac dst = toMac(d.header.dst);
        // Skips our own packets coming back from a broadcast, other groups on the same ports, and
        // packets addressed to someone else. A zero destination means everyone.
        if (src == s.mac || std::memcmp(d.header.group, s.group, 8) != 0 ||
            (!macZero(dst) && dst != s.mac) || s.ctl == CtlState::Disconnected)
            continue;
        // Handled before the entry is created below, so a farewell from an unlisted sender does
        // not add it to the group.
        if (d.kind() == Kind::Depart) {
            s.peers.erase(src);
            matchingPeerGone(src, PSP_ADHOC_MATCHING_EVENT_BYE);
            continue;
        }
        // A full list turns away new senders, while those already listed still get through. With
        // 64 peers, a 65th is ignored with its matching packets too, and the warning is logged
        // once.
        if (s.peers.find(src) == s.peers.end() && s.peers.size() >= kMaxGroupPeers) {
            if (!s.peersFullLogged)
                host::log(host::LogLevel::Warning,
                          "ad hoc: more than %zu handhelds in the group; "
                          "the others are not listed",
                          kMaxGroupPeers);
            s.peersFullLogged = true;
            continue;
        }
        // Whatever kind of packet comes first creates the entry, so a peer can be listed before a
        // beacon has brought its nickname. Address and ports are refreshed each time, which
        // follows a peer that comes back on another port.
        GroupPeer& p = s.peers[src];
        p.ip = from.sin_addr.s_addr;
        p.udpPort = ntohs(from.sin_port);
        p.tcpPort = d.header.tcpPort;
        p.lastHeardUs = host::nowUs();
        if (d.kind() == Kind::Beacon) {
            // The name is cut to leave room for the ending zero, and the field is cleared first so
            // that a shorter name keeps no tail of a longer one.
            const size_t n2 = std::min<size_t>(d.header.optLen, sizeof(p.nickname) - 1);
            std::memset(p.nickname, 0, sizeof(p.nickname));
            std::memcpy(p.nickname, d.opt, n2);
            p.nickname[sizeof(p.nickname) - 1] = 0;
        } else {
            matchingDatagram(d, src);
        }
    }
}

void acceptGate() {
    NetState& s = N();
    for (int guard = 0; guard < 64 && s.gateFd >= 0; ++guard) {
        const int fd = accept4(s.gateFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0)
            return;
        // The excess connection is accepted and closed rather than left in the queue, where it
        // would keep the gate readable and make poll return at once each time.
        if (s.incoming.size() >= kMaxIncoming) {
            dropPacket("PTP connection (too many waiting for their headers)");
            close(fd);
            continue;
        }
        ptpGateIncoming(fd);
    }
}

void serviceSockets(uint64_t generation) {
    // A round raised before a reset carries an old generation and touches no sockets. The pointer
    // is tested first because N() would create a new state.
    if (g_state != nullptr && generation == N().generation) {
        serviceNow();
        socketsChanged();
    }
    // Done: the socket thread polls again, with the poll set as it is now.
    {
        std::lock_guard<std::mutex> l(io().lock);
        // Cleared even for an outdated round, or the socket thread would wait on. It comes after
        // socketsChanged, so the thread's next copy is the new poll set.
        io().pending = false;
    }
    io().served.notify_all();
}

// The handlers are not called here: the event is queued and the group-control thread runs them, so
// callers are not re-entered by the game's code.
void queueCtlEvent(int event, int error) {
    NetState& s = N();
    s.ctlEvents.push_back({event, error});
    if (s.ctlWait)
        s.ctlWait->wakeAll();
}

void sendBeacon() {
    NetState& s = N();
    // The nickname goes out without its ending zero, which the receiver adds; the null peer sends
    // it to everyone.
    sendDatagram(Kind::Beacon, nullptr, 0, s.nickname, std::strlen(s.nickname));
}

void scheduleTick();

void onTick() {
    NetState& s = N();
    // Cleared first, so that scheduleTick at the end can arm the next tick. Once disconnected, the
    // early return ends the chain.
    s.ticking = false;
    if (s.ctl == CtlState::Disconnected)
        return;
    const uint64_t now = host::nowUs();
    // The connect completes at the first tick, not in the connect call, so the game gets its event
    // later, as an asynchronous result. nextBeaconUs is zero by then, so the first beacon leaves
    // in this same tick.
    if (s.ctl == CtlState::Connecting) {
        s.ctl = CtlState::Connected;
        queueCtlEvent(PSP_ADHOCCTL_EVENT_CONNECT, 0);
    }
    if (now >= s.nextBeaconUs) {
        sendBeacon();
        s.nextBeaconUs = now + host::kNetBeaconIntervalUs;
    }
    for (auto it = s.peers.begin(); it != s.peers.end();) {
        if (now - it->second.lastHeardUs > host::kNetPeerTimeoutUs) {
            // The address is copied because erasing destroys the entry that holds it, and the
            // matching code still needs it.
            const Mac gone = it->first;
            it = s.peers.erase(it);
            matchingPeerGone(gone, PSP_ADHOC_MATCHING_EVENT_TIMEOUT);
        } else {
            ++it;
        }
    }
    // A connection that does not complete its header within the peer timeout is closed, which
    // frees its place among the 16 allowed.
    for (auto it = s.incoming.begin(); it != s.incoming.end();) {
        if (now - it->sinceUs > host::kNetPeerTimeoutUs) {
            dropPacket("PTP header (incomplete)");
            close(it->fd);
            it = s.incoming.erase(it);
        } else {
            ++it;
        }
    }
    matchingTick(now);
    scheduleTick();
}

// Keeps at most one tick pending. After a connect at time 0 the ticks are due at 100000, 110000,
// 120000 and so on, if each runs on time.
void scheduleTick() {
    NetState& s = N();
    if (s.ticking)
        return;
    s.ticking = true;
    const uint64_t at = host::nowUs() + (s.ctl == CtlState::Connecting ? kConnectDelayUs : kTickUs);
    s.tick = host::scheduleAt(at, onTick);
}

// The order matters: the farewell needs the open datagram socket, and the socket thread must have
// ended before the descriptors are closed, since it could otherwise poll a number that is already
// in use for something else. Calling it while disconnected does nothing.
void leaveGroup(bool notify) {
    NetState& s = N();
    if (s.ctl == CtlState::Disconnected)
        return;
    // While still connecting no beacon has gone out, so there is no farewell to send.
    if (s.ctl == CtlState::Connected)
        sendDatagram(Kind::Depart, nullptr, 0, nullptr, 0);
    s.ctl = CtlState::Disconnected;
    if (s.ticking)
        host::cancelTimer(s.tick);
    s.ticking = false;
    stopSocketThread();
    resetPtp();
    for (Incoming& in : s.incoming)
        close(in.fd);
    s.incoming.clear();
    closeFd(s.udpFd);
    closeFd(s.gateFd);
    s.peers.clear();
    // Set only when the connect took the real-time hold, so that the hold is given back once and
    // not at all under lockstep.
    if (s.holding)
        host::releaseRealtime();
    s.holding = false;
    if (notify)
        queueCtlEvent(PSP_ADHOCCTL_EVENT_DISCONNECT, 0);
}

// The group-control thread: runs the handlers for each queued event.
int ctlThreadBody(uint64_t generation) {
    for (;;) {
        // Checked again after each wait and each event: ending group control or a reset raises the
        // generation, and a thread started before that leaves here without touching the newer
        // state.
        if (g_state == nullptr || N().ctlGeneration != generation || !N().ctlWait)
            return 0;
        NetState& s = N();
        if (s.ctlEvents.empty()) {
            s.ctlWait->wait();
            continue;
        }
        // The event is taken off the queue before the handlers run, because they may themselves
        // queue or clear events.
        const auto [event, error] = s.ctlEvents.front();
        s.ctlEvents.pop_front();
        for (const NetState::Handler h : s.handlers) {
            if (h.fn != nullptr)
                h.fn(event, error, h.arg);
            // Asks N() again instead of using `s`: a handler may have ended group control or reset
            // the state, in which case the remaining handlers must not run.
            if (N().ctlGeneration != generation)
                return 0;
        }
    }
}

}  // namespace

// One full round on the scheduler's side. Waiting PTP callers are woken last, so they see the
// results of the whole round.
void serviceNow() {
    if (g_state == nullptr)
        return;
    readDatagrams();
    acceptGate();
    ptpService();
    wakePtpWaiters();
}

// Creates the state with the program's operator new, so it must not be called from the socket
// thread.
NetState& N() {
    if (g_state == nullptr)
        g_state = new NetState();
    return *g_state;
}

Mac toMac(const uint8_t* p) {
    Mac m;
    std::memcpy(m.data(), p, 6);
    return m;
}

bool macZero(const Mac& m) {
    return std::all_of(m.begin(), m.end(), [](uint8_t b) { return b == 0; });
}

// The first drop is logged and later ones are just counted, so a stream of bad packets cannot fill
// the log. host::netDroppedPackets reads the count.
void dropPacket(const char* what) {
    NetState& s = N();
    if (s.dropped++ == 0)
        host::log(host::LogLevel::Warning, "ad hoc: dropped a malformed %s (counted from now on)",
                  what);
}

// A listed peer gets one datagram at the address it was last heard from. With no peer, or one not
// in the list, the datagram goes to the channel's whole port range; a named peer still stands in
// the header, so others ignore it.
bool sendDatagram(Kind kind, const Mac* peer, uint16_t matchPort, const void* opt, size_t optLen) {
    NetState& s = N();
    // Without a socket the packet counts as lost on the way, not as a failed send.
    if (s.udpFd < 0)
        return true;
    DatagramHeader h{};
    h.kind = static_cast<uint8_t>(kind);
    std::memcpy(h.src, s.mac.data(), 6);
    if (peer != nullptr)
        std::memcpy(h.dst, peer->data(), 6);
    std::memcpy(h.group, s.group, 8);
    // This is how others learn where to open PTP connections to us.
    h.tcpPort = s.gatePort;
    h.matchPort = matchPort;
    uint8_t buf[sizeof(DatagramHeader) + kMaxOptLen];
    const size_t n = writeDatagram(h, opt, optLen, buf);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    if (peer != nullptr) {
        auto it = s.peers.find(*peer);
        if (it != s.peers.end()) {
            a.sin_addr.s_addr = it->second.ip;
            a.sin_port = htons(it->second.udpPort);
            // A full send queue only loses this one; a datagram that cannot go at all fails.
            return sendto(s.udpFd, buf, n, 0, reinterpret_cast<sockaddr*>(&a), sizeof(a)) >= 0 ||
                   errno == EAGAIN || errno == EWOULDBLOCK || errno == ENOBUFS;
        }
    }
    a.sin_addr.s_addr = s.destIp;
    for (int i = 0; i < kPortsPerChannel; ++i) {
        const uint16_t port = static_cast<uint16_t>(s.portLo + i);
        // On loopback our own port is skipped: with portLo P and our port P+1, 31 datagrams go to
        // P and P+2 to P+31. On a LAN another machine may use the same number, so the port is
        // included and our own copy is dropped on receipt by its source address.
        if (port == s.udpPort && loopback(s.destIp))
            continue;
        a.sin_port = htons(port);
        sendto(s.udpFd, buf, n, 0, reinterpret_cast<sockaddr*>(&a), sizeof(a));
    }
    return true;
}

// Builds the poll set again from the sockets open now. It has to run after sockets open or close,
// or the thread goes on polling the old list.
void socketsChanged() {
    NetState& s = N();
    host::HostVector<pollfd> set;
    if (s.udpFd >= 0)
        set.push_back({s.udpFd, POLLIN, 0});
    if (s.gateFd >= 0)
        set.push_back({s.gateFd, POLLIN, 0});
    for (const Incoming& in : s.incoming)
        set.push_back({in.fd, POLLIN, 0});
    host::HostVector<pollfd> ptp;
    ptpPollSet(ptp);
    set.insert(set.end(), ptp.begin(), ptp.end());
    {
        std::lock_guard<std::mutex> l(io().lock);
        // An unchanged set does not wake the thread. revents is left out of the comparison because
        // it is a result of poll, not part of the request.
        if (set.size() == io().set.size() && std::equal(set.begin(), set.end(), io().set.begin(),
                                                        [](const pollfd& a, const pollfd& b) {
                                                            return a.fd == b.fd &&
                                                                   a.events == b.events;
                                                        }))
            return;
        io().set = std::move(set);
    }
    poke();
}

// No value means wait without limit, and zero means the time is up. With start 1000 and timeout
// 500, the result at 1200 is 300 and at 1600 it is 0; the comparison keeps the unsigned
// subtraction from wrapping.
std::optional<uint64_t> remainingUs(uint64_t startUs, unsigned int timeoutUs) {
    if (timeoutUs == 0)
        return std::nullopt;
    const uint64_t end = startUs + timeoutUs;
    const uint64_t now = host::nowUs();
    return end > now ? end - now : 0;
}

}  // namespace net

using net::N;

int sceNetGetLocalEtherAddr(SceNetEtherAddr* mac) {
    if (!host::netLibraryStarted("net"))
        return kErrorNetNotStarted;
    if (mac == nullptr)
        return kErrorAdhocInvalidArg;
    host::systemMacAddress(mac->data);
    return 0;
}

// Needs the ad hoc utility module loaded and the network library started. The address, nickname
// and channel are read once here, so later changes to the system settings take effect at the next
// init.
int sceNetAdhocInit() {
    net::NetState& s = N();
    if (!host::isUtilityModuleLoaded(PSP_MODULE_NET_ADHOC))
        return kErrorNetLibraryNotLinked;
    if (!host::netLibraryStarted("net"))
        return kErrorNetNotStarted;
    if (s.adhocInit)
        return kErrorAdhocAlreadyInitialised;
    uint8_t mac[6];
    host::systemMacAddress(mac);
    s.mac = net::toMac(mac);
    sceUtilityGetSystemParamString(PSP_SYSTEMPARAM_ID_STRING_NICKNAME, s.nickname,
                                   sizeof(s.nickname));
    int channel = 0;
    sceUtilityGetSystemParamInt(PSP_SYSTEMPARAM_ID_INT_ADHOC_CHANNEL, &channel);
    // A channel of 0 becomes 1, also when the read leaves the variable untouched.
    s.channel = channel == 0 ? 1 : channel;
    s.adhocInit = true;
    return 0;
}

// Takes down what is still running on top first: matching, then group control with its group, then
// the PTP sockets. A game may therefore call this without ending the others itself.
int sceNetAdhocTerm() {
    net::NetState& s = N();
    if (!s.adhocInit)
        return kErrorAdhocNotInitialised;
    if (s.matchingInit)
        sceNetAdhocMatchingTerm();
    if (s.ctlInit)
        sceNetAdhocctlTerm();
    net::resetPtp();
    s.adhocInit = false;
    return 0;
}

int sceNetAdhocctlInit(int stackSize, int priority, SceNetAdhocctlAdhocId* product) {
    net::NetState& s = N();
    if (!s.adhocInit)
        return kErrorAdhocNotInitialised;
    if (s.ctlInit)
        return kErrorAdhocctlAlreadyInitialised;
    if (stackSize <= 0 || product == nullptr)
        return kErrorAdhocctlInvalidArg;
    std::memcpy(s.product, product, sizeof(s.product));
    // The queue and the new generation must exist before the thread starts, because its body
    // returns at once when the queue is missing or the generation differs.
    s.ctlWait = host::makeHostUnique<host::WaitQueue>();
    const uint64_t generation = ++s.ctlGeneration;
    const SceUID thread = host::startGuestThread(
        "SceNetAdhocctl", [generation] { return net::ctlThreadBody(generation); }, priority,
        stackSize);
    // ctlInit is still false here, so a failed start can simply be tried again.
    if (thread < 0) {
        s.ctlWait.reset();
        return thread;
    }
    s.ctlThread = thread;
    s.ctlInit = true;
    return 0;
}

int sceNetAdhocctlTerm() {
    net::NetState& s = N();
    if (!s.ctlInit)
        return kErrorAdhocctlNotInitialised;
    // Leaves without an event, since the queue is cleared and the handlers are removed just below.
    net::leaveGroup(false);
    // Raised before the wake-up, so that the control thread finds a different generation when it
    // runs and ends.
    ++s.ctlGeneration;
    s.ctlEvents.clear();
    if (s.ctlWait)
        s.ctlWait->wakeAll();
    s.ctlWait.reset();
    s.ctlThread = -1;
    for (auto& h : s.handlers)
        h = {};
    s.ctlInit = false;
    return 0;
}

// Returns the lowest free slot, 0 to 3, as the handler's id. A deleted id is given out again, and
// a fifth handler is refused.
int sceNetAdhocctlAddHandler(SceNetAdhocctlHandler handler, void* arg) {
    net::NetState& s = N();
    if (!s.ctlInit)
        return kErrorAdhocctlNotInitialised;
    if (handler == nullptr)
        return kErrorAdhocctlInvalidArg;
    for (int i = 0; i < 4; ++i) {
        if (s.handlers[i].fn == nullptr) {
            s.handlers[i] = {handler, arg};
            return i;
        }
    }
    return kErrorAdhocctlHandlersFull;
}

int sceNetAdhocctlDelHandler(int id) {
    net::NetState& s = N();
    if (!s.ctlInit)
        return kErrorAdhocctlNotInitialised;
    if (id < 0 || id >= 4 || s.handlers[id].fn == nullptr)
        return kErrorAdhocctlInvalidArg;
    s.handlers[id] = {};
    return 0;
}

// A return of 0 means that the attempt has begun; success or failure arrives later through the
// handlers. If the sockets cannot be opened the state stays disconnected, so the game may call
// again.
int sceNetAdhocctlConnect(const SceNetAdhocctlGroupName* groupName) {
    net::NetState& s = N();
    if (!s.ctlInit)
        return kErrorAdhocctlNotInitialised;
    if (groupName == nullptr)
        return kErrorAdhocctlInvalidArg;
    if (s.ctl != net::CtlState::Disconnected)
        return kErrorAdhocctlBusy;
    // The name: up to 8 bytes of letters and digits, zero padded.
    char name[8] = {};
    bool ended = false;
    for (int i = 0; i < 8; ++i) {
        const char c = groupName->data[i];
        if (c == 0) {
            ended = true;
            continue;
        }
        // After the first zero the rest must be zero too: "AB" with padding passes, "AB", zero,
        // "C" does not. Eight characters without an ending zero are accepted.
        if (ended || !((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')))
            return kErrorAdhocctlInvalidArg;
        name[i] = c;
    }
    if (name[0] == 0)
        return kErrorAdhocctlInvalidArg;
    std::memcpy(s.group, name, 8);
    if (!net::openSockets()) {
        // No way onto the network: the library reports it through the handler.
        net::queueCtlEvent(PSP_ADHOCCTL_EVENT_ERROR, kErrorAdhocctlBusy);
        return 0;
    }
    s.ctl = net::CtlState::Connecting;
    s.nextBeaconUs = 0;
    // Taking turns with the other program, the sockets are read at the turns, on virtual time.
    if (!net::lockstep()) {
        host::holdRealtime();
        s.holding = true;
        net::startSocketThread();
        // Comes after the thread start, which creates the wakeFd that hands the new set over.
        net::socketsChanged();
    }
    net::scheduleTick();
    return 0;
}

int sceNetAdhocctlDisconnect() {
    net::NetState& s = N();
    if (!s.ctlInit)
        return kErrorAdhocctlNotInitialised;
    // Without a group this succeeds and queues no event, so a caller must not wait for one.
    if (s.ctl == net::CtlState::Disconnected)
        return 0;
    net::leaveGroup(true);
    return 0;
}

// Also answers while disconnected; the group name is then the one last given to a connect, since
// leaving does not clear it.
int sceNetAdhocctlGetParameter(SceNetAdhocctlParameter* parameter) {
    net::NetState& s = N();
    if (!s.ctlInit)
        return kErrorAdhocctlNotInitialised;
    if (parameter == nullptr)
        return kErrorAdhocctlInvalidArg;
    std::memset(parameter, 0, sizeof(*parameter));
    parameter->channel = s.channel;
    std::memcpy(parameter->groupName.data, s.group, 8);
    // The group's id: the MAC of the handheld that made it is not tracked; ours stands in.
    std::memcpy(parameter->bssid, s.mac.data(), 6);
    std::memcpy(parameter->nickname.data, s.nickname, sizeof(s.nickname));
    return 0;
}

int sceNetAdhocctlGetPeerInfo(SceNetEtherAddr* mac, int size, SceNetAdhocctlPeerInfo* info) {
    net::NetState& s = N();
    if (!s.ctlInit)
        return kErrorAdhocctlNotInitialised;
    if (mac == nullptr || info == nullptr || size < static_cast<int>(sizeof(*info)))
        return kErrorAdhocctlInvalidArg;
    // The caller's address selects the peer and one entry is filled in. A peer that has left or
    // timed out is gone from the list and gives the no-entry error.
    auto it = s.peers.find(net::toMac(mac->data));
    if (it == s.peers.end())
        return kErrorAdhocctlNoEntry;
    std::memset(info, 0, sizeof(*info));
    std::memcpy(info->nickname.data, it->second.nickname, sizeof(info->nickname.data));
    std::memcpy(info->mac.data, mac->data, 6);
    info->timestamp = it->second.lastHeardUs;
    return 0;
}

namespace host {

// Both generations are carried over and raised by one rather than starting afresh, so that a
// service round or control thread from before the reset cannot mistake the new state for its own.
void resetNet() {
    net::NetState& s = N();
    net::leaveGroup(false);
    net::stopSocketThread();
    net::resetMatchings();
    net::resetPtp();
    net::resetLockstep();
    const uint64_t generation = s.generation + 1;
    const uint64_t ctlGeneration = s.ctlGeneration + 1;
    delete net::g_state;
    net::g_state = nullptr;
    N().generation = generation;
    N().ctlGeneration = ctlGeneration;
}

uint64_t netDroppedPackets() {
    return N().dropped;
}

// Leaving a group keeps the number, so a value here does not mean that the socket is open; the
// gate port below behaves the same.
uint16_t netDatagramPort() {
    return N().udpPort;
}

uint16_t netGatePort() {
    return N().gatePort;
}

}  // namespace host
