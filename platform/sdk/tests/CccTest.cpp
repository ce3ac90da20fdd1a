/*
 * Checks the UTF-8 and UTF-16 conversions on well-formed text, malformed sequences and tight
 * buffers. Results are compared without their terminator, and malformed input is expected as the
 * current error character, U+FFFD unless a test changes it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/sdk/Ccc.h"

namespace {

using U16 = std::vector<SceWChar16>;

// count must not exceed the 64 units of buf, since the conversion knows only this number; the
// returned length leaves out the terminator.
U16 toUtf16(const char* s, SceSize count = 64) {
    SceWChar16 buf[64];
    const int n = sceCccUTF8toUTF16(buf, count, reinterpret_cast<const SceUChar8*>(s));
    EXPECT_GE(n, 0);
    EXPECT_EQ(buf[n], 0);
    return U16(buf, buf + n);
}

TEST(Ccc, Utf8ToUtf16) {
    const struct {
        const char* in;
        U16 out;
    } cases[] = {
        {"", {}},
        {"Ab", {0x41, 0x62}},
        {"\xC3\xA9\xE3\x81\x82", {0xE9, 0x3042}},       // two- and three-byte forms
        {"\xF0\x9F\x98\x80z", {0xD83D, 0xDE00, 0x7A}},  // beyond the BMP: a pair
        {"a\x80"
         "b",
         {0x61, 0xFFFD, 0x62}},                      // stray continuation byte
        {"\xC0\xAF", {0xFFFD, 0xFFFD}},              // overlong
        {"\xED\xA0\x80", {0xFFFD, 0xFFFD, 0xFFFD}},  // encoded surrogate
        {"\xE3\x81", {0xFFFD, 0xFFFD}},              // cut at the terminator
    };
    for (const auto& c : cases)
        EXPECT_EQ(toUtf16(c.in), c.out) << c.in;
}

TEST(Ccc, OutputIsBoundedAndNeverSplitsAPair) {
    EXPECT_EQ(toUtf16("abcdef", 4), (U16{'a', 'b', 'c'}));
    // Three units hold 'a' and the terminator with one to spare, and the pair needs two, so it is
    // dropped whole.
    EXPECT_EQ(toUtf16("a\xF0\x9F\x98\x80", 3), (U16{'a'}));
    SceWChar16 guard[3] = {1, 2, 3};
    EXPECT_EQ(sceCccUTF8toUTF16(guard, 0, reinterpret_cast<const SceUChar8*>("x")), 0);
    // With a count of 0 not even a terminator may be written.
    EXPECT_EQ(guard[0], 1);
    EXPECT_EQ(sceCccUTF8toUTF16(nullptr, 4, reinterpret_cast<const SceUChar8*>("x")),
              SCE_CCC_ERROR_INVALID_POINTER);
}

TEST(Ccc, Utf16ToUtf8RoundTrip) {
    const char* text = "Z\xC3\xA9\xE3\x81\x82\xF0\x9F\x98\x80";
    const U16 wide = toUtf16(text);
    U16 terminated = wide;
    terminated.push_back(0);
    SceUChar8 out[32];
    // 1 + 2 + 3 + 4 bytes for the four characters.
    ASSERT_EQ(sceCccUTF16toUTF8(out, sizeof out, terminated.data()), 10);
    EXPECT_STREQ(reinterpret_cast<const char*>(out), text);
    // Bounded: the four-byte character does not fit in 9 bytes with its terminator.
    ASSERT_EQ(sceCccUTF16toUTF8(out, 10, terminated.data()), 6);
    const SceWChar16 lone[] = {0xDC00, 'a', 0};
    ASSERT_EQ(sceCccUTF16toUTF8(out, sizeof out, lone), 4);
    EXPECT_STREQ(reinterpret_cast<const char*>(out),
                 "\xEF\xBF\xBD"
                 "a");
}

TEST(Ccc, ErrorCharacterCanBeChanged) {
    const SceWChar16 previous = sceCccSetErrorCharUTF16('?');
    EXPECT_EQ(toUtf16("a\xFF"), (U16{'a', '?'}));
    // The error character outlives the call, so it is put back for the tests that run later.
    sceCccSetErrorCharUTF16(previous);
}

}  // namespace
