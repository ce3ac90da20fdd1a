/*
 * Converts the wire records between raw bytes and structs. The parse functions copy the header
 * into a local, check it there and fill `out` only on success, so a refused record leaves the
 * caller's struct as it was. The write functions stamp the magic themselves, and for a datagram
 * the version and length too, whatever the caller's header holds.
 */
#include "platform/net/NetPacket.h"

namespace net {

bool unicastAddress(const uint8_t mac[6]) {
    // The low bit of the first byte marks a group address; broadcast, all bytes FF, has it set as
    // well.
    if ((mac[0] & 1) != 0)
        return false;
    for (int i = 0; i < 6; ++i) {
        if (mac[i] != 0)
            return true;
    }
    return false;
}

bool parseDatagram(const uint8_t* data, size_t size, Datagram& out) {
    if (data == nullptr || size < sizeof(DatagramHeader))
        return false;
    DatagramHeader h;
    std::memcpy(&h, data, sizeof(h));
    if (h.magic != kDatagramMagic || h.version != kVersion)
        return false;
    if (h.kind < kFirstKind || h.kind > kLastKind)
        return false;
    if (h.optLen > kMaxOptLen || size != sizeof(DatagramHeader) + h.optLen)
        return false;
    if (!unicastAddress(h.src))
        return false;
    // The group name: bytes, then only NULs.
    bool ended = false;
    for (char c : h.group) {
        if (c == 0)
            ended = true;
        else if (ended)
            return false;
    }
    out.header = h;
    // Borrowed, not copied: `data` must outlive every use of `out.opt`. With optLen 6 the accepted
    // size is 38 and opt covers bytes 32 to 37.
    out.opt = data + sizeof(DatagramHeader);
    return true;
}

size_t writeDatagram(const DatagramHeader& header, const void* opt, size_t optLen, uint8_t* out) {
    DatagramHeader h = header;
    h.magic = kDatagramMagic;
    h.version = kVersion;
    // A block of 2000 bytes is cut to 1024, and the returned size is then 1056.
    if (optLen > kMaxOptLen)
        optLen = kMaxOptLen;
    h.optLen = static_cast<uint16_t>(optLen);
    std::memcpy(out, &h, sizeof(h));
    if (optLen > 0)
        std::memcpy(out + sizeof(h), opt, optLen);
    return sizeof(h) + optLen;
}

bool parsePtpHeader(const uint8_t* data, size_t size, PtpHeader& out) {
    if (data == nullptr || size != sizeof(PtpHeader))
        return false;
    PtpHeader h;
    std::memcpy(&h, data, sizeof(h));
    if (h.magic != kPtpMagic || h.dstPort == 0 || !unicastAddress(h.src) || !unicastAddress(h.dst))
        return false;
    out = h;
    return true;
}

void writePtpHeader(const PtpHeader& header, uint8_t out[sizeof(PtpHeader)]) {
    PtpHeader h = header;
    h.magic = kPtpMagic;
    std::memcpy(out, &h, sizeof(h));
}

}  // namespace net
