/*
 * Lays out two kinds of network record as byte vectors. Each function creates a zeroed vector of
 * the final size and fills it through a Writer, which stores values low byte first and does not
 * grow the vector, so bytes left unwritten stay zero.
 */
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

std::vector<uint8_t> datagram(const DatagramFields& f) {
    std::vector<uint8_t> out(32 + f.opt.size(), 0);
    Writer w{out};
    w.u32(0, f.magic);
    w.u8(4, f.version);
    w.u8(5, f.kind);
    // The override changes the length field but not the record: four data bytes with optLen 100
    // still give 36 bytes.
    w.u16(6, f.optLen ? *f.optLen : static_cast<uint16_t>(f.opt.size()));
    w.mac(8, f.src);
    w.mac(14, f.dst);
    // Names beyond 8 bytes are cut, and one of exactly 8 has no zero after it.
    for (size_t i = 0; i < 8 && i < f.group.size(); ++i)
        w.u8(20 + i, static_cast<uint8_t>(f.group[i]));
    w.u16(28, f.tcpPort);
    w.u16(30, f.matchPort);
    for (size_t i = 0; i < f.opt.size(); ++i)
        w.u8(32 + i, f.opt[i]);
    return out;
}

std::vector<uint8_t> ptpHeader(const PtpHeaderFields& f) {
    // The fields cover all 20 bytes: 4 + 6 + 2 + 2 + 6.
    std::vector<uint8_t> out(20, 0);
    Writer w{out};
    w.u32(0, f.magic);
    w.mac(4, f.src);
    w.u16(10, f.srcPort);
    w.u16(12, f.dstPort);
    w.mac(14, f.dst);
    return out;
}

}  // namespace netfixtures
