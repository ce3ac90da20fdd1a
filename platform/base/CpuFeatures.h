#pragma once
// The host CPU's instruction set extensions the fast paths choose by: read from what the C
// library found when the program was loaded, so no start-up probe of our own runs (under a
// hypervisor each CPUID instruction leaves the guest; the compiler's probe issues about sixteen).
// A feature counts only when the system also saves its registers (the C library's "active").
// Module of the host layer's base; it may use only the C++ standard library and the C library.

namespace host::cpu {

bool ssse3();
bool avx2();
bool avx512f();
bool avx512bw();
bool avx512vl();
// SHA-256's instructions (SHA), with the SSE4.1 and SSSE3 steps that feed them.
bool sha();

}  // namespace host::cpu
