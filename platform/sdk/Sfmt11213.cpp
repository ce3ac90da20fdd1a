/*
 * Generates pseudo-random words block by block: a seeding call fills the 352-word state, and
 * genRandAll later replaces the whole state in place whenever sceSfmt11213GenRand32 has used it
 * up. Both seeding calls finish with periodCertification and idx at N32, so raw seed words are not
 * handed out. The 64-bit draw and the array fill are built on the 32-bit draw, so they share one
 * sequence and one position in the context.
 */
#include "platform/sdk/Sfmt11213.h"

namespace {

// Parameters of the exponent-11213 generator.
constexpr int N = kSfmt11213Words128;
constexpr int N32 = kSfmt11213Words32;
constexpr int POS1 = 68;
constexpr int SL1 = 14;
constexpr int SL2 = 3;
constexpr int SR1 = 7;
constexpr int SR2 = 3;
constexpr uint32_t MSK[4] = {0xeffff7fbU, 0xffffffefU, 0xdfdfbfffU, 0x7fffdbfdU};
constexpr uint32_t PARITY[4] = {0x00000001U, 0x00000000U, 0xe8148000U, 0xd0c7afa3U};

struct W128 {
    uint32_t u[4];
};

// 128-bit shifts by whole bytes, words taken least significant first.
W128 lshift128(const W128& in, int bytes) {
    const uint64_t th = uint64_t(in.u[3]) << 32 | in.u[2];
    const uint64_t tl = uint64_t(in.u[1]) << 32 | in.u[0];
    // bytes has to be 1 to 7, as 0 or 8 would shift a 64-bit value by 64, which is undefined; with
    // 3, the top 24 bits of tl move into the bottom of oh.
    const uint64_t oh = th << (bytes * 8) | tl >> (64 - bytes * 8);
    const uint64_t ol = tl << (bytes * 8);
    return {{uint32_t(ol), uint32_t(ol >> 32), uint32_t(oh), uint32_t(oh >> 32)}};
}

W128 rshift128(const W128& in, int bytes) {
    const uint64_t th = uint64_t(in.u[3]) << 32 | in.u[2];
    const uint64_t tl = uint64_t(in.u[1]) << 32 | in.u[0];
    const uint64_t ol = tl >> (bytes * 8) | th << (64 - bytes * 8);
    const uint64_t oh = th >> (bytes * 8);
    return {{uint32_t(ol), uint32_t(ol >> 32), uint32_t(oh), uint32_t(oh >> 32)}};
}

W128 load(const uint32_t* s, int i) {
    return {{s[4 * i], s[4 * i + 1], s[4 * i + 2], s[4 * i + 3]}};
}

void genRandAll(uint32_t* s) {
    W128 r1 = load(s, N - 2);
    W128 r2 = load(s, N - 1);
    for (int i = 0; i < N; ++i) {
        const W128 a = load(s, i);
        // The words are replaced in place, so from i = 20 on, where (20 + 68) % 88 = 0, b comes
        // from this pass's new words, as the recurrence requires.
        const W128 b = load(s, (i + POS1) % N);
        const W128 x = lshift128(a, SL2);
        const W128 y = rshift128(r1, SR2);
        W128 r;
        for (int k = 0; k < 4; ++k)
            r.u[k] = a.u[k] ^ x.u[k] ^ ((b.u[k] >> SR1) & MSK[k]) ^ y.u[k] ^ (r2.u[k] << SL1);
        for (int k = 0; k < 4; ++k)
            s[4 * i + k] = r.u[k];
        r1 = r2;
        r2 = r;
    }
}

void periodCertification(uint32_t* s) {
    uint32_t inner = 0;
    for (int i = 0; i < 4; ++i)
        inner ^= s[i] & PARITY[i];
    // Folds the 32 bits down to their parity in bit 0; an odd parity needs no change.
    for (int i = 16; i > 0; i >>= 1)
        inner ^= inner >> i;
    if (inner & 1)
        return;
    for (int i = 0; i < 4; ++i) {
        // Flipping one bit that PARITY selects makes the parity odd; with PARITY[0] = 1 that is
        // bit 0 of s[0].
        for (uint32_t work = 1; work != 0; work <<= 1) {
            if (work & PARITY[i]) {
                s[i] ^= work;
                return;
            }
        }
    }
}

uint32_t func1(uint32_t x) {
    return (x ^ (x >> 27)) * 1664525U;
}
uint32_t func2(uint32_t x) {
    return (x ^ (x >> 27)) * 1566083941U;
}

}  // namespace

int sceSfmt11213InitGenRand(SceSfmt11213Context* ctx, SceUInt32 seed) {
    if (ctx == nullptr)
        return SCE_SFMT_ERROR_INVALID_POINTER;
    uint32_t* s = ctx->state;
    s[0] = seed;
    for (int i = 1; i < N32; ++i)
        s[i] = 1812433253U * (s[i - 1] ^ (s[i - 1] >> 30)) + uint32_t(i);
    ctx->idx = N32;
    periodCertification(s);
    return 0;
}

int sceSfmt11213InitByArray(SceSfmt11213Context* ctx, const SceUInt32* key, SceInt32 length) {
    if (ctx == nullptr || (key == nullptr && length > 0))
        return SCE_SFMT_ERROR_INVALID_POINTER;
    if (length < 0)
        return SCE_SFMT_ERROR_INVALID_SIZE;
    constexpr int size = N32;
    constexpr int lag = size >= 623 ? 11 : size >= 68 ? 7 : size >= 39 ? 5 : 3;
    // With 352 words lag is 7 and mid is (352 - 7) / 2 = 172.
    constexpr int mid = (size - lag) / 2;
    uint32_t* s = ctx->state;
    for (int i = 0; i < N32; ++i)
        s[i] = 0x8b8b8b8bU;
    // Enough steps to visit each state word and take in each key word, whichever is more; the step
    // before the loop counts as one and mixes in the length.
    const int count = length + 1 > N32 ? length + 1 : N32;
    uint32_t r = func1(s[0] ^ s[mid] ^ s[N32 - 1]);
    s[mid] += r;
    r += uint32_t(length);
    s[mid + lag] += r;
    s[0] = r;
    int i = 1, j = 0;
    for (; j < count - 1; ++j) {
        r = func1(s[i] ^ s[(i + mid) % N32] ^ s[(i + N32 - 1) % N32]);
        s[(i + mid) % N32] += r;
        r += (j < length ? key[j] : 0U) + uint32_t(i);
        s[(i + mid + lag) % N32] += r;
        s[i] = r;
        i = (i + 1) % N32;
    }
    for (j = 0; j < N32; ++j) {
        r = func2(s[i] + s[(i + mid) % N32] + s[(i + N32 - 1) % N32]);
        s[(i + mid) % N32] ^= r;
        r -= uint32_t(i);
        s[(i + mid + lag) % N32] ^= r;
        s[i] = r;
        i = (i + 1) % N32;
    }
    ctx->idx = N32;
    periodCertification(s);
    return 0;
}

SceUInt32 sceSfmt11213GenRand32(SceSfmt11213Context* ctx) {
    if (ctx == nullptr)
        return 0;
    // An index outside the state, negative included, leads to a new block rather than a read
    // outside the array.
    if (ctx->idx >= N32 || ctx->idx < 0) {
        genRandAll(ctx->state);
        ctx->idx = 0;
    }
    return ctx->state[ctx->idx++];
}

SceUInt64 sceSfmt11213GenRand64(SceSfmt11213Context* ctx) {
    if (ctx == nullptr || (ctx->idx & 1) != 0)
        return 0;
    const uint64_t lo = sceSfmt11213GenRand32(ctx);
    const uint64_t hi = sceSfmt11213GenRand32(ctx);
    return hi << 32 | lo;
}

int sceSfmt11213FillArray32(SceSfmt11213Context* ctx, SceUInt32* out, SceInt32 size) {
    if (ctx == nullptr || out == nullptr)
        return SCE_SFMT_ERROR_INVALID_POINTER;
    if (size < N32 || size % 4 != 0)
        return SCE_SFMT_ERROR_INVALID_SIZE;
    if (ctx->idx != N32)
        return SCE_SFMT_ERROR_INVALID_STATE;
    // The same words as successive draws; afterwards the state is the last N words written, at
    // a block boundary, which is where those draws leave the recurrence.
    for (int k = 0; k < size; ++k)
        out[k] = sceSfmt11213GenRand32(ctx);
    // A size of 356 leaves the state four words into its second block; copying out[4] to out[355]
    // back makes the next block continue right after the last word written.
    for (int k = 0; k < N32; ++k)
        ctx->state[k] = out[size - N32 + k];
    ctx->idx = N32;
    return 0;
}
