#pragma once
// The reports the season code posted to the frame's notice table, counted by kind.
#include <cstdint>
#include <cstring>

#include "standard/app/GameFlowRequest.h"

inline int ReportsOfKind(int kind) {
    uint8_t out[kFlowNotices * kFlowNoticeSize];
    int32_t count = 0;
    flow_notice_list(out, &count);
    int n = 0;
    for (int i = 0; i < count; ++i) {
        int32_t k;
        std::memcpy(&k, out + i * kFlowNoticeSize, 4);
        n += k == kind ? 1 : 0;
    }
    return n;
}
