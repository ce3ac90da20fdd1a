#pragma once
// The SFMT-11213 generator (SIMD-oriented Fast Mersenne Twister, period 2^11213 - 1) as the
// console's SFMT library offers it: seeding by a word or by an array and 32/64-bit output,
// giving the same sequence as the generator's published definition.
// Module of the host layer (platform/sdk); it may use platform/base.
#include <cstdint>

#include "platform/base/Types.h"

constexpr int kSfmt11213Words128 = 11213 / 128 + 1;  // 88 128-bit words of state
constexpr int kSfmt11213Words32 = kSfmt11213Words128 * 4;

constexpr int32_t SCE_SFMT_ERROR_INVALID_POINTER = int32_t(0x80000103);
constexpr int32_t SCE_SFMT_ERROR_INVALID_SIZE = int32_t(0x80000104);
// A 64-bit draw or an array fill asked for where the generator's position does not allow it.
constexpr int32_t SCE_SFMT_ERROR_INVALID_STATE = int32_t(0x80000105);

struct alignas(16) SceSfmt11213Context {
    uint32_t state[kSfmt11213Words32];
    int32_t idx;  // next 32-bit word to hand out; kSfmt11213Words32 means "regenerate first"
    uint32_t pad[3];
};
static_assert(sizeof(SceSfmt11213Context) == 1424);

int sceSfmt11213InitGenRand(SceSfmt11213Context* ctx, SceUInt32 seed);
int sceSfmt11213InitByArray(SceSfmt11213Context* ctx, const SceUInt32* key, SceInt32 length);
// The next 32-bit output (0 for a null context).
SceUInt32 sceSfmt11213GenRand32(SceSfmt11213Context* ctx);
// The next two 32-bit outputs as one 64-bit value, the first in the low half; needs an even
// position (0 with the position untouched otherwise, as after an odd number of 32-bit draws).
SceUInt64 sceSfmt11213GenRand64(SceSfmt11213Context* ctx);
// Fills `size` words with the next outputs: size a multiple of 4 and at least 352, the
// generator freshly seeded or just after a whole block.
int sceSfmt11213FillArray32(SceSfmt11213Context* ctx, SceUInt32* out, SceInt32 size);
