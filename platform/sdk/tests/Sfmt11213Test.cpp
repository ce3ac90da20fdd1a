#include <gtest/gtest.h>

#include <vector>

#include "platform/sdk/Sfmt11213.h"

namespace {

// A second, deliberately plain SFMT-11213 written for this test from the generator's published
// definition: the output is the sequence of 128-bit words
//   w[k] = A(w[k-N]) ^ ((w[k-N+POS1] >> SR1 per 32-bit lane) & MSK) ^ C(w[k-2]) ^ (w[k-1] << SL1
//   per lane), A(x) = x ^ (x << 8*SL2), C(x) = x >> 8*SR2 (whole-word shifts),
// kept as one growing list of unsigned __int128 values with no in-place block update, each
// word's four 32-bit lanes handed out least significant first. The seeding routines are
// written again from their published recurrences. The library's generator must agree with it
// over several thousand outputs for both seedings.
using U128 = unsigned __int128;

class ReferenceSfmt {
  public:
    static constexpr int N = 88, POS1 = 68, SL1 = 14, SL2 = 3, SR1 = 7, SR2 = 3;

    void seedWord(uint32_t seed) {
        std::vector<uint32_t> s(4 * N);
        s[0] = seed;
        for (size_t i = 1; i < s.size(); ++i)
            s[i] = 1812433253u * (s[i - 1] ^ (s[i - 1] >> 30)) + uint32_t(i);
        finish(s);
    }

    void seedArray(const std::vector<uint32_t>& key) {
        const size_t size = 4 * N, lag = 7, mid = (size - lag) / 2;  // lag 7 for 68 <= size < 623
        std::vector<uint32_t> s(size, 0x8b8b8b8bu);
        auto f1 = [](uint32_t x) { return (x ^ (x >> 27)) * 1664525u; };
        auto f2 = [](uint32_t x) { return (x ^ (x >> 27)) * 1566083941u; };
        const size_t count = std::max(key.size() + 1, size);
        uint32_t r = f1(s[0] ^ s[mid] ^ s[size - 1]);
        s[mid] += r;
        r += uint32_t(key.size());
        s[mid + lag] += r;
        s[0] = r;
        size_t i = 1;
        for (size_t j = 1; j < count; ++j, i = (i + 1) % size) {
            r = f1(s[i] ^ s[(i + mid) % size] ^ s[(i + size - 1) % size]);
            s[(i + mid) % size] += r;
            r += (j - 1 < key.size() ? key[j - 1] : 0u) + uint32_t(i);
            s[(i + mid + lag) % size] += r;
            s[i] = r;
        }
        for (size_t j = 0; j < size; ++j, i = (i + 1) % size) {
            r = f2(s[i] + s[(i + mid) % size] + s[(i + size - 1) % size]);
            s[(i + mid) % size] ^= r;
            r -= uint32_t(i);
            s[(i + mid + lag) % size] ^= r;
            s[i] = r;
        }
        finish(s);
    }

    uint32_t next() {
        if (lane_ == 4 * N) {
            for (int k = 0; k < N; ++k)
                words_.push_back(step(words_.size()));
            lane_ = 0;
        }
        const U128 w = words_[words_.size() - N + lane_ / 4];
        return uint32_t(w >> (32 * (lane_++ % 4)));
    }

    // The initial state's parity check: the published certification makes this 1.
    static int parity(const std::vector<uint32_t>& s) {
        const uint32_t p[4] = {0x00000001u, 0x00000000u, 0xe8148000u, 0xd0c7afa3u};
        uint32_t x = 0;
        for (int i = 0; i < 4; ++i)
            x ^= s[i] & p[i];
        return __builtin_parity(x);
    }

  private:
    static U128 lanes(const uint32_t l[4]) {
        return U128(l[0]) | U128(l[1]) << 32 | U128(l[2]) << 64 | U128(l[3]) << 96;
    }
    static U128 laneShift(U128 x, int bits, bool left, const uint32_t* mask) {
        uint32_t l[4];
        for (int k = 0; k < 4; ++k) {
            const uint32_t v = uint32_t(x >> (32 * k));
            l[k] = (left ? v << bits : v >> bits) & (mask ? mask[k] : 0xffffffffu);
        }
        return lanes(l);
    }
    U128 step(size_t k) const {
        static const uint32_t msk[4] = {0xeffff7fbu, 0xffffffefu, 0xdfdfbfffu, 0x7fffdbfdu};
        const U128 a = words_[k - N], b = words_[k - N + POS1], c = words_[k - 2],
                   d = words_[k - 1];
        return a ^ (a << (8 * SL2)) ^ laneShift(b, SR1, false, msk) ^ (c >> (8 * SR2)) ^
               laneShift(d, SL1, true, nullptr);
    }
    void finish(std::vector<uint32_t>& s) {
        if (parity(s) == 0) {  // flip the lowest bit that the parity vector holds
            s[0] ^= 1;
        }
        words_.clear();
        for (int k = 0; k < N; ++k)
            words_.push_back(lanes(&s[4 * k]));
        lane_ = 4 * N;
    }

    std::vector<U128> words_;
    size_t lane_ = 0;
};

constexpr int kOutputs = 5000;

TEST(Sfmt11213, WordSeedingMatchesTheReference) {
    for (const uint32_t seed : {0u, 1u, 5u, 4321u, 0xffffffffu}) {
        SceSfmt11213Context ctx;
        ASSERT_EQ(sceSfmt11213InitGenRand(&ctx, seed), 0);
        EXPECT_EQ(ReferenceSfmt::parity({ctx.state, ctx.state + 4}), 1);
        ReferenceSfmt ref;
        ref.seedWord(seed);
        for (int i = 0; i < kOutputs; ++i)
            ASSERT_EQ(sceSfmt11213GenRand32(&ctx), ref.next()) << "seed " << seed << " #" << i;
    }
}

TEST(Sfmt11213, ArraySeedingMatchesTheReference) {
    const std::vector<std::vector<uint32_t>> keys = {
        {}, {0x1234, 0x5678, 0x9abc, 0xdef0}, std::vector<uint32_t>(400, 7u)};
    for (const auto& key : keys) {
        SceSfmt11213Context ctx;
        ASSERT_EQ(sceSfmt11213InitByArray(&ctx, key.data(), int(key.size())), 0);
        ReferenceSfmt ref;
        ref.seedArray(key);
        for (int i = 0; i < kOutputs; ++i)
            ASSERT_EQ(sceSfmt11213GenRand32(&ctx), ref.next()) << "key " << key.size() << " #" << i;
    }
}

TEST(Sfmt11213, FillAndSixtyFourBitDrawsFollowTheSameSequence) {
    SceSfmt11213Context a, b;
    sceSfmt11213InitGenRand(&a, 99);
    sceSfmt11213InitGenRand(&b, 99);
    std::vector<SceUInt32> block(356);
    ASSERT_EQ(sceSfmt11213FillArray32(&a, block.data(), int(block.size())), 0);
    for (const SceUInt32 v : block)
        ASSERT_EQ(v, sceSfmt11213GenRand32(&b));
    // After a fill the generator continues the sequence, and a second fill is allowed.
    ASSERT_EQ(sceSfmt11213FillArray32(&a, block.data(), 352), 0);
    for (int i = 0; i < 352; ++i)
        ASSERT_EQ(block[i], sceSfmt11213GenRand32(&b));
    const uint64_t lo = sceSfmt11213GenRand32(&b), hi = sceSfmt11213GenRand32(&b);
    EXPECT_EQ(sceSfmt11213GenRand64(&a), hi << 32 | lo);

    sceSfmt11213GenRand32(&a);
    EXPECT_EQ(sceSfmt11213GenRand64(&a), 0u);  // odd position
    EXPECT_EQ(sceSfmt11213FillArray32(&a, block.data(), 352), SCE_SFMT_ERROR_INVALID_STATE);
    EXPECT_EQ(sceSfmt11213FillArray32(&b, block.data(), 350), SCE_SFMT_ERROR_INVALID_SIZE);
    EXPECT_EQ(sceSfmt11213InitGenRand(nullptr, 1), SCE_SFMT_ERROR_INVALID_POINTER);
    EXPECT_EQ(sceSfmt11213InitByArray(&a, nullptr, 3), SCE_SFMT_ERROR_INVALID_POINTER);
}

}  // namespace
