#pragma once
// The console C library's pseudo-random generator with the C interface (rand, srand,
// RAND_MAX): one 64-bit linear congruential state, seeded 1 at start and at every platform
// reset, so that a game that calls rand without seeding repeats its numbers run for run. The
// host's own rand is never used for game logic.
// Module of the host layer (platform/sdk); it uses nothing beyond the standard library.
#include <cstdint>

namespace sdk {

constexpr int32_t kCRandMax = 0x7FFFFFFF;

// 0..kCRandMax: the high word of the next state, less its top bit.
int32_t crand();
void csrand(uint32_t seed);
// Back to the start-up seed 1 (the platform reset does this).
void resetCRand();

}  // namespace sdk
