#pragma once
// Wire records of the loopback ad hoc network: the datagram every presence beacon and matching
// message travels in, and the header that opens a PTP connection. All little endian. Readers
// take a byte range and accept it only when every size and count agrees with it.
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace net {

constexpr uint32_t kDatagramMagic = 0x4844414E;  // "NADH"
constexpr uint32_t kPtpMagic = 0x5054504E;       // "NPTP"
constexpr uint8_t kVersion = 1;
constexpr size_t kMaxOptLen = 1024;

enum class Kind : uint8_t {
    Beacon = 1,     // presence in a group; opt: the nickname (NUL padded, up to 128 bytes)
    Hello = 2,      // matching hello; opt: hello data
    Request = 3,    // matching request; opt: request data
    Accept = 4,     // matching: the request is accepted
    Complete = 5,   // matching: the requester confirms; both sides are established
    Cancel = 6,     // matching: a request withdrawn
    Deny = 7,       // matching: a request refused
    Bye = 8,        // matching: the sender's matching stops
    KeepAlive = 9,  // matching: a linked peer is still there
    Leave = 10,     // matching: an established link ends, the sender stays
    Depart = 11,    // the sender leaves the group
};
constexpr uint8_t kFirstKind = 1;
constexpr uint8_t kLastKind = 11;

struct DatagramHeader {
    uint32_t magic;
    uint8_t version;
    uint8_t kind;
    uint16_t optLen;
    uint8_t src[6];
    uint8_t dst[6];  // all zero: every peer
    char group[8];
    uint16_t tcpPort;    // the sender's PTP listener
    uint16_t matchPort;  // matching port of matching kinds
};
static_assert(sizeof(DatagramHeader) == 32);

// A datagram read from the wire; `opt` points into the given bytes.
struct Datagram {
    DatagramHeader header;
    const uint8_t* opt = nullptr;
    Kind kind() const { return static_cast<Kind>(header.kind); }
};

// Accepts the bytes as a datagram only when magic, version and kind are known, optLen is at
// most kMaxOptLen, the size is exactly header plus optLen, the source is a unicast address
// other than zero, and the group name is NUL padded.
bool parseDatagram(const uint8_t* data, size_t size, Datagram& out);
// Writes a datagram into `out` (room for sizeof(DatagramHeader) + kMaxOptLen); returns its size.
size_t writeDatagram(const DatagramHeader& header, const void* opt, size_t optLen, uint8_t* out);

// First bytes of a PTP connection, client to listener.
struct PtpHeader {
    uint32_t magic;
    uint8_t src[6];
    uint16_t srcPort;
    uint16_t dstPort;
    uint8_t dst[6];
};
static_assert(sizeof(PtpHeader) == 20);

// The listener's one-byte answer.
constexpr uint8_t kPtpAccepted = 1;
constexpr uint8_t kPtpRefused = 2;

// Accepts the header only when the size and magic agree and both addresses are unicast and
// not zero, and the destination port is not 0.
bool parsePtpHeader(const uint8_t* data, size_t size, PtpHeader& out);
void writePtpHeader(const PtpHeader& header, uint8_t out[sizeof(PtpHeader)]);

// A unicast address other than all zero.
bool unicastAddress(const uint8_t mac[6]);

}  // namespace net
