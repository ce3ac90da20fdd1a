// Datagrams and PTP headers from the wire: the readers accept a record only when every size
// agrees with the bytes given, and never read past them.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/net/NetPacket.h"
#include "tools/fuzzdriver/FuzzSeeds.h"
#include "tools/netfixtures/NetPacketBuilder.h"

std::vector<std::vector<uint8_t>> fuzzSeeds() {
    netfixtures::DatagramFields beacon;
    beacon.group = "QM4PSP";
    beacon.tcpPort = 40000;
    beacon.opt = {'P', 'l', 'a', 'y', 'e', 'r'};
    netfixtures::DatagramFields hello = beacon;
    hello.kind = 2;
    hello.matchPort = 7;
    hello.opt.assign(128, 0x5A);
    netfixtures::DatagramFields accept = hello;
    accept.kind = 4;
    accept.dst = {0x02, 0, 0, 0, 0, 0x02};
    accept.opt.clear();
    return {netfixtures::datagram(beacon), netfixtures::datagram(hello),
            netfixtures::datagram(accept), netfixtures::ptpHeader({})};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A copy of exactly `size` bytes, so that the sanitizer sees any read past the end.
    std::vector<uint8_t> bytes(data, data + size);
    net::Datagram d;
    if (net::parseDatagram(bytes.data(), bytes.size(), d)) {
        if (sizeof(net::DatagramHeader) + d.header.optLen != size)
            std::abort();
        volatile uint8_t sum = 0;
        for (size_t i = 0; i < d.header.optLen; ++i)
            sum = static_cast<uint8_t>(sum + d.opt[i]);
        (void)sum;
    }
    net::PtpHeader h;
    if (net::parsePtpHeader(bytes.data(), bytes.size(), h) && (size != 20 || h.dstPort == 0))
        std::abort();
    return 0;
}
