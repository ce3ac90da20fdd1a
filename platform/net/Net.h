#pragma once
// Ad hoc wireless: the ad hoc library's init, ad hoc group control (a group joined by name, its
// peers, the handler's events), the own MAC address, peer matching (hello, request, accept,
// established, cancel, deny, leave, bye, timeout, error) and PTP connections. The network
// library under it (sceNetInit, sceNetTerm) is platform/utility's. Each program is one
// handheld; programs on one machine reach each other over loopback (datagrams for presence and
// matching, TCP for PTP), timed on each program's virtual clock paced to the host clock while in
// a group, or, with the lockstep setting, two programs in turns on their virtual clocks. See
// platform/net/README.md.
// Module of the host layer; it may use platform/base, platform/kernel, platform/mem,
// platform/module and platform/utility (system parameters, the network library).
#include <cstdint>
#include <string>

#include "platform/base/Types.h"
#include "platform/utility/NetLibraries.h"

// ---- Error codes ----
constexpr int kErrorAdhocInvalidSocketId = static_cast<int>(0x80410701);
constexpr int kErrorAdhocInvalidAddr = static_cast<int>(0x80410702);
constexpr int kErrorAdhocInvalidPort = static_cast<int>(0x80410703);
constexpr int kErrorAdhocInvalidBufLen = static_cast<int>(0x80410704);
constexpr int kErrorAdhocPortInUse = static_cast<int>(0x8041070A);
constexpr int kErrorAdhocNotConnected = static_cast<int>(0x8041070B);
constexpr int kErrorAdhocDisconnected = static_cast<int>(0x8041070C);
constexpr int kErrorAdhocConnectionRefused = static_cast<int>(0x80410710);
constexpr int kErrorAdhocInvalidArg = static_cast<int>(0x80410711);
constexpr int kErrorAdhocNotInitialised = static_cast<int>(0x80410712);
constexpr int kErrorAdhocAlreadyInitialised = static_cast<int>(0x80410713);
// A call that could not complete in its time-out (or at once, when non-blocking).
constexpr int kErrorAdhocWouldBlock = static_cast<int>(0x80410715);
constexpr int kErrorAdhocctlNotInitialised = static_cast<int>(0x80410B07);
constexpr int kErrorAdhocctlAlreadyInitialised = static_cast<int>(0x80410B02);
constexpr int kErrorAdhocctlInvalidArg = static_cast<int>(0x80410B04);
constexpr int kErrorAdhocctlBusy = static_cast<int>(0x80410B10);
constexpr int kErrorAdhocctlNoEntry = static_cast<int>(0x80410B09);
constexpr int kErrorAdhocctlHandlersFull = static_cast<int>(0x80410B12);
constexpr int kErrorMatchingNotInitialised = static_cast<int>(0x80410813);
constexpr int kErrorMatchingAlreadyInitialised = static_cast<int>(0x80410812);
constexpr int kErrorMatchingInvalidId = static_cast<int>(0x80410806);
constexpr int kErrorMatchingInvalidArg = static_cast<int>(0x80410804);
constexpr int kErrorMatchingIsRunning = static_cast<int>(0x8041080D);
constexpr int kErrorMatchingNotRunning = static_cast<int>(0x8041080E);
constexpr int kErrorMatchingUnknownTarget = static_cast<int>(0x8041080F);
constexpr int kErrorMatchingPortInUse = static_cast<int>(0x80410808);

// ---- Records ----
struct SceNetEtherAddr {
    uint8_t data[6];
};
static_assert(sizeof(SceNetEtherAddr) == 6);

struct SceNetAdhocctlGroupName {
    char data[8];
};

struct SceNetAdhocctlNickname {
    char data[128];
};

// Group parameters of the connected group.
struct SceNetAdhocctlParameter {
    int32_t channel;
    SceNetAdhocctlGroupName groupName;
    uint8_t bssid[6];
    SceNetAdhocctlNickname nickname;
};
static_assert(sizeof(SceNetAdhocctlParameter) == 148);

struct SceNetAdhocctlPeerInfo {
    uint32_t next;  // guest address of the next record in a list (0 here)
    SceNetAdhocctlNickname nickname;
    SceNetEtherAddr mac;
    uint8_t pad[2];
    uint32_t unknown;
    uint64_t timestamp;  // last time the peer was heard, in microseconds
};
static_assert(sizeof(SceNetAdhocctlPeerInfo) == 152);

struct SceNetAdhocctlAdhocId {
    int32_t type;
    char data[9];
    uint8_t padding[3];
};
static_assert(sizeof(SceNetAdhocctlAdhocId) == 16);

// ---- Ad hoc library ----
// Needs the network library started (and, for the ad hoc init, the ad hoc module loaded).
int sceNetGetLocalEtherAddr(SceNetEtherAddr* mac);
int sceNetAdhocInit();
int sceNetAdhocTerm();

// ---- Group control ----
constexpr int PSP_ADHOCCTL_EVENT_ERROR = 0;
constexpr int PSP_ADHOCCTL_EVENT_CONNECT = 1;
constexpr int PSP_ADHOCCTL_EVENT_DISCONNECT = 2;
constexpr int PSP_ADHOCCTL_EVENT_SCAN = 3;
constexpr int PSP_ADHOCCTL_EVENT_GAME = 4;
// Runs on the group-control thread (the priority given at init).
using SceNetAdhocctlHandler = void (*)(int event, int error, void* arg);

int sceNetAdhocctlInit(int stackSize, int priority, SceNetAdhocctlAdhocId* product);
int sceNetAdhocctlTerm();
int sceNetAdhocctlAddHandler(SceNetAdhocctlHandler handler, void* arg);  // the handler's id
int sceNetAdhocctlDelHandler(int id);
// Joins (or makes) the group of that name (up to 8 bytes, zero padded).
int sceNetAdhocctlConnect(const SceNetAdhocctlGroupName* groupName);
int sceNetAdhocctlDisconnect();
int sceNetAdhocctlGetParameter(SceNetAdhocctlParameter* parameter);
// The peer of that MAC in the group: kErrorAdhocctlNoEntry when it is not (or no longer) there.
int sceNetAdhocctlGetPeerInfo(SceNetEtherAddr* mac, int size, SceNetAdhocctlPeerInfo* info);

// ---- Matching ----
constexpr int PSP_ADHOC_MATCHING_MODE_HOST = 1;
constexpr int PSP_ADHOC_MATCHING_MODE_CLIENT = 2;
constexpr int PSP_ADHOC_MATCHING_MODE_PTP = 3;

constexpr int PSP_ADHOC_MATCHING_EVENT_HELLO = 1;
constexpr int PSP_ADHOC_MATCHING_EVENT_REQUEST = 2;
constexpr int PSP_ADHOC_MATCHING_EVENT_LEAVE = 3;
constexpr int PSP_ADHOC_MATCHING_EVENT_DENY = 4;
constexpr int PSP_ADHOC_MATCHING_EVENT_CANCEL = 5;
constexpr int PSP_ADHOC_MATCHING_EVENT_ACCEPT = 6;
constexpr int PSP_ADHOC_MATCHING_EVENT_ESTABLISHED = 7;
constexpr int PSP_ADHOC_MATCHING_EVENT_TIMEOUT = 8;
constexpr int PSP_ADHOC_MATCHING_EVENT_ERROR = 9;
constexpr int PSP_ADHOC_MATCHING_EVENT_BYE = 10;

// Runs on the matching's event thread. `optData` (optLen bytes) is the peer's hello or request
// data, valid during the call.
using SceNetAdhocMatchingHandler = void (*)(int id, int event, SceNetEtherAddr* peer, int optLen,
                                            void* optData);

int sceNetAdhocMatchingInit(int poolSize);
int sceNetAdhocMatchingTerm();
// Intervals in microseconds; returns the matching's id.
int sceNetAdhocMatchingCreate(int mode, int maxPeers, int port, int bufSize,
                              unsigned int helloIntervalUs, unsigned int keepAliveIntervalUs,
                              int initCount, unsigned int rexmtIntervalUs,
                              SceNetAdhocMatchingHandler handler);
int sceNetAdhocMatchingStart(int id, int eventPriority, int eventStack, int inputPriority,
                             int inputStack, int helloLen, const void* helloData);
int sceNetAdhocMatchingStop(int id);
int sceNetAdhocMatchingDelete(int id);
// Asks the peer (or accepts its request); optData goes with the request.
int sceNetAdhocMatchingSelectTarget(int id, SceNetEtherAddr* peer, int optLen, const void* optData);
// Withdraws a request, refuses the peer's, or ends an established link.
int sceNetAdhocMatchingCancelTarget(int id, SceNetEtherAddr* peer);

// ---- PTP ----
// Time-outs in microseconds of virtual time, 0 for none; a call that cannot complete in its
// time-out returns kErrorAdhocWouldBlock, and `nonblock` non-zero returns it at once instead of
// waiting (as does a call from a host thread).
int sceNetAdhocPtpOpen(SceNetEtherAddr* srcMac, uint16_t srcPort, SceNetEtherAddr* dstMac,
                       uint16_t dstPort, unsigned int bufSize, unsigned int rexmtIntervalUs,
                       int rexmtCount, int flag);
int sceNetAdhocPtpListen(SceNetEtherAddr* srcMac, uint16_t srcPort, unsigned int bufSize,
                         unsigned int rexmtIntervalUs, int rexmtCount, int backlog, int flag);
int sceNetAdhocPtpAccept(int id, SceNetEtherAddr* peerMac, uint16_t* peerPort,
                         unsigned int timeoutUs, int nonblock);
int sceNetAdhocPtpConnect(int id, unsigned int timeoutUs, int nonblock);
// Takes all *len bytes, or none (would-block) when the send buffer has no room in time.
int sceNetAdhocPtpSend(int id, const void* data, int* len, unsigned int timeoutUs, int nonblock);
// Up to *len bytes; *len is set to the count received.
int sceNetAdhocPtpRecv(int id, void* buf, int* len, unsigned int timeoutUs, int nonblock);
int sceNetAdhocPtpFlush(int id, unsigned int timeoutUs, int nonblock);
int sceNetAdhocPtpClose(int id, int flag);

namespace host {

// Settings: "mac" (see systemMacAddress), the system parameter "adhoc_channel", and the host's
// "adhoc_port_base" (default 30000) and "adhoc_address" (where datagrams for every peer go,
// default 127.0.0.1; a LAN's broadcast address reaches other machines).

// Default base of the datagram ports: channels 1, 6 and 11 use the 32 ports from base,
// base + 32 and base + 64.
constexpr int kNetPortBase = 30000;
// Presence beacons while in a group, and how long a silent peer stays listed.
constexpr uint64_t kNetBeaconIntervalUs = 200000;
constexpr uint64_t kNetPeerTimeoutUs = 3000000;

// Lockstep with a second program on this machine, when the setting "adhoc_lockstep" names a
// loopback port (both programs name the same): the two meet there (waiting up to 60 s of real
// time), and from then on take turns at each vertical blank, the lower MAC first, each reading
// its sockets only when its turn begins. A run with a live peer then repeats frame for frame.
// Without the setting nothing changes. False, with `error`, when the other never came.
bool startNetLockstep(std::string& error);
// Drops every socket, matching and the group (tests start from a fresh handheld).
void resetNet();
// Count of received datagrams and PTP headers that were malformed and dropped.
uint64_t netDroppedPackets();
// Host ports of this handheld's datagram socket and PTP gate while in a group (tests).
uint16_t netDatagramPort();
uint16_t netGatePort();

}  // namespace host
