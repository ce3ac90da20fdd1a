#include "platform/base/CpuFeatures.h"

#if defined(__x86_64__) && defined(__has_include)
#if __has_include(<sys/platform/x86.h>)
// The header's inline queries return C's _Bool, which Clang's C++ does not know.
#if defined(__clang__)
#define _Bool bool
#endif
#include <sys/platform/x86.h>
#undef _Bool
#define HOST_CPU_FROM_LIBC 1
#endif
#endif

#if !defined(HOST_CPU_FROM_LIBC) && defined(__x86_64__)
#include <cpuid.h>
#endif

namespace host::cpu {

#ifdef HOST_CPU_FROM_LIBC
bool ssse3() {
    return CPU_FEATURE_ACTIVE(SSSE3);
}
bool avx2() {
    return CPU_FEATURE_ACTIVE(AVX2);
}
bool avx512f() {
    return CPU_FEATURE_ACTIVE(AVX512F);
}
bool avx512bw() {
    return CPU_FEATURE_ACTIVE(AVX512BW);
}
bool avx512vl() {
    return CPU_FEATURE_ACTIVE(AVX512VL);
}
bool sha() {
    return CPU_FEATURE_ACTIVE(SHA) && CPU_FEATURE_ACTIVE(SSE4_1) && CPU_FEATURE_ACTIVE(SSSE3);
}
#else
bool ssse3() {
    return __builtin_cpu_supports("ssse3");
}
bool avx2() {
    return __builtin_cpu_supports("avx2");
}
bool avx512f() {
    return __builtin_cpu_supports("avx512f");
}
bool avx512bw() {
    return __builtin_cpu_supports("avx512bw");
}
bool avx512vl() {
    return __builtin_cpu_supports("avx512vl");
}
bool sha() {
#if defined(__x86_64__)
    // The compiler's probe may not know SHA: CPUID leaf 7's EBX bit 29 (XMM state only).
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (!__get_cpuid_count(7, 0, &a, &b, &c, &d))
        return false;
    return ((b >> 29) & 1) && __builtin_cpu_supports("sse4.1") && __builtin_cpu_supports("ssse3");
#else
    return false;
#endif
}
#endif

}  // namespace host::cpu
