#pragma once
// Unaligned reads and writes of host-order words in chunk and save data.
#include <cstdint>
#include <cstring>

inline uint32_t SvLoadU32(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}
inline void SvStoreU32(uint8_t* p, uint32_t v) {
    std::memcpy(p, &v, 4);
}
inline uint16_t SvLoadU16(const uint8_t* p) {
    uint16_t v;
    std::memcpy(&v, p, 2);
    return v;
}
inline void SvStoreU16(uint8_t* p, uint16_t v) {
    std::memcpy(p, &v, 2);
}
