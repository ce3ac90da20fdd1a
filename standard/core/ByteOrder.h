#pragma once
// Little-endian reads of unaligned words in file records, tables and save data, `at` bytes
// past `p`. Callers check the range first; these only assemble the bytes.
#include <cstddef>
#include <cstdint>

inline uint16_t LeU16(const void* p, ptrdiff_t at = 0) {
    const uint8_t* b = static_cast<const uint8_t*>(p) + at;
    return static_cast<uint16_t>(b[0] | b[1] << 8);
}
inline int16_t LeI16(const void* p, ptrdiff_t at = 0) {
    return static_cast<int16_t>(LeU16(p, at));
}
inline uint32_t LeU32(const void* p, ptrdiff_t at = 0) {
    const uint8_t* b = static_cast<const uint8_t*>(p) + at;
    return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
}
inline int32_t LeI32(const void* p, ptrdiff_t at = 0) {
    return static_cast<int32_t>(LeU32(p, at));
}
