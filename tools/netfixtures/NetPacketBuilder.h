#pragma once
// Builds the loopback ad hoc network's wire records byte by byte from their layout, for tests
// and fuzz seeds: the 32-byte datagram header with its data, and the 20-byte PTP header. All
// fields little endian. Overrides make malformed records.
// Builder of the tools; it may use only the C++ standard library.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace netfixtures {

using Mac = std::array<uint8_t, 6>;

struct DatagramFields {
    uint8_t kind = 1;  // 1 beacon .. 11 depart
    Mac src{0x02, 0, 0, 0, 0, 0x01};
    Mac dst{};
    std::string group;  // up to 8 bytes, zero padded
    uint16_t tcpPort = 0;
    uint16_t matchPort = 0;
    std::vector<uint8_t> opt;
    uint32_t magic = 0x4844414E;
    uint8_t version = 1;
    std::optional<uint16_t> optLen;  // written instead of opt.size()
};

// Offset 0 magic, 4 version, 5 kind, 6 data length, 8 source MAC, 14 destination MAC,
// 20 group name (8), 28 sender's PTP gate port, 30 matching port, 32 data.
std::vector<uint8_t> datagram(const DatagramFields& f);

struct PtpHeaderFields {
    Mac src{0x02, 0, 0, 0, 0, 0x01};
    uint16_t srcPort = 3;
    uint16_t dstPort = 5;
    Mac dst{0x02, 0, 0, 0, 0, 0x02};
    uint32_t magic = 0x5054504E;
};

// Offset 0 magic, 4 source MAC, 10 source port, 12 destination port, 14 destination MAC.
std::vector<uint8_t> ptpHeader(const PtpHeaderFields& f);

}  // namespace netfixtures
