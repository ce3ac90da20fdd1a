/*
 * Computes MD5 and SHA-256 of a buffer in one call. Both share eachBlock(), which cuts the message
 * into 64-byte blocks, pads it and passes the blocks to a function that updates the state words in
 * place. SHA-256 has two such functions with the same signature, one in plain C++ and one on the
 * processor's SHA instructions. An initialiser at start-up picks between them through a function
 * pointer, while sha256With() lets a caller name one.
 */
#include "platform/base/Digest.h"

#include <cstring>
#include <utility>

#include "platform/base/CpuFeatures.h"

#if defined(__x86_64__)
#include <immintrin.h>
#define HOST_DIGEST_SHA_NI 1
#else
// With 0 the SHA instruction code is not compiled and sha256Extensions() returns null.
#define HOST_DIGEST_SHA_NI 0
#endif

namespace host {

namespace {

// n must be 1 to 31, here and in rotr: with 0 the other shift would be by 32, which is undefined.
// The constants used range from 2 to 25.
constexpr uint32_t rotl(uint32_t x, int n) {
    return (x << n) | (x >> (32 - n));
}
constexpr uint32_t rotr(uint32_t x, int n) {
    return (x >> n) | (x << (32 - n));
}

// Feeds the message's whole blocks in one call, then the padding: a 1 bit, zeros up to 56 bytes
// of a block, the message's length in bits (little-endian for MD5, big-endian for SHA-256) in
// the last 8.
template <typename Blocks>
void eachBlock(const uint8_t* data, size_t size, bool bigEndianLength, Blocks blocks) {
    // An empty message gives whole = 0 and rest = 0, so `data` is never read and one block of
    // padding alone is hashed.
    const size_t whole = size / 64;
    if (whole > 0)
        blocks(data, whole);
    uint8_t tail[128] = {};
    const size_t rest = size - whole * 64;
    if (rest > 0)
        std::memcpy(tail, data + whole * 64, rest);
    tail[rest] = 0x80;
    // The 0x80 byte and the length need 9 bytes. A rest of 55 just fits, with 0x80 at 55 and the
    // length at 56 to 63; a rest of 56 takes a second block, with the length at 120 to 127.
    const size_t count = rest < 56 ? 1 : 2;
    const uint64_t bits = uint64_t(size) * 8;
    uint8_t* length = tail + count * 64 - 8;
    // For 3 bytes, 24 bits, the value 0x18 goes into the last of the eight bytes for SHA-256 and
    // into the first for MD5.
    for (int i = 0; i < 8; ++i)
        length[i] = uint8_t(bits >> (bigEndianLength ? 56 - 8 * i : 8 * i));
    blocks(tail, count);
}

constexpr uint32_t kMd5K[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};
// Four rotations for each group of 16 steps, used in turn: step 37 is in group 2 at position 1, so
// it reads entry 2 * 4 + 1 = 9, which is 11.
constexpr int kMd5Shift[16] = {7, 12, 17, 22, 5, 9, 14, 20, 4, 11, 16, 23, 6, 10, 15, 21};

constexpr uint32_t kSha256K[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

// Carries `h` on from block to block, so feeding a message in several calls gives the same state
// as one call. A count of 0 leaves it unchanged.
void sha256BlocksPortable(uint32_t h[8], const uint8_t* blocks, size_t count) {
    for (const uint8_t* p = blocks; p != blocks + 64 * count; p += 64) {
        uint32_t w[64];
        // Words are big-endian and put together byte by byte, so `blocks` needs no alignment: 61
        // 62 63 80 becomes 0x61626380.
        for (int i = 0; i < 16; ++i)
            w[i] = uint32_t(p[4 * i]) << 24 | uint32_t(p[4 * i + 1]) << 16 |
                   uint32_t(p[4 * i + 2]) << 8 | uint32_t(p[4 * i + 3]);
        for (int i = 16; i < 64; ++i) {
            const uint32_t s0 = rotr(w[i - 15], 7) ^ rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
            const uint32_t s1 = rotr(w[i - 2], 17) ^ rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
            w[i] = w[i - 16] + s0 + w[i - 7] + s1;
        }
        // The eighth working variable is `k`, as `h` is the state array.
        uint32_t a = h[0], b = h[1], c = h[2], d = h[3], e = h[4], f = h[5], g = h[6], k = h[7];
        for (int i = 0; i < 64; ++i) {
            const uint32_t t1 = k + (rotr(e, 6) ^ rotr(e, 11) ^ rotr(e, 25)) +
                                ((e & f) ^ (~e & g)) + kSha256K[i] + w[i];
            const uint32_t t2 =
                (rotr(a, 2) ^ rotr(a, 13) ^ rotr(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
            k = g;
            g = f;
            f = e;
            e = d + t1;
            d = c;
            c = b;
            b = a;
            a = t1 + t2;
        }
        h[0] += a;
        h[1] += b;
        h[2] += c;
        h[3] += d;
        h[4] += e;
        h[5] += f;
        h[6] += g;
        h[7] += k;
    }
}

#if HOST_DIGEST_SHA_NI
// Two rounds per SHA256RNDS2 on the state held as ABEF and CDGH; the message schedule's four
// words at a time by SHA256MSG1/MSG2.
template <int G>
__attribute__((target("sha,sse4.1,ssse3"), always_inline)) inline void shaGroup(__m128i w[4],
                                                                                __m128i& abef,
                                                                                __m128i& cdgh) {
    // `w` is a ring of the last 16 schedule words, four to a slot. From group 4 on, the oldest
    // slot is overwritten with the next four words: group 5 replaces words 4-7 in slot 1 with
    // words 20-23.
    if constexpr (G >= 4) {
        __m128i& oldest = w[G & 3];
        const __m128i last = w[(G + 3) & 3];
        // Adds the terms that w[i - 16], w[i - 15] and w[i - 7] give in the portable code. The
        // last come from two slots: for group 5, shifting the pair 12-15 and 16-19 by one word
        // yields 13-16.
        oldest = _mm_add_epi32(_mm_sha256msg1_epu32(oldest, w[(G + 1) & 3]),
                               _mm_alignr_epi8(last, w[(G + 2) & 3], 4));
        // Adds the w[i - 2] term. Its last two words depend on the first two new ones, which the
        // instruction resolves itself.
        oldest = _mm_sha256msg2_epu32(oldest, last);
    }
    const __m128i wk = _mm_add_epi32(
        w[G & 3], _mm_loadu_si128(reinterpret_cast<const __m128i*>(kSha256K + 4 * G)));
    // Two rounds turn the old ABEF into the new CDGH, so only the other half is computed, and into
    // the variable that is out of date. After the second call both names are right again without a
    // swap. 0x0E moves the upper two words of wk down, as the instruction reads only the lower
    // two.
    cdgh = _mm_sha256rnds2_epu32(cdgh, abef, wk);
    abef = _mm_sha256rnds2_epu32(abef, cdgh, _mm_shuffle_epi32(wk, 0x0E));
}

template <int... G>
__attribute__((target("sha,sse4.1,ssse3"), always_inline)) inline void shaGroups(
    std::integer_sequence<int, G...>, __m128i w[4], __m128i& abef, __m128i& cdgh) {
    (shaGroup<G>(w, abef, cdgh), ...);
}

// Same contract as sha256BlocksPortable(). The target attribute only lets the compiler emit the
// instructions, so a caller must first know that cpu::sha() is true.
__attribute__((target("sha,sse4.1,ssse3"))) void sha256BlocksSha(uint32_t h[8],
                                                                 const uint8_t* blocks,
                                                                 size_t count) {
    // Reverses the bytes within each 32-bit word, since message words are big-endian and the lanes
    // are not.
    const __m128i byteSwap = _mm_set_epi64x(0x0c0d0e0f08090a0bLL, 0x0405060700010203LL);
    const __m128i dcba =
        _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(h)), 0xB1);
    const __m128i hgfe =
        _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(h + 4)), 0x1B);
    // The instructions want the state as A B E F and C D G H from the highest lane down, not in
    // the order of `h`. The shuffles above put each pair the right way round; this line and the
    // next join the pairs.
    __m128i abef = _mm_alignr_epi8(dcba, hgfe, 8);
    __m128i cdgh = _mm_blend_epi16(hgfe, dcba, 0xF0);
    for (const uint8_t* p = blocks; p != blocks + 64 * count; p += 64) {
        // Kept because the state from before the block is added to the result of its rounds.
        const __m128i abefIn = abef, cdghIn = cdgh;
        __m128i w[4];
        for (int i = 0; i < 4; ++i)
            w[i] = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i)),
                                    byteSwap);
        // 16 groups of four rounds make the 64, expanded in rising order; each group needs the
        // words the ones before it left in `w`.
        shaGroups(std::make_integer_sequence<int, 16>(), w, abef, cdgh);
        abef = _mm_add_epi32(abef, abefIn);
        cdgh = _mm_add_epi32(cdgh, cdghIn);
    }
    // Undoes the reordering, so `h` holds a to h again.
    const __m128i feba = _mm_shuffle_epi32(abef, 0x1B);
    const __m128i dchg = _mm_shuffle_epi32(cdgh, 0xB1);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(h), _mm_blend_epi16(feba, dchg, 0xF0));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(h + 4), _mm_alignr_epi8(dchg, feba, 8));
}
#endif

}  // namespace

void md5(const void* data, size_t size, uint8_t out[16]) {
    uint32_t h[4] = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};
    eachBlock(static_cast<const uint8_t*>(data), size, false,
              [&h](const uint8_t* blocks, size_t n) {
                  for (const uint8_t* p = blocks; p != blocks + 64 * n; p += 64) {
                      uint32_t m[16];
                      for (int i = 0; i < 16; ++i)
                          m[i] = uint32_t(p[4 * i]) | uint32_t(p[4 * i + 1]) << 8 |
                                 uint32_t(p[4 * i + 2]) << 16 | uint32_t(p[4 * i + 3]) << 24;
                      uint32_t a = h[0], b = h[1], c = h[2], d = h[3];
                      for (int i = 0; i < 64; ++i) {
                          uint32_t f = 0;
                          int g = 0;
                          // Each group of 16 steps has its own mixing function and its own order
                          // of reading the message words: step 16 takes word (5 * 16 + 1) & 15 =
                          // 1, step 17 word 6.
                          if (i < 16) {
                              f = (b & c) | (~b & d);
                              g = i;
                          } else if (i < 32) {
                              f = (d & b) | (~d & c);
                              g = (5 * i + 1) & 15;
                          } else if (i < 48) {
                              f = b ^ c ^ d;
                              g = (3 * i + 5) & 15;
                          } else {
                              f = c ^ (b | ~d);
                              g = (7 * i) & 15;
                          }
                          const uint32_t next =
                              b + rotl(a + f + kMd5K[i] + m[g], kMd5Shift[(i / 16) * 4 + i % 4]);
                          a = d;
                          d = c;
                          c = b;
                          b = next;
                      }
                      h[0] += a;
                      h[1] += b;
                      h[2] += c;
                      h[3] += d;
                  }
              });
    // MD5 writes each state word lowest byte first, the reverse of the SHA-256 output in
    // sha256With().
    for (int i = 0; i < 16; ++i)
        out[i] = uint8_t(h[i / 4] >> (8 * (i % 4)));
}

namespace digest {

Sha256Blocks sha256Portable() {
    return sha256BlocksPortable;
}

// Null when the processor or the build has no such instructions, so test the result before passing
// it to sha256With(), which calls its function unchecked.
Sha256Blocks sha256Extensions() {
#if HOST_DIGEST_SHA_NI
    if (cpu::sha())
        return sha256BlocksSha;
#endif
    return nullptr;
}

void sha256With(Sha256Blocks blocks, const void* data, size_t size, uint8_t out[32]) {
    uint32_t h[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                     0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
    // The block function may run twice, for the whole blocks and for the padding, with `h` carried
    // between the calls.
    eachBlock(static_cast<const uint8_t*>(data), size, true,
              [&h, blocks](const uint8_t* p, size_t n) { blocks(h, p, n); });
    for (int i = 0; i < 32; ++i)
        out[i] = uint8_t(h[i / 4] >> (24 - 8 * (i % 4)));
}

}  // namespace digest

namespace {

// Portable until start-up's choice below has run, so a digest taken by another file's start-up
// code is still right.
digest::Sha256Blocks gSha256Blocks = sha256BlocksPortable;
// The variable exists for its initialiser, which replaces the pointer once during start-up;
// nothing here writes it later. Either function gives the same digest, so the switch cannot change
// a result.
const bool gSha256Chosen = [] {
    if (const digest::Sha256Blocks fast = digest::sha256Extensions())
        gSha256Blocks = fast;
    return true;
}();

}  // namespace

void sha256(const void* data, size_t size, uint8_t out[32]) {
    digest::sha256With(gSha256Blocks, data, size, out);
}

}  // namespace host
