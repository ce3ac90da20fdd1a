#pragma once
// Float to integer truncation that stays defined for any value read from data: toward zero,
// saturated at the int32 range; not-a-number gives 0.
#include <cstdint>
#include <limits>

inline int32_t TruncToInt32(float v) {
    if (!(v == v)) {
        return 0;
    }
    if (v >= 2147483648.0f) {
        return std::numeric_limits<int32_t>::max();
    }
    if (v <= -2147483648.0f) {
        return std::numeric_limits<int32_t>::min();
    }
    return static_cast<int32_t>(v);
}
