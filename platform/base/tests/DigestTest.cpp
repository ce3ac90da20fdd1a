/*
 * Checks MD5 and SHA-256 against fixed digests, with messages chosen around the 64-byte block
 * edges. The SHA-256 tests run through a table of routines, so the chosen, portable and, where
 * present, extension code must meet the same expected values. Long runs of lengths are folded into
 * one digest of digests, and a last test compares two routines directly at shifted start
 * addresses.
 */
#include "platform/base/Digest.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace {

// Writes the high four bits of each byte first, so 0xe3 becomes "e3", the order the expected
// strings use.
std::string hex(const uint8_t* bytes, size_t size) {
    static const char kDigits[] = "0123456789abcdef";
    std::string s;
    for (size_t i = 0; i < size; ++i) {
        s += kDigits[bytes[i] >> 4];
        s += kDigits[bytes[i] & 15];
    }
    return s;
}

std::string md5Of(const std::string& m) {
    uint8_t out[16];
    host::md5(m.data(), m.size(), out);
    return hex(out, 16);
}

// Bytes (i * 7 + 3) mod 256: messages that end on each side of the padding's block boundaries.
std::string ramp(size_t n) {
    std::string m(n, '\0');
    // Starts 3, 10, 17 and wraps after i = 36, which gives 255; i = 37 gives 262 & 255 = 6.
    for (size_t i = 0; i < n; ++i)
        m[i] = char((i * 7 + 3) & 255);
    return m;
}

// The RFC 1321 suite runs through sceMd5Digest (platform/sdk); here the padding's edges.
TEST(Digest, Md5OfMessagesEndingAtEachSideOfABlockEdge) {
    struct Case {
        std::string message, digest;
    };
    // Padding adds at least one byte and an 8-byte length. 55 + 1 + 8 = 64 still fits one block,
    // while 56 spills into a second; 119 and 120 are the same edge one block later.
    const std::vector<Case> cases = {
        {ramp(55), "52c0e574e1198de5fe3f8f11440dcb1b"},
        {ramp(56), "46c9907fc908ee68b1e7b8e71286a518"},
        {ramp(63), "a62f6d59e837867693f042f5b8f5a236"},
        {ramp(64), "7160b8fb5e9e4023d549c3971fbaeead"},
        {ramp(65), "70bd662e7aefbda85a0f7244167b7897"},
        {ramp(119), "e84905d4214f4d1ca56c2cdcc152b143"},
        {ramp(120), "e3eb5a6c8669ea01a8c185b8abc8a5dc"},
        {ramp(128), "10b2da1a82f16d99a81a7203fe9f02cb"},
        {std::string(1000000, 'a'), "7707d6ae4e027c70eea2a935c2296f21"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(md5Of(c.message), c.digest) << c.message.size() << " bytes";
}

// Each SHA-256 routine this CPU can run, and the one the program chose.
struct Sha256Routine {
    // Printed when a comparison fails, to tell which routine gave the wrong digest.
    const char* name;
    std::function<void(const void*, size_t, uint8_t*)> digest;
};

// The order is part of the contract: the alignment test takes entry 1 as the portable routine and
// entry 2 as the extension one, so a new routine belongs at the end.
std::vector<Sha256Routine> sha256Routines() {
    using host::digest::sha256With;
    std::vector<Sha256Routine> routines = {
        {"chosen", [](const void* d, size_t n, uint8_t* out) { host::sha256(d, n, out); }},
        {"portable", [](const void* d, size_t n,
                        uint8_t* out) { sha256With(host::digest::sha256Portable(), d, n, out); }},
    };
    // The extension routine is listed only when its pointer is non-null, so the table holds two or
    // three entries.
    if (host::digest::sha256Extensions() != nullptr) {
        routines.push_back({"extensions", [](const void* d, size_t n, uint8_t* out) {
                                sha256With(host::digest::sha256Extensions(), d, n, out);
                            }});
    }
    return routines;
}

std::string hexOf(const Sha256Routine& r, const std::string& m) {
    uint8_t out[32];
    r.digest(m.data(), m.size(), out);
    return hex(out, 32);
}

// Bytes from a 32-bit linear congruential stream seeded by the length: x = x * 1664525 +
// 1013904223 from 0x12345678 + n, each byte x's top 8 bits.
std::string noise(size_t n) {
    std::string m(n, '\0');
    uint32_t x = 0x12345678u + uint32_t(n);
    for (size_t i = 0; i < n; ++i) {
        // Unsigned arithmetic wraps modulo 2^32, which the expected digests rely on. The low bits
        // of such a generator repeat with short periods, so the byte comes from the top.
        x = x * 1664525u + 1013904223u;
        m[i] = char(x >> 24);
    }
    return m;
}

// The digest of the digests of noise(n) for each length given, laid end to end.
std::string digestOfDigests(const Sha256Routine& r, const std::vector<size_t>& lengths) {
    std::string all;
    for (const size_t n : lengths) {
        uint8_t out[32];
        // The temporary string from noise(n) lives until the end of this full expression, so its
        // data stays valid during the call.
        r.digest(noise(n).data(), n, out);
        all.append(reinterpret_cast<const char*>(out), 32);
    }
    // The outer digest uses the routine under test too. For the lengths 0 to 300 it covers 301 *
    // 32 = 9632 bytes, and a mismatch tells that some length failed, not which.
    return hexOf(r, all);
}

TEST(Digest, Sha256OfTheStandardsExamplesAndOfMessagesAtBlockEdges) {
    struct Case {
        std::string message, digest;
    };
    const std::vector<Case> cases = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {ramp(55), "e7313d333c272e639f790978283f9eb392e843d0f29b7016828bb1daa4aac70b"},
        {ramp(56), "4324d65f3c103567f5589c710bc08f8523f929a9272e3af36fc968e52abc6c27"},
        {ramp(63), "81c80242132f230c3bd41b3e63bbcff16107339549214a99614ff26664625055"},
        {ramp(64), "39e3d7b6b5d075d37d053ad89b24b41bef4f3c29760c84447cab3f3be1882241"},
        {ramp(65), "aacca6ff74fdbb296d165a45cecfa04e5127bc008770fbbdd48006f2d2fae95e"},
        {ramp(119), "9ce7368e4daf32341631b492e80359dc9f594b48453cd0dd5bf0b19279cc177e"},
        {ramp(120), "7836b787757e95e58b3ca5aec90b1b004e8deba1e50e9675af9cabf1a13a04b5"},
        {ramp(128), "d2742f1f4ac6bb7ca2b239ee18402ba8b3f9f8e652d2a72973c2b9ba11c08cf6"},
        {std::string(1000000, 'a'),
         "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    // Every routine gets every message, so an error in one code path is not hidden by the routine
    // the program happens to choose.
    for (const Sha256Routine& r : sha256Routines()) {
        for (const Case& c : cases)
            EXPECT_EQ(hexOf(r, c.message), c.digest)
                << r.name << ", " << c.message.size() << " bytes";
    }
}

TEST(Digest, Sha256OfNoiseOfEveryLengthTo300AndSomeLargeOnes) {
    std::vector<size_t> upTo300;
    for (size_t n = 0; n <= 300; ++n)
        upTo300.push_back(n);
    for (const Sha256Routine& r : sha256Routines()) {
        EXPECT_EQ(digestOfDigests(r, upTo300),
                  "db2813c8e4a5f180ad3b1debaa06ad5cc0e966a8423eaac5f7ef406f9f23c958")
            << r.name;
        // These lengths reach past the short run: 4095 and 4096 lie on either side of a block
        // edge, and 65553 and 1048579 end 17 and 3 bytes past a power of two.
        EXPECT_EQ(digestOfDigests(r, {1000, 4095, 4096, 65553, 1048579}),
                  "8e64b94188375f47518b35bd5c8d1ee71bf441d8feacee64a36268cc0c1ea9b8")
            << r.name;
    }
}

// The routines agree at every length and start offset: the block routine reads unaligned input.
TEST(Digest, Sha256RoutinesAgreeAtEveryLengthAndAlignment) {
    const std::vector<Sha256Routine> routines = sha256Routines();
    if (routines.size() < 3)
        GTEST_SKIP() << "this CPU has no SHA instructions";
    // The furthest read ends at offset 15 + 300 = 315, inside the 316 bytes.
    const std::string buffer = noise(300 + 16);
    for (size_t offset = 0; offset < 16; ++offset) {
        for (size_t n = 0; n <= 300; ++n) {
            uint8_t a[32], b[32];
            routines[1].digest(buffer.data() + offset, n, a);
            routines[2].digest(buffer.data() + offset, n, b);
            // ASSERT stops at the first difference, so one fault does not print thousands of
            // lines.
            ASSERT_EQ(hex(a, 32), hex(b, 32)) << n << " bytes at offset " << offset;
        }
    }
}

}  // namespace
