#include "tarn/yq/YqTag.h"

#include <cstdint>

extern "C" char __executable_start;  // start of the program image (GNU linkers)

uint32_t YqCodeAddress(const void* code) {
    const uintptr_t base = reinterpret_cast<uintptr_t>(&__executable_start);
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(code) - base);
}
