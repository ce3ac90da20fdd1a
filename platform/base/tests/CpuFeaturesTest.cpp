#include "platform/base/CpuFeatures.h"

#include <gtest/gtest.h>

#if defined(__x86_64__)
#include <cpuid.h>

#include <cstdint>

namespace {

// The CPU's own answer: the feature bits of CPUID leaves 1 and 7, and whether the system saves
// the registers they use (XCR0: SSE and AVX state for AVX2, plus the opmask and upper ZMM state
// for AVX-512; SHA uses the SSE state, always saved).
struct Probe {
    bool ssse3 = false, sse41 = false, sha = false, avx2 = false, avx512f = false, avx512bw = false,
         avx512vl = false;
};

Probe probe() {
    Probe p;
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (!__get_cpuid(1, &a, &b, &c, &d))
        return p;
    p.ssse3 = (c >> 9) & 1;
    p.sse41 = (c >> 19) & 1;
    const bool osxsave = (c >> 27) & 1;
    uint32_t xcr0 = 0;
    if (osxsave) {
        uint32_t high = 0;
        __asm__("xgetbv" : "=a"(xcr0), "=d"(high) : "c"(0));
    }
    const bool avxState = (xcr0 & 0x6) == 0x6;
    const bool zmmState = (xcr0 & 0xe6) == 0xe6;
    if (!__get_cpuid_count(7, 0, &a, &b, &c, &d))
        return p;
    p.sha = p.ssse3 && p.sse41 && ((b >> 29) & 1);
    p.avx2 = avxState && ((b >> 5) & 1);
    p.avx512f = zmmState && ((b >> 16) & 1);
    p.avx512bw = zmmState && ((b >> 30) & 1);
    p.avx512vl = zmmState && ((b >> 31) & 1);
    return p;
}

TEST(CpuFeatures, EachExtensionIsTheOneTheCpuAndTheSystemGive) {
    const Probe p = probe();
    EXPECT_EQ(host::cpu::ssse3(), p.ssse3);
    EXPECT_EQ(host::cpu::sha(), p.sha);
    EXPECT_EQ(host::cpu::avx2(), p.avx2);
    EXPECT_EQ(host::cpu::avx512f(), p.avx512f);
    EXPECT_EQ(host::cpu::avx512bw(), p.avx512bw);
    EXPECT_EQ(host::cpu::avx512vl(), p.avx512vl);
}

}  // namespace
#endif
