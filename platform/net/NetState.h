#pragma once
// State of the ad hoc network shared by its three parts (group control and the socket service,
// matching, PTP). Everything here is touched only on the scheduler's host thread (guest code and
// interrupts); the socket thread sees only the poll set, under its own lock.
#include <poll.h>

#include <array>
#include <condition_variable>
#include <cstdint>
#include <mutex>

#include "platform/base/HostAllocator.h"
#include "platform/kernel/Kernel.h"
#include "platform/net/Net.h"
#include "platform/net/NetPacket.h"

namespace net {

using Mac = std::array<uint8_t, 6>;
Mac toMac(const uint8_t* p);
bool macZero(const Mac& m);

struct GroupPeer {
    char nickname[128] = {};
    uint32_t ip = 0;       // network order
    uint16_t udpPort = 0;  // host order
    uint16_t tcpPort = 0;  // the peer's PTP gate
    uint64_t lastHeardUs = 0;
};

enum class Link { None, Requesting, Requested, Accepting, Established };

struct MatchPeer {
    Link link = Link::None;
    uint64_t lastHeardUs = 0;
    uint64_t nextSendUs = 0;  // next retransmission or keep-alive
};

struct MatchEvent {
    int event;
    Mac mac;
    host::HostVector<uint8_t> opt;
};

struct Matching {
    HOST_ALLOCATED
    int id = 0;
    int mode = 0;
    int maxPeers = 0;
    int port = 0;
    int bufSize = 0;
    uint64_t helloUs = 0;
    uint64_t keepAliveUs = 0;
    int initCount = 0;
    uint64_t rexmtUs = 0;
    SceNetAdhocMatchingHandler handler = nullptr;
    bool running = false;
    host::HostVector<uint8_t> hello;
    host::HostVector<uint8_t> requestOpt;  // sent with our requests
    uint64_t nextHelloUs = 0;
    SceUID eventThread = -1;
    uint64_t generation = 0;  // of the event thread serving this run
    host::HostUnique<host::WaitQueue> eventWait;
    host::HostDeque<MatchEvent> events;
    bool eventsFullLogged = false;
    host::HostMap<Mac, MatchPeer> peers;
};

enum class PtpKind { Client, Listener, Connection };
enum class PtpState {
    Closed,
    Connecting,
    Answering,
    Established,
    Refused,
    Disconnected,
    Listening
};

struct PtpSocket {
    HOST_ALLOCATED
    int id = 0;
    PtpKind kind = PtpKind::Client;
    PtpState state = PtpState::Closed;
    Mac src{};
    Mac dst{};
    uint16_t srcPort = 0;
    uint16_t dstPort = 0;
    uint32_t bufSize = 0;
    int backlog = 0;
    int fd = -1;
    uint8_t header[sizeof(PtpHeader)] = {};
    size_t headerSent = 0;
    host::HostVector<uint8_t> rx;  // rx[rxHead..] not yet taken
    size_t rxHead = 0;
    host::HostVector<uint8_t> tx;
    host::HostDeque<int> accepted;  // listener: connection ids not yet taken
    host::HostUnique<host::WaitQueue> wait;
    size_t rxSize() const { return rx.size() - rxHead; }
};

// A connection to the PTP gate whose header has not come in yet.
struct Incoming {
    int fd = -1;
    uint8_t buf[sizeof(PtpHeader)] = {};
    size_t got = 0;
    uint64_t sinceUs = 0;
};

enum class CtlState { Disconnected, Connecting, Connected };

struct NetState {
    HOST_ALLOCATED
    bool adhocInit = false;
    bool ctlInit = false;
    bool matchingInit = false;

    Mac mac{};
    char nickname[128] = {};
    uint8_t product[16] = {};

    // Group control.
    CtlState ctl = CtlState::Disconnected;
    char group[8] = {};
    int channel = 1;
    SceUID ctlThread = -1;
    uint64_t ctlGeneration = 0;
    host::HostUnique<host::WaitQueue> ctlWait;
    host::HostDeque<std::pair<int, int>> ctlEvents;  // {event, error}
    struct Handler {
        SceNetAdhocctlHandler fn = nullptr;
        void* arg = nullptr;
    };
    Handler handlers[4];
    host::HostMap<Mac, GroupPeer> peers;
    bool peersFullLogged = false;

    // Sockets.
    int udpFd = -1;
    int gateFd = -1;
    uint16_t udpPort = 0;
    uint16_t gatePort = 0;
    uint16_t portLo = 0;
    uint32_t destIp = 0;  // network order
    host::TimerId tick = 0;
    bool ticking = false;
    bool holding = false;
    uint64_t nextBeaconUs = 0;

    host::HostMap<int, host::HostUnique<Matching>> matchings;
    int nextMatchingId = 1;
    host::HostMap<int, host::HostUnique<PtpSocket>> ptps;
    int nextPtpId = 1;
    host::HostVector<Incoming> incoming;

    uint64_t dropped = 0;
    bool lockstepFullLogged = false;
    uint64_t generation = 1;  // bumped by every reset, for raised work that outlives it
};

NetState& N();

// Counts a malformed packet (logged the first time).
void dropPacket(const char* what);
// Sends a datagram: to `peer`'s port when it is a known group peer, else to every port of the
// channel's range. False when the datagram to the peer could not be sent.
bool sendDatagram(Kind kind, const Mac* peer, uint16_t matchPort, const void* opt, size_t optLen);
// The poll set changed (a socket opened or closed, data queued or taken).
void socketsChanged();
// Sets the socket state that waiting calls look at; wakes them.
void wakePtpWaiters();

// Matching's side of the socket service and the tick.
void matchingDatagram(const Datagram& d, const Mac& src);
void matchingTick(uint64_t now);
void matchingPeerGone(const Mac& mac, int event);
void resetMatchings();

// PTP's side.
void ptpService();
void ptpPollSet(host::HostVector<pollfd>& out);
void ptpGateIncoming(int fd);
void resetPtp();

// Reads every socket and wakes the calls waiting on them (a round of the socket service).
void serviceNow();
// True when this run takes turns with another program (host::startNetLockstep): the sockets
// are read only at the turns, and the calls only queue what they send.
bool lockstep();
void resetLockstep();

// Time-out of a blocking call: none for 0.
std::optional<uint64_t> remainingUs(uint64_t startUs, unsigned int timeoutUs);

}  // namespace net
