#pragma once
// Unaligned reads and writes of host-order words in chunk and save data, and the steps of
// pointer and offset tables.
#include <cstddef>
#include <cstdint>
#include <cstring>

// Reads `at` bytes past `p`.
inline uint32_t SvLoadU32(const uint8_t* p, ptrdiff_t at = 0) {
    uint32_t v;
    std::memcpy(&v, p + at, 4);
    return v;
}
inline int32_t SvLoadI32(const uint8_t* p, ptrdiff_t at = 0) {
    int32_t v;
    std::memcpy(&v, p + at, 4);
    return v;
}
inline void SvStoreU32(uint8_t* p, uint32_t v) {
    std::memcpy(p, &v, 4);
}
inline uint16_t SvLoadU16(const uint8_t* p, ptrdiff_t at = 0) {
    uint16_t v;
    std::memcpy(&v, p + at, 2);
    return v;
}
inline void SvStoreU16(uint8_t* p, uint16_t v) {
    std::memcpy(p, &v, 2);
}

// One step of a pointer or offset table, at `p` whose first byte has a nonzero kind (its top
// two bits): kinds 1, 2 and 3 hold a 6-, 14- or 30-bit step in 1, 2 or 4 bytes, high byte
// first. Moves `p` past it; false, leaving `p`, when the step runs past `end`.
inline bool SvReadTableStep(const uint8_t*& p, const uint8_t* end, uint32_t& step) {
    const uint32_t kind = p[0] >> 6;
    const ptrdiff_t need = kind == 1 ? 1 : kind == 2 ? 2 : 4;
    if (end - p < need)
        return false;
    step = p[0] & 0x3Fu;
    for (ptrdiff_t i = 1; i < need; ++i)
        step = (step << 8) | p[i];
    p += need;
    return true;
}
