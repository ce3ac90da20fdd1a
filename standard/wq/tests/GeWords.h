#pragma once
// Runs library calls through the application's GE sink into a list in guest memory and gives
// the words the list library wrote.
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/ge/Gu.h"
#include "platform/mem/GuestMemory.h"
#include "standard/app/GuFrameDevice.h"
#include "standard/wq/wqFrame.h"

namespace wqtest {

constexpr uint32_t kListAddress = guest::kUserBase + 0x00F00000;

inline std::vector<uint32_t> GeWords(const std::function<void()>& body) {
    static GuGeSink sink;
    wqSetGeSink(&sink);
    uint32_t* list = guest::toHost<uint32_t>(kListAddress);
    sceGuStart(0, list, 0x10000);
    body();
    uint32_t* end = sceGuGetListPointer();
    wqSetGeSink(nullptr);
    return std::vector<uint32_t>(list, end);
}

inline uint32_t W(uint32_t command, uint32_t value) {
    return command << 24 | (value & 0xFFFFFF);
}

// The value of the last word of `command`, or -1 when none was written.
inline int64_t Last(const std::vector<uint32_t>& words, uint32_t command) {
    int64_t v = -1;
    for (uint32_t w : words) {
        if (w >> 24 == command) {
            v = w & 0xFFFFFF;
        }
    }
    return v;
}

inline float GeFloatOf(int64_t v) {
    uint32_t bits = static_cast<uint32_t>(v) << 8;
    float f;
    __builtin_memcpy(&f, &bits, 4);
    return f;
}

}  // namespace wqtest
