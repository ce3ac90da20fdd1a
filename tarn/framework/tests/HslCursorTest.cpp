/*
 * Tests decoding of byte code integers and opening of GHSL chunks. The payload builder lays out a
 * small string table by hand, which Open has to accept or refuse before strings can be looked up
 * through the cursor.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "tarn/framework/HslCursor.h"
#include "tools/tarnfixtures/ChunkBuilder.h"

using namespace tarnfix;

namespace {

// The bytes are little-endian and the top bit of the last one is the sign: 00 00 80 is 0x800000,
// or -8388608. The lengths 0 and 5 give 0.
TEST(HslCursor, ReadIntSignExtends) {
    struct Case {
        Bytes bytes;
        int length;
        int32_t value;
    } cases[] = {
        {{0xFF, 0xFF, 0x7F}, 3, 8388607},
        {{0x00, 0x00, 0x80}, 3, -8388608},
        {{0x80}, 1, -128},
        {{0x34, 0x92}, 2, int16_t(0x9234)},
        {{1, 2, 3, 0x84}, 4, int32_t(0x84030201)},
        {{1, 2, 3, 4, 5}, 5, 0},
        {{1}, 0, 0},
    };
    for (const Case& k : cases)
        EXPECT_EQ(HslCursor::ReadInt(k.bytes.data(), k.length), k.value) << k.length;
    EXPECT_EQ(HslCursor::CodeClass(0x9F), HslCursor::kValue);
    EXPECT_EQ(HslCursor::CodeClass(0x40), 0x40u);
}

// Payload: table offset, code bytes, then the table {N, offsets} and the strings.
Bytes payload(uint32_t count, bool brokenOffset = false) {
    Bytes p;
    appendU32(p, 8);           // table at payload + 8
    appendU32(p, 0x11223344);  // code bytes
    appendU32(p, count);
    appendU32(p, 16);  // from the table: "alpha" after the two offsets and a spare word
    // "alpha" and its terminator take 6 bytes, so "beta" is at 16 + 6 = 22. An offset of 400 is
    // past the end of the payload.
    appendU32(p, brokenOffset ? 400 : 22);
    appendU32(p, 0);
    const char strings[] = "alpha\0beta\0";
    p.insert(p.end(), strings, strings + sizeof strings);
    return p;
}

TEST(HslCursor, OpensGhslChunksAndLooksStringsUp) {
    Chunk c;
    c.tag = "GHSL";
    c.own = payload(2);
    GuestBuffer buf(build(c));
    HslCursor cur;
    ASSERT_EQ(cur.Open(buf.as<SvChunkHeader>()), 1);
    // The code follows the 32-byte chunk header and the 4-byte table offset. Its first byte is
    // 0x44, the low byte of the code word.
    EXPECT_EQ(cur.position.address(), buf.address() + 32 + 4);
    EXPECT_EQ(*cur.position.get(), 0x44);
    EXPECT_STREQ(cur.StringText(0), "alpha");
    EXPECT_STREQ(cur.StringText(1), "beta");
    EXPECT_EQ(cur.String(2), 0u);  // index equal to the count
    // Kind 2 treats the number as a string index and stores the string's address; kind 1 stores
    // the number itself.
    const HslValue s = cur.MakeValue(2, 1);
    EXPECT_EQ(s.payload, cur.String(1));
    EXPECT_EQ(cur.MakeValue(1, 77).payload, 77u);
    EXPECT_EQ(cur.MakeValue(-1, 77).payload, 0u);
    EXPECT_EQ(cur.MakeValue(3, 77).kind, 3);

    HslCursor empty;
    EXPECT_EQ(empty.String(0), 0u);
}

TEST(HslCursor, RefusesOtherTagsAndDamagedTables) {
    Chunk other;
    other.tag = "GHSX";
    other.own = payload(2);
    Chunk broken = other;
    broken.tag = "GHSL";
    broken.own = payload(2, true);  // a string offset past the payload
    Chunk huge = broken;
    // The offsets are valid here and just the count is bad: 0x40000000 entries of 4 bytes are 2^32
    // bytes, which wraps to 0 in 32 bits.
    huge.own = payload(0x40000000);
    Chunk none;
    none.tag = "GHSL";
    for (const Chunk& c : {other, broken, huge, none}) {
        GuestBuffer buf(build(c));
        HslCursor cur;
        EXPECT_EQ(cur.Open(buf.as<SvChunkHeader>()), 0) << c.tag;
        // A refused chunk leaves the cursor with null pointers, not half set.
        EXPECT_EQ(cur.position.address(), 0u);
        EXPECT_EQ(cur.stringTable.address(), 0u);
    }
}

}  // namespace
