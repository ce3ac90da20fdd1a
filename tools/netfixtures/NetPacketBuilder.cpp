#include "tools/netfixtures/NetPacketBuilder.h"

namespace netfixtures {

namespace {

void put16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

void put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void putMac(std::vector<uint8_t>& out, const Mac& m) {
    out.insert(out.end(), m.begin(), m.end());
}

}  // namespace

std::vector<uint8_t> datagram(const DatagramSpec& spec) {
    std::vector<uint8_t> out;
    put32(out, spec.magic);
    out.push_back(spec.version);
    out.push_back(spec.kind);
    put16(out, spec.optLen ? *spec.optLen : static_cast<uint16_t>(spec.opt.size()));
    putMac(out, spec.src);
    putMac(out, spec.dst);
    for (size_t i = 0; i < 8; ++i)
        out.push_back(i < spec.group.size() ? static_cast<uint8_t>(spec.group[i]) : 0);
    put16(out, spec.tcpPort);
    put16(out, spec.matchPort);
    out.insert(out.end(), spec.opt.begin(), spec.opt.end());
    return out;
}

std::vector<uint8_t> ptpHeader(const PtpHeaderSpec& spec) {
    std::vector<uint8_t> out;
    put32(out, spec.magic);
    putMac(out, spec.src);
    put16(out, spec.srcPort);
    put16(out, spec.dstPort);
    putMac(out, spec.dst);
    return out;
}

}  // namespace netfixtures
