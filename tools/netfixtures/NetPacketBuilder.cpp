#include "tools/netfixtures/NetPacketBuilder.h"

namespace netfixtures {

namespace {

// Writes little-endian fields at fixed offsets of a record of known size.
struct Writer {
    std::vector<uint8_t>& out;
    void u8(size_t at, uint8_t v) { out[at] = v; }
    void u16(size_t at, uint16_t v) {
        out[at] = static_cast<uint8_t>(v);
        out[at + 1] = static_cast<uint8_t>(v >> 8);
    }
    void u32(size_t at, uint32_t v) {
        for (size_t i = 0; i < 4; ++i)
            out[at + i] = static_cast<uint8_t>(v >> (8 * i));
    }
    void mac(size_t at, const Mac& m) {
        for (size_t i = 0; i < 6; ++i)
            out[at + i] = m[i];
    }
};

}  // namespace

std::vector<uint8_t> datagram(const DatagramSpec& spec) {
    std::vector<uint8_t> out(32 + spec.opt.size(), 0);
    Writer w{out};
    w.u32(0, spec.magic);
    w.u8(4, spec.version);
    w.u8(5, spec.kind);
    w.u16(6, spec.optLen ? *spec.optLen : static_cast<uint16_t>(spec.opt.size()));
    w.mac(8, spec.src);
    w.mac(14, spec.dst);
    for (size_t i = 0; i < 8 && i < spec.group.size(); ++i)
        w.u8(20 + i, static_cast<uint8_t>(spec.group[i]));
    w.u16(28, spec.tcpPort);
    w.u16(30, spec.matchPort);
    for (size_t i = 0; i < spec.opt.size(); ++i)
        w.u8(32 + i, spec.opt[i]);
    return out;
}

std::vector<uint8_t> ptpHeader(const PtpHeaderSpec& spec) {
    std::vector<uint8_t> out(20, 0);
    Writer w{out};
    w.u32(0, spec.magic);
    w.mac(4, spec.src);
    w.u16(10, spec.srcPort);
    w.u16(12, spec.dstPort);
    w.mac(14, spec.dst);
    return out;
}

}  // namespace netfixtures
