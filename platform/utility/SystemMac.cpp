// The handheld's MAC address and the ad hoc network's host settings.
#include <arpa/inet.h>

#include <cstdlib>
#include <cstring>

#include "platform/base/HostOptions.h"
#include "platform/base/Log.h"
#include "platform/utility/SystemParam.h"

namespace host {

bool parseMacAddress(const std::string& text, uint8_t mac[6]) {
    // Six pairs of digits and five colons make 17 characters. Byte i has its digits at i * 3 and i
    // * 3 + 1, so the last pair sits at 15 and 16 with no colon after it.
    if (text.size() != 17)
        return false;
    auto hex = [](char c) -> int {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    };
    // Filled first and copied at the end, so mac keeps its old content when the text is refused.
    uint8_t out[6];
    for (int i = 0; i < 6; ++i) {
        const int hi = hex(text[i * 3]);
        const int lo = hex(text[i * 3 + 1]);
        if (hi < 0 || lo < 0 || (i < 5 && text[i * 3 + 2] != ':'))
            return false;
        out[i] = static_cast<uint8_t>(hi * 16 + lo);
    }
    // A handheld's own address: unicast, not all zero.
    if ((out[0] & 1) != 0 || (out[0] | out[1] | out[2] | out[3] | out[4] | out[5]) == 0)
        return false;
    std::memcpy(mac, out, 6);
    return true;
}

// Always fills mac: from the setting if it parses, otherwise from the nickname, so the same
// nickname gives the same address on each run.
void systemMacAddress(uint8_t mac[6]) {
    const std::string text = setting("mac");
    if (!text.empty()) {
        if (parseMacAddress(text, mac))
            return;
        log(LogLevel::Warning, "bad setting mac=%s, using one made from the nickname",
            text.c_str());
    }
    char name[128] = {};
    sceUtilityGetSystemParamString(PSP_SYSTEMPARAM_ID_STRING_NICKNAME, name, sizeof(name));
    // FNV-1a of the nickname; 02 in the first byte marks a locally administered address.
    uint64_t h = 0xCBF29CE484222325ull;
    for (const char* p = name; *p != 0; ++p)
        h = (h ^ static_cast<uint8_t>(*p)) * 0x100000001B3ull;
    mac[0] = 0x02;
    // mac[1] takes the lowest eight bits of the hash, mac[5] bits 32 to 39; the upper 24 bits go
    // unused.
    for (int i = 1; i < 6; ++i)
        mac[i] = static_cast<uint8_t>(h >> (8 * (i - 1)));
}

bool parseAdhocPortBase(const std::string& text, uint16_t& base) {
    if (text.empty() || text.size() > 5 ||
        text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    // Five digits at most, so the value cannot exceed 99999 and strtol cannot overflow.
    const long v = std::strtol(text.c_str(), nullptr, 10);
    // Three channels of 32 ports each above it.
    if (v < 1024 || v > 65535 - 96)
        return false;
    base = static_cast<uint16_t>(v);
    return true;
}

bool parseAdhocLockstepPort(const std::string& text, uint16_t& port) {
    if (text.empty() || text.size() > 5 ||
        text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    const long v = std::strtol(text.c_str(), nullptr, 10);
    // Five digits can still be too large: 65536 passes the length check and is refused here.
    if (v < 1024 || v > 65535)
        return false;
    port = static_cast<uint16_t>(v);
    return true;
}

bool parseAdhocAddress(const std::string& text, uint32_t& address) {
    in_addr a{};
    if (inet_pton(AF_INET, text.c_str(), &a) != 1)
        return false;
    // Stays in network byte order, as inet_pton delivers it.
    address = a.s_addr;
    return true;
}

}  // namespace host
