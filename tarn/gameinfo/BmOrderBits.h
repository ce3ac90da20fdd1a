#pragma once
// Masks of order and member-status numbers (0 outside their ranges).
#include <cstdint>

constexpr uint64_t BmOrderBit(int32_t n) {
    return n >= 0 && n < 40 ? uint64_t(1) << n : 0;
}
constexpr uint32_t BmStatusBit(int32_t n) {
    return n >= 0 && n < 21 ? uint32_t(1) << n : 0;
}
