/*
 * Checks sceMd5Digest against known digests, compared as lowercase hex text, and pins down which
 * null pointers it accepts.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/sdk/Md5.h"

namespace {

std::string hex(const SceUChar8 d[16]) {
    std::string s;
    // Two hex digits plus the terminating null: 0x0a gives "0a".
    char b[3];
    for (int i = 0; i < 16; ++i) {
        std::snprintf(b, sizeof b, "%02x", d[i]);
        s += b;
    }
    return s;
}

TEST(Md5, Rfc1321TestSuite) {
    // At 62 bytes the padding and length no longer fit the first 64-byte block; at 80 the text
    // itself crosses it.
    const std::pair<const char*, const char*> cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"1234567890123456789012345678901234567890123456789012345678901234567890123456789"
         "0",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& [text, want] : cases) {
        SceUChar8 d[16];
        // A failed call may leave d unset, so the test stops before reading it.
        ASSERT_EQ(sceMd5Digest(text, SceSize(std::strlen(text)), d), 0);
        EXPECT_EQ(hex(d), want) << text;
    }
}

TEST(Md5, NullArguments) {
    SceUChar8 d[16];
    // Null text of length 0 hashes as the empty message; with length 4 it is an error.
    EXPECT_EQ(sceMd5Digest(nullptr, 0, d), 0);
    EXPECT_EQ(hex(d), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(sceMd5Digest(nullptr, 4, d), SCE_MD5_ERROR_INVALID_POINTER);
    EXPECT_EQ(sceMd5Digest("abc", 3, nullptr), SCE_MD5_ERROR_INVALID_POINTER);
}

}  // namespace
