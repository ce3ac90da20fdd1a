/*
 * Byte-wise helpers that accept any alignment and a length of zero.
 */
#include "tarn/yq/YqMemory.h"

#include <cstring>

void YqMemMove(void* dst, const void* src, size_t length) {
    auto* d = static_cast<uint8_t*>(dst);
    const auto* s = static_cast<const uint8_t*>(src);
    if (d == s || length == 0)
        return;
    if (d < s) {
        for (size_t i = 0; i < length; ++i)
            d[i] = s[i];
    } else {
        // The test reads i before the decrement, so index 0 is still copied and the unsigned count
        // ends the loop.
        for (size_t i = length; i-- > 0;)
            d[i] = s[i];
    }
}

void YqMemSet(void* dst, int byte, size_t length) {
    std::memset(dst, byte, length);
}

void YqMemSet32(void* dst, uint32_t word, size_t count) {
    auto* d = static_cast<uint8_t*>(dst);
    // The count is in words, not bytes.
    for (size_t i = 0; i < count; ++i)
        std::memcpy(d + 4 * i, &word, 4);
}
